// The story nights' constants and special events, as a player would see them.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/Night1.h"
#include "enemies/Night2.h"
#include "enemies/Night3.h"
#include "enemies/Night5.h"
#include "enemies/Night6.h"
#include "enemies/Night7.h"
#include "NightFixture.h"

namespace qm::testing {
namespace {

// Each event is checked 0.1 s before its time and again at it, so a move that comes early fails as
// surely as one that comes late.
TEST_F(NightTest, nightOneOpeningBringsBertInAndTheFoolToFourA) {
    Night1& night = startNight<Night1>("Night1");
    driver->runUntil(26.9);
    EXPECT_EQ(night.bertPosition, "1-A");
    driver->runUntil(27.0);
    EXPECT_EQ(night.bertPosition, "2-A");
    driver->runUntil(35.9);
    EXPECT_EQ(night.foolPosition, "");
    driver->runUntil(36.0);
    EXPECT_EQ(night.foolPosition, "4-A");

    driver->runUntil(74.9);
    EXPECT_TRUE(driver->playsOf("audio/enemy voice/Fool Voise").empty());
    driver->runUntil(75.0);
    ASSERT_EQ(driver->playsOf("audio/enemy voice/Fool Voise").size(), 1u);
    // At 1/60 s a step, 75 s is 4500 steps. The play must carry that frame's time almost to the
    // last bit, so a frame of delay fails.
    EXPECT_DOUBLE_EQ(driver->playsOf("audio/enemy voice/Fool Voise")[0].time, 75.0);
    EXPECT_EQ(night.foolPose, 2);
}

TEST_F(NightTest, nightOneFoolPictureChangesAtHisVoiceAndSharesFourAWithBert) {
    startNight<Night1>("Night1");
    driver->runUntil(40);
    gc->OpenCamMenu();
    // The room has to be on the monitor before 75 s, since the test is about a picture changing
    // while it is watched.
    gc->OpenCam("4-A");
    EXPECT_TRUE(onCamera("Fool 4-A 1"));
    EXPECT_FALSE(onCamera("Fool 4-A 2"));
    driver->runUntil(80);  // the move at 75 s into the watched room redraws it
    EXPECT_TRUE(onCamera("Fool 4-A 2"));
    EXPECT_FALSE(onCamera("Fool 4-A 1"));
    EXPECT_TRUE(onCamera("Bert 4-A"));
    driver->runUntil(92);
    EXPECT_FALSE(onCamera("Bert 4-A"));
    EXPECT_TRUE(onCamera("Fool 4-A 2"));
}

// Bert has stood in 2-A since 27 s, so the next change of his position is the first move he makes
// by chance. Twelve seeds sample the window.
TEST_F(NightTest, nightOneBertWalksOnHisOwnBetween112And124Seconds) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Night1& night = startNight<Night1>("Night1", seed);
        // Must follow startNight, which creates the controller that gc points to; a flag set
        // earlier would be lost with the old session.
        keepTheBirdsOut();
        driver->runUntil(111.9);
        EXPECT_EQ(night.bertPosition, "2-A");
        const double t = firstChange("2-A", bertOf, night, 125);
        // firstChange returns -1 if Bert has not moved by 125 s, and that fails here. The upper
        // limit allows one frame more, because a wait ending between two frames is only seen at
        // the next.
        EXPECT_GE(t, 112.0) << "seed " << seed;
        EXPECT_LE(t, 124.0 + driver->dt()) << "seed " << seed;
    }
}

// Opening the monitor and picking a room each count as one redraw, even when the room is already
// on screen: 158 becomes 159, 160, 161 and then 162. The event count stays at 1, so the visit
// belongs to the 160th redraw alone and not to every later one.
TEST_F(NightTest, nightOneSendsGarryToTheRightDoorAtThe160thRedrawOnce) {
    Night1& night = startNight<Night1>("Night1");
    night.camOpenedNumber = 158;
    gc->OpenCamMenu();  // the 159th
    EXPECT_FALSE(shown("enemies/Garry Right Door"));
    gc->OpenCam("1-B");  // the 160th
    EXPECT_EQ(night.garryPosition, "Right Door");
    EXPECT_TRUE(shown("enemies/Garry Right Door"));
    EXPECT_EQ(eventCount("Night 1 camOpenedNumber 160"), 1);
    gc->OpenCam("1-B");
    gc->OpenCam("1-A");
    EXPECT_EQ(night.camOpenedNumber, 162);
    EXPECT_EQ(eventCount("Night 1 camOpenedNumber 160"), 1);
}

TEST_F(NightTest, nightTwoFirstPollyRunComesBetween112And139Seconds) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        startNight<Night2>("Night2", seed);
        keepTheBirdsOut();
        driver->runUntil(140);
        const auto runs = driver->playsOf("audio/enemy voice/polly run");
        // Stops the test before runs[0] is read from an empty list.
        ASSERT_FALSE(runs.empty()) << "seed " << seed;
        EXPECT_GE(runs[0].time, 112.0);
        EXPECT_LE(runs[0].time, 139.0);
    }
}

TEST_F(NightTest, nightThreeShowsTheSuitOnceWithAFlicker) {
    // Enough nights that the window is seen near both of its ends.
    constexpr std::uint64_t kSeeds = 40;
    // Both start outside the window, so the first sighting replaces them.
    double earliest = 1e9, latest = 0;
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        startNight<Night3>("Night3", seed);
        keepTheBirdsOut();
        driver->runUntil(181.9);
        EXPECT_FALSE(shown("Office/Suit")) << "seed " << seed;
        double seenAt = -1;
        // Stepping stops at the first frame that shows the suit, so the darkened doorway is
        // checked in that very frame. If the suit never comes, seenAt stays -1 and fails the lower
        // limit.
        while (driver->nextFrameTime() <= 239.0 + driver->dt()) {
            driver->step();
            if (shown("Office/Suit")) {
                seenAt = driver->time();
                break;
            }
        }
        EXPECT_GE(seenAt, 182.0);
        EXPECT_LE(seenAt, 239.0 + driver->dt());
        EXPECT_TRUE(shown("enemies/leftDark"));  // the flicker darkens the doorways
        earliest = std::min(earliest, seenAt);
        latest = std::max(latest, seenAt);
    }
    // A window drawn narrower than 182 to 239 s shows here.
    EXPECT_LT(earliest, 182.0 + 5.7);
    // The window is 57 s long and 5.7 s is a tenth of it, so over the 40 seeds one sighting must
    // fall before 187.7 s and one after 233.3 s.
    EXPECT_GT(latest, 239.0 - 5.7);
}

// Starting from 98 saves a hundred taps: the monitor makes 99, the first room 100 and the second
// 101. The event is counted after 101 to show that it is not sent again.
TEST_F(NightTest, nightFiveShowsTheGhostAtThe100thRedrawOnly) {
    Night5& night = startNight<Night5>("Night5");
    night.camOpenedNumber = 98;
    gc->OpenCamMenu();  // 99
    EXPECT_FALSE(shown("Office/Goast"));
    EXPECT_EQ(eventCount("Night 5 camOpenedNumber 100"), 0);
    gc->OpenCam("2-B");  // 100
    EXPECT_TRUE(shown("Office/Goast"));
    gc->OpenCam("2-B");  // 101
    EXPECT_EQ(eventCount("Night 5 camOpenedNumber 100"), 1);
}

TEST_F(NightTest, nightSixBreaksTheGlassAt150AndAttacksAt152ThroughClosedDoors) {
    Night6& night = startNight<Night6>("Night6");
    gc->OpenLeftDoor();
    gc->OpenRightDoor();
    night.camOpenedNumber = 148;
    gc->OpenCamMenu();   // 149, on 1-A
    gc->OpenCam("2-B");  // 150, not Garry's room
    EXPECT_TRUE(night.garryBreaking);
    EXPECT_EQ(night.garryPosition, "garryBrecking");
    EXPECT_TRUE(shown("Office/GarryBreckingGlass"));
    EXPECT_TRUE(shown("Office/GarryBreckingGlass/GarryBrecking"));
    // Garry's own room is not on screen, so the breaking adds no redraw and the count stays at
    // 150. The next test has the other case.
    EXPECT_EQ(night.camOpenedNumber, 150);
    gc->OpenCam("2-B");  // 151
    // Redraw 151 lies between the breaking and the attack and must not end the night.
    EXPECT_FALSE(gc->isGameOver);
    gc->OpenCam("2-B");  // 152
    EXPECT_TRUE(gc->isGameOver);
    EXPECT_FALSE(shown("Office/GarryBreckingGlass/GarryBrecking"));
    EXPECT_TRUE(shown("enemies/Garry"));
    EXPECT_EQ(eventCount("Night 6 camOpenedNumber 150"), 1);
    EXPECT_EQ(eventCount("Night 6 camOpenedNumber 152"), 1);
    // The attack ends the night at once, but the loss is only looked for 2.1 s later.
    driver->advance(2.1);
    EXPECT_EQ(eventCount("Night Lose"), 1);
}

// With 1-A on screen the breaking takes two counts, 150 for the tap and 151 for its own redraw.
// The attack therefore comes one tap sooner than when another room is watched: the next tap is
// already the 152nd.
TEST_F(NightTest, nightSixBreakingInTheWatchedRoomCountsItsOwnRedraw) {
    Night6& night = startNight<Night6>("Night6");
    night.camOpenedNumber = 148;
    gc->OpenCamMenu();  // 149, on 1-A where Garry stands
    ASSERT_EQ(night.garryPosition, "1-A");
    gc->OpenCam("1-A");  // 150; the breaking redraws 1-A at once: 151
    EXPECT_EQ(night.camOpenedNumber, 151);
    EXPECT_FALSE(onCamera("Garry 1-A"));
    EXPECT_FALSE(gc->isGameOver);
    gc->OpenCam("3-B");  // 152
    EXPECT_TRUE(gc->isGameOver);
}

TEST_F(NightTest, nightSixGarryNeverMovesAfterTheBreaking) {
    Night6& night = startNight<Night6>("Night6");
    night.camOpenedNumber = 149;
    gc->OpenCamMenu();  // 150
    gc->OpenCamMenu();  // close again
    for (double t = 10; t <= 300; t += 10) {
        driver->runUntil(t);
        // The other birds are not kept out here, so one of them may end the night; Garry's
        // position is sampled every 10 s until then.
        if (gc->isGameOver) break;
        ASSERT_EQ(night.garryPosition, "garryBrecking") << "at " << t;
    }
}

TEST_F(NightTest, nightSevenHasNoRonaldAndEarlyBertAndPolly) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        Night7& night = startNight<Night7>("Night7", seed);
        EXPECT_EQ(night.ronaldPosition, "");
        const double t = firstChange("1-A", bertOf, night, 26);
        // A Bert who never leaves 1-A gives -1 and fails here.
        EXPECT_GE(t, 18.0);
        EXPECT_LE(t, 25.0 + driver->dt());
        // Polly's pose is read on both sides of 30 s, so her first step has to fall in that last
        // tenth of a second.
        driver->runUntil(29.9);
        EXPECT_EQ(night.pollyPose, 1);
        driver->runUntil(30.0);
        EXPECT_EQ(night.pollyPose, 2);
        driver->runUntil(97);
        const auto runs = driver->playsOf("audio/enemy voice/polly run");
        // The birds can get in during this test, so a seed may end before Polly runs, leaving no
        // run to time. A run that did play is still checked, even if the night is over.
        if (gc->isGameOver && runs.empty()) continue;  // ended by Bert or Garry first
        ASSERT_FALSE(runs.empty());
        EXPECT_GE(runs[0].time, 69.0);
        EXPECT_LE(runs[0].time, 96.0);
        for (const char* picture : {"Ronald 1-A", "Ronald 2-A", "Ronald 3-A"}) EXPECT_FALSE(onCamera(picture));
        EXPECT_FALSE(shown("enemies/Ronald Left Door"));
        EXPECT_FALSE(shown("enemies/Ronald Right Door"));
    }
}

// The run takes the 3.5 s the fixture gives its clip. Bert attacks at 1.0 s, and the next advance
// reaches 4.0 s, so her run ends while his attack is under way. Without the check for a finished
// night she would come in too.
TEST_F(NightTest, pollyRunDuringAnotherAttackStartsNoSecondAttack) {
    Night2& night = startNight<Night2>("Night2");
    night.pollyPose = 4;
    night.startRoutine(night.getNextPollyPosition());  // her run: 3.5 s
    driver->advance(1.0);
    night.startRoutine(gc->Attack("Bert"));  // Bert gets in first
    driver->advance(3.0);                    // her run ends, the right door is open
    EXPECT_TRUE(shown("enemies/Bert"));
    EXPECT_FALSE(shown("enemies/Polly"));
    // Leaves time for a second ending to be recorded before the events are counted.
    driver->advance(3.0);
    EXPECT_EQ(eventCount("Night End"), 1);
    EXPECT_EQ(eventCount("Night Lose"), 1);
}

TEST_F(NightTest, nightSixGarryStartsNoSecondAttackWhenTheNightIsOver) {
    Night6& night = startNight<Night6>("Night6");
    night.startRoutine(gc->Attack("Bert"));
    // The next redraw is then the 152nd, the one that brings Garry in when the night is still
    // running.
    night.camOpenedNumber = 151;
    gc->OpenCam("2-B");  // 152 during Bert's attack
    EXPECT_FALSE(shown("enemies/Garry"));
    driver->advance(3);
    EXPECT_EQ(eventCount("Night Lose"), 1);
}

TEST_F(NightTest, aWalkerWhoseWaitEndsAtSixEndsWithoutMoving) {
    Night2& night = startNight<Night2>("Night2");
    // 6 AM without the victory, which would hide the birds anyway.
    gc->hour = 6;
    // Positions are read before any frame is stepped, so they are the starting ones, and a walker
    // that moves even once by 60 s fails the comparison.
    const std::string bert = night.bertPosition;
    const std::string ronald = night.ronaldPosition;
    driver->runUntil(60);
    EXPECT_EQ(night.bertPosition, bert);
    EXPECT_EQ(night.ronaldPosition, ronald);
    EXPECT_EQ(night.pollyPose, 1);
}

}  // namespace
}  // namespace qm::testing
