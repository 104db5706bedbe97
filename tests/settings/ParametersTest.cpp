// The run's parameters: the difficulty a run starts with, the one shared Localization
// and what happens when the front end forgets to wire the services.
#include "SettingsTestSupport.h"

namespace qm {
namespace {

using test::FreshRun;

TEST_F(FreshRun, aRunStartsAtEasyWhateverTheLastRunPlayed) {
    EXPECT_EQ(Parameters::Difficulty, DifficultyLevel::Easy);
    Parameters::Difficulty = DifficultyLevel::Hard;
    startOn(SystemLanguage::English);
    EXPECT_EQ(Parameters::Difficulty, DifficultyLevel::Hard);

    Parameters::reset();
    EXPECT_EQ(Parameters::Difficulty, DifficultyLevel::Easy);
}

TEST_F(FreshRun, everyCallerSharesOneLocalizationForTheWholeRun) {
    Localization& first = startOn(SystemLanguage::Spanish);
    first.Language("中文");
    device.set(SystemLanguage::Russian);

    Localization& again = Parameters::Localization();
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.Language(), "中文");
    EXPECT_EQ(&Parameters::store(), &store);
    EXPECT_EQ(&Parameters::deviceLanguage(), &device);
}

TEST_F(FreshRun, configuringTheSameServicesAgainKeepsTheLocalization) {
    Localization& first = startOn(SystemLanguage::English);
    first.Language("Indonesia");
    Parameters::configure(store, device);
    EXPECT_EQ(&Parameters::Localization(), &first);
    EXPECT_EQ(Parameters::Localization().Language(), "Indonesia");
}

// The old Localization would otherwise keep writing into the store it was made over.
TEST_F(FreshRun, configuringAnotherStoreStartsTheLanguageFromThatStore) {
    startOn(SystemLanguage::English).Language("हिन्दी");

    MemoryStore other;
    FixedDeviceLanguage russian(SystemLanguage::Russian);
    Parameters::configure(other, russian);
    Localization& fresh = Parameters::Localization();
    EXPECT_EQ(fresh.Language(), "русский");
    fresh.Language("Español");

    EXPECT_EQ(other.getString(keys::kLanguage), "Español");
    EXPECT_EQ(storedLanguage(), "हिन्दी");
    Parameters::reset();  // before `other` goes
}

using ParametersDeathTest = FreshRun;

TEST_F(ParametersDeathTest, reachingTheServicesBeforeConfigureStopsWithAClearMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Parameters::Localization(), "Localization\\(\\) used before Parameters::configure");
    EXPECT_DEATH(Parameters::store(), "store\\(\\) used before Parameters::configure");
    EXPECT_DEATH(Parameters::deviceLanguage(), "deviceLanguage\\(\\) used before");
}

}  // namespace
}  // namespace qm
