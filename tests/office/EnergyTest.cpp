// The energy store: what each consumer takes per second, the difficulty's factor, the
// blackout when it runs dry, and a recharge that brings the drain back.
#include <gtest/gtest.h>

#include "OfficeFixture.h"

namespace qm::test {
namespace {

struct Consumers {
    bool leftDoor = false, rightDoor = false, leftLight = false, rightLight = false, monitor = false;
};

class Energy : public OfficeTest {
protected:
    // Switches on what `on` lists the way the player does: the buttons, then the
    // monitor (which hides the buttons).
    void turnOn(const Consumers& on) {
        if (on.leftDoor) press(at::kLeftDoorButton);
        if (on.rightDoor) press(at::kRightDoorButton);
        if (on.leftLight) press(at::kLeftLightButton);
        if (on.rightLight) press(at::kRightLightButton);
        if (on.monitor) press(at::kMonitorButton);
    }

    // Steps frames until the store is empty; the play log's length before that frame.
    std::size_t runToBlackout(double limit) {
        std::size_t before = mark();
        while (gc->energy > 0 && driver->nextFrameTime() <= limit) {
            before = mark();
            driver->step();
        }
        return before;
    }
};

TEST_F(Energy, aQuietMinuteOnNormalLeavesNinetySevenPercent) {
    startNight(1, DifficultyLevel::Normal);
    EXPECT_EQ(textOf(at::kEnergyText), "100%");
    runUntil(60);
    EXPECT_NEAR(gc->energy, 97.0, 0.01);
    EXPECT_EQ(textOf(at::kEnergyText), "97%");
}

TEST_F(Energy, eachConsumerAddsItsRateAndTheDifficultyScalesTheSum) {
    struct Case {
        const char* what;
        DifficultyLevel difficulty;
        Consumers on;
        double percentPerSecond;
    };
    const Consumers all{true, true, true, true, true};
    const Case cases[] = {
        {"nothing on, Normal", DifficultyLevel::Normal, {}, 0.05},
        {"nothing on, Easy", DifficultyLevel::Easy, {}, 0.04},
        {"nothing on, Hard", DifficultyLevel::Hard, {}, 0.055},
        {"left door closed", DifficultyLevel::Normal, {.leftDoor = true}, 0.55},
        {"right door closed", DifficultyLevel::Normal, {.rightDoor = true}, 0.55},
        {"both doors closed", DifficultyLevel::Normal, {.leftDoor = true, .rightDoor = true}, 1.05},
        {"left light on", DifficultyLevel::Normal, {.leftLight = true}, 0.50},
        {"right light on", DifficultyLevel::Normal, {.rightLight = true}, 0.50},
        {"monitor open", DifficultyLevel::Normal, {.monitor = true}, 0.20},
        {"everything on, Normal", DifficultyLevel::Normal, all, 2.1},
        {"everything on, Easy", DifficultyLevel::Easy, all, 1.68},
        {"everything on, Hard", DifficultyLevel::Hard, all, 2.31},
        {"both doors closed, Hard", DifficultyLevel::Hard, {.leftDoor = true, .rightDoor = true}, 1.155},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startNight(1, c.difficulty);
        turnOn(c.on);
        runUntil(20);
        EXPECT_NEAR(gc->energy, 100.0 - c.percentPerSecond * 20, 0.02);
    }
}

TEST_F(Energy, theFrameThatEmptiesTheStoreSwitchesEverythingOffAndDarkensTheOffice) {
    startNight(1, DifficultyLevel::Normal);
    turnOn({true, true, true, true, true});
    const std::size_t lastFrame = runToBlackout(60);

    // Everything on lasts 100 / 2.1 seconds.
    EXPECT_NEAR(now(), 100.0 / 2.1, 2 * kFrame);
    EXPECT_EQ(gc->energy, 0.0f);
    EXPECT_EQ(textOf(at::kEnergyText), "0%");
    EXPECT_FALSE(gc->CamMenuIsOpen());
    EXPECT_FALSE(shown(at::kCamMenu));
    EXPECT_FALSE(gc->leftLightIsOn);
    EXPECT_FALSE(gc->rightLightIsOn);
    EXPECT_TRUE(shown(at::kLeftDark));
    EXPECT_TRUE(shown(at::kRightDark));
    EXPECT_FALSE(humming());
    EXPECT_FALSE(gc->leftDoor->isClosed);
    EXPECT_FALSE(gc->RightDoorIsClosed());
    EXPECT_TRUE(object(at::kLeftDoor).animator()->getBool("isOpen"));
    EXPECT_TRUE(object(at::kRightDoor).animator()->getBool("isOpen"));
    EXPECT_FALSE(shown(at::kDoorButtons));
    EXPECT_FALSE(shown(at::kComputer));
    EXPECT_TRUE(shown(at::kDark));
    // Both doors were heard opening and the monitor closing, in that one frame.
    EXPECT_EQ(playsSince(lastFrame, sound::kDoor).size(), 2u);
    EXPECT_EQ(playsSince(lastFrame, sound::kClick).size(), 1u);
}

TEST_F(Energy, theBlackoutSwitchesOffOnlyWhatWasOn) {
    struct Case {
        const char* what;
        Consumers on;
        std::size_t doorSounds;
        std::size_t clicks;
    };
    const Case cases[] = {
        {"left door and right light", {.leftDoor = true, .rightLight = true}, 1, 0},
        {"right door and the monitor", {.rightDoor = true, .monitor = true}, 1, 1},
        {"left light alone", {.leftLight = true}, 0, 0},
        {"both doors", {.leftDoor = true, .rightDoor = true}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startNight(1, DifficultyLevel::Normal);
        turnOn(c.on);
        gc->energy = 1;  // a store nearly used up
        const std::size_t lastFrame = runToBlackout(30);

        ASSERT_EQ(gc->energy, 0.0f);
        EXPECT_FALSE(gc->leftDoor->isClosed);
        EXPECT_FALSE(gc->RightDoorIsClosed());
        EXPECT_FALSE(gc->leftLightIsOn);
        EXPECT_FALSE(gc->rightLightIsOn);
        EXPECT_FALSE(gc->CamMenuIsOpen());
        EXPECT_FALSE(humming());
        EXPECT_EQ(playsSince(lastFrame, sound::kDoor).size(), c.doorSounds);
        EXPECT_EQ(playsSince(lastFrame, sound::kClick).size(), c.clicks);
        // A light that was off was not switched on by the blackout.
        EXPECT_TRUE(playsSince(lastFrame, sound::kHum).empty());
    }
}

TEST_F(Energy, anEnergyLandingExactlyOnZeroStillBlacksOut) {
    // Half-second frames, so that one frame's drain is a value the test can hand the
    // office exactly: the frame then takes the store to 0, not below it.
    frameDt = 0.5;
    startNight(1, DifficultyLevel::Normal);
    driver->step();  // the first frame passes no time
    press(at::kLeftDoorButton);
    float rate = 0;
    rate += 0.5f;   // the closed left door
    rate += 0.05f;  // the base load
    gc->energy = rate * 0.5f;
    const std::size_t before = mark();
    driver->step();

    EXPECT_EQ(gc->energy, 0.0f);
    EXPECT_FALSE(gc->leftDoor->isClosed);
    EXPECT_EQ(playsSince(before, sound::kDoor).size(), 1u);
    EXPECT_FALSE(shown(at::kDoorButtons));
    EXPECT_TRUE(shown(at::kDark));
    EXPECT_EQ(textOf(at::kEnergyText), "0%");
}

TEST_F(Energy, afterTheBlackoutTheEnergyTextStaysWhileTheClockGoesOn) {
    startNight(1, DifficultyLevel::Normal);
    turnOn({true, true, true, true, true});
    runToBlackout(60);
    ASSERT_EQ(gc->energy, 0.0f);
    const std::string clockAtBlackout = textOf(at::kClockText);

    runUntil(now() + 30);
    EXPECT_EQ(gc->energy, 0.0f);
    EXPECT_EQ(textOf(at::kEnergyText), "0%");
    EXPECT_NE(textOf(at::kClockText), clockAtBlackout);
    EXPECT_FALSE(gc->leftDoor->isClosed);
}

TEST_F(Energy, aRechargeAfterTheBlackoutRestartsTheDrainUntilASecondBlackout) {
    startNight(1, DifficultyLevel::Normal);
    turnOn({true, true, true, true, true});
    runToBlackout(60);
    ASSERT_EQ(gc->energy, 0.0f);

    // The darkness lets the tap through to the recharge button.
    EXPECT_EQ(tap(at::kChargeButton), &object(at::kChargeButton));
    EXPECT_FLOAT_EQ(gc->energy, 1.0f);
    const double pressed = now();
    driver->step();
    EXPECT_LT(gc->energy, 1.0f);
    EXPECT_EQ(textOf(at::kEnergyText), "1%");

    // Nothing can be switched on any more, so only the base load drains: 20 seconds.
    runToBlackout(pressed + 30);
    EXPECT_EQ(gc->energy, 0.0f);
    EXPECT_NEAR(now() - pressed, 20.0, 2 * kFrame);
    EXPECT_EQ(textOf(at::kEnergyText), "0%");
    EXPECT_FALSE(shown(at::kDoorButtons));
    EXPECT_FALSE(shown(at::kComputer));
    EXPECT_TRUE(shown(at::kDark));
}

}  // namespace
}  // namespace qm::test
