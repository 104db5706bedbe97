// The doors and their lights: the four buttons beside the doorways, the door sound and
// the hum, the monitor that makes them deaf, and the flicker when a bird comes or goes.
#include <gtest/gtest.h>

#include "OfficeFixture.h"

namespace qm::test {
namespace {

using DoorsAndLights = OfficeTest;

// One side of the office as the names of its scene objects, so that a test can run the same steps
// for left and right. The names are looked up again after each startNight.
struct Side {
    const char* name;
    const char* doorButton;
    const char* lightButton;
    const char* door;
    const char* dark;
    // The opposite doorway's darkness, to check that a light leaves the other side alone.
    const char* otherDark;
};
const Side kSides[] = {
    {"left", at::kLeftDoorButton, at::kLeftLightButton, at::kLeftDoor, at::kLeftDark, at::kRightDark},
    {"right", at::kRightDoorButton, at::kRightLightButton, at::kRightDoor, at::kRightDark, at::kLeftDark},
};

// The button toggles: the first tap closes the door and the second opens it, each with one door
// sound. The script's isClosed and the animator's isOpen must change together and stay opposites.
TEST_F(DoorsAndLights, twoTapsOnADoorButtonCloseAndReopenThatDoor) {
    for (const Side& side : kSides) {
        SCOPED_TRACE(side.name);
        startNight();
        // Whether the button's picture starts switched on is left open. The test asks that the
        // first tap flips it and the second brings it back.
        const bool pictureAtFirst = object(side.doorButton).picture()->enabled;
        DoorScript& door = *script<DoorScript>(side.door);
        // Compares addresses and not text, so kSides has to hold the at:: constants themselves; a
        // literal with the same letters might not match.
        const char* otherDoor = side.door == at::kLeftDoor ? at::kRightDoor : at::kLeftDoor;

        press(side.doorButton);
        EXPECT_TRUE(door.isClosed);
        EXPECT_FALSE(object(side.door).animator()->getBool("isOpen"));
        EXPECT_NE(object(side.doorButton).picture()->enabled, pictureAtFirst);
        EXPECT_FALSE(script<DoorScript>(otherDoor)->isClosed);
        EXPECT_EQ(playsOf(sound::kDoor).size(), 1u);

        press(side.doorButton);
        EXPECT_FALSE(door.isClosed);
        EXPECT_TRUE(object(side.door).animator()->getBool("isOpen"));
        EXPECT_EQ(object(side.doorButton).picture()->enabled, pictureAtFirst);
        EXPECT_EQ(playsOf(sound::kDoor).size(), 2u);
    }
}

TEST_F(DoorsAndLights, aLightButtonLightsItsOwnDoorwayWithTheHumAndASecondTapDarkensIt) {
    for (const Side& side : kSides) {
        SCOPED_TRACE(side.name);
        startNight();
        // The night starts unlit. If it did not, the first press would darken the doorway and
        // every check below would be the wrong way round.
        ASSERT_TRUE(shown(side.dark));
        const bool pictureAtFirst = object(side.lightButton).picture()->enabled;

        press(side.lightButton);
        EXPECT_FALSE(shown(side.dark));
        EXPECT_TRUE(shown(side.otherDark));
        EXPECT_TRUE(humming());
        EXPECT_NE(object(side.lightButton).picture()->enabled, pictureAtFirst);

        press(side.lightButton);
        EXPECT_TRUE(shown(side.dark));
        EXPECT_FALSE(humming());
        EXPECT_EQ(object(side.lightButton).picture()->enabled, pictureAtFirst);
        // A light is no door.
        EXPECT_TRUE(playsOf(sound::kDoor).empty());
    }
}

// The hum is shared by both lights. Switching the second one on plays it from the start, switching
// one off leaves it running, and it stops when the last goes out.
TEST_F(DoorsAndLights, theHumRunsWhileEitherLightIsOnAndRestartsWithTheSecondLight) {
    for (const Side& first : kSides) {
        // Picks the side that is not first by its address in kSides, hence the loop by reference:
        // a copy would match neither entry.
        const Side& second = &first == &kSides[0] ? kSides[1] : kSides[0];
        SCOPED_TRACE(std::string(first.name) + " light first");
        startNight();
        press(first.lightButton);
        runUntil(1);
        press(second.lightButton);
        const auto hums = playsOf(sound::kHum);
        ASSERT_EQ(hums.size(), 2u);  // the second light starts it again from its beginning
        EXPECT_EQ(hums[1].kind, PlayKind::Play);
        EXPECT_EQ(hums[1].time, 1.0);

        press(first.lightButton);
        EXPECT_TRUE(humming());
        EXPECT_TRUE(shown(first.dark));
        EXPECT_FALSE(shown(second.dark));
        press(second.lightButton);
        EXPECT_FALSE(humming());
    }
}

// One door is closed beforehand and the other left open, so a toggle that slipped through would
// show in either direction.
TEST_F(DoorsAndLights, withTheMonitorOpenTheDoorsAndLightsChangeNothingAndPlayNothing) {
    startNight();
    press(at::kRightDoorButton);  // one door closed before the monitor opens
    press(at::kMonitorButton);
    // The right door has already sounded by now. Counting from this mark leaves that sound out of
    // the checks below.
    const std::size_t before = mark();

    // The buttons are out of reach under the monitor...
    EXPECT_EQ(tap(at::kLeftDoorButton), nullptr);
    EXPECT_EQ(tap(at::kLeftLightButton), nullptr);
    // ...and the office ignores the operations themselves (as an enemy script would call them).
    gc->OpenLeftDoor();
    gc->OpenRightDoor();
    gc->SwitchLeftLight();
    gc->SwitchRightLight();

    EXPECT_FALSE(gc->leftDoor->isClosed);
    EXPECT_TRUE(gc->RightDoorIsClosed());
    EXPECT_FALSE(gc->leftLightIsOn);
    EXPECT_FALSE(gc->rightLightIsOn);
    EXPECT_TRUE(shown(at::kLeftDark));
    EXPECT_TRUE(shown(at::kRightDark));
    EXPECT_TRUE(playsSince(before, sound::kDoor).empty());
    EXPECT_TRUE(playsSince(before, sound::kHum).empty());
}

// Both doorways are dark for the first half second. On Normal and Hard each then returns to the
// state of its own light. On Easy both are lit from 0.5 to 0.65 s whatever the switches say, go
// dark again until 1.15 s, and only then return to their lights.
TEST_F(DoorsAndLights, aBlinkDarkensTheDoorwaysAndOnEasyBrieflyLightsBoth) {
    struct Sample {
        double at;  // seconds after the blink began
        bool leftDark, rightDark;
    };
    struct Case {
        const char* what;
        DifficultyLevel difficulty;
        // The switches before the blink, which decide what the doorways go back to. With the right
        // light on, the Easy case ends with the left dark and the right lit.
        bool leftLight, rightLight;
        std::vector<Sample> samples;
    };
    // Samples sit on either side of a change, such as 0.49 and 0.5 or 1.14 and 1.15. Within a case
    // they have to ascend, because the clock is walked from one to the next.
    const Case cases[] = {
        {"Normal, left light on",
         DifficultyLevel::Normal,
         true,
         false,
         {{0, true, true}, {0.49, true, true}, {0.5, false, true}, {1.2, false, true}}},
        {"Hard, both lights on",
         DifficultyLevel::Hard,
         true,
         true,
         {{0, true, true}, {0.49, true, true}, {0.5, false, false}}},
        {"Easy, both lights off",
         DifficultyLevel::Easy,
         false,
         false,
         {{0, true, true},
          {0.49, true, true},
          {0.5, false, false},
          {0.64, false, false},
          {0.65, true, true},
          {1.15, true, true},
          {2.0, true, true}}},
        {"Easy, right light on",
         DifficultyLevel::Easy,
         false,
         true,
         {{0, true, true}, {0.5, false, false}, {0.65, true, true}, {1.14, true, true}, {1.15, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startNight(1, c.difficulty);
        if (c.leftLight) press(at::kLeftLightButton);
        if (c.rightLight) press(at::kRightLightButton);
        runUntil(1.0);
        const double began = now();
        // Started directly, with no bird at a door, so nothing but the blink can change the
        // darkness.
        gc->startRoutine(gc->LightBlink());
        for (const Sample& s : c.samples) {
            runUntil(began + s.at);
            // Names the sample in a failure message, inside the case named by the outer trace.
            SCOPED_TRACE("at " + std::to_string(s.at) + " s");
            EXPECT_EQ(shown(at::kLeftDark), s.leftDark);
            EXPECT_EQ(shown(at::kRightDark), s.rightDark);
        }
    }
}

}  // namespace
}  // namespace qm::test
