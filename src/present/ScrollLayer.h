// The input that scrolls a text: the mouse wheel over it, the arrow, page, Home and End
// keys, the gamepad's right stick and a press on its scroll bar (a click beside the thumb
// pages, a drag of the thumb follows). Only a text that shows and that nothing covers is
// scrolled; everything else goes on to the game. Dragging the text itself is left to the
// game, where a drag looks around the office.
#pragma once

#include <optional>

#include "platform/engine/Engine.h"
#include "present/Layers.h"
#include "present/Scrolling.h"

namespace qm::present {

class ScrollLayer : public Layer {
public:
    static constexpr float kWheelLines = 3;   // a notch of the wheel; an arrow key is one
    static constexpr float kStickLines = 24;  // lines a second at the stick's full lean
    static constexpr float kStickDeadZone = 0.25f;

    ScrollLayer(const Engine& engine, ScrollState& state) : engine_(engine), state_(state) {}
    bool up() const override { return false; }
    bool take(const InputEvent& event) override;
    void show(Overlay&) const override {}
    // Keeps the stick's scrolling going with the real time passed.
    void update(double realSeconds);
    // A new scene: no press or lean carries over.
    void sceneStarted() {
        grab_.reset();
        lean_ = 0;
        carry_ = 0;
    }

private:
    struct Grab {
        const SceneObject* text = nullptr;
        int pointer = 0;
        float fromY = 0;       // where the press went down
        float fromOffset = 0;  // the offset then
        bool onThumb = false;
    };

    // The topmost text under the point that shows and that a tap there would reach.
    const ScrollView* viewAt(Vec2 point, bool onBar) const;
    // The topmost text that shows, overflows and is within reach: what keys scroll.
    const ScrollView* keyView() const;
    bool reachable(const ScrollView& view, Vec2 point) const;

    const Engine& engine_;
    ScrollState& state_;
    std::optional<Grab> grab_;
    float lean_ = 0;
    float carry_ = 0;  // the stick's scrolling not yet a whole line
};

}  // namespace qm::present
