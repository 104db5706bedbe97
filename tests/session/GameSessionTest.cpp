// A run of the game as a GameSession wires it: what one run leaves for the next (nothing
// but the store), the share sheet the scripts reach, and a second session while one runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Headless.h"
#include "platform/engine/Resources.h"
#include "platform/services/AdSdks.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/services/ShareBridge.h"
#include "platform/store/MemoryStore.h"
#include "services/AdUnitAds.h"
#include "services/PlacementAdsManager.h"
#include "session/GameSession.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"
#include "settings/SettingsKeys.h"

namespace qm::test {
namespace {

TEST(GameSession, aRunLeavesNothingForTheNextButWhatItStored) {
    FakeResources resources;
    // Each run gets its own store, so nothing the second run reads can come from what the first
    // one saved.
    MemoryStore first;
    MemoryStore second;
    FixedDeviceLanguage spanish(SystemLanguage::Spanish);
    FixedDeviceLanguage russian(SystemLanguage::Russian);
    {
        // The inner block ends this session before the checks below; the static state of the
        // scripts is expected to be reset by then.
        GameSession session(SessionSetup{
            .resources = resources,
            .store = first,
            .deviceLanguage = spanish,
            .difficulty = DifficultyLevel::Hard,
        });
        // Declared after the session whose engine it uses, so it is destroyed first.
        HeadlessDriver driver(session.engine());
        ASSERT_TRUE(driver.start("StartScene"));
        driver.advance(2);  // the menu's banner is up, both networks have answered
        // These checks show that the run really filled the static members. Without them the checks
        // after the block could pass on state that was never set.
        ASSERT_TRUE(AdUnitAds::bannerView);
        ASSERT_TRUE(AdUnitAds::isInited);
        ASSERT_NE(PlacementAdsManager::placementAds, nullptr);
        EXPECT_EQ(Parameters::Difficulty, DifficultyLevel::Hard);
        EXPECT_EQ(Parameters::Localization().Language(), "Español");
    }
    // Back from Hard, which the setup above asked for, to Easy.
    EXPECT_EQ(Parameters::Difficulty, DifficultyLevel::Easy);
    EXPECT_FALSE(AdUnitAds::bannerView);
    EXPECT_FALSE(AdUnitAds::isInited);
    EXPECT_EQ(PlacementAdsManager::placementAds, nullptr);
    EXPECT_EQ(AdUnitAds::banenerID, "");

    // The next run makes its first-start choice over its own store and device.
    GameSession next(SessionSetup{.resources = resources, .store = second, .deviceLanguage = russian});
    EXPECT_EQ(&Parameters::store(), &second);
    EXPECT_EQ(Parameters::Localization().Language(), "русский");
    // The first store still holds its own language: the second run chose Russian and wrote nothing
    // over it.
    EXPECT_EQ(first.getString(keys::kLanguage), "Español");
    EXPECT_EQ(next.engine().sceneNames().front(), "StartScene");
}

TEST(GameSession, theScriptsShareThroughTheClipboardItWasGivenAndThePlayerIsTold) {
    FakeResources resources;
    MemoryStore store;
    FixedDeviceLanguage english(SystemLanguage::English);
    MemoryClipboard clipboard;
    std::vector<std::string> notices;
    GameSession session(SessionSetup{
        .resources = resources,
        .store = store,
        .deviceLanguage = english,
        .clipboard = &clipboard,
        .notice = [&notices](const std::string& notice) { notices.push_back(notice); },
    });
    // Takes the bridge from the engine's services, where the scripts find it, and then makes sure
    // it is the same object the session hands out.
    ShareBridge* bridge = session.engine().services().share;
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge, session.shareBridge());
    bridge->ShareTextInAnroid("Quillmarsh", "I survived night 3", "Share with");
    EXPECT_EQ(clipboard.text, "I survived night 3");
    // One share gives one notice; a repeated notice would fail too.
    EXPECT_EQ(notices, std::vector<std::string>{kCopiedNotice});
}

// GoogleTest runs suites whose names end in DeathTest before the others.
TEST(GameSessionDeathTest, aSecondSessionWhileOneRunsStopsWithAClearMessage) {
    // In this style the child process runs the test binary anew up to the death statement instead
    // of going on from a bare fork, which is more reliable when threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FakeResources resources;
    MemoryStore store;
    FixedDeviceLanguage english(SystemLanguage::English);
    const SessionSetup setup{.resources = resources, .store = store, .deviceLanguage = english};
    // Must still be alive at the next line. Both sessions use the same setup, so the only thing
    // that can stop the second is the first one running.
    GameSession running(setup);
    // The text is matched as a pattern against what the dying child writes to its error stream.
    EXPECT_DEATH(GameSession second(setup), "GameSession was started while another one runs");
}

}  // namespace
}  // namespace qm::test
