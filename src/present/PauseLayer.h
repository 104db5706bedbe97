// The pause menu of a night, a layer of the stack over the game: Esc, P or a gamepad's
// Start opens it, and so does losing the window's focus, so a player coming back finds
// the night paused rather than running. Resume, Options (the options panel over it) and
// Quit to menu, which leaves for the home scene without ending the night. The game
// stands still while it is up, as without focus, but its scripts are told nothing.
#pragma once

#include <vector>

#include "platform/engine/Engine.h"
#include "present/Layers.h"

namespace qm::present {

enum class PauseItem { Resume, Options, Quit };
inline constexpr int kPauseItems = 3;

// Where things are, in logical pixels.
Rect pausePanelRect();
Rect pauseItemRect(PauseItem item);

class PauseLayer : public Layer {
public:
    // `yieldTo`: layers under this one that take the input while they are up (the key help
    // shown over the menu).
    PauseLayer(Engine& engine, OptionsLayer& options, const Layer& card, std::vector<const Layer*> yieldTo)
        : engine_(engine), options_(options), card_(card), yieldTo_(std::move(yieldTo)) {}
    bool up() const override { return open_; }
    bool take(const InputEvent& event) override;
    bool pausesGame() const override { return open_; }
    void show(Overlay& overlay) const override;

    // Whether a pause may open now: in a night, over nothing that ends it (the attack, the
    // victory, the game over), and not under the advertisement's card.
    bool mayOpen() const;
    // Opens it when it may (with Resume chosen); true when it is up afterwards.
    bool open();
    // A new scene starts unpaused.
    void sceneStarted() { open_ = false; }
    PauseItem selected() const { return static_cast<PauseItem>(selected_); }

private:
    void activate(PauseItem item);

    Engine& engine_;
    OptionsLayer& options_;
    const Layer& card_;
    std::vector<const Layer*> yieldTo_;
    bool open_ = false;
    int selected_ = 0;
    int pressed_ = -1;  // the item a press went down on
};

}  // namespace qm::present
