// A bird at a door, the door's state when its time there is up, and the attack: the
// attack picture, the game-over newspaper two seconds later, and what is reported.
#include <gtest/gtest.h>

#include <set>

#include "OfficeFixture.h"

namespace qm::test {
namespace {

// Plays out what happens when a bird's time at a door ends. The tests start a night, walk a
// simulated clock forward with runUntil and look at the objects shown, the sounds played and the
// analytics sent. Birds come in by two routes: ShowEnemy, which decides by the door once its
// seconds are over, and Attack, started directly where the door is not in question. Times given to
// runUntil count from startNight, which begins the clock and the recorded events afresh, so one
// test can loop over several nights.
class Attack : public OfficeTest {
protected:
    // Has the night script show `enemy` at `position` for `seconds`, as a walking bird's
    // routine does; returns when that began.
    double arrive(const std::string& enemy, const std::string& position, float seconds) {
        // Taken before the routine starts, because runUntil wants a time of the night: callers add
        // their offsets to this value. After runUntil(1), a stay of 7 seconds ends at 8.
        const double began = now();
        night->startRoutine(gc->ShowEnemy(enemy, position, seconds));
        return began;
    }
};

// Follows one attack through its two steps. The bird arrives at 1 s, the attack picture replaces
// it at 8 s, and the newspaper and the reports come at 10 s.
TEST_F(Attack, aBirdAtTheOpenLeftDoorAttacksWhenItsTimeThereIsUp) {
    startNight(1, DifficultyLevel::Normal);
    runUntil(1);
    const double began = arrive("Bert", "Left Door", 7);
    EXPECT_TRUE(shown(at::enemy("Bert Left Door")));

    // The last frame before the deadline. Checked together with the deadline itself, it pins the
    // change to a single frame; the later check alone would also pass if the attack came early.
    runUntil(began + 7 - kFrame);
    EXPECT_FALSE(gc->isGameOver);
    EXPECT_FALSE(shown(at::enemy("Bert")));
    EXPECT_TRUE(shown(at::enemy("Bert Left Door")));

    runUntil(began + 7);
    EXPECT_TRUE(shown(at::enemy("Bert")));
    EXPECT_FALSE(shown(at::enemy("Bert Left Door")));
    EXPECT_FALSE(shown(at::kDoorButtons));
    EXPECT_FALSE(shown(at::kEndScreen));
    // Nothing is reported when the attack begins: the night's end and the loss are sent along with
    // the newspaper, two seconds later.
    EXPECT_EQ(eventNames(), std::vector<std::string>{"Night start"});

    runUntil(began + 9 - kFrame);
    EXPECT_FALSE(shown(at::kEndScreen));
    runUntil(began + 9);
    EXPECT_TRUE(shown(at::kEndScreen));
    // Which of the three pages appears depends on the night's seed, so any of them is accepted
    // here.
    const std::string& page = pictureOf(at::kEndScreen);
    EXPECT_TRUE(page == "Images/Newspapers/GameOver1" || page == "Images/Newspapers/GameOver2" ||
                page == "Images/Newspapers/GameOver3")
        << page;
    EXPECT_FALSE(shown(at::kNight));  // the birds are switched off
    // Must stop the test on failure, since the next checks index events 1 and 2. The order counts
    // too: the night's end goes out before the loss.
    ASSERT_EQ(eventNames(), (std::vector<std::string>{"Night start", "Night End", "Night Lose"}));
    EXPECT_EQ(valuesOf(analytics.events[1]), (Values{{"Night", 1}}));
    // 8 seconds of the base load leave 99.6%: reported as 10.
    EXPECT_EQ(
        valuesOf(analytics.events[2]),
        (Values{{"Night", 1}, {"Enemy", std::string("Bert")}, {"Time", 0}, {"Difficulty", normal()}, {"Energy", 10}}));
}

// The doorways go dark for half a second twice: from 0 to 0.5 s after the arrival, and from 3.0 to
// 3.5 s when the stay of 3 seconds ends. The second flicker comes although the closed door keeps
// the bird out.
TEST_F(Attack, theLitDoorwaysFlickerDarkWhenABirdArrivesAndWhenItsTimeIsUp) {
    startNight(1, DifficultyLevel::Normal);
    // Both lights have to be on, because an unlit doorway is dark anyway and would hide the
    // flicker.
    press(at::kLeftLightButton);
    press(at::kRightLightButton);
    press(at::kLeftDoorButton);  // he stays out
    runUntil(1);
    const double began = arrive("Bert", "Left Door", 3);
    const std::pair<double, bool> samples[] = {{0, true},   {0.49, true}, {0.5, false}, {2.9, false},
                                               {3.0, true}, {3.49, true}, {3.5, false}};
    for (const auto& [t, dark] : samples) {
        runUntil(began + t);
        EXPECT_EQ(shown(at::kLeftDark), dark) << "at " << t << " s";
        EXPECT_EQ(shown(at::kRightDark), dark) << "at " << t << " s";
    }
    EXPECT_FALSE(gc->isGameOver);
}

// Taps toggle the door, so each case is a history that leaves it open or closed at 7 s. Closed at
// 6.9 and opened at 7.5, it is closed at the deadline and there is no attack; closed at 0 and
// opened at 6.9, it is open and the bird gets in.
TEST_F(Attack, onlyTheDoorsStateWhenTheTimeIsUpCounts) {
    struct Case {
        const char* what;
        // Keep these ascending: the loop walks the clock forward from one tap to the next.
        std::vector<double> doorTaps;  // seconds after the arrival at which the door button is tapped
        bool attack;
    };
    const Case cases[] = {
        {"never closed", {}, true},
        {"closed at 6.9 s and opened again at 7.5 s", {6.9, 7.5}, false},
        {"closed at once and opened again at 6.9 s", {0.0, 6.9}, true},
        {"closed at 3 s and left closed", {3.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startNight();
        runUntil(1);
        const double began = arrive("Ronald", "Left Door", 7);
        for (double t : c.doorTaps) {
            runUntil(began + t);
            press(at::kLeftDoorButton);
        }
        // Five seconds past the deadline, and so three past the newspaper at 9 s, which leaves
        // time for a loss to be reported before it is counted.
        runUntil(began + 12);
        EXPECT_EQ(shown(at::enemy("Ronald")), c.attack);
        EXPECT_EQ(eventsNamed("Night Lose").size(), c.attack ? 1u : 0u);
        // The bird's picture at the door is gone in every case, whether it attacked or was kept
        // out.
        EXPECT_FALSE(shown(at::enemy("Ronald Left Door")));
    }
}

// Where one door is closed, the other stands open, so a position tied to the wrong door would turn
// the result round. The last case leaves both open and still expects no attack.
TEST_F(Attack, eachDoorPositionIsGuardedByItsOwnDoor) {
    struct Case {
        const char* enemy;
        const char* position;
        bool leftClosed, rightClosed;
        bool attack;
    };
    const Case cases[] = {
        {"Bert", "Left Door", false, true, true},    {"Bert", "Left Door", true, false, false},
        {"Garry", "3-A", false, true, true},  // his stand at the left door
        {"Garry", "3-A", true, false, false},        {"Ronald", "Right Door", true, false, true},
        {"Garry", "Right Door", false, true, false}, {"Bert", "2-A", false, false, false},  // no door there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.enemy) + " at " + c.position);
        startNight();
        if (c.leftClosed) press(at::kLeftDoorButton);
        if (c.rightClosed) press(at::kRightDoorButton);
        runUntil(1);
        // Arrives at 1 s and stays 5, so the attack falls at 6 s and the newspaper at 8 s, one
        // second before the checks.
        arrive(c.enemy, c.position, 5);
        runUntil(9);
        EXPECT_EQ(shown(at::enemy(c.enemy)), c.attack);
        EXPECT_EQ(eventsNamed("Night Lose").size(), c.attack ? 1u : 0u);
    }
}

TEST_F(Attack, aBirdTheOfficeHasNoPictureForStillAttacksThroughTheOpenDoor) {
    startNight();
    // Guards the premise of the test: if the scene gains this picture, the case without one is no
    // longer covered and another bird has to be chosen.
    ASSERT_EQ(object("enemies").child("Polly Right Door"), nullptr);
    runUntil(1);
    // The stay ends at 4 s and the loss is reported at 6 s, so by 7 s both can be checked.
    arrive("Polly", "Right Door", 3);
    runUntil(7);
    EXPECT_TRUE(shown(at::enemy("Polly")));
    EXPECT_EQ(eventsNamed("Night Lose").size(), 1u);
}

TEST_F(Attack, noBirdGetsInAfterTheVictory) {
    // The night script's own routine stops with the night; one run elsewhere (as the
    // endless mode's office does) must still refuse once the night is over.
    for (bool onTheNightsObject : {true, false}) {
        SCOPED_TRACE(onTheNightsObject ? "on the night's object" : "on the office's object");
        startNight(1, DifficultyLevel::Normal);
        // On Normal the victory comes at 359 s. A stay of 7 seconds begun at 355 ends at 362,
        // three seconds after it, with the left door open.
        runUntil(355);
        if (onTheNightsObject) {
            night->startRoutine(gc->ShowEnemy("Bert", "Left Door", 7));
        } else {
            gc->startRoutine(gc->ShowEnemy("Bert", "Left Door", 7));
        }
        // Late enough for a wrongly admitted bird to have reached its newspaper at 364 s as well.
        runUntil(370);
        EXPECT_TRUE(shown(at::kVictory));
        EXPECT_FALSE(shown(at::enemy("Bert")));
        EXPECT_FALSE(shown(at::kEndScreen));
        EXPECT_TRUE(eventsNamed("Night Lose").empty());
    }
}

TEST_F(Attack, anAttackWhileTheMonitorIsOpenClosesItFirst) {
    startNight();
    press(at::kMonitorButton);
    runUntil(1);
    const double began = arrive("Garry", "Right Door", 4);
    runUntil(began + 4);
    EXPECT_FALSE(gc->CamMenuIsOpen());
    EXPECT_FALSE(shown(at::kCamMenu));
    EXPECT_TRUE(shown(at::enemy("Garry")));
    EXPECT_FALSE(shown(at::kDoorButtons));
    const auto clicks = playsOf(sound::kClick);
    ASSERT_EQ(clicks.size(), 2u);  // opened, then closed by the attack
    // The second click has to fall at the very moment the stay ends, which ties the closing of the
    // monitor to the attack.
    EXPECT_NEAR(clicks[1].time, began + 4, 1e-9);
}

TEST_F(Attack, anAttackHidesGarryStandingAtTheRightDoorAndStopsTheHum) {
    startNight();
    // Starts the hum, so that there is something for the attack to stop.
    press(at::kLeftLightButton);
    press(at::kRightDoorButton);
    runUntil(1);
    // A stay of 500 seconds keeps the bird's own deadline out of the test; the attack comes from
    // another bird, started by hand.
    arrive("Garry", "Right Door", 500);
    ASSERT_TRUE(shown(at::enemy("Garry Right Door")));
    // The checks follow without a step of the clock, so the routine must do this part at once,
    // before its first wait. It does not look at the closed right door either: that decision
    // belongs to ShowEnemy.
    gc->startRoutine(gc->Attack("Bert"));
    EXPECT_FALSE(shown(at::enemy("Garry Right Door")));
    EXPECT_FALSE(humming());
    // The doors and lights are left as they are, under the screens.
    EXPECT_TRUE(gc->RightDoorIsClosed());
    EXPECT_TRUE(gc->leftLightIsOn);
}

TEST_F(Attack, whileTheAttackPictureShowsTheOfficeTakesNoTaps) {
    for (const char* under : {at::kMonitorButton, at::kChargeButton, at::kTranscript, at::kGooseMask}) {
        SCOPED_TRACE(under);
        startNight();
        runUntil(1);
        // The picture is up at once and the newspaper is two seconds off, so the tap below lands
        // while the attack picture shows.
        gc->startRoutine(gc->Attack("Bert"));
        ASSERT_TRUE(shown(at::enemy("Bert")));
        tap(under);
        // The monitor button is drawn over the attack picture and takes the tap, but the
        // monitor stays shut; everything else is covered.
        EXPECT_FALSE(gc->CamMenuIsOpen());
        EXPECT_TRUE(eventsNamed("Charge Energy").empty());
        EXPECT_TRUE(playsOf(sound::kGooseMask).empty());
        EXPECT_FALSE(object(at::kTranscript).animator()->getBool("IsOpen"));
    }
}

TEST_F(Attack, theGameOverPageIsAlwaysOneOfTheThreeNewspapers) {
    std::set<std::string> pages;
    // Sixty seeds give the draw room to produce every page. Comparing the whole set afterwards
    // catches a page that never comes as well as an unexpected fourth.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        startNight(1, DifficultyLevel::Normal, seed);
        gc->startRoutine(gc->Attack("Garry"));
        runUntil(2);
        ASSERT_TRUE(shown(at::kEndScreen));
        pages.insert(pictureOf(at::kEndScreen));
    }
    EXPECT_EQ(pages, (std::set<std::string>{"Images/Newspapers/GameOver1", "Images/Newspapers/GameOver2",
                                            "Images/Newspapers/GameOver3"}));
}

TEST_F(Attack, anAttackAtFiveToFourReportsHourThreeAndTheClockStopsThere) {
    startNight(2, DifficultyLevel::Normal);
    // On Normal the clock shows 00:01 at 0 s and gains a minute a second, so 238.5 s reads 03:59
    // and 04:00 is due at 239.
    runUntil(238.5);
    ASSERT_EQ(textOf(at::kClockText), "03:59 AM");
    gc->startRoutine(gc->Attack("Polly"));
    const float energyAtTheAttack = gc->energy;

    // The loss is reported at 240.5 s, when a running clock would have passed 04:00. Hour 3 in the
    // report shows that the clock stopped with the attack.
    runUntil(241);
    const auto lose = eventsNamed("Night Lose");
    ASSERT_EQ(lose.size(), 1u);
    // 100 - 0.05 x 238.5 = 88.075: reported as 9.
    EXPECT_EQ(
        valuesOf(lose[0]),
        (Values{{"Night", 2}, {"Enemy", std::string("Polly")}, {"Time", 3}, {"Difficulty", normal()}, {"Energy", 9}}));

    // Well past 359 s, when the night would have been won, to show that a lost night can neither
    // drain more energy nor turn into a victory.
    runUntil(400);
    EXPECT_EQ(textOf(at::kClockText), "03:59 AM");
    EXPECT_EQ(gc->energy, energyAtTheAttack);
    EXPECT_FALSE(shown(at::kVictory));
    EXPECT_TRUE(eventsNamed("Night Complete").empty());
    EXPECT_EQ(eventsNamed("Night End").size(), 1u);
}

}  // namespace
}  // namespace qm::test
