// What scrolls a text too long for its box, as a player works it: the wheel over it, the
// arrow, page, Home and End keys while it shows, a press or a drag on its scroll bar; and
// what does not (the text under a panel that covers it, a press on the text itself, which
// is the game's), so the game never sees a scroll and the player never loses a tap.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "present/InputRouter.h"
#include "present/ScrollLayer.h"
#include "present/SceneDrawer.h"

namespace qm::present {
namespace {

// Every text one font size per line; pictures are not asked for here.
class LineTextures : public RasterSource {
public:
    std::optional<RasterInfo> picture(const SceneObject&, const std::string&, int, int) override {
        return std::nullopt;
    }
    std::optional<RasterInfo> text(const TextKey& key, int) override {
        RasterInfo t;
        t.handle = 1;
        t.width = 400;
        t.height = key.pixelSize * lines(key);
        return t;
    }
    std::optional<TextMetrics> layout(const TextKey& key) override { return measure(key); }
    TextMetrics measure(const TextKey& key) override {
        TextMetrics m;
        m.width = 400;
        m.height = key.pixelSize * lines(key);
        m.lines.resize(static_cast<std::size_t>(lines(key)));
        return m;
    }
    static int lines(const TextKey& key) {
        return 1 + static_cast<int>(std::count(key.text.begin(), key.text.end(), '\n'));
    }
};

SceneObject& placed(SceneObject& parent, const char* name, Rect r) {
    SceneObject& o = parent.addChild(name);
    o.position = {r.x, r.y, 0};
    o.size = {r.w, r.h};
    return o;
}

class Scrolling : public ::testing::Test {
protected:
    void SetUp() override {
        engine.addScene("Desk", [this](SceneObject& root, Engine&) {
            // A panel that toggles when tapped, holding forty lines of 20 pixels in a box of
            // twenty: 400 pixels to scroll. Its bar lies at x 1100..1108.
            SceneObject& panel = placed(root, "Panel", {600, 100, 520, 500});
            panel.onTap = [this] { ++panelTaps; };
            Text& t = placed(panel, "Words", {20, 50, 472, 400}).addText();
            t.fontSize = 20;
            t.scrolls = true;
            for (int line = 1; line <= 40; ++line) t.text += (line > 1 ? "\n" : "") + std::string("words");
            // What covers the panel when shown, as the monitor does.
            SceneObject& cover = placed(root, "Cover", {0, 0, 1920, 1080});
            cover.blocksTaps = true;
            cover.layer = 1;
            cover.hide();
        });
        engine.startScene("Desk");
        frame();
    }
    // A frame as the presentation layer runs one: the game's, then the drawing.
    void frame() {
        engine.runFrame(time += 1.0 / 60);
        std::vector<DrawItem> out;
        DrawContext context;
        context.scale = 0.5f;
        context.rasterScale = 0.5f;
        drawer.collect(*engine.root(), context, textures, out);
    }
    // An event as a front end hands it over: the layer first, then the game.
    void send(const InputEvent& e) {
        if (!layer.take(e)) router.handle(e);
    }
    void press(Vec2 at) { send(pointerEvent(InputEvent::Kind::PointerDown, at)); }
    void release(Vec2 at) { send(pointerEvent(InputEvent::Kind::PointerUp, at)); }
    void key(Key k) {
        send(keyEvent(InputEvent::Kind::KeyDown, k));
        send(keyEvent(InputEvent::Kind::KeyUp, k));
    }
    float offset() { return drawer.scrolls().offset(*engine.root()->find("Panel/Words")); }
    void cover(bool on) { engine.root()->child("Cover")->setVisible(on); }

    FakeResources resources;
    Engine engine{resources};
    SceneDrawer drawer;
    LineTextures textures;
    ScrollLayer layer{engine, drawer.scrolls()};
    InputRouter router{engine, {}};
    double time = 0;
    int panelTaps = 0;
};

const Vec2 kOnText{800, 300};
const Vec2 kOnBar{1104, 450};  // below the thumb, which covers the track's upper half (150..350)

TEST_F(Scrolling, theWheelOverTheTextScrollsItByThreeLinesANotchAndElsewhereGoesToTheGame) {
    send(wheelEvent(kOnText, -1));
    frame();
    EXPECT_FLOAT_EQ(offset(), 60);
    send(wheelEvent(kOnText, 2));
    frame();
    EXPECT_FLOAT_EQ(offset(), 0) << "not above its top";
    EXPECT_FALSE(layer.take(wheelEvent({200, 900}, -1)));
    cover(true);
    frame();
    EXPECT_FALSE(layer.take(wheelEvent(kOnText, -1))) << "not through what covers it";
    EXPECT_FLOAT_EQ(offset(), 0);
}

TEST_F(Scrolling, keysScrollTheTextThatShowsAndOtherwiseMoveTheFocusAsBefore) {
    struct Step {
        Key key;
        float offset;
    };
    const Step steps[] = {{Key::Down, 20},      {Key::Down, 40}, {Key::Up, 20},   {Key::PageDown, 400},
                          {Key::PageDown, 400}, {Key::Home, 0},  {Key::End, 400}, {Key::PageUp, 20}};
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.key));
        key(s.key);
        frame();
        EXPECT_FLOAT_EQ(offset(), s.offset);
    }
    cover(true);
    frame();
    EXPECT_FALSE(layer.take(keyEvent(InputEvent::Kind::KeyDown, Key::Down))) << "covered, the arrows are the focus's";
    cover(false);
    engine.root()->find("Panel/Words")->text()->text = "a short line";
    frame();
    EXPECT_FALSE(layer.take(keyEvent(InputEvent::Kind::KeyDown, Key::Down))) << "a text that fits takes no keys";
}

TEST_F(Scrolling, aPressOnTheBarScrollsAndNeverReachesTheGameWhileOneOnTheTextStillDoes) {
    // Below the thumb: a page down. The panel under it hears nothing, and nothing drags.
    press(kOnBar);
    frame();
    EXPECT_FALSE(engine.pointer().held);
    release(kOnBar);
    frame();
    EXPECT_FLOAT_EQ(offset(), 380) << "a page is the window less a line";
    EXPECT_EQ(panelTaps, 0);

    // The thumb dragged to the bottom of the track: the end of the text.
    key(Key::Home);
    frame();
    press({1104, 160});
    for (float y = 160; y <= 600; y += 40) {
        send(pointerEvent(InputEvent::Kind::PointerMove, {1104, y}));
        frame();
    }
    release({1104, 600});
    frame();
    EXPECT_FLOAT_EQ(offset(), 400);
    EXPECT_EQ(panelTaps, 0);

    // The text itself belongs to the game: a tap there taps the panel.
    press(kOnText);
    frame();
    release(kOnText);
    frame();
    EXPECT_EQ(panelTaps, 1);
}

TEST_F(Scrolling, theRightStickScrollsWholeLinesAsFastAsItLeans) {
    send([] {
        InputEvent e;
        e.kind = InputEvent::Kind::PadScroll;
        e.value = 1;
        return e;
    }());
    layer.update(0.5);
    frame();
    EXPECT_FLOAT_EQ(offset(), 0.5f * ScrollLayer::kStickLines * 20);
    send([] {
        InputEvent e;
        e.kind = InputEvent::Kind::PadScroll;
        e.value = 0.1f;  // resting in its dead zone
        return e;
    }());
    layer.update(0.5);
    frame();
    EXPECT_FLOAT_EQ(offset(), 0.5f * ScrollLayer::kStickLines * 20);
}

}  // namespace
}  // namespace qm::present
