// The extras screen: the character's picture on the left, its name and description on
// the right above a row of character buttons, the language list at the top right and
// the back button at the bottom left (the banner takes the bottom centre).
#include <string>

#include "enemies/Birds.h"
#include "menus/MenuExtras.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"
#include "services/AdsManager.h"
#include "settings/Languages.h"

namespace qm {

void buildMenuExtrasScene(SceneObject& root, Engine&) {
    addPictureObject(root, "Background", {0, 0, kLogicalWidth, kLogicalHeight}, "Images/Info/background");
    AdsManager& ads = addObject(root, "AdsManager", {}).addScript<AdsManager>();
    auto& extras = addObject(root, "MenuExtras", {}).addScript<MenuExtras>();
    extras.adsManager = &ads;

    SceneObject& name = addTextObject(root, "Name", {920, 160, 900, 90}, "", 64);
    name.text()->bold = true;
    name.text()->wrap = false;
    extras.nameText = name.text();
    extras.descriptionText = addTextObject(root, "Description", {920, 270, 900, 450}, "", 34).text();
    extras.image = addPictureObject(root, "Image", {100, 120, 740, 740}, "").picture();

    float x = 920;
    for (const Bird& bird : birds()) {
        const std::string character = bird.name;
        SceneObject& b = addButtonObject(root, character, {x, 750, 200, 130}, "Images/Info/" + character + "1");
        b.button()->addListener([&extras, character] { extras.OpenInformation(character); });
        x += 230;
    }

    SceneObject& list = addPictureObject(root, "Language", {1460, 40, 420, 90}, "Images/MainMenu/language list");
    list.blocksTaps = true;  // a finger on it reaches the list, not what lies under it
    list.setRole(ControlRole::Language);
    Dropdown& dropdown = list.addDropdown();
    for (std::string_view language : languageNames()) dropdown.options.emplace_back(language);
    extras.dropdown = &dropdown;

    SceneObject& back = addButtonObject(root, "Back", {80, 920, 320, 120}, "Images/MainMenu/back button");
    back.setRole(ControlRole::Back);
    back.button()->addListener([&extras] { extras.OpenStartScene(); });
}

}  // namespace qm
