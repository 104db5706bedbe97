/*
 * Carries the custom night's choices between the panel's widgets and the settings store. start()
 * fills the widgets, Apply() writes them back under the same keys and then loads the scene, and
 * Back() only swaps the panels.
 */
#include "menus/CustomNightmareSettings.h"

#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"
#include "services/AdsManager.h"
#include "settings/SettingsKeys.h"

namespace qm {

void CustomNightmareSettings::start() {
    SettingsStore* store = engine().services().store;
    // Without a store the widgets keep the state they already have.
    if (!store) return;
    // The slider keeps the value within its range: a hand-edited or older value out of
    // range, or not a number, shows (and is applied) as the nearest end.
    BertSlider->setValue(store->getFloat(keys::kBertDifficult, keys::kDifficultDefault));
    RonaldSlider->setValue(store->getFloat(keys::kRonaldDifficult, keys::kDifficultDefault));
    PollySlider->setValue(store->getFloat(keys::kPollyDifficult, keys::kDifficultDefault));
    GarrySlider->setValue(store->getFloat(keys::kGarryDifficult, keys::kDifficultDefault));
    // Only a stored 1 switches the toggle on; 0, 2 or a negative number shows it off.
    BertToggle->setIsOn(store->getInt(keys::kBertHere, keys::kHereDefault) == 1);
    RonaldToggle->setIsOn(store->getInt(keys::kRonaldHere, keys::kHereDefault) == 1);
    PollyToggle->setIsOn(store->getInt(keys::kPollyHere, keys::kHereDefault) == 1);
    GarryToggle->setIsOn(store->getInt(keys::kGarryHere, keys::kHereDefault) == 1);
    ToysToggle->setIsOn(store->getInt(keys::kToysHere, keys::kHereDefault) == 1);
}

void CustomNightmareSettings::Back() {
    // The widgets are not reset, so unapplied changes are still there when the panel is shown
    // again.
    MainCanvas->show();
    object().hide();
}

void CustomNightmareSettings::Apply() {
    // The choices are stored before the scene is loaded, because its enemy script reads them from
    // the store. With no store the night still starts, but nothing is saved.
    if (SettingsStore* store = engine().services().store) {
        store->setFloat(keys::kBertDifficult, BertSlider->value());
        store->setFloat(keys::kRonaldDifficult, RonaldSlider->value());
        store->setFloat(keys::kPollyDifficult, PollySlider->value());
        store->setFloat(keys::kGarryDifficult, GarrySlider->value());
        // Written as exactly 1 or 0 to match the comparison with 1 in start().
        store->setInt(keys::kBertHere, BertToggle->isOn() ? 1 : 0);
        store->setInt(keys::kRonaldHere, RonaldToggle->isOn() ? 1 : 0);
        store->setInt(keys::kPollyHere, PollyToggle->isOn() ? 1 : 0);
        store->setInt(keys::kGarryHere, GarryToggle->isOn() ? 1 : 0);
        store->setInt(keys::kToysHere, ToysToggle->isOn() ? 1 : 0);
    }
    AdsManager::destroyBanner();
    engine().loadScene("CustomNightmare");
}

}  // namespace qm
