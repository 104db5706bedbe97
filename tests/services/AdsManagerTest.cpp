// The advertising facade and its two adapters in the running game: the banner of the
// menu and the extras screen, the full-screen advertisement around a night, and the
// placement SDK's retries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "menus/MenuExtras.h"
#include "menus/StartSceneController.h"
#include "services/AdUnitAds.h"
#include "services/AdsManager.h"
#include "services/PlacementAdsManager.h"

namespace qm::test {
namespace {

using Anchors = std::vector<BannerAnchor>;

// Plays the game through driver and checks what reaches the two SDK objects, adUnit and placement.
// start and goTo open scenes, advance and runUntil let game time pass, and step runs one frame.
// winAndLeaveTheNight sets off the end of a night, and the step after it brings the menu and
// perhaps a full-screen card. Loads answer after a latency, so a wait of 0.1 leaves them open and
// one of a few seconds sees them done. Failures have to be set before the load they are meant for.
class Ads : public GameTest {};

// --- Leaving a night -------------------------------------------------------------------

struct LeaveCase {
    const char* name;
    bool adUnitFails;
    bool placementFails;
    double secondsInTheNight;  // before the player leaves
    // Whose card is expected. No case has both: with both loaded the ad unit's is taken, and the
    // placement's serves when the ad unit's has failed.
    bool adUnitCard;
    bool placementCard;
};

class LeavingANight : public GameTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingANight, showsTheFirstReadyAdvertisementAndLoadsTheMenuInTheSameFrame) {
    const LeaveCase& c = GetParam();
    // Set before the first scene, so that no load slips through ahead of the failure.
    adUnit.failures.allLoads = c.adUnitFails;
    placement.failures.allLoads = c.placementFails;
    ASSERT_TRUE(driver.start("StartScene"));
    goTo("Night1");
    // After 0.1 s neither SDK has answered; the night then ends without a card and must not wait
    // for one.
    driver.advance(c.secondsInTheNight);

    winAndLeaveTheNight();
    // A single frame: an advertisement that held up the scene change would leave Night1 active
    // here.
    driver.step();

    EXPECT_EQ(engine.activeSceneName(), "StartScene");
    EXPECT_EQ(adUnit.interstitialShown(), c.adUnitCard);
    EXPECT_EQ(placement.interstitialShown(), c.placementCard);
    // The card stays over the menu, which goes on behind it, until the player closes it.
    driver.advance(5);
    EXPECT_EQ(engine.activeSceneName(), "StartScene");
    EXPECT_EQ(adUnit.interstitialShown() || placement.interstitialShown(), c.adUnitCard || c.placementCard);
    // Both are closed without asking which is up, so closing also runs on an SDK that shows no
    // card.
    adUnit.closeInterstitial();
    placement.closeInterstitial();
    EXPECT_FALSE(adUnit.interstitialShown() || placement.interstitialShown());
}

INSTANTIATE_TEST_SUITE_P(Ads, LeavingANight,
                         ::testing::Values(LeaveCase{"bothFailing", true, true, 5, false, false},
                                           LeaveCase{"bothLoaded", false, false, 5, true, false},
                                           LeaveCase{"onlyThePlacementSdkLoaded", true, false, 5, false, true},
                                           LeaveCase{"onlyTheAdUnitSdkLoaded", false, true, 5, true, false},
                                           LeaveCase{"beforeEitherAnswered", false, false, 0.1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ads, thePlacementAdvertisementShowsAgainOnALaterNightWithoutANewLoad) {
    adUnit.failures.allLoads = true;
    ASSERT_TRUE(driver.start("StartScene"));
    for (int night = 1; night <= 2; ++night) {
        goTo("Night" + std::to_string(night));
        driver.advance(3);
        winAndLeaveTheNight();
        driver.step();
        EXPECT_TRUE(placement.interstitialShown()) << "night " << night;
        // The shows add up over the loop: 1 after the first night, 2 after the second.
        EXPECT_EQ(placement.shows().size(), static_cast<std::size_t>(night));
        placement.closeInterstitial();
        driver.advance(1);
    }
    // The first load serves both nights; a placement that has been shown stays usable.
    EXPECT_EQ(placement.loads().size(), 1u);
}

// --- Two nights in a row --------------------------------------------------------------------

enum class FirstAd { Loaded, Shown, StillLoading, Failed };

struct InARowCase {
    const char* name;
    // What has become of the first night's advertisement when Night2 starts.
    FirstAd first;
    std::size_t interstitials;  // created once the second night has started
};

class TwoNightsInARow : public GameTest, public ::testing::WithParamInterface<InARowCase> {};

TEST_P(TwoNightsInARow, askForANewAdvertisementOnlyWhenThePreviousNoLongerReportsLoaded) {
    const InARowCase& c = GetParam();
    ASSERT_TRUE(driver.start("StartScene"));
    // Fails a single load, the first night's. The second night's then succeeds, which the end of
    // the test relies on.
    if (c.first == FirstAd::Failed) adUnit.failures.nextLoads = 1;  // the menu's banner has asked already
    goTo("Night1");
    // 0.1 s is too short for an answer, so that load is still open when Night2 starts.
    driver.advance(c.first == FirstAd::StillLoading ? 0.1 : 5);
    if (c.first == FirstAd::Shown) {
        winAndLeaveTheNight();
        driver.step();
        ASSERT_TRUE(adUnit.interstitialShown());
        adUnit.closeInterstitial();
    }
    // The four cases start level here, so a rise in the count below is the doing of Night2.
    ASSERT_EQ(adUnit.interstitialsCreated(), 1u);

    goTo("Night2");
    // A loaded, unshown advertisement is kept and the count stays 1; a shown, loading or failed
    // one is replaced, which makes 2.
    EXPECT_EQ(adUnit.interstitialsCreated(), c.interstitials);
    // Whichever it is, the second night ends with an advertisement ready.
    driver.advance(5);
    winAndLeaveTheNight();
    driver.step();
    EXPECT_TRUE(adUnit.interstitialShown());
}

INSTANTIATE_TEST_SUITE_P(Ads, TwoNightsInARow,
                         ::testing::Values(InARowCase{"previousLoadedAndUnshown", FirstAd::Loaded, 1},
                                           InARowCase{"previousShown", FirstAd::Shown, 2},
                                           InARowCase{"previousStillLoading", FirstAd::StillLoading, 2},
                                           InARowCase{"previousFailed", FirstAd::Failed, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Banners -------------------------------------------------------------------------------

class OpeningTheExtras : public GameTest, public ::testing::WithParamInterface<double> {};

TEST_P(OpeningTheExtras, leavesExactlyOneBannerAtTheBottomCentre) {
    ASSERT_TRUE(driver.start("StartScene"));
    driver.advance(GetParam());
    script<StartSceneController>("StartSceneController").openMenuExtras();
    driver.step();
    ASSERT_EQ(engine.activeSceneName(), "MenuExtras");
    // Long enough for the menu's banner to answer too: had it been left loading, it would turn up
    // now beside the new one.
    driver.advance(3);
    // Comparing the whole list catches a second banner as well as a wrong place.
    EXPECT_EQ(adUnit.bannersShown(), (Anchors{BannerAnchor::BottomCenter}));

    script<MenuExtras>("MenuExtras").OpenStartScene();
    driver.step();
    driver.advance(3);
    EXPECT_EQ(adUnit.bannersShown(), (Anchors{BannerAnchor::BottomRight}));
}

// Before the menu's banner has loaded, and once it is up.
INSTANTIATE_TEST_SUITE_P(Ads, OpeningTheExtras, ::testing::Values(0.0, 0.1, 3.0));

class DestroyingTheBannerTwice : public GameTest, public ::testing::WithParamInterface<double> {};

TEST_P(DestroyingTheBannerTwice, isHarmlessAndTheNextBannerStillShows) {
    // A negative value means that no banner is created, so both destroy calls meet an empty state.
    const double loadedFor = GetParam();
    if (loadedFor >= 0) {
        AdUnitAds::loadBanner();
        driver.advance(loadedFor);
    }
    AdsManager::destroyBanner();
    AdsManager::destroyBanner();
    // Gives a load that was open at the time of destruction the chance to answer; its banner must
    // not appear.
    driver.advance(3);
    EXPECT_EQ(adUnit.bannersShown(), Anchors{});

    AdUnitAds::loadBannerBottomCenter();
    driver.advance(3);
    EXPECT_EQ(adUnit.bannersShown(), (Anchors{BannerAnchor::BottomCenter}));
}

// No banner ever created, one still loading, one on the screen.
INSTANTIATE_TEST_SUITE_P(Ads, DestroyingTheBannerTwice, ::testing::Values(-1.0, 0.1, 3.0));

// --- Identifiers -----------------------------------------------------------------------------

TEST_F(Ads, theBuildSettingsReachTheSdks) {
    ASSERT_TRUE(driver.start("StartScene"));
    goTo("Night1");
    driver.advance(2);
    winAndLeaveTheNight();
    driver.step();

    // ASSERT ends the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(adUnit.banners().empty());
    EXPECT_EQ(adUnit.banners().front().adUnitId, QM_AD_BANNER_ID);
    EXPECT_EQ(adUnit.lastInterstitialId(), QM_AD_INTERSTITIAL_ID);
    EXPECT_EQ(placement.gameId(), QM_AD_GAME_ID);
    EXPECT_FALSE(placement.testMode());
    ASSERT_EQ(placement.loads().size(), 1u);
    EXPECT_EQ(placement.loads().front().placementId, QM_AD_PLACEMENT_ID);
    EXPECT_TRUE(adUnit.initialized());
    EXPECT_TRUE(placement.initialized());
}

TEST_F(Ads, eachSdkIsInitialisedOncePerRunAndTheAdUnitSdkAgainUntilItHasCompleted) {
    ASSERT_TRUE(driver.start("StartScene"));
    goTo("MenuExtras");  // before either initialisation has answered
    // Both scenes asked the ad unit SDK, as it had not completed when the second one opened; the
    // placement SDK was asked once.
    EXPECT_EQ(adUnit.initializeRequests(), 2u);
    EXPECT_EQ(placement.initializeRequests(), 1u);
    // Both initialisations answer in this time, so the two scene changes after it must add no
    // request.
    driver.advance(2);
    goTo("StartScene");
    goTo("MenuExtras");
    EXPECT_EQ(adUnit.initializeRequests(), 2u);
    EXPECT_EQ(placement.initializeRequests(), 1u);
}

// --- The placement SDK's retries --------------------------------------------------------------

// The times of the placement loads, and the delay that passed between each failure and
// the load that followed it.
std::vector<double> retryDelays(const OfflinePlacementSdk& sdk) {
    std::vector<double> delays;
    const auto& loads = sdk.loads();
    for (std::size_t i = 1; i < loads.size(); ++i) {
        // A load fails one latency after it was asked for, and the rest of the gap is the wait:
        // loads at 0 and 1.5 with a latency of 0.5 give 1. This holds as long as each load but the
        // last has failed.
        delays.push_back(loads[i].time - loads[i - 1].time - sdk.latency.load);
    }
    return delays;
}

TEST_F(Ads, aFailedPlacementLoadIsRetriedWithADoublingDelayThatSurvivesSceneChanges) {
    placement.failures.allLoads = true;
    ASSERT_TRUE(driver.start("StartScene"));
    AdsManager::loadInterstitialAd();  // as an office start does
    // Doubles from 1 s up to 64 s; the repeated 64 shows that the wait then stops growing.
    const std::vector<double> expected = {1, 2, 4, 8, 16, 32, 64, 64, 64};
    // back() needs a load on record, so loadInterstitialAd must have asked by now, before any more
    // time passes.
    double lastLoad = placement.loads().back().time;
    const char* const scenes[] = {"MenuExtras", "StartScene"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // With a latency of 0.5 and a first load at 0, the first retry is due at 0 + 0.5 + 1 = 1.5
        // and the second at 1.5 + 0.5 + 2 = 4.
        const double due = lastLoad + placement.latency.load + expected[i];
        // Across the edge: nothing just before the retry is due, the retry just after.
        driver.runUntil(due - 0.05);
        ASSERT_EQ(placement.loads().size(), i + 1) << "retry " << i << " came early";
        driver.runUntil(due + 0.05);
        ASSERT_EQ(placement.loads().size(), i + 2) << "retry " << i << " did not come";
        lastLoad = placement.loads().back().time;
        // The scene changes while the new load is still open, so its failure and the wait after it
        // fall in another scene than the one it was asked in.
        goTo(scenes[i % 2]);
    }
    std::vector<double> delays = retryDelays(placement);
    ASSERT_EQ(delays.size(), expected.size());
    // The tolerance leaves room for rounding in the sums and no more.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(delays[i], expected[i], 1e-9) << i;
}

TEST_F(Ads, aNightStartedWhileARetryWaitsAddsNoSecondTimer) {
    placement.failures.allLoads = true;
    ASSERT_TRUE(driver.start("StartScene"));
    AdsManager::loadInterstitialAd();  // fails at 0.5; retried at 1.5, fails at 2.0
    driver.runUntil(2.2);              // the next retry waits until 4.0
    goTo("Night1");                    // its own load fails at about 2.7, while the timer waits
    // Counts the load the night itself asked for, so growth from here on comes from retries.
    const std::size_t afterTheNightStart = placement.loads().size();
    driver.runUntil(4.05);
    EXPECT_EQ(placement.loads().size(), afterTheNightStart + 1);
    // One timer: the next retry comes 4 s after that failure, and nothing in between.
    driver.runUntil(8.45);
    EXPECT_EQ(placement.loads().size(), afterTheNightStart + 1);
    // The load at 4.0 fails at 4.5 and waits 4 s, until 8.5. Had the night's own failure moved the
    // doubling on, the wait would be 8 s and this load would be missing.
    driver.runUntil(8.55);
    EXPECT_EQ(placement.loads().size(), afterTheNightStart + 2);
}

TEST_F(Ads, retriesStopOnceThePlacementHasLoadedAndItIsShownWhenTheNightEnds) {
    adUnit.failures.allLoads = true;
    placement.failures.nextLoads = 3;
    ASSERT_TRUE(driver.start("StartScene"));
    AdsManager::loadInterstitialAd();  // fails at 0.5, 2.0 and 4.5; the load at 8.5 succeeds
    driver.advance(30);
    // Loads at 0, 1.5, 4.0 and 8.5: three failures and the success.
    ASSERT_EQ(placement.loads().size(), 4u);
    // Longer than the longest wait of 64 s, so a timer still running would have fired.
    driver.advance(200);
    EXPECT_EQ(placement.loads().size(), 4u);

    goTo("Night1");
    // Starting a night asks for nothing while an advertisement is loaded.
    EXPECT_EQ(placement.loads().size(), 4u);
    driver.advance(1);
    winAndLeaveTheNight();
    driver.step();
    EXPECT_TRUE(placement.interstitialShown());
}

TEST_F(Ads, withoutSdksEveryOperationDoesNothingAndTheGameGoesOn) {
    // Takes the SDKs away before the first scene opens, so the whole run goes without them.
    AdsManager::reset();
    ASSERT_TRUE(driver.start("StartScene"));
    goTo("Night1");
    driver.advance(5);
    winAndLeaveTheNight();
    driver.step();
    EXPECT_EQ(engine.activeSceneName(), "StartScene");
    AdsManager::destroyBanner();
    // The SDK objects still exist in the test, and their empty records show that no call for a
    // banner or a load got through.
    EXPECT_TRUE(adUnit.banners().empty());
    EXPECT_TRUE(placement.loads().empty());
    EXPECT_EQ(adUnit.interstitialsCreated(), 0u);
}

}  // namespace
}  // namespace qm::test
