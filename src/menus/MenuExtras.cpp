#include "menus/MenuExtras.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "services/AdsManager.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"

namespace qm {

void MenuExtras::start() {
    dropdown->onValueChanged.push_back([this](Dropdown& changed) { DropdownValueChanged(changed); });
    // -1 (a stored language that is no option) keeps the dropdown where it is.
    dropdown->select(dropdown->indexOf(Parameters::Localization().Language()));
    SetInformation();
    if (adsManager) adsManager->loadBannerBottomCenter();
}

void MenuExtras::SetInformation() {
    // The name is the bare enemy name in every language.
    nameText->text = chosenName;
    descriptionText->text.assign(Parameters::Localization().localize(chosenName + "Description"));
    image->path = engine().loadPicture("Images/Info/" + chosenName + "2");
}

void MenuExtras::OpenInformation(std::string name) {
    chosenName = std::move(name);
    SetInformation();
}

void MenuExtras::DropdownValueChanged(Dropdown& changed) {
    Parameters::Localization().Language(changed.selectedText());
    SetInformation();
}

void MenuExtras::OpenStartScene() {
    engine().loadScene("StartScene");
    AdsManager::destroyBanner();
}

}  // namespace qm
