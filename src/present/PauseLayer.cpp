#include "present/PauseLayer.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "present/Texts.h"

namespace qm::present {

namespace {

using Kind = InputEvent::Kind;

constexpr float kPanelX = 660, kPanelY = 250, kPanelW = 600, kPanelH = 580;
constexpr float kItemW = 440, kItemH = 100, kItemTop = 420, kItemStep = 130;

constexpr const char* kItemKeys[kPauseItems] = {"ui.pause.resume", "ui.pause.options", "ui.pause.quit"};

bool endsTheScene(const SceneObject& o) {
    if (!o.activeInHierarchy()) return false;
    if (o.finalScreen) return true;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (endsTheScene(o.childAt(i))) return true;
    }
    return false;
}

// The keys that open the menu, and close it again as Resume does.
bool pauseKey(const InputEvent& e) {
    return (e.kind == Kind::KeyDown && !e.repeat && (e.key == Key::Escape || e.key == Key::P)) ||
           (e.kind == Kind::PadDown && e.pad == PadButton::Start);
}

}  // namespace

Rect pausePanelRect() { return {kPanelX, kPanelY, kPanelW, kPanelH}; }
Rect pauseItemRect(PauseItem item) {
    return {kPanelX + (kPanelW - kItemW) / 2, kItemTop + kItemStep * static_cast<float>(item), kItemW, kItemH};
}

bool PauseLayer::mayOpen() const {
    const SceneObject* root = engine_.root();
    return engine_.atNight() && root && !endsTheScene(*root) && !card_.up();
}

bool PauseLayer::open() {
    if (!open_ && mayOpen()) {
        open_ = true;
        selected_ = static_cast<int>(PauseItem::Resume);
        pressed_ = -1;
    }
    return open_;
}

void PauseLayer::activate(PauseItem item) {
    switch (item) {
    case PauseItem::Resume: open_ = false; return;
    case PauseItem::Options: options_.open(); return;
    case PauseItem::Quit:
        // At once, outside any frame: not one more frame of the night is played, so nothing
        // ends it (no attack, no victory), no end event is sent and nothing is stored.
        open_ = false;
        engine_.startScene(engine_.homeScene());
        return;
    }
}

bool PauseLayer::take(const InputEvent& e) {
    if (std::any_of(yieldTo_.begin(), yieldTo_.end(), [](const Layer* l) { return l->up(); })) return false;
    if (!open_) return pauseKey(e) && open();
    if (pauseKey(e) || (e.kind == Kind::PadDown && e.pad == PadButton::B)) {
        open_ = false;
        return true;
    }
    // The help opens over the menu; releases reach the game, so nothing stays held.
    if ((e.kind == Kind::KeyDown && e.key == Key::F1) || letThrough(e)) return false;
    auto step = [this](int by) { selected_ = (selected_ + by + kPauseItems) % kPauseItems; };
    switch (e.kind) {
    case Kind::KeyDown:
        switch (e.key) {
        case Key::Up: step(-1); break;
        case Key::Down: step(1); break;
        case Key::Tab: step(e.shift ? -1 : 1); break;
        case Key::Enter:
        case Key::PadEnter:
        case Key::Space:
            if (!e.repeat) activate(selected());
            break;
        default: break;
        }
        return true;
    case Kind::PadDown:
        if (e.pad == PadButton::DpadUp) step(-1);
        else if (e.pad == PadButton::DpadDown) step(1);
        else if (e.pad == PadButton::A) activate(selected());
        return true;
    case Kind::PointerDown:
    case Kind::PointerUp: {
        int at = -1;
        for (int i = 0; i < kPauseItems; ++i) {
            if (pauseItemRect(static_cast<PauseItem>(i)).contains(e.point)) at = i;
        }
        if (e.kind == Kind::PointerDown) {
            pressed_ = at;
            if (at >= 0) selected_ = at;
        } else {
            // A tap is a press and a release on the same item: a drag begun in the night
            // and let go over Quit does not quit.
            if (at >= 0 && at == pressed_) activate(selected());
            pressed_ = -1;
        }
        return true;
    }
    default: return true;
    }
}

void PauseLayer::show(Overlay& overlay) const {
    if (!open_) return;
    const Rect p = pausePanelRect();
    std::vector<OverlayShape>& shapes = overlay.panel;
    auto box = [&](Rect r, std::uint32_t color) { shapes.push_back({r, color, {}, 0, TextAlign::Center}); };
    auto label = [&](Rect r, std::uint32_t color, const char* key, float size) {
        shapes.push_back({r, color, text(key), size, TextAlign::Center});
    };
    box({0, 0, kLogicalWidth, kLogicalHeight}, 0xb0000000u);
    box(p, 0xf8201a16u);
    label({p.x, p.y + 50, p.w, 90}, 0xfff0d89au, "ui.pause.title", 64);
    for (int i = 0; i < kPauseItems; ++i) {
        const Rect r = pauseItemRect(static_cast<PauseItem>(i));
        const bool chosen = i == selected_;
        box(r, chosen ? 0xff6a5646u : 0xff4a403au);
        label({r.x, r.y + 24, r.w, r.h - 24}, chosen ? 0xffffd24au : 0xfff0ece0u, kItemKeys[i], 44);
    }
}

}  // namespace qm::present
