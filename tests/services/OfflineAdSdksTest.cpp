// The offline advertising SDKs of the desktop build: answers that come a moment later
// on the frame loop, loaded states, the house banner and card, and injected failures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/services/AdSdks.h"

namespace qm {
namespace {

using Log = std::vector<std::string>;
using Anchors = std::vector<BannerAnchor>;

// Writes every callback it hears into a log.
class LoggingListener : public PlacementInitializationListener,
                        public PlacementLoadListener,
                        public PlacementShowListener {
public:
    // Entries stand in the order the callbacks came. The tests compare the whole log, so an extra
    // callback fails a test just as a missing or misplaced one does.
    Log log;
    void initializationCompleted() override { log.push_back("initialized"); }
    void initializationFailed(PlacementInitializationError, const std::string&) override {
        log.push_back("initialization failed");
    }
    void placementLoaded(const std::string& id) override { log.push_back("loaded " + id); }
    void placementFailedToLoad(const std::string& id, PlacementLoadError error, const std::string&) override {
        // Only InvalidArgument is marked; every other load error gives the bare entry. An empty id
        // leaves two spaces, as in "load failed  (invalid)".
        log.push_back("load failed " + id + (error == PlacementLoadError::InvalidArgument ? " (invalid)" : ""));
    }
    void showFailed(const std::string& id, PlacementShowError error, const std::string&) override {
        // Whatever is neither NotReady nor AlreadyShowing is logged as "internal", so a new error
        // value would land there too.
        const char* why = error == PlacementShowError::NotReady         ? "not ready"
                          : error == PlacementShowError::AlreadyShowing ? "already showing"
                                                                        : "internal";
        log.push_back("show failed " + id + " (" + why + ")");
    }
    void showStarted(const std::string& id) override { log.push_back("show started " + id); }
    void showClicked(const std::string& id) override { log.push_back("show clicked " + id); }
    void showCompleted(const std::string& id, PlacementShowCompletion state) override {
        // Only Completed stays unmarked; any other completion state is logged as skipped.
        log.push_back("show completed " + id + (state == PlacementShowCompletion::Completed ? "" : " (skipped)"));
    }
};

// --- The callback queue -------------------------------------------------------------------

TEST(CallbackQueue, runsWhatIsDueInDueOrderWithTiesInTheOrderPosted) {
    CallbackQueue queue;
    Log log;
    queue.post(2, [&] { log.push_back("a"); });
    queue.post(1, [&] { log.push_back("b"); });
    queue.post(1, [&] { log.push_back("c"); });
    queue.post(3, [&] { log.push_back("d"); });
    // The callbacks were posted in the order a, b, c, d with delays 2, 1, 1 and 3. At 2.5 the due
    // ones are b and c (both 1, so in posting order) and then a (2), while d stays queued.
    queue.pump(2.5);
    EXPECT_EQ(log, (Log{"b", "c", "a"}));
    // The due time is inclusive: d is due at 3 and runs in a pump to exactly 3.
    queue.pump(3);
    EXPECT_EQ(log, (Log{"b", "c", "a", "d"}));
}

// While a callback runs, now() gives that callback's due time and not the time pumped to, so the
// first entry is 1 and not 10. If followers ran within the same pump, the first pump would already
// log 1, 1.5, 2 and so on up to 10.
TEST(CallbackQueue, aCallbackPostedWhileItPumpsWaitsForALaterPumpAndCountsFromItsOwnDueTime) {
    CallbackQueue queue;
    std::vector<double> times;
    // The type is spelled out because a lambda cannot use its own name in an initializer declared
    // with auto. The capture by reference lets it post itself again.
    std::function<void()> again = [&] {
        times.push_back(queue.now());
        queue.post(0.5, again);
    };
    queue.post(1, again);
    queue.pump(10);  // due at 1; its follower, due at 1.5, is left for the next pump
    EXPECT_EQ(times, (std::vector<double>{1}));
    // The clock does not move here, yet the follower runs because 1 + 0.5 = 1.5 is long past. It
    // posts a third one in turn, due at 2, which stays queued.
    queue.pump(10);
    EXPECT_EQ(times, (std::vector<double>{1, 1.5}));
}

// --- Answers a moment later ----------------------------------------------------------------

struct AnswerCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    // Asks the SDKs for something at time 0 and returns whether the answer has come.
    std::function<std::function<bool()>(OfflineAdUnitSdk&, OfflinePlacementSdk&, LoggingListener&)> ask;
    // The SDK time between the request and its answer. The rows take it from a default
    // OfflineLatency, so the edge tested below moves along when a default changes.
    double latency;
};

class OfflineAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(OfflineAnswers, comeOnlyOnceTheLatencyHasPassedNeverInsideTheCall) {
    OfflineAdUnitSdk adUnit;
    OfflinePlacementSdk placement;
    LoggingListener listener;
    // Both clocks start at 0, so an answer is due at exactly the latency of its case.
    adUnit.pump(0);
    placement.pump(0);
    const auto answered = GetParam().ask(adUnit, placement, listener);
    EXPECT_FALSE(answered());
    const double edge = GetParam().latency;
    // Each case uses just one of the two SDKs. Pumping both lets one body serve all rows without
    // knowing which SDK was asked.
    adUnit.pump(edge - 0.01);
    placement.pump(edge - 0.01);
    EXPECT_FALSE(answered());
    adUnit.pump(edge + 0.01);
    placement.pump(edge + 0.01);
    EXPECT_TRUE(answered());
}

INSTANTIATE_TEST_SUITE_P(
    Sdks, OfflineAnswers,
    ::testing::Values(AnswerCase{"banner",
                                 [](OfflineAdUnitSdk& sdk, OfflinePlacementSdk&, LoggingListener&) {
                                     // The handle is a temporary that is gone after this
                                     // statement, so the probe asks the SDK whether a banner is
                                     // up.
                                     sdk.createBanner("unit", BannerAnchor::BottomRight)->load({});
                                     return std::function<bool()>([&sdk] { return sdk.banner().has_value(); });
                                 },
                                 OfflineLatency{}.load},
                      AnswerCase{"interstitial",
                                 [](OfflineAdUnitSdk& sdk, OfflinePlacementSdk&, LoggingListener&) {
                                     // The probe holds its own copy of the handle. Without it the
                                     // advertisement would be let go when this lambda returns, and
                                     // nothing would be left to ask.
                                     auto ad = sdk.createInterstitial("unit");
                                     ad->load({});
                                     return std::function<bool()>([ad] { return ad->isLoaded(); });
                                 },
                                 OfflineLatency{}.load},
                      AnswerCase{"adUnitInitialization",
                                 [](OfflineAdUnitSdk& sdk, OfflinePlacementSdk&, LoggingListener&) {
                                     // The flag lives on the heap because both the callback and
                                     // the probe outlast this lambda; a captured reference to a
                                     // local bool would dangle.
                                     auto done = std::make_shared<bool>(false);
                                     sdk.initialize([done](const AdUnitInitializationStatus&) { *done = true; });
                                     return std::function<bool()>([done] { return *done; });
                                 },
                                 OfflineLatency{}.initialization},
                      AnswerCase{"placementLoad",
                                 [](OfflineAdUnitSdk&, OfflinePlacementSdk& sdk, LoggingListener& l) {
                                     sdk.load("card", &l);
                                     // Comparing the whole log also catches a second answer or one
                                     // of the wrong kind. The listener is captured by reference,
                                     // as it belongs to the test body and outlives the probe.
                                     return std::function<bool()>([&l] { return l.log == Log{"loaded card"}; });
                                 },
                                 OfflineLatency{}.load},
                      AnswerCase{"placementInitialization",
                                 [](OfflineAdUnitSdk&, OfflinePlacementSdk& sdk, LoggingListener& l) {
                                     sdk.initialize("1234", false, &l);
                                     return std::function<bool()>([&l] { return l.log == Log{"initialized"}; });
                                 },
                                 OfflineLatency{}.initialization}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The ad-unit SDK ---------------------------------------------------------------------

TEST(OfflineAdUnitSdk, aBannerDestroyedWhileItLoadsNeverAppearsAndOneLetGoOfStaysUp) {
    OfflineAdUnitSdk sdk;
    auto destroyed = sdk.createBanner("unit", BannerAnchor::BottomRight);
    // destroy() comes before any pump, so the answer to this load is still outstanding when the
    // banner goes. The different anchors tell the two banners apart in the list below.
    destroyed->load({});
    destroyed->destroy();
    sdk.createBanner("unit", BannerAnchor::BottomCenter)->load({});  // the handle is dropped at once
    sdk.pump(5);
    EXPECT_EQ(sdk.bannersShown(), (Anchors{BannerAnchor::BottomCenter}));
}

TEST(OfflineAdUnitSdk, aBannerThatFailsToLoadStaysOffTheScreenAndOneThatShowsKeepsItsAdOnAFailedReload) {
    OfflineAdUnitSdk sdk;
    // One load fails and the count is then used up. The order of the two loads therefore matters:
    // the BottomRight banner takes the failure, the BottomCenter one loads.
    sdk.failures.nextLoads = 1;
    auto failing = sdk.createBanner("unit", BannerAnchor::BottomRight);
    failing->load({});
    auto showing = sdk.createBanner("unit", BannerAnchor::BottomCenter);
    showing->load({});
    sdk.pump(1);
    EXPECT_EQ(sdk.bannersShown(), (Anchors{BannerAnchor::BottomCenter}));
    // The BottomCenter banner is already up, so this failure hits a reload. The check after the
    // pump shows that the earlier advertisement was not taken down.
    sdk.failures.allLoads = true;
    showing->load({});
    sdk.pump(2);
    EXPECT_EQ(sdk.bannersShown(), (Anchors{BannerAnchor::BottomCenter}));
}

TEST(OfflineAdUnitSdk, anInterstitialShowsOnceAndItsCardStaysUntilThePlayerClosesIt) {
    OfflineAdUnitSdk sdk;
    auto ad = sdk.createInterstitial("unit");
    ad->show();  // not loaded yet
    EXPECT_FALSE(sdk.interstitialShown());
    ad->load({});
    sdk.pump(1);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    EXPECT_TRUE(sdk.interstitialShown());
    // Showing uses up the loaded advertisement. That is why the last show() below opens nothing,
    // although the card has been closed by then: a new load would have to come first.
    EXPECT_FALSE(ad->isLoaded());
    // No timer takes the card down; even at 100 it waits for closeInterstitial().
    sdk.pump(100);
    EXPECT_TRUE(sdk.interstitialShown());
    sdk.closeInterstitial();
    EXPECT_FALSE(sdk.interstitialShown());
    ad->show();
    EXPECT_FALSE(sdk.interstitialShown());
}

TEST(OfflineAdUnitSdk, aShowThatFailsLeavesTheAdvertisementLoaded) {
    OfflineAdUnitSdk sdk;
    // Only the first show fails. The second succeeds without another load in between, which proves
    // that the failure did not use up the advertisement.
    sdk.failures.nextShows = 1;
    auto ad = sdk.createInterstitial("unit");
    ad->load({});
    sdk.pump(1);
    ad->show();
    EXPECT_FALSE(sdk.interstitialShown());
    EXPECT_TRUE(ad->isLoaded());
    ad->show();
    EXPECT_TRUE(sdk.interstitialShown());
}

TEST(OfflineAdUnitSdk, anAnswerForAnAdvertisementTheGameLetGoOfIsDropped) {
    OfflineAdUnitSdk sdk;
    // The interstitial is let go by dropping its only handle while the load is outstanding; the
    // banner on the next line was never asked to load and goes through destroy().
    sdk.createInterstitial("unit")->load({});
    sdk.createBanner("unit", BannerAnchor::BottomRight)->destroy();
    sdk.pump(1);  // under the sanitizers: nothing freed is touched
    EXPECT_FALSE(sdk.banner().has_value());
}

// --- The placement SDK ---------------------------------------------------------------------

struct ShowCase {
    const char* name;
    std::function<void(OfflinePlacementSdk&, LoggingListener&)> before;  // then "card" is shown
    // The whole log after the show under test; what the preparation caused is cleared before.
    Log heard;
    // Whether a card is on the screen at the end, not whether this show opened it: "cardAlreadyUp"
    // expects a failed show and still true.
    bool cardUp;
};

class PlacementShows : public ::testing::TestWithParam<ShowCase> {};

TEST_P(PlacementShows, reportTheirOutcomeToTheShowListener) {
    OfflinePlacementSdk sdk;
    LoggingListener listener;
    GetParam().before(sdk, listener);
    // Delivers the answers to the preparation, above all the load's, so that the show finds its
    // final state. The log is cleared only after this, or "loaded card" would mix into the
    // expected entries.
    sdk.pump(1);
    listener.log.clear();
    sdk.show("card", &listener);
    EXPECT_TRUE(listener.log.empty());  // answered on the frame loop, not inside the call
    sdk.pump(2);
    EXPECT_EQ(listener.log, GetParam().heard);
    EXPECT_EQ(sdk.interstitialShown(), GetParam().cardUp);
}

const auto loadCard = [](OfflinePlacementSdk& sdk, LoggingListener& l) { sdk.load("card", &l); };

INSTANTIATE_TEST_SUITE_P(Sdks, PlacementShows,
                         ::testing::Values(ShowCase{"loaded", loadCard, {"show started card"}, true},
                                           ShowCase{"neverLoaded",
                                                    [](OfflinePlacementSdk&, LoggingListener&) {},
                                                    {"show failed card (not ready)"},
                                                    false},
                                           ShowCase{"loadFailed",
                                                    [](OfflinePlacementSdk& sdk, LoggingListener& l) {
                                                        sdk.failures.nextLoads = 1;
                                                        sdk.load("card", &l);
                                                    },
                                                    {"show failed card (not ready)"},
                                                    false},
                                           ShowCase{"showFails",
                                                    [](OfflinePlacementSdk& sdk, LoggingListener& l) {
                                                        sdk.load("card", &l);
                                                        // Set after the load, which still succeeds. The show
                                                        // therefore fails as "internal" and not as "not
                                                        // ready".
                                                        sdk.failures.allShows = true;
                                                    },
                                                    {"show failed card (internal)"},
                                                    false},
                                           ShowCase{"cardAlreadyUp",
                                                    [](OfflinePlacementSdk& sdk, LoggingListener& l) {
                                                        sdk.load("card", &l);
                                                        // The inner show needs the load's answer first, or
                                                        // it would itself fail as not ready. Its own "show
                                                        // started card" arrives in the body's pump(1) and is
                                                        // cleared there.
                                                        sdk.pump(1);
                                                        sdk.show("card", &l);
                                                    },
                                                    {"show failed card (already showing)"},
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OfflinePlacementSdk, theClosedCardCompletesTheShowAndTheHouseAdvertisementCanShowAgain) {
    OfflinePlacementSdk sdk;
    LoggingListener listener;
    sdk.load("card", &listener);
    sdk.pump(1);
    // One load serves both rounds: unlike the ad-unit interstitial, the placement can be shown
    // again without loading anew. The clock goes to 2 in the first round and to 3 in the second.
    for (int round = 0; round < 2; ++round) {
        listener.log.clear();
        sdk.show("card", &listener);
        sdk.pump(2 + round);
        sdk.clickInterstitial();
        sdk.closeInterstitial();
        // Pumps to the same time again. The click and the close are only reported on the frame
        // loop, but no time has to pass for that.
        sdk.pump(2 + round);
        EXPECT_EQ(listener.log, (Log{"show started card", "show clicked card", "show completed card"}));
        EXPECT_FALSE(sdk.interstitialShown());
    }
}

TEST(OfflinePlacementSdk, requestsWithoutAnIdentifierFail) {
    OfflinePlacementSdk sdk;
    LoggingListener listener;
    sdk.initialize("", false, &listener);
    sdk.load("", &listener);
    sdk.pump(1);
    EXPECT_EQ(listener.log, (Log{"initialization failed", "load failed  (invalid)"}));
    EXPECT_FALSE(sdk.initialized());
}

TEST(OfflinePlacementSdk, runLaterRunsOnTheSdksClock) {
    OfflinePlacementSdk sdk;
    bool ran = false;
    // Moves the clock to 10 first, so the callback is due at 10 + 4 = 14 and not at 4. It is still
    // waiting at 13.99 and runs at exactly 14.
    sdk.pump(10);
    sdk.runLater(4, [&] { ran = true; });
    sdk.pump(13.99);
    EXPECT_FALSE(ran);
    sdk.pump(14);
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace qm
