// The layers over the game, as one stack that sees decoded input before the game does:
// the house advertisement's card, the options panel, the first-start warning, the pause
// menu and the key help. Each is asked in turn, top first; the first that takes an event
// ends its way down. A layer is asked even while it is not up, so that its own key can
// open it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "present/Backend.h"
#include "present/HouseAds.h"
#include "present/Input.h"
#include "present/OptionsPanel.h"
#include "present/PlayerOptions.h"
#include "present/Screen.h"

namespace qm::present {

// What a layer that takes every event still lets through to the game: key releases and
// the sticks' leans, so nothing held as it opened stays held once it closes.
inline bool letThrough(const InputEvent& e) {
    return e.kind == InputEvent::Kind::KeyUp || e.kind == InputEvent::Kind::PadStick ||
           e.kind == InputEvent::Kind::PadScroll;
}

class Layer {
public:
    virtual ~Layer() = default;
    // Whether it shows now.
    virtual bool up() const = 0;
    // Sees an event before the layers under it and the game; true when it took it.
    virtual bool take(const InputEvent& event) = 0;
    // The game stands still while it is up, as it does without focus.
    virtual bool pausesGame() const { return false; }
    // Puts what it shows into the frame's overlay.
    virtual void show(Overlay& overlay) const = 0;
};

class LayerStack {
public:
    // Layers from the top down; the stack does not own them.
    void push(Layer& layer) { layers_.push_back(&layer); }
    // True when a layer took the event; the game gets it otherwise.
    bool take(const InputEvent& event);
    bool pausesGame() const;
    void show(Overlay& overlay) const;

private:
    std::vector<Layer*> layers_;
};

// What the layers may change: the options, kept by whoever owns them.
struct OptionsAccess {
    std::function<PlayerOptions&()> options;
    std::function<void()> changed;  // the options were changed in place
    std::function<void()> refresh;  // what a layer shows changed: draw it, and see who has focus
};

// The house advertisements: the banners where they are shown, and the full-screen card,
// which takes every tap and key until closed; its close button (or Esc, Enter,
// Backspace, gamepad A or B) closes it, a tap elsewhere opens the advertisement.
class CardLayer : public Layer {
public:
    explicit CardLayer(HouseAds ads) : ads_(ads) {}
    bool up() const override { return ads_.cardUp() != nullptr; }
    bool take(const InputEvent& event) override;
    void show(Overlay& overlay) const override;

private:
    HouseAds ads_;
};

// The options panel: F2 or a scene's options control opens it (not over the card), F2
// closes it; while open it takes every event but releases (see letThrough), so a key held
// as it opened is not held for ever. Full screen goes to the display, when there is one;
// the language goes through the scene's own language list, as a player's pick there
// would, and never during a night.
class OptionsLayer : public Layer {
public:
    OptionsLayer(OptionsAccess access, const Layer& card, Engine& engine, Display* display)
        : access_(std::move(access)), card_(card), engine_(engine), display_(display) {}
    bool up() const override { return panel_.isOpen(); }
    bool take(const InputEvent& event) override;
    bool pausesGame() const override { return panel_.isOpen(); }
    void show(Overlay& overlay) const override;
    void open() {
        panel_.show();
        access_.refresh();
    }
    const OptionsPanel& panel() const { return panel_; }
    // What the panel shows now.
    OptionsState state() const;

private:
    void apply(const OptionsState& before, const OptionsState& after);

    OptionsAccess access_;
    const Layer& card_;
    Engine& engine_;
    Display* display_;
    OptionsPanel panel_;
};

// The warning about flashing lights and loud sounds, over the home scene until it is
// dismissed once (Continue, Enter, Space, Esc, gamepad A or B); it takes everything else
// but releases.
class WarningLayer : public Layer {
public:
    WarningLayer(const Engine& engine, OptionsAccess access, bool enabled)
        : engine_(engine), access_(std::move(access)), enabled_(enabled) {}
    bool up() const override;
    bool take(const InputEvent& event) override;
    void show(Overlay& overlay) const override { overlay.warning = up(); }

private:
    const Engine& engine_;
    OptionsAccess access_;
    bool enabled_;
};

// The key help: F1 (or gamepad Start) shows and hides it, Esc, gamepad B or a tap hides
// it. The game stands still under it, which takes everything else but releases.
class HelpLayer : public Layer {
public:
    explicit HelpLayer(std::function<std::string()> text) : text_(std::move(text)) {}
    bool up() const override { return shown_; }
    bool take(const InputEvent& event) override;
    bool pausesGame() const override { return shown_; }
    void show(Overlay& overlay) const override;
    void setShown(bool shown) { shown_ = shown; }

private:
    std::function<std::string()> text_;
    bool shown_ = false;
};

}  // namespace qm::present
