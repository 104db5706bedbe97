// Run-time parameters of one run of the game: the difficulty of the next night and
// the one shared Localization. A GameSession wires the store and the device language in
// when its run starts and resets them when it ends.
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

    // Back to the state of a fresh start of the program: Easy, no Localization, no
    // services. What a GameSession does at its start and its end.
    static void reset();
};

}  // namespace qm
