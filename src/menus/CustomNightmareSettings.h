// The custom-night panel of the main menu: a toggle per enemy and for the office toys,
// a difficulty slider per enemy. Apply stores the choices and starts "CustomNightmare",
// whose enemy script reads them back; Back returns to the menu panel storing nothing.
#pragma once

#include "platform/engine/SceneObject.h"
#include "platform/engine/Script.h"
#include "platform/engine/Widgets.h"

namespace qm {

class CustomNightmareSettings : public Script {
public:
    // The sliders' range, set by the scene: 0 keeps an enemy in its first room.
    static constexpr float kSliderMin = 0;
    static constexpr float kSliderMax = 20;

    // Filled by the scene.
    Toggle* BertToggle = nullptr;
    Toggle* RonaldToggle = nullptr;
    Toggle* PollyToggle = nullptr;
    Toggle* GarryToggle = nullptr;
    Toggle* ToysToggle = nullptr;
    Slider* BertSlider = nullptr;
    Slider* RonaldSlider = nullptr;
    Slider* PollySlider = nullptr;
    Slider* GarrySlider = nullptr;
    SceneObject* MainCanvas = nullptr;  // the main menu panel

    // Bound to the panel's buttons.
    void Back();
    void Apply();

protected:
    // Runs when the panel is first shown in a visit to the menu: fills the widgets from
    // the store. Showing the panel again keeps what the player set.
    void start() override;
};

}  // namespace qm
