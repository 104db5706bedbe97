// Run-time parameters of one run of the game: the difficulty of the next night and
// the one shared Localization. The front end wires the store and the device language
// in once at start-up; tests call resetForTests() between cases.
#pragma once

#include "settings/DifficultyLevel.h"

namespace qm {

class Localization;
class SettingsStore;
class DeviceLanguage;

class Parameters {
public:
    Parameters() = delete;

    static DifficultyLevel Difficulty;

    // The shared Localization, created on the first call (which makes the first-start
    // language choice and reads "Language").
    static qm::Localization& Localization();

    static void configure(SettingsStore& store, DeviceLanguage& deviceLanguage);
    static SettingsStore& store();
    static DeviceLanguage& deviceLanguage();

    // Back to the state of a fresh start: Easy, no Localization, no services.
    static void resetForTests();
};

}  // namespace qm
