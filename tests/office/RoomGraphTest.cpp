// Where the birds may walk, what a move sounds and looks like on the camera feed,
// Polly's poses and her run for the right door, and Garry's cry in the background.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "OfficeFixture.h"

namespace qm::test {
namespace {

// Writes bird positions straight into the night object, asks it for next rooms or moves, and
// checks what was then played, shown and logged. The graph tests draw many next rooms without
// moving anything. The move tests choose a camera room first and then walk a bird, because a
// redraw depends on whether either end of the move is the chosen room. Polly's tests step her
// through her poses into a timed run and advance the clock around its end, and the last test only
// listens across several seeds. Each test calls startNight before it uses a helper that reaches
// into the night.
class RoomGraph : public OfficeTest {
protected:
    // Returns a reference so that callers can place a bird by assignment. A name other than Bert
    // or Ronald falls through to Garry, so a misspelt name would quietly test him instead.
    std::string& positionOf(const std::string& enemy) {
        if (enemy == "Bert") return night->bertPosition;
        if (enemy == "Ronald") return night->ronaldPosition;
        return night->garryPosition;
    }
    // Asks from wherever positionOf last put the bird. The same fall-through to Garry applies, so
    // both helpers agree on which bird a name means.
    std::string next(const std::string& enemy) {
        if (enemy == "Bert") return night->getNextBertPosition();
        if (enemy == "Ronald") return night->getNextRonaldPosition();
        return night->getNextGarryPosition();
    }
    // How often each room comes out of `draws` draws from `from`.
    std::map<std::string, int> draw(const std::string& enemy, const std::string& from, int draws) {
        // Set once before the loop: asking does not move the bird, so every draw starts from the
        // same room.
        positionOf(enemy) = from;
        std::map<std::string, int> seen;
        // A missing key starts at zero. An empty answer is counted too, under the key "", which is
        // how the dead-end test sees it.
        for (int i = 0; i < draws; ++i) ++seen[next(enemy)];
        return seen;
    }
    // Watches `room` on the monitor and closes it again.
    void watch(const std::string& room) {
        // The same button opens and closes the monitor, so this expects it closed on entry. Called
        // with it open, the room would be pressed on a closed monitor and the monitor left open.
        press(at::kMonitorButton);
        press(at::roomButton(room));
        press(at::kMonitorButton);
    }
    // A bird moving as the night scripts move it: position first, then the move.
    void walk(const std::string& enemy, const std::string& to) {
        std::string& position = positionOf(enemy);
        // This must be a copy taken before the assignment. As a reference it would already read as
        // the new room, and moveEnemy would get the same room twice.
        const std::string from = position;
        position = to;
        night->moveEnemy(from, to);
    }
};

TEST_F(RoomGraph, fromEachRoomEveryNextRoomComesAboutEquallyOftenAndNoOther) {
    struct Case {
        const char* enemy;
        const char* from;
        // Serves twice: as the exact set of rooms allowed, and through its size as the expected
        // share of each.
        std::set<std::string> rooms;
    };
    // Every row of the three graphs.
    const Case cases[] = {
        {"Bert", "1-A", {"2-A"}},
        {"Bert", "2-A", {"2-B", "4-A", "4-B", "3-A"}},
        {"Bert", "2-B", {"2-A"}},
        {"Bert", "3-A", {"2-A", "Left Door"}},
        {"Bert", "3-B", {"2-A", "4-B", "Right Door"}},
        {"Bert", "4-A", {"2-A"}},
        {"Bert", "4-B", {"2-A", "3-B", "Right Door"}},
        {"Bert", "Left Door", {"3-A"}},
        {"Bert", "Right Door", {"3-B", "2-A"}},
        {"Ronald", "1-A", {"2-A"}},
        {"Ronald", "2-A", {"2-B", "4-B", "3-A"}},  // never 4-A
        {"Ronald", "2-B", {"2-A", "4-C"}},
        {"Ronald", "3-A", {"2-A", "Left Door"}},
        {"Ronald", "3-B", {"2-A", "4-B", "Right Door"}},
        {"Ronald", "4-B", {"2-A", "3-B", "Right Door"}},
        {"Ronald", "4-C", {"2-B"}},
        {"Ronald", "Left Door", {"3-A"}},
        {"Ronald", "Right Door", {"3-B", "2-A"}},
        {"Garry", "1-A", {"2-A"}},
        {"Garry", "2-A", {"2-B", "3-A", "4-B", "4-A"}},
        {"Garry", "2-B", {"2-A", "4-C"}},
        {"Garry", "3-A", {"2-A"}},  // his stand at the left door leads back only
        {"Garry", "3-B", {"2-A", "4-B", "Right Door"}},
        {"Garry", "4-A", {"2-A"}},
        {"Garry", "4-B", {"2-A", "3-B", "Right Door"}},
        {"Garry", "4-C", {"2-B"}},
        {"Garry", "Right Door", {"3-B", "2-A"}},
    };
    startNight();
    // Enough draws to make the 0.03 margin meaningful. With four rooms each should come about 1000
    // times and 880 to 1120 passes, roughly four standard deviations either way, while a room
    // listed twice among five entries would come near 1600 and fail.
    constexpr int kDraws = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.enemy) + " from " + c.from);
        const auto seen = draw(c.enemy, c.from, kDraws);
        std::set<std::string> rooms;
        for (const auto& [room, count] : seen) {
            rooms.insert(room);
            const double share = static_cast<double>(count) / kDraws;
            EXPECT_NEAR(share, 1.0 / static_cast<double>(c.rooms.size()), 0.03) << room;
        }
        // The loop above sees only rooms that were drawn, so a room that never comes up is caught
        // here.
        EXPECT_EQ(rooms, c.rooms);
        EXPECT_EQ(positionOf(c.enemy), c.from);  // asking moves nobody
    }
}

// Covers rooms that belong to other birds, the empty position and a wrongly cased name, which
// shows that positions are matched exactly. The answer must be an empty string in all 20 draws,
// not a fallback room.
TEST_F(RoomGraph, aPositionOutsideABirdsGraphLeadsNowhere) {
    const std::pair<const char*, const char*> cases[] = {
        {"Garry", "Left Door"}, {"Ronald", "4-A"},          {"Bert", "4-C"},       {"Bert", "1-B"},
        {"Ronald", "1-B"},      {"Garry", "1-B"},           {"Bert", ""},          {"Ronald", ""},
        {"Garry", ""},          {"Garry", "garryBrecking"}, {"Bert", "left door"},
    };
    startNight();
    for (const auto& [enemy, from] : cases) {
        SCOPED_TRACE(std::string(enemy) + " from \"" + from + "\"");
        EXPECT_EQ(draw(enemy, from, 20), (std::map<std::string, int>{{"", 20}}));
    }
}

// Feeds each answer back in as the next position, so it checks that the rows of a graph join up,
// which the row-by-row test can't show. No moveEnemy is involved, so the walk takes no game time
// and makes no sound.
TEST_F(RoomGraph, aLongWalkFromOneAReachesExactlyTheBirdsRooms) {
    struct Case {
        const char* enemy;
        std::set<std::string> rooms;
    };
    const Case cases[] = {
        {"Bert", {"2-A", "2-B", "3-A", "3-B", "4-A", "4-B", "Left Door", "Right Door"}},
        {"Ronald", {"2-A", "2-B", "3-A", "3-B", "4-B", "4-C", "Left Door", "Right Door"}},
        {"Garry", {"2-A", "2-B", "3-A", "3-B", "4-A", "4-B", "4-C", "Right Door"}},
    };
    startNight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemy);
        positionOf(c.enemy) = "1-A";
        std::set<std::string> reached;
        for (int step = 0; step < 5000; ++step) {
            const std::string to = next(c.enemy);
            positionOf(c.enemy) = to;
            // Only answers are recorded, so the starting room would appear only if some room led
            // back to it. An empty answer would be recorded as well and fail the comparison.
            reached.insert(to);
        }
        EXPECT_EQ(reached, c.rooms);  // 1-A is only a start; 1-B belongs to Polly
    }
}

TEST_F(RoomGraph, aMoveIntoOrOutOfTheWatchedRoomRedrawsItWithWhiteNoiseEvenWithTheMonitorClosed) {
    struct Case {
        const char* what;
        const char* watched;
        const char* to;  // Bert walks from 1-A to here, then on to 2-B
        bool noiseOnArrival;
        // Tested against the watched room's own picture of Bert, so it is true only when the move
        // ends there.
        bool bertOnFeed;
    };
    const Case cases[] = {
        {"into the watched room", "2-A", "2-A", true, true},
        {"out of the watched room", "1-A", "2-A", true, false},
        {"between two other rooms", "4-A", "2-A", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startNight();
        watch(c.watched);
        ASSERT_FALSE(gc->CamMenuIsOpen());
        runUntil(1);
        // Marks the point in the play record after the monitor has been used, so that only sounds
        // made by the walk are counted.
        const std::size_t before = mark();
        walk("Bert", c.to);

        EXPECT_EQ(whiteNoise(), c.noiseOnArrival);
        // Checks the sound apart from the picture noise: one static play for a move that touches
        // the watched room, none otherwise.
        EXPECT_EQ(playsSince(before, sound::kStatic).size(), c.noiseOnArrival ? 1u : 0u);
        EXPECT_EQ(onFeed("Bert " + std::string(c.watched)), c.bertOnFeed);
        // Every move makes a scare noise, watched or not.
        EXPECT_EQ(playsStartingWith(before, sound::kScareNoisePrefix).size(), 1u);
    }
}

// Both ends of this move match the watched room, so a redraw done once per matching end would play
// static twice. The call goes straight to moveEnemy because the start and end rooms are the same.
TEST_F(RoomGraph, aMoveWithinTheWatchedRoomRedrawsItOnce) {
    startNight();
    watch("4-A");
    const std::size_t before = mark();
    night->bertPosition = "4-A";
    night->moveEnemy("4-A", "4-A");
    EXPECT_EQ(playsSince(before, sound::kStatic).size(), 1u);
    EXPECT_TRUE(onFeed("Bert 4-A"));
}

TEST_F(RoomGraph, aMoveMakesOneOfTheSixScareNoises) {
    startNight();
    // Neither 2-A nor 2-B is the watched room, which is why no white noise is expected after all
    // these moves.
    watch("4-C");
    std::set<std::string> noises;
    for (int i = 0; i < 600; ++i) {
        // A new mark for each move, so that exactly one noise per move is proved and not just 600
        // in total.
        const std::size_t before = mark();
        walk("Bert", i % 2 ? "2-A" : "2-B");
        const auto heard = playsStartingWith(before, "audio/scare noise/");
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].player, &object(at::kNight));
        noises.insert(heard[0].clip);
    }
    std::set<std::string> six;
    for (int n = 1; n <= 6; ++n) six.insert(std::string(sound::kScareNoisePrefix) + std::to_string(n));
    // Comparing whole sets catches a clip that never plays as well as one outside the numbers 1 to
    // 6. Over 600 moves the chance of missing one by luck is negligible.
    EXPECT_EQ(noises, six);
    EXPECT_FALSE(whiteNoise());
}

// --- Polly ---------------------------------------------------------------------------------

class Polly : public RoomGraph {
protected:
    // Her next step is a routine that has to be started to take effect. Its first part runs at
    // once, so the tests can check pose and position without advancing the clock.
    void step() { night->startRoutine(night->getNextPollyPosition()); }
};

TEST_F(Polly, herFirstThreeStepsOnlyChangeHerPoseAndTheFourthIsARunForTheRightDoor) {
    startNight();
    runUntil(1);
    for (int pose = 2; pose <= 4; ++pose) {
        step();
        EXPECT_EQ(night->pollyPose, pose);
        EXPECT_EQ(night->pollyPosition, "1-B");
        // She begins in pose 1, so reaching pose 3, for example, has taken two steps and made two
        // move sounds.
        EXPECT_EQ(playsOf(sound::kPollyMove).size(), static_cast<std::size_t>(pose - 1));
    }
    EXPECT_TRUE(playsOf(sound::kPollyRun).empty());
    // Both lights have to be on before the run, or the doorways would be dark already and the
    // flicker check below would prove nothing.
    press(at::kLeftLightButton);
    press(at::kRightLightButton);
    runUntil(2);
    ASSERT_FALSE(shown(at::kLeftDark));

    const double ran = now();
    step();
    // Her position changes as the run begins, although the outcome is settled only when its sound
    // ends.
    EXPECT_EQ(night->pollyPosition, "Right Door");
    EXPECT_EQ(playsOf(sound::kPollyRun).size(), 1u);
    EXPECT_EQ(playsOf(sound::kPollyMove).size(), 3u);
    EXPECT_TRUE(shown(at::kLeftDark));  // the lit doorways flicker dark as she runs
    EXPECT_TRUE(shown(at::kRightDark));

    // The door starts open, so this one press closes it, and she is sent home to pose 1 after 3.5
    // seconds.
    press(at::kRightDoorButton);
    runUntil(ran + 3.5);
    EXPECT_EQ(night->pollyPosition, "1-B");
    EXPECT_EQ(night->pollyPose, 1);
    EXPECT_FALSE(gc->isGameOver);
}

TEST_F(Polly, onlyTheRightDoorsStateWhenHerRunSoundEndsDecidesHerAttack) {
    struct Case {
        const char* what;
        bool closedAtTheStart;
        double tapAt;  // seconds into the run at which the right door button is tapped; < 0: never
        bool attack;
    };
    const Case cases[] = {
        {"open throughout", false, -1, true},
        {"closed throughout", true, -1, false},
        {"closed during the run, opened just before its end", true, 3.4, true},
        {"open during the run, closed just before its end", false, 3.4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startNight();
        if (c.closedAtTheStart) press(at::kRightDoorButton);
        // Skips the three pose steps, so that the next step is the run.
        night->pollyPose = 4;
        runUntil(1);
        const double ran = now();
        step();
        if (c.tapAt >= 0) {
            runUntil(ran + c.tapAt);
            // The button toggles, so the same tap at 3.4 seconds opens the door in the third case
            // and closes it in the fourth, a tenth of a second before the decision.
            press(at::kRightDoorButton);
        }
        // One frame before the sound ends the game must still be going in all four cases, even
        // with the door open throughout.
        runUntil(ran + 3.5 - kFrame);
        EXPECT_FALSE(gc->isGameOver);
        runUntil(ran + 6);
        EXPECT_EQ(shown(at::enemy("Polly")), c.attack);
        EXPECT_EQ(eventsNamed("Night Lose").size(), c.attack ? 1u : 0u);
        if (c.attack) {
            EXPECT_TRUE(shown(at::kEndScreen));
        } else {
            EXPECT_EQ(night->pollyPosition, "1-B");
            EXPECT_EQ(night->pollyPose, 1);
        }
    }
}

// The right door stays open, so her run would normally end in an attack. It ends at 3.5 seconds,
// inside Bert's attack from 2.5 to 4.5, and must give way to it.
TEST_F(Polly, sheStartsNoSecondAttackWhileAnotherBirdsIsUnderWay) {
    startNight();
    night->pollyPose = 4;
    runUntil(1);
    const double ran = now();
    step();
    runUntil(ran + 2.5);
    gc->startRoutine(gc->Attack("Bert"));  // his picture shows until ran + 4.5
    runUntil(ran + 6);
    EXPECT_FALSE(shown(at::enemy("Polly")));
    const auto lose = eventsNamed("Night Lose");
    ASSERT_EQ(lose.size(), 1u);
    EXPECT_EQ(valuesOf(lose[0])[1], (std::pair<std::string, EventValue>{"Enemy", std::string("Bert")}));
    EXPECT_EQ(eventsNamed("Night End").size(), 1u);
}

TEST_F(Polly, aWatchedRoomShowsEachNewPoseAndIsEmptyWhileSheRuns) {
    startNight();
    watch("1-B");
    // watch leaves the monitor closed, so this press opens it again on the room already chosen.
    press(at::kMonitorButton);
    ASSERT_TRUE(shown(std::string(at::kFeed) + "/Polly 1-B 1"));
    runUntil(1);
    for (int pose = 2; pose <= 4; ++pose) {
        step();
        night->movePolly(night->pollyPosition);  // as her routine does after each step
        EXPECT_TRUE(shown(std::string(at::kFeed) + "/Polly 1-B " + std::to_string(pose)));
        EXPECT_TRUE(whiteNoise());
        // Lets the noise of this pose die away, so that the next check of white noise can't pass
        // on what is left from the one before.
        runUntil(now() + 1);
    }
    EXPECT_FALSE(whiteNoise());
    const std::size_t before = mark();
    step();  // the run: her room is redrawn without her
    EXPECT_TRUE(whiteNoise());
    EXPECT_EQ(playsSince(before, sound::kStatic).size(), 1u);
    for (int pose = 1; pose <= 4; ++pose) {
        EXPECT_FALSE(shown(std::string(at::kFeed) + "/Polly 1-B " + std::to_string(pose)));
    }
    // A pose change elsewhere is nothing to the watched room.
    EXPECT_TRUE(playsStartingWith(before, sound::kScareNoisePrefix).empty());
}

// --- Garry's cry -----------------------------------------------------------------------------

TEST_F(RoomGraph, garryCriesEveryHundredToHundredAndFiftySecondsInEveryNight) {
    std::set<int> firstSecond;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        // Seeds 1 to 6 give nights 2 to 7, seed 7 gives night 1 and seed 8 night 2 again, so every
        // night is covered.
        startNight(static_cast<int>(seed % 7) + 1, DifficultyLevel::Normal, seed);
        runUntil(99.9);
        EXPECT_TRUE(playsOf(sound::kGarryCry).empty());
        // Two gaps of the longest length end at 300 seconds, so the second cry must have come by
        // now. With short gaps there may be a third, hence at least two.
        runUntil(301);
        const auto cries = playsOf(sound::kGarryCry);
        ASSERT_GE(cries.size(), 2u);
        EXPECT_GE(cries[0].time, 100.0);
        EXPECT_LE(cries[0].time, 150.0);
        EXPECT_GE(cries[1].time - cries[0].time, 100.0);
        EXPECT_LE(cries[1].time - cries[0].time, 150.0);
        EXPECT_EQ(cries[0].player, &object(at::kNight));
        firstSecond.insert(static_cast<int>(cries[0].time));
    }
    // Two different whole seconds among the eight seeds are enough to show that the delay isn't
    // fixed.
    EXPECT_GT(firstSecond.size(), 1u);  // drawn anew each night
}

}  // namespace
}  // namespace qm::test
