#include "settings/Parameters.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "settings/Localization.h"

namespace qm {
namespace {

SettingsStore* gStore = nullptr;
DeviceLanguage* gDeviceLanguage = nullptr;
std::unique_ptr<qm::Localization> gLocalization;

// Reaching the services before the front end wired them is a bug in the wiring, not a
// state the game can recover from, so it stops here with a line saying which call it was.
[[noreturn]] void notConfigured(const char* what) {
    std::fprintf(stderr,
                 "quillmarsh: Parameters::%s used before Parameters::configure(); "
                 "the front end must configure the store and the device language first\n",
                 what);
    std::fflush(stderr);
    std::abort();
}

}  // namespace

DifficultyLevel Parameters::Difficulty = DifficultyLevel::Easy;

qm::Localization& Parameters::Localization() {
    if (!gLocalization) {
        if (!gStore || !gDeviceLanguage) notConfigured("Localization()");
        gLocalization.reset(new qm::Localization(*gStore, *gDeviceLanguage));
    }
    return *gLocalization;
}

void Parameters::configure(SettingsStore& store, DeviceLanguage& deviceLanguage) {
    // A Localization made over other services would keep writing to a store that may be
    // gone; the next Localization() makes a new one over these.
    if (gStore != &store || gDeviceLanguage != &deviceLanguage) gLocalization.reset();
    gStore = &store;
    gDeviceLanguage = &deviceLanguage;
}

SettingsStore& Parameters::store() {
    if (!gStore) notConfigured("store()");
    return *gStore;
}

DeviceLanguage& Parameters::deviceLanguage() {
    if (!gDeviceLanguage) notConfigured("deviceLanguage()");
    return *gDeviceLanguage;
}

void Parameters::reset() {
    Difficulty = DifficultyLevel::Easy;
    gLocalization.reset();
    gStore = nullptr;
    gDeviceLanguage = nullptr;
}

}  // namespace qm
