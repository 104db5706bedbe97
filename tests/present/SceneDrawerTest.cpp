// The draw items of a scene: what is drawn and in which order, and the looks its builder
// tags (a door slide, a transcript slide, a flicker, a lunge, a marked button, a dead
// control's face, a text that scrolls in its box).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "present/SceneDrawer.h"

namespace qm::present {
namespace {

// Every picture is a texture of the asked size; every text 10 pixels per character and
// one font size per line.
class FakeTextures : public RasterSource {
public:
    // The handle is a hash of the path, so the same path gives the same handle. The raster has
    // exactly the size asked for, which is why the tests can state source rectangles in output
    // pixels. It claims to be opaque, so a draw item that is not opaque got that from its look.
    std::optional<RasterInfo> picture(const SceneObject&, const std::string& path, int w, int h) override {
        RasterInfo t;
        t.handle = std::hash<std::string>()(path);
        t.width = w;
        t.height = h;
        t.opaque = true;
        return t;
    }
    std::optional<RasterInfo> text(const TextKey& key, int) override {
        RasterInfo t;
        t.handle = std::hash<std::string>()(key.text);
        t.width = static_cast<int>(key.text.size()) * 10;
        t.height = key.pixelSize * lines(key);
        return t;
    }
    // Goes through the virtual measure, so a derived class that overrides measure changes the
    // layout as well.
    std::optional<TextMetrics> layout(const TextKey& key) override { return measure(key); }
    TextMetrics measure(const TextKey& key) override {
        TextMetrics m;
        m.width = static_cast<int>(key.text.size()) * 10;
        m.height = key.pixelSize * lines(key);
        // Only the number of lines is filled in; the entries themselves stay at their defaults.
        m.lines.resize(static_cast<std::size_t>(lines(key)));
        return m;
    }
    // Counts line breaks and adds one, so an empty text still has one line. Nothing wraps here,
    // however narrow the box.
    static int lines(const TextKey& key) {
        return 1 + static_cast<int>(std::count(key.text.begin(), key.text.end(), '\n'));
    }
};

// A text a quarter of its pixel size wide a character and one line of its pixel size
// high: at scale 1 "0123456789" at 40 is 100 x 40, and smaller at a smaller size.
class ScalingTexts : public FakeTextures {
public:
    // Multiplies before dividing, in whole numbers: ten characters at 33 give 330 / 4 = 82. Line
    // breaks do not add height.
    TextMetrics measure(const TextKey& key) override {
        return {static_cast<int>(key.text.size()) * key.pixelSize / 4, key.pixelSize, {}};
    }
};

// Holds one started scene and a drawer for it. Tests change the scene objects, move the animations
// on with play, and look at the items that draw collects. Scene rectangles are in logical pixels
// and the expected ones in output pixels, half as large.
class Drawing : public ::testing::Test {
protected:
    // The starting state matters to the tests: the door is open, the panel shut, the noise picture
    // disabled and the last picture hidden. The children are added in the order in which they are
    // to be drawn.
    void SetUp() override {
        engine.addScene("Room", [this](SceneObject& root, Engine&) {
            // Returns the object itself so that a picture or text can be added in the same
            // statement. The position is relative to the parent.
            auto place = [](SceneObject& o, Rect r) -> SceneObject& {
                o.position = {r.x, r.y, 0};
                o.size = {r.w, r.h};
                return o;
            };
            place(root.addChild("Wall"), {0, 0, 1920, 1080}).addPicture().path = "wall";
            SceneObject& door = place(root.addChild("Door"), {100, 100, 300, 800});
            door.addPicture().path = "door";
            door.addAnimator().setBool("isOpen", true);
            door.animator()->present(AnimationKind::DoorSlide, "isOpen");
            SceneObject& panel = place(root.addChild("Panel"), {600, 100, 500, 500});
            panel.addPicture().path = "panel";
            panel.addAnimator().setBool("IsOpen", false);
            panel.animator()->present(AnimationKind::TranscriptSlide, "IsOpen");
            // Lies 400 down a panel that is 500 high, so it is out of sight while the panel is
            // shut. With the panel's own place it stands at 620, 500 on the logical screen.
            place(panel.addChild("Words"), {20, 400, 460, 80}).addText().text = "hello";
            SceneObject& noise = place(root.addChild("Noise"), {1200, 100, 600, 400});
            noise.addPicture().path = "noise";
            noise.picture()->enabled = false;
            noise.addAnimator().present(AnimationKind::Flicker);
            place(root.addChild("Gone"), {0, 0, 100, 100}).addPicture().path = "gone";
            root.child("Gone")->hide();
        });
        engine.startScene("Room");
    }
    // The result of the search is dereferenced at once, so the path must name an object that
    // exists.
    SceneObject& at(const char* path) { return *engine.root()->find(path); }
    // Collects one frame without advancing any animation, so two calls in a row see the same
    // slide. The time given here is the game time in the context, which the flicker test steps by
    // hand.
    std::vector<DrawItem> draw(double time = 0) {
        std::vector<DrawItem> out;
        DrawContext context;
        context.scale = 0.5f;  // a 960 x 540 viewport
        context.rasterScale = 0.5f;
        context.gameTime = time;
        drawer.collect(*engine.root(), context, textures, out);
        return out;
    }
    // An object can give several items, told apart by part number: here 0 is the picture and 2 the
    // text, and the higher ones belong to special looks. The pointer leads into the given vector,
    // so that vector must outlive it.
    const DrawItem* find(const std::vector<DrawItem>& items, const char* path, unsigned part = 0) {
        const std::uint64_t id = partId(&at(path), part);
        auto it = std::find_if(items.begin(), items.end(), [&](const DrawItem& d) { return d.id == id; });
        return it == items.end() ? nullptr : &*it;
    }
    // The item of that object's part in a fresh frame, if it is drawn.
    std::optional<DrawItem> drawn(const char* path, unsigned part = 0, double time = 0) {
        const auto items = draw(time);
        const DrawItem* d = find(items, path, part);
        // Returns a copy because the pointer leads into a vector that ends with this call.
        return d ? std::optional<DrawItem>(*d) : std::nullopt;
    }
    // Plays the animations `seconds` on, a frame at a time.
    void play(double seconds) {
        // Adding a half rounds to the nearest frame, so a product just under a whole number does
        // not lose one: 0.2 seconds are 12 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) drawer.advance(*engine.root(), 1.0 / 60);
    }

    // The engine is built from the resources, so they have to be declared first; they are then
    // also destroyed after it.
    FakeResources resources;
    Engine engine{resources};
    SceneDrawer drawer;
    FakeTextures textures;
};

TEST_F(Drawing, childrenGoOverParentsAndLaterSiblingsOverEarlierOnesAndHiddenOnesNowhere) {
    // An advance by no time lets the drawer take on the door and the panel as they stand. The flag
    // set next is then a change, and play(1) is long enough for its slide to end.
    drawer.advance(*engine.root(), 0);
    at("Panel").animator()->setBool("IsOpen", true);
    play(1);
    const auto items = draw();
    std::vector<std::uint64_t> order;
    for (const DrawItem& d : items) order.push_back(d.id);
    // The words are part 2 of their object, the text, while the wall and the panel are shown by
    // their pictures, part 0.
    const std::vector<std::uint64_t> expected = {partId(&at("Wall"), 0), partId(&at("Panel"), 0),
                                                 partId(&at("Panel/Words"), 2)};
    EXPECT_EQ(order, expected) << "the open door, the disabled noise and the hidden picture are not drawn";
    ASSERT_NE(find(items, "Wall"), nullptr);
    EXPECT_EQ(find(items, "Wall")->dst, (PixelRect{0, 0, 960, 540}));
}

TEST_F(Drawing, aHigherLayerDrawsOverLaterObjectsAndASlideStillCarriesItsChildren) {
    drawer.advance(*engine.root(), 0);
    at("Panel").animator()->setBool("IsOpen", true);
    play(1);
    at("Wall").layer = 2;         // the wall now over everything
    at("Panel/Words").layer = 3;  // the panel's text over that, still moving with the panel
    const auto items = draw();
    std::vector<std::uint64_t> order;
    for (const DrawItem& d : items) order.push_back(d.id);
    // The panel stayed on layer 0 and so comes first, though the wall is the earlier sibling.
    // Layers 2 and 3 follow in turn.
    const std::vector<std::uint64_t> expected = {partId(&at("Panel"), 0), partId(&at("Wall"), 0),
                                                 partId(&at("Panel/Words"), 2)};
    EXPECT_EQ(order, expected);
    // The words keep layer 3 here, so hiding them has to come from the parent's slide and not from
    // the place in the drawing order.
    at("Panel").animator()->setBool("IsOpen", false);
    play(1);
    EXPECT_FALSE(drawn("Panel/Words", 2)) << "the shut panel still hides its text, whatever its layer";
}

TEST_F(Drawing, aDoorSlidesDownWhenItClosesAndUpOutOfItsRectangleWhenItOpens) {
    drawer.advance(*engine.root(), 0);
    EXPECT_FALSE(drawn("Door")) << "an open door is up out of sight";
    at("Door").animator()->setBool("isOpen", false);
    // Nine frames bring the door half way, so the whole slide takes 0.3 seconds. The doorway is
    // 150 by 400 output pixels, and half of that height is 200.
    play(0.15);
    const auto half = drawn("Door");
    ASSERT_TRUE(half);
    // Half way down: the lower half of the picture shows in the upper half of the doorway.
    EXPECT_EQ(half->dst, (PixelRect{50, 50, 150, 200}));
    EXPECT_EQ(half->src, (PixelRect{0, 200, 150, 200}));
    // Together with the 0.15 seconds before, this passes the end of the slide, so the door must
    // stop at its full rectangle and not run on.
    play(0.2);
    ASSERT_TRUE(drawn("Door"));
    EXPECT_EQ(drawn("Door")->dst, (PixelRect{50, 50, 150, 400}));
    at("Door").animator()->setBool("isOpen", true);
    play(0.35);
    EXPECT_FALSE(drawn("Door"));
}

TEST_F(Drawing, theShutTranscriptShowsOnlyItsTabAndItsTextGoesWithIt) {
    drawer.advance(*engine.root(), 0);
    const auto shut = draw();
    const DrawItem* panel = find(shut, "Panel");
    ASSERT_NE(panel, nullptr);
    // The tab is given in logical pixels and cut to whole output pixels, the same way as the
    // expected height is compared.
    const int tab = static_cast<int>(SceneDrawer::kTranscriptTab * 0.5f);
    EXPECT_EQ(panel->dst, (PixelRect{300, 50, 250, tab}));
    EXPECT_EQ(find(shut, "Panel/Words", 2), nullptr) << "the text sits in the hidden part";

    at("Panel").animator()->setBool("IsOpen", true);
    play(0.5);
    const auto open = draw();
    EXPECT_EQ(find(open, "Panel")->dst, (PixelRect{300, 50, 250, 250}));
    // The panel's top is at 50 and the words lie 400 logical pixels below it, which is 200 at half
    // scale.
    EXPECT_EQ(find(open, "Panel/Words", 2)->dst.y, 50 + 200);
}

// Samples half a second of the flicker in steps of a 24th and asks for variety, not for exact
// values, so the pattern may change as long as it stays lively.
TEST_F(Drawing, theWhiteNoiseFlickersWhileItsPictureIsEnabled) {
    Picture& noise = *at("Noise").picture();
    noise.enabled = true;
    at("Noise").animator()->play(1.0);
    std::vector<std::uint32_t> looks;
    std::vector<int> rolls;
    for (int step = 0; step < 12; ++step) {
        // The times start at 1.0, the same value the animator was given in play.
        const auto items = draw(1.0 + step / 24.0);
        const DrawItem* top = find(items, "Noise", 0);
        ASSERT_NE(top, nullptr);
        looks.push_back(top->color);
        rolls.push_back(top->src.y);
        // The two halves of the roll cover the picture's rectangle exactly.
        const DrawItem* rolled = find(items, "Noise", 1);
        // When the roll stands at its start there may be no second part, and then the first must
        // fill the 200 pixels alone.
        const int rolledH = rolled ? rolled->dst.h : 0;
        EXPECT_EQ(top->dst.h + rolledH, 200);
    }
    // std::unique merges equal neighbours only, hence the sorting. More than three left over means
    // at least four different looks and four different offsets.
    std::sort(looks.begin(), looks.end());
    std::sort(rolls.begin(), rolls.end());
    EXPECT_GT(std::unique(looks.begin(), looks.end()) - looks.begin(), 3);
    EXPECT_GT(std::unique(rolls.begin(), rolls.end()) - rolls.begin(), 3);
    noise.enabled = false;
    EXPECT_FALSE(drawn("Noise", 0, 2.0));
}

// Takes the alpha of 241 frames over two seconds and limits both the change from one frame to the
// next and the number of times the brightness turns. The lower bound on peaks keeps a frozen
// picture from passing.
TEST_F(Drawing, withReducedFlashingTheNoiseSwellsGentlyAndAtMostThreeTimesASecond) {
    drawer.setReducedFlashing(true);
    at("Noise").picture()->enabled = true;
    at("Noise").animator()->play(1.0);
    std::vector<int> alphas;
    for (int step = 0; step <= 240; ++step) {                  // two seconds at 120 frames a second
        const auto d = drawn("Noise", 0, 1.0 + step / 120.0);  // nothing drawn: fully clear
        alphas.push_back(d ? static_cast<int>(d->color >> 24) : 0);
    }
    int peaks = 0, rising = 0;  // a peak: brightening turns to darkening (level stretches aside)
    for (std::size_t i = 1; i < alphas.size(); ++i) {
        // No jump in brightness from one frame to the next.
        EXPECT_LE(std::abs(alphas[i] - alphas[i - 1]), 16) << "at frame " << i;
        // Gives 1 for brighter, -1 for darker and 0 for level. The last direction that was not
        // level is kept, so 10, 20, 20, 15 counts as one peak and a plateau does not hide it.
        const int direction = (alphas[i] > alphas[i - 1]) - (alphas[i] < alphas[i - 1]);
        if (direction < 0 && rising > 0) ++peaks;
        if (direction != 0) rising = direction;
    }
    EXPECT_LE(peaks, 6) << ::testing::PrintToString(alphas);  // three a second at most
    EXPECT_GE(peaks, 1);                                      // and it still moves: the feed is changing
    // It comes up from nothing rather than switching on.
    EXPECT_LT(alphas.front(), 32);
}

// Runs the same hide and show twice, first without the option and then with it, and reads the
// alpha between frames. The fade belongs to the drawer alone.
TEST_F(Drawing, withReducedFlashingASoftenedPictureFadesInsteadOfSnapping) {
    SceneObject& dark = engine.root()->addChild("LeftDark");
    dark.size = {390, 1080};
    dark.addPicture().path = "dark";
    dark.picture()->softened = true;
    // A picture that is not drawn counts as alpha 0, so a finished fade and a missing item read
    // the same.
    auto alpha = [&]() -> int {
        const auto d = drawn("LeftDark");
        return d ? static_cast<int>(d->color >> 24) : 0;
    };
    // Without the option a blink snaps, as it always did.
    play(0.1);
    dark.hide();
    play(1.0 / 60);
    EXPECT_EQ(alpha(), 0);
    dark.show();
    play(1.0 / 60);
    EXPECT_EQ(alpha(), 255);

    drawer.setReducedFlashing(true);
    dark.hide();
    play(1.0 / 60);
    // One frame after hiding, the picture must still be drawn although its object is already
    // inactive, and at more than half strength.
    const int leaving = alpha();
    EXPECT_GT(leaving, 128);
    EXPECT_LT(leaving, 255);
    play(0.2);
    EXPECT_EQ(alpha(), 0);
    dark.show();
    // Three frames in, the picture must be on its way but not yet full; the 12 frames after that
    // must complete it.
    play(0.05);
    const int coming = alpha();
    EXPECT_GT(coming, 0);
    EXPECT_LT(coming, 192);
    play(0.2);
    EXPECT_EQ(alpha(), 255);
    // The object's own state is the game's: it was hidden and shown at once.
    EXPECT_TRUE(dark.activeInHierarchy());
}

// The colour is packed as alpha, red, green, blue from the top byte down. A half becomes 0x80, so
// the tint 1, 0.5, 0 at alpha 0.5 gives 0x80ff8000.
TEST_F(Drawing, aTintAndADisabledButtonShowInTheModulation) {
    at("Wall").picture()->tint = {1, 0.5f, 0, 0.5f};
    const auto wall = drawn("Wall");
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->color, 0x80ff8000u);
    EXPECT_FALSE(wall->opaque) << "a half-transparent tint is not opaque";
    // Puts the tint back to plain white so that the lower alpha below can come only from the
    // disabled button.
    at("Wall").picture()->tint = {1, 1, 1, 1};
    at("Wall").addButton().interactable = false;
    ASSERT_TRUE(drawn("Wall"));
    EXPECT_LT(drawn("Wall")->color >> 24, 0xffu);
}

// Adds a child with its rectangle relative to the parent. It becomes the last sibling, so on the
// same layer it is drawn over what was there before.
SceneObject& placed(SceneObject& parent, const char* name, Rect r) {
    SceneObject& o = parent.addChild(name);
    o.position = {r.x, r.y, 0};
    o.size = {r.w, r.h};
    return o;
}

TEST_F(Drawing, nothingLyingOnATranscriptShowsOnItsTab) {
    // A line in the strip that stays when the panel is shut: never drawn, open or shut.
    placed(at("Panel"), "Footer", {20, 450, 460, 40}).addText().text = "cut in half";
    // The flag is set before the first advance, so the panel starts out open with no slide, and
    // the words can be seen without playing any time.
    at("Panel").animator()->setBool("IsOpen", true);
    drawer.advance(*engine.root(), 0);
    EXPECT_FALSE(drawn("Panel/Footer", 2));
    EXPECT_TRUE(drawn("Panel/Words", 2)) << "what lies above the strip shows";
    ASSERT_TRUE(drawn("Panel"));
    EXPECT_EQ(drawn("Panel")->dst, (PixelRect{300, 50, 250, 250})) << "the panel's own picture is whole";
    at("Panel").animator()->setBool("IsOpen", false);
    // Stops part way through the closing slide, the moment at which the footer would pass through
    // the strip if it were drawn.
    play(0.15);
    EXPECT_FALSE(drawn("Panel/Footer", 2)) << "nor while it slides";
}

// Collects the rectangle of each frame of the lunge and checks its course: a start below two
// thirds of the full width (640 of 960), a wider end, a moving centre, and then exact rest.
TEST_F(Drawing, aLungeZoomsInWithAShakeOverItsFirstMomentsAndThenHoldsItsRectangle) {
    SceneObject& bird = placed(*engine.root(), "Bird", {0, 0, 1920, 1080});
    bird.addPicture().path = "bird";
    bird.addAnimator().present(AnimationKind::Lunge);
    bird.hide();
    // Runs frames with the bird hidden first, so that the drawer meets the later show as a change.
    play(1);
    EXPECT_FALSE(drawn("Bird"));
    const PixelRect full{0, 0, 960, 540};
    for (int showing = 0; showing < 2; ++showing) {  // each time it shows, it lunges again
        SCOPED_TRACE(showing);
        bird.show();
        std::vector<PixelRect> looks;
        // Takes frames as long as their start lies within kLungeSeconds. The advance after the
        // loop is the first one past it, where the rectangle must be exact.
        for (int frame = 0; frame * 1.0 / 60 < SceneDrawer::kLungeSeconds; ++frame) {
            drawer.advance(*engine.root(), 1.0 / 60);
            const auto d = drawn("Bird");
            ASSERT_TRUE(d);
            looks.push_back(d->dst);
        }
        EXPECT_LT(looks.front().w, full.w * 2 / 3) << "it comes from further away";
        EXPECT_GT(looks.back().w, looks.front().w);
        std::vector<int> centres;
        // A zoom about a fixed centre would leave this value nearly the same, so more than three
        // different centres show a sideways shake.
        for (const PixelRect& r : looks) centres.push_back(r.x + r.w / 2);
        std::sort(centres.begin(), centres.end());
        EXPECT_GT(std::unique(centres.begin(), centres.end()) - centres.begin(), 3) << "it shakes";
        drawer.advance(*engine.root(), 1.0 / 60);
        ASSERT_TRUE(drawn("Bird"));
        EXPECT_EQ(drawn("Bird")->dst, full) << "then it holds still where it belongs";
        play(1);
        EXPECT_EQ(drawn("Bird")->dst, full);
        // The second round needs the bird hidden for some frames, otherwise showing it again would
        // be no new appearance.
        bird.hide();
        play(0.1);
    }
}

// Follows the flash, part 7 of the bird, for 60 frames with and without reduced flashing. Either
// way it must be seen at some point and be gone by the last frame.
TEST_F(Drawing, aLungeFlashesAndReducedFlashingSoftensTheFlashToASwell) {
    SceneObject& bird = placed(*engine.root(), "Bird", {0, 0, 1920, 1080});
    bird.addPicture().path = "bird";
    bird.addAnimator().present(AnimationKind::Lunge);
    struct Case {
        bool reduced;
        int firstAtLeast, peakAtMost, stepAtMost;
    };
    // The 255 bounds of the full flash let any alpha pass; what counts there is a first frame of
    // at least 200. The reduced one may start from nothing, must stay within 80 and may change by
    // 16 a frame.
    const Case cases[] = {{false, 200, 255, 255}, {true, 0, 80, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reduced ? "reduced flashing" : "full flashing");
        drawer.setReducedFlashing(c.reduced);
        // The drawer outlives each case, so the bird is hidden for a few frames before the next
        // lunge starts.
        bird.hide();
        play(0.1);
        bird.show();
        std::vector<int> alphas;
        for (int frame = 0; frame < 60; ++frame) {
            drawer.advance(*engine.root(), 1.0 / 60);
            const auto flash = drawn("Bird", 7);
            // A frame without the item counts as 0, so vanishing at once from a high alpha would
            // also break the limit on steps.
            alphas.push_back(flash ? static_cast<int>(flash->color >> 24) : 0);
            if (flash) {
                EXPECT_EQ(flash->dst, (PixelRect{0, 0, 960, 540})) << "over the whole picture";
            }
        }
        EXPECT_GE(alphas.front(), c.firstAtLeast);
        EXPECT_LE(*std::max_element(alphas.begin(), alphas.end()), c.peakAtMost);
        EXPECT_GT(*std::max_element(alphas.begin(), alphas.end()), 0);
        for (std::size_t i = 1; i < alphas.size(); ++i) EXPECT_LE(std::abs(alphas[i] - alphas[i - 1]), c.stepAtMost);
        EXPECT_EQ(alphas.back(), 0) << "over within a second";
    }
}

// The mark is five items, parts 8 to 12, kept inside the button's own rectangle, which is 500,
// 400, 55 by 45 in output pixels.
TEST_F(Drawing, aMarkedButtonIsOutlinedWhileItsConditionHolds) {
    SceneObject& cam = placed(*engine.root(), "Cam", {1000, 800, 110, 90});
    cam.addPicture().path = "cam";
    bool watched = false;
    // The condition is asked again for each frame: the test changes the variable and draws without
    // any advance. It is captured by reference and so must live as long as it may be asked.
    cam.addButton().marked = [&watched] { return watched; };
    for (unsigned part = 8; part <= 12; ++part) EXPECT_FALSE(drawn("Cam", part)) << part;
    watched = true;
    const auto items = draw();
    for (unsigned part = 8; part <= 12; ++part) {
        const DrawItem* mark = find(items, "Cam", part);
        ASSERT_NE(mark, nullptr) << part;
        EXPECT_TRUE((PixelRect{500, 400, 55, 45}).contains(mark->dst)) << "on the button, part " << part;
    }
    ASSERT_NE(find(items, "Cam", 9), nullptr);
    // Part 9 begins exactly at the button's top edge.
    EXPECT_EQ(find(items, "Cam", 9)->dst.y, 400);
}

TEST_F(Drawing, aHiddenControlsDeadFaceIsStillDrawnUnlitAtItsLayer) {
    // The group has no size and stands at the origin, so its children's positions are also their
    // places on the screen.
    SceneObject& group = placed(*engine.root(), "Buttons", {0, 0, 0, 0});
    SceneObject& face = placed(group, "Face", {400, 400, 100, 100});
    face.addPicture().path = "face";
    face.picture()->deadWhenHidden = true;
    placed(group, "Plain", {600, 400, 100, 100}).addPicture().path = "plain";
    SceneObject& shade = placed(*engine.root(), "Shade", {0, 0, 1920, 1080});
    shade.addPicture().path = "shade";
    shade.layer = 1;
    at("Wall").layer = 1;  // the wall would cover the face; it is no longer under it

    const auto lit = drawn("Buttons/Face");
    ASSERT_TRUE(lit);
    EXPECT_EQ(lit->color, 0xffffffffu);
    face.picture()->enabled = false;  // the game's own face flip, while the buttons show
    EXPECT_FALSE(drawn("Buttons/Face"));

    // Hides the parent and not the face, so the face is hidden only through its hierarchy. Its
    // picture is still disabled from the step before, and the dead face must be drawn all the
    // same.
    group.hide();
    const auto items = draw();
    const DrawItem* dead = find(items, "Buttons/Face");
    ASSERT_NE(dead, nullptr) << "drawn whatever its picture's flag says";
    EXPECT_EQ(dead->dst, (PixelRect{200, 200, 50, 50}));
    // Looks at the lowest colour byte, blue, while the next check keeps alpha full: the face is
    // darkened, not made transparent.
    EXPECT_LT(dead->color & 0xffu, 0x80u) << "unlit";
    EXPECT_EQ(dead->color >> 24, 0xffu);
    EXPECT_EQ(find(items, "Buttons/Plain"), nullptr) << "an untagged hidden picture stays hidden";
    // Both pointers lead into the same vector, so the differences are places in the drawing order.
    // The face stays on layer 0 and the shade is on layer 1.
    EXPECT_LT(dead - items.data(), find(items, "Shade") - items.data()) << "under what a higher layer lays over it";
}

// Adds two scrolling texts to the room, one longer than its box and one that fits, so that the
// tests can compare a text that needs a bar with one that does not.
class ScrollingText : public Drawing {
protected:
    void SetUp() override {
        Drawing::SetUp();
        // Twelve lines of 20 logical pixels in a box of five: 140 pixels to scroll.
        SceneObject& note = placed(*engine.root(), "Note", {1200, 600, 400, 110});
        Text& t = note.addText();
        t.fontSize = 20;
        t.scrolls = true;
        // The break goes before each line but the first, so there are exactly twelve lines and no
        // empty one at the end.
        for (int line = 1; line <= 12; ++line) t.text += (line > 1 ? "\n" : "") + std::string("line");
        short_ = &placed(*engine.root(), "Short", {1200, 900, 400, 110});
        short_->addText().text = "one line";
        short_->text()->scrolls = true;
    }
    // Finds the scroll view by the address of its text's object and gives null when there is none.
    // The tests draw a frame before they ask.
    const ScrollView* view(const char* path) {
        for (const ScrollView& v : drawer.scrolls().views()) {
            if (v.text == &at(path)) return &v;
        }
        return nullptr;
    }
    SceneObject* short_ = nullptr;
};

TEST_F(ScrollingText, showsWholeLinesOfItsBoxAndABarThatSaysWhereItIs) {
    const auto items = draw();
    const DrawItem* text = find(items, "Note", 2);
    ASSERT_NE(text, nullptr);
    // The box holds five whole lines (100 of its 110 pixels); the text is cut there.
    EXPECT_EQ(text->dst, (PixelRect{600, 300, 200, 50}));
    EXPECT_EQ(text->src, (PixelRect{0, 0, 200, 50}));
    const DrawItem* track = find(items, "Note", 13);
    const DrawItem* thumb = find(items, "Note", 14);
    ASSERT_NE(track, nullptr);
    ASSERT_NE(thumb, nullptr);
    // The box ends at 1600 logical pixels, 800 in output pixels, so the bar starts 4 pixels to the
    // right of it.
    EXPECT_EQ(track->dst.x, 804) << "beside the box";
    EXPECT_EQ(thumb->dst.y, 300);
    EXPECT_LT(thumb->dst.h, track->dst.h / 2) << "five of twelve lines show";
    EXPECT_EQ(find(items, "Short", 13), nullptr) << "a text that fits has no bar";
    ASSERT_NE(view("Note"), nullptr);
    // In logical pixels: twelve lines of 20 make 240, and the 100 that show are taken off.
    EXPECT_FLOAT_EQ(view("Note")->maxOffset(), 140);
}

TEST_F(ScrollingText, scrollsByLinesWithinItsLengthSoTheLastLineShowsWhole) {
    struct Case {
        float to;
        int shownFrom;  // the first line at the top of the box, from 0
    };
    // Keep the case that ends at 0 last: the check of the thumb after the loop relies on the text
    // being back at the top.
    const Case cases[] = {{20, 1}, {25, 1}, {31, 2}, {1000, 7}, {-50, 0}};
    draw();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        drawer.scrolls().scrollTo(at("Note"), c.to);
        // The checks read the second frame after a scroll, here and again after scrollBy below.
        draw();
        const auto items = draw();
        const DrawItem* text = find(items, "Note", 2);
        ASSERT_NE(text, nullptr);
        // A line of 20 logical pixels is 10 in the raster, which is made at half scale.
        EXPECT_EQ(text->src.y, c.shownFrom * 10) << "a line's start";
        EXPECT_EQ(text->dst.y, 300);
        EXPECT_EQ(text->dst.h, 50);
    }
    const auto top = draw();
    const DrawItem* thumb = find(top, "Note", 14);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->dst.y, 300) << "back at the top";
    drawer.scrolls().scrollBy(at("Note"), 1000);
    draw();
    const auto end = draw();
    const DrawItem* endThumb = find(end, "Note", 14);
    const DrawItem* track = find(end, "Note", 13);
    ASSERT_NE(endThumb, nullptr);
    ASSERT_NE(track, nullptr);
    // Compares the lower edges, so the thumb must reach the end of the track exactly, with no rest
    // left by rounding.
    EXPECT_EQ(endThumb->dst.y + endThumb->dst.h, track->dst.y + track->dst.h) << "the thumb at the bottom at the end";
}
// Collects by hand instead of through draw because the context needs a report to fill. The report
// must keep step with the items, one entry for each in the same order, while its numbers are
// logical: the wall is 1920 wide here and 960 in its draw item.
TEST_F(Drawing, theLayoutReportNotesEveryItemInDrawingOrderInLogicalPixels) {
    drawer.advance(*engine.root(), 0);
    at("Panel").animator()->setBool("IsOpen", true);
    play(1);
    LayoutReport report;
    DrawContext context;
    context.scale = 0.5f;
    context.rasterScale = 0.5f;
    context.layout = &report;
    std::vector<DrawItem> items;
    drawer.collect(*engine.root(), context, textures, items);
    ASSERT_EQ(report.size(), items.size());
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0].path, "Wall");
    EXPECT_EQ(report[0].kind, LayoutItem::Kind::Picture);
    EXPECT_EQ(report[0].rect.w, 1920);
    EXPECT_EQ(report[1].path, "Panel");
    const LayoutItem& words = report[2];
    EXPECT_EQ(words.path, "Panel/Words");
    EXPECT_EQ(words.kind, LayoutItem::Kind::Text);
    EXPECT_EQ(words.layer, kSceneLayer);
    EXPECT_EQ(words.text, "hello");
    // The box is on the screen, not within the panel: 600 + 20 across and 100 + 400 down.
    EXPECT_EQ(words.box.x, 620);
    EXPECT_EQ(words.box.y, 500);
    EXPECT_EQ(words.box.w, 460);
    // The scene never sets a size for these words, so this is the size a text has by default.
    EXPECT_EQ(words.size, 36);
    EXPECT_EQ(words.measured.x, 100);  // five characters of 10 output pixels
    EXPECT_TRUE(words.fits);
    EXPECT_EQ(words.rect.x, 620);
}

struct Fitting {
    const char* text;
    float size;
    Vec2 box;
    bool wrap;
    float shown;  // the size it is drawn at
    float down;   // how far it moves down its box
};

class FittingText : public ::testing::TestWithParam<Fitting> {};

// Fits one line of text at scale 1, where the size and the pixel size are the same number, and
// checks that the key, the measurement and the shift all belong to the size chosen.
TEST_P(FittingText, shrinksToTheLargestSizeThatFitsAndNeverBelowTheLeast) {
    ScalingTexts measure;
    const Fitting& f = GetParam();
    const ShownText shown = fitText(measure, f.text, f.size, TextAlign::Center, false, f.wrap, f.box, 1);
    EXPECT_EQ(shown.size, f.shown);
    EXPECT_EQ(shown.key.pixelSize, static_cast<int>(f.shown));
    // A single line that shrank moves down by half of what it lost, so it stays centred where the
    // larger one was.
    EXPECT_EQ(shown.down, f.down);
    EXPECT_EQ(shown.measured.y, f.shown);
}

// Worked through: ten characters at 34 are 85 wide and at 33 are 82, which passes in a box of 80,
// so 33 is taken and the line moves (40 - 33) / 2 = 3.5 down. At size 20 the 60% would be 12, but
// the floor of 18 wins, even though 45 pixels do not fit in 20.
INSTANTIATE_TEST_SUITE_P(
    Present, FittingText,
    ::testing::Values(Fitting{"0123456789", 40, {200, 50}, false, 40, 0},    // fits as it is
                      Fitting{"0123456789", 40, {80, 50}, false, 33, 3.5f},  // 82 wide with the slack
                      Fitting{"0123456789", 40, {200, 30}, false, 32, 4},    // a box too low for the line
                      Fitting{"0123456789", 40, {80, 30}, true, 32, 0},      // a paragraph keeps its top
                      Fitting{"0123456789", 40, {30, 50}, false, 24, 8},     // 60% of its size at least...
                      Fitting{"0123456789", 20, {20, 50}, false, 18, 1}),    // ...and never below 18
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace qm::present
