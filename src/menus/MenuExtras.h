// The extras screen of "MenuExtras": one character at a time with its name, its
// description in the current language and its picture, a language dropdown, the
// bottom-centre banner and the way back to the main menu.
#pragma once

#include <string>

#include "platform/engine/Script.h"
#include "platform/engine/Widgets.h"

namespace qm {

class AdsManager;

class MenuExtras : public Script {
public:
    // Filled by the scene.
    Text* nameText = nullptr;
    Text* descriptionText = nullptr;
    Picture* image = nullptr;
    Dropdown* dropdown = nullptr;
    AdsManager* adsManager = nullptr;
    std::string chosenName = "Bert";  // an enemy name; every visit opens on Bert

    // Bound to the character buttons, with the enemy's name.
    void OpenInformation(std::string name);
    // Bound to the back button.
    void OpenStartScene();

protected:
    void start() override;

private:
    void DropdownValueChanged(Dropdown& changed);
    // Fills the name, the description and the picture from chosenName.
    void SetInformation();
};

}  // namespace qm
