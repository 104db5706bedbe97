/*
 * Offers a replay over the lost screen and handles the input around it. offered decides afresh at
 * each call from the scene tree and the canWatch hook; take turns input into the watch and stop
 * hooks, and show draws either the watching mark or the button. The hooks only report the wish:
 * watching_ changes through setWatching alone.
 */
#include "present/ReplayLayer.h"

#include "platform/engine/SceneObject.h"
#include "present/Texts.h"

namespace qm::present {

namespace {

using Kind = InputEvent::Kind;

constexpr Rect kButton{200, 940, 440, 110};
constexpr Rect kMark{850, 22, 220, 60};

// Stops at an inactive object without looking below it, so a lost screen under a hidden parent
// does not count.
bool lostScreenShown(const SceneObject& o) {
    if (!o.activeInHierarchy()) return false;
    if (o.lostScreen) return true;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (lostScreenShown(o.childAt(i))) return true;
    }
    return false;
}

bool stopKey(const InputEvent& e) {
    // Repeats are left out, so holding a key down asks to stop once.
    if (e.kind == Kind::KeyDown)
        return !e.repeat && (e.key == Key::Escape || e.key == Key::Backspace || e.key == Key::P);
    return e.kind == Kind::PadDown && (e.pad == PadButton::B || e.pad == PadButton::Start);
}

}  // namespace

Rect watchAgainRect() { return kButton; }

bool ReplayLayer::offered() const {
    // The hook comes last, so the front end is asked only while a lost screen is showing.
    if (watching_ || !hooks_.canWatch || !engine_.root() || !lostScreenShown(*engine_.root())) return false;
    return hooks_.canWatch();
}

bool ReplayLayer::take(const InputEvent& e) {
    if (watching_) {
        if (stopKey(e)) {
            if (hooks_.stop) hooks_.stop();
            return true;
        }
        // The game hears nothing while a replay plays; the help, options and the rest go on.
        return false;
    }
    if (!offered()) {
        // Forgets a press whose button went away, so that a later release elsewhere is not taken
        // for its end.
        pressed_ = false;
        return false;
    }
    const bool asked =
        (e.kind == Kind::KeyDown && !e.repeat && e.key == Key::R) || (e.kind == Kind::PadDown && e.pad == PadButton::Y);
    if (e.kind == Kind::PointerDown && kButton.contains(e.point)) {
        pressed_ = true;
        return true;
    }
    if (e.kind == Kind::PointerUp && pressed_) {
        // A release that began on the button is taken wherever it lands, but asks for the replay
        // only on the button; sliding off cancels.
        pressed_ = false;
        if (kButton.contains(e.point) && hooks_.watch) hooks_.watch();
        return true;
    }
    if (asked) {
        if (hooks_.watch) hooks_.watch();
        return true;
    }
    return false;
}

void ReplayLayer::show(Overlay& overlay) const {
    std::vector<OverlayShape>& shapes = overlay.panel;
    if (watching_) {
        shapes.push_back({kMark, 0xc0101010u, {}, 0, TextAlign::Center});
        // The dot is centred in the mark's height: 22 above, 16 of dot and 22 below make 60.
        shapes.push_back({{kMark.x + 18, kMark.y + 22, 16, 16}, 0xffd02020u, {}, 0, TextAlign::Center});
        shapes.push_back({{kMark.x + 44, kMark.y + 10, kMark.w - 54, kMark.h - 14},
                          0xfff0ece0u,
                          text("ui.replay.watching"),
                          34,
                          TextAlign::Left});
        return;
    }
    if (!offered()) return;
    shapes.push_back({kButton, pressed_ ? 0xff6a5646u : 0xff4a403au, {}, 0, TextAlign::Center});
    shapes.push_back({{kButton.x + 10, kButton.y + 28, kButton.w - 20, kButton.h - 30},
                      0xfff0ece0u,
                      text("ui.replay.watchAgain"),
                      44,
                      TextAlign::Center});
}

}  // namespace qm::present
