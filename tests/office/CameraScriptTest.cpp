// Looking around the office by dragging: the view follows the finger, is held within
// maxX either way, and each frame measures the whole drag from where it began.
#include <gtest/gtest.h>

#include "OfficeFixture.h"
#include "office/CameraScript.h"

namespace qm::test {
namespace {

class CameraScriptTest : public OfficeTest {
protected:
    float viewX() const { return object(at::kCamera).position.x; }
    float viewY() const { return object(at::kCamera).position.y; }
    void down(float x, float y = 540) {
        driver->pointerDown({x, y});
        driver->step();
    }
    void move(float x, float y = 540) {
        driver->pointerMove({x, y});
        driver->step();
    }
    void up(float x, float y = 540) {
        driver->pointerUp({x, y});
        driver->step();
    }
};
using CameraScript = CameraScriptTest;

TEST_F(CameraScript, theViewFollowsTheFingerAndStaysWhereTheDragEnds) {
    startNight();
    down(960);
    EXPECT_EQ(viewX(), 0.0f);
    move(860);  // the finger goes left: the view goes right
    EXPECT_FLOAT_EQ(viewX(), 100);
    move(1010);
    EXPECT_FLOAT_EQ(viewX(), -50);
    up(1010);
    driver->step(10);
    EXPECT_FLOAT_EQ(viewX(), -50);

    // A new drag starts from where the view was left.
    down(500);
    move(400);
    EXPECT_FLOAT_EQ(viewX(), 50);
}

TEST_F(CameraScript, aDragBeyondMaxXIsHeldThereUntilTheFingerReturnsToWhereTheBoundWasReached) {
    startNight();
    const float maxX = script<qm::CameraScript>(at::kCamera)->maxX;
    ASSERT_GT(maxX, 0.0f);
    down(960);
    const std::pair<float, float> path[] = {
        {960 - maxX - 400, maxX},  // far beyond the bound
        {960 - maxX - 100, maxX},  // back, but not yet to where the bound was reached
        {960 - maxX, maxX},        // there
        {960 - maxX + 60, maxX - 60},
        {960 + maxX + 300, -maxX},  // beyond the other bound
        {960 + maxX - 20, -maxX + 20},
    };
    for (const auto& [finger, view] : path) {
        move(finger);
        EXPECT_FLOAT_EQ(viewX(), view) << "finger at " << finger;
    }
}

TEST_F(CameraScript, theViewDoesNotMoveUpOrDownBeyondMaxY) {
    startNight();
    const float maxY = script<qm::CameraScript>(at::kCamera)->maxY;
    down(960, 540);
    move(900, 100);
    EXPECT_FLOAT_EQ(viewX(), 60);
    EXPECT_LE(viewY(), maxY);
    EXPECT_GE(viewY(), -maxY);
    move(900, 1000);
    EXPECT_LE(viewY(), maxY);
    EXPECT_GE(viewY(), -maxY);
}

TEST_F(CameraScript, theDoorButtonsPanWithTheOfficeAndStillTakeTaps) {
    startNight();
    const float before = object(at::kLeftDoorButton).screenRect().x;
    down(960);
    move(760);
    up(760);
    EXPECT_FLOAT_EQ(object(at::kLeftDoorButton).screenRect().x, before - 200);
    press(at::kLeftDoorButton);
    EXPECT_TRUE(gc->leftDoor->isClosed);
}

}  // namespace
}  // namespace qm::test
