// The whole game played headlessly with both offline advertising SDKs and a recording
// share bridge wired in as the desktop front end wires them: the game's scene list over
// stand-in resources, an in-memory store and recorded analytics.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "office/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Headless.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/AdSdks.h"
#include "platform/services/Analytics.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/services/ShareBridge.h"
#include "platform/store/MemoryStore.h"
#include "session/GameSession.h"

namespace qm::test {

class GameTest : public ::testing::Test {
protected:
    GameTest() {
        resources.lengths["audio/office/phone ring"] = 6.0;
        resources.lengths["audio/enemy voice/polly run"] = 3.5;
    }

    // Loads `scene` the way a button does: asked for during a frame, there at its end.
    void goTo(std::string_view scene) {
        ASSERT_TRUE(engine.loadScene(scene));
        driver.step();
        ASSERT_EQ(engine.activeSceneName(), scene);
    }

    template <class T>
    T& script(std::string_view path) const {
        SceneObject* o = driver.find(path);
        if (T* found = o ? o->script<T>() : nullptr) return *found;
        ADD_FAILURE() << "no such script at " << path;
        std::abort();
    }
    GameController& office() const { return script<GameController>("GameController"); }

    // Wins the night that is on and taps the victory screen's continue button.
    void winAndLeaveTheNight() {
        office().victory();
        ASSERT_NE(driver.tap("VictoryScreen/CloseLevelButton"), nullptr);
    }

    int eventCount(std::string_view name) const {
        int n = 0;
        for (const auto& e : analytics.events) n += e.name == name;
        return n;
    }

    // Declared before the session, which holds them and is destroyed first.
    RecordingShareBridge share;
    FakeResources resources;
    MemoryStore store;
    RecordingAnalytics analytics;
    FixedDeviceLanguage language{SystemLanguage::English};
    std::ostringstream errors;
    GameSession session{SessionSetup{
        .resources = resources,
        .store = store,
        .deviceLanguage = language,
        .analytics = &analytics,
        .share = &share,
        .seed = 3,
        .errors = &errors,
    }};
    Engine& engine = session.engine();
    OfflineAdUnitSdk& adUnit = *session.offlineAdUnit();
    OfflinePlacementSdk& placement = *session.offlinePlacement();
    HeadlessDriver driver{engine};
};

}  // namespace qm::test
