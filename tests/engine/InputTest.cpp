// Input: which object a tap reaches, when queued taps and pointer events arrive, and the
// orthographic camera that maps the screen onto the world.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/engine/Camera.h"

namespace qm::test {
namespace {

// Root
//   Back      blocks taps, left half of the screen; a probe script
//   Door      button (100,100 200x200)
//     Knob    tap handler, (150,150 50x50) on screen
//   Left      button (400,100 200x200)
//   Right     button (500,100 200x200), a later sibling over Left
//   Hidden    button (800,100 200x200), hidden
//   Closet    hidden
//     Coat    button (1100,100 200x200), active only with Closet
//   Poster    plain picture over Door, Left and Right
//   Darkness  plain picture over everything
class Taps : public ::testing::Test {
protected:
    void SetUp() override {
        h.engine.addScene("Office", [this](SceneObject& root, Engine&) {
            auto place = [](SceneObject& o, float x, float y, float w, float hgt) {
                o.position = {x, y, 0};
                o.size = {w, hgt};
                return &o;
            };
            SceneObject& back = *place(root.addChild("Back"), 0, 0, kLogicalWidth / 2, kLogicalHeight);
            back.blocksTaps = true;
            back.addScript<Probe>(log, "back");
            SceneObject& door = *place(root.addChild("Door"), 100, 100, 200, 200);
            door.addButton().addListener([this] { log.push_back("Door"); });
            place(door.addChild("Knob"), 50, 50, 50, 50)->onTap = [this] { log.push_back("Door/Knob"); };
            place(root.addChild("Left"), 400, 100, 200, 200)->addButton();
            place(root.addChild("Right"), 500, 100, 200, 200)->addButton();
            SceneObject& hidden = *place(root.addChild("Hidden"), 800, 100, 200, 200);
            hidden.addButton();
            hidden.hide();
            SceneObject& closet = root.addChild("Closet");
            place(closet.addChild("Coat"), 1100, 100, 200, 200)->addButton();
            closet.hide();
            place(root.addChild("Poster"), 0, 0, 800, 400)->addPicture().path = "Images/Poster";
            place(root.addChild("Darkness"), 0, 0, kLogicalWidth, kLogicalHeight)->addPicture().path = "Images/Dark";
        });
        ASSERT_TRUE(h.driver.start("Office"));
    }

    std::string hitAt(Vec2 p) const {
        SceneObject* hit = h.engine.hitTest(p);
        return hit ? hit->path() : "none";
    }

    Harness h;
    Log log;
};

TEST_F(Taps, reachTheTopmostActiveObjectThatTakesThemThroughPlainPictures) {
    const struct {
        Vec2 point;
        const char* expected;
    } cases[] = {
        {{120, 120}, "Door"},                              // through the darkness and the poster
        {{175, 175}, "Door/Knob"},                         // children lie over their parents
        {{450, 150}, "Left"},      {{550, 150}, "Right"},  // later siblings lie over earlier ones
        {{650, 150}, "Right"},     {{850, 150}, "Back"},   // a hidden button takes no taps
        {{1150, 150}, "none"},                             // nor one under a hidden parent
        {{50, 1000}, "Back"},                              // a panel blocks taps
        {{1500, 1000}, "none"},                            // pictures alone take nothing
        {{300, 150}, "Back"},                              // the right edge of a rectangle is outside it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(hitAt(c.point), c.expected) << c.point.x << "," << c.point.y;
    }
}

TEST_F(Taps, followTheDrawingLayersBeforeSceneOrder) {
    // Left is earlier in the scene than Right, which lies over it; a higher layer lifts it
    // back on top, and its children with it.
    EXPECT_EQ(hitAt({550, 200}), "Right");
    h.driver.find("Left")->layer = 1;
    EXPECT_EQ(hitAt({550, 200}), "Left");
    const auto order = h.engine.drawOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back()->path(), "Left");
    // A child that sets a lower layer of its own drops under its parent's siblings.
    SceneObject& door = *h.driver.find("Door");
    door.layer = 2;
    door.child("Knob")->layer = 0;
    EXPECT_EQ(hitAt({160, 160}), "Door");
}

TEST_F(Taps, reachObjectsOnceTheyAreShown) {
    h.driver.find("Closet")->show();
    h.driver.find("Hidden")->show();
    EXPECT_EQ(hitAt({1150, 150}), "Closet/Coat");
    EXPECT_EQ(hitAt({850, 150}), "Hidden");
    h.driver.find("Door")->hide();
    EXPECT_EQ(hitAt({175, 175}), "Back");
}

TEST_F(Taps, queuedOnesAreDeliveredInTheNextFrameBeforeAnyUpdate) {
    h.driver.step();
    log.clear();
    h.engine.queueTap({175, 175});
    h.engine.queueTap({120, 120});
    EXPECT_TRUE(log.empty());

    h.driver.step();
    EXPECT_EQ(log, (Log{"Door/Knob", "Door", "back.update"}));
}

TEST_F(Taps, areDroppedWhileTheApplicationHasNoFocus) {
    h.driver.setFocus(false);
    h.engine.queueTap({120, 120});
    h.driver.step();
    h.driver.setFocus(true);
    h.driver.step();
    EXPECT_EQ(countIn(log, "Door"), 0);
}

TEST(Pointer, followsDownMoveAndUpWithOneFramePressAndReleaseFlags) {
    Harness h;
    h.engine.addScene("Office", [](SceneObject&, Engine&) {});
    ASSERT_TRUE(h.driver.start("Office"));

    h.driver.pointerDown({10, 20});
    h.driver.step();
    EXPECT_TRUE(h.engine.pointer().held);
    EXPECT_TRUE(h.engine.pointer().pressedThisFrame);
    EXPECT_EQ(h.engine.pointer().position, (Vec2{10, 20}));

    h.driver.pointerMove({30, 40});
    h.driver.step();
    EXPECT_TRUE(h.engine.pointer().held);
    EXPECT_FALSE(h.engine.pointer().pressedThisFrame);
    EXPECT_EQ(h.engine.pointer().position, (Vec2{30, 40}));

    h.driver.pointerUp({50, 60});
    h.driver.step();
    EXPECT_FALSE(h.engine.pointer().held);
    EXPECT_TRUE(h.engine.pointer().releasedThisFrame);
    h.driver.step();
    EXPECT_FALSE(h.engine.pointer().releasedThisFrame);
}

TEST(Pointer, aReleaseWhileTheGameStandsStillIsNotLost) {
    // Lifted while the window had no focus, or while a pause held the game: the next
    // frame that plays sees the pointer up, so a drag does not go on by itself.
    for (const bool byFocus : {true, false}) {
        Harness h;
        h.engine.addScene("Office", [](SceneObject&, Engine&) {});
        ASSERT_TRUE(h.driver.start("Office"));
        h.driver.pointerDown({10, 20});
        h.driver.step();
        ASSERT_TRUE(h.engine.pointer().held);

        if (byFocus) h.driver.setFocus(false);
        else h.engine.setHeld(true);
        h.driver.pointerUp({50, 60});
        h.driver.step();
        if (byFocus) h.driver.setFocus(true);
        else h.engine.setHeld(false);
        h.driver.step();
        EXPECT_FALSE(h.engine.pointer().held) << (byFocus ? "focus" : "held");
        EXPECT_EQ(h.engine.pointer().position, (Vec2{50, 60}));
    }
}

// --- The camera ------------------------------------------------------------------------

struct CameraCase {
    const char* name;
    Vec3 cameraAt;
    float unitsPerPixel;
    Vec3 screen;
    Vec3 world;
};

class Cameras : public ::testing::TestWithParam<CameraCase> {};

TEST_P(Cameras, mapTheScreenOntoTheWorldAroundTheCameraAndBack) {
    const CameraCase& c = GetParam();
    Harness h;
    OrthoCamera* camera = nullptr;
    h.engine.addScene("Office", [&](SceneObject& root, Engine& engine) {
        SceneObject& o = root.addChild("Main Camera");
        o.position = c.cameraAt;
        camera = &o.addScript<OrthoCamera>();
        camera->unitsPerPixel = c.unitsPerPixel;
        engine.setMainCamera(camera);
    });
    ASSERT_TRUE(h.driver.start("Office"));

    const Vec3 world = camera->screenToWorld(c.screen);
    EXPECT_FLOAT_EQ(world.x, c.world.x);
    EXPECT_FLOAT_EQ(world.y, c.world.y);
    EXPECT_FLOAT_EQ(world.z, c.screen.z);
    const Vec2 back = camera->worldToScreen(c.world);
    EXPECT_FLOAT_EQ(back.x, c.screen.x);
    EXPECT_FLOAT_EQ(back.y, c.screen.y);
}

INSTANTIATE_TEST_SUITE_P(
    Input, Cameras,
    ::testing::Values(CameraCase{"CentreSeesTheCamerasPosition", {1000, 500, -10}, 1, {960, 540, 0}, {1000, 500, 0}},
                      CameraCase{"TopLeftCorner", {1000, 500, -10}, 1, {0, 0, 0}, {40, -40, 0}},
                      CameraCase{"BottomRightCorner", {0, 0, 0}, 1, {1920, 1080, 0}, {960, 540, 0}},
                      CameraCase{"TwoUnitsPerPixel", {1000, 500, 0}, 2, {0, 0, 0}, {-920, -580, 0}},
                      CameraCase{"HalfAUnitPerPixel", {0, 0, 0}, 0.5f, {1060, 440, 5}, {50, -50, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Input, aTapReachesAWorldSpaceObjectWhereTheCameraShowsIt) {
    Harness h;
    std::vector<std::string> tapped;
    h.engine.addScene("Office", [&](SceneObject& root, Engine& engine) {
        SceneObject& cameraObject = root.addChild("Main Camera");
        cameraObject.position = {3000, 0, 0};
        OrthoCamera& camera = cameraObject.addScript<OrthoCamera>();
        camera.unitsPerPixel = 2;
        engine.setMainCamera(&camera);
        SceneObject& world = root.addChild("World");
        world.space = Space::World;
        SceneObject& fan = world.addChild("Fan");  // inherits world space
        fan.position = {3000, 0, 0};               // at the camera's centre
        fan.size = {200, 100};                     // 100 x 50 on screen
        fan.onTap = [&tapped] { tapped.push_back("Fan"); };
        SceneObject& hud = root.addChild("Hud");
        hud.position = {3000, 0, 0};  // screen space: not seen through the camera
        hud.size = {10, 10};
    });
    ASSERT_TRUE(h.driver.start("Office"));

    const Rect rect = h.driver.find("World/Fan")->screenRect();
    EXPECT_FLOAT_EQ(rect.x, 960);
    EXPECT_FLOAT_EQ(rect.y, 540);
    EXPECT_FLOAT_EQ(rect.w, 100);
    EXPECT_FLOAT_EQ(rect.h, 50);
    for (Vec2 p : {Vec2{961, 541}, Vec2{1059, 589}, Vec2{1061, 560}, Vec2{959, 560}}) h.engine.tapAt(p);
    EXPECT_EQ(tapped, (std::vector<std::string>{"Fan", "Fan"}));
    const Rect hud = h.driver.find("Hud")->screenRect();
    EXPECT_FLOAT_EQ(hud.x, 3000);
    EXPECT_FLOAT_EQ(hud.w, 10);
}

TEST(Input, aTapReachesTheTopmostTakerOfTheDrawingOrderInAnyScene) {
    // Random scenes of nested, overlapping objects on mixed layers, some hidden, some
    // taking taps: the object a tap reaches is always the last one in drawing order that
    // takes taps there.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Harness h;
        h.engine.random().reseed(seed);
        h.engine.addScene("Scene", [](SceneObject& root, Engine& engine) {
            Random& random = engine.random();
            std::vector<SceneObject*> placed{&root};
            for (int i = 0; i < 60; ++i) {
                SceneObject& parent =
                    *placed[static_cast<std::size_t>(random.rangeInt(0, static_cast<int>(placed.size())))];
                SceneObject& o = parent.addChild("o" + std::to_string(i));
                o.position = {static_cast<float>(random.rangeInt(-100, 900)),
                              static_cast<float>(random.rangeInt(-100, 500)), 0};
                o.size = {static_cast<float>(random.rangeInt(0, 600)), static_cast<float>(random.rangeInt(0, 400))};
                if (random.rangeInt(0, 3) == 0) o.layer = random.rangeInt(-1, 3);
                switch (random.rangeInt(0, 4)) {
                case 0: o.addButton(); break;
                case 1: o.blocksTaps = true; break;
                case 2: o.addPicture(); break;
                default: break;
                }
                if (random.rangeInt(0, 6) == 0) o.hide();
                placed.push_back(&o);
            }
        });
        ASSERT_TRUE(h.driver.start("Scene"));
        const std::vector<SceneObject*> order = h.engine.drawOrder();
        for (int k = 0; k < 100; ++k) {
            const Vec2 p{static_cast<float>(h.engine.random().rangeInt(0, 1400)),
                         static_cast<float>(h.engine.random().rangeInt(0, 900))};
            SceneObject* topmost = nullptr;
            for (auto it = order.rbegin(); it != order.rend() && !topmost; ++it) {
                if ((*it)->takesTaps() && (*it)->screenRect().contains(p)) topmost = *it;
            }
            EXPECT_EQ(h.engine.hitTest(p), topmost) << p.x << "," << p.y;
        }
    }
}

}  // namespace
}  // namespace qm::test
