// A fresh run of the game's parameters for each settings test: an in-memory store, a
// device language the test chooses, and Parameters wired to both and reset afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/services/DeviceLanguage.h"
#include "platform/store/MemoryStore.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"
#include "settings/SettingsKeys.h"

namespace qm::test {

class FreshRun : public ::testing::Test {
protected:
    void SetUp() override { Parameters::reset(); }
    void TearDown() override { Parameters::reset(); }

    // Starts the run's Localization on a device set to `language`.
    Localization& startOn(SystemLanguage language) {
        device.set(language);
        Parameters::configure(store, device);
        return Parameters::Localization();
    }

    // Starts the run's Localization with `name` already stored under "Language".
    Localization& startWithStored(std::string_view name) {
        store.setString(keys::kLanguage, name);
        return startOn(SystemLanguage::English);
    }

    // Ends this run of the app and starts the next one over the same store.
    Localization& restartOn(SystemLanguage language) {
        Parameters::reset();
        return startOn(language);
    }

    std::string storedLanguage() const { return store.getString(keys::kLanguage, "<missing>"); }

    MemoryStore store;
    FixedDeviceLanguage device{SystemLanguage::English};
};

}  // namespace qm::test
