// Replays in the window, a layer of the stack over the game. Over a lost night's
// game-over screen it offers "Watch again" (a tap on the button, R, or a gamepad's Y)
// when the front end has the night to show; while a replay plays it shows a mark in a
// corner, and Esc, Backspace, P or a gamepad's B or Start end the watching. What watching
// means (a session of its own) is the front end's, told through the hooks, which it
// carries out between frames, never inside the event.
#pragma once

#include <functional>

#include "platform/engine/Engine.h"
#include "present/Layers.h"

namespace qm::present {

struct ReplayHooks {
    std::function<bool()> canWatch;  // the night on the screen can be watched again
    std::function<void()> watch;     // the player asked to watch it
    std::function<void()> stop;      // the player asked to stop watching
};

// Where the button sits, in logical pixels: on the game-over screen's bottom row, left
// of its continue button.
Rect watchAgainRect();

class ReplayLayer : public Layer {
public:
    ReplayLayer(const Engine& engine, ReplayHooks hooks) : engine_(engine), hooks_(std::move(hooks)) {}
    // The button or the mark shows.
    bool up() const override { return watching_ || offered(); }
    bool take(const InputEvent& event) override;
    void show(Overlay& overlay) const override;

    void setWatching(bool watching) { watching_ = watching; }
    bool watching() const { return watching_; }
    // The "Watch again" button shows now.
    bool offered() const;

private:
    const Engine& engine_;
    ReplayHooks hooks_;
    bool watching_ = false;
    bool pressed_ = false;  // a press went down on the button
};

}  // namespace qm::present
