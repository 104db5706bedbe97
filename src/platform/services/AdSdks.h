// The two advertising SDKs as the adapters in services/ see them: the ad-unit SDK (banners
// at an anchor, full-screen advertisements with a loaded state) and the placement SDK
// (loads and shows answered through listeners). The desktop's offline implementations
// behave like a network and show the game's own house advertisements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm {

class Engine;

// --- The ad-unit SDK -----------------------------------------------------------------

enum class BannerAnchor { BottomRight, BottomCenter };

// An ad request: no targeting, no extras.
struct AdRequest {};

// What the SDK hands its initialisation completion; the game does not look at it.
struct AdUnitInitializationStatus {
    bool ready = false;
};

// A banner of the standard size at its anchor. It appears once a load has filled it
// and stays until it is destroyed; destroying it again does nothing.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual void destroy() = 0;
};

// A full-screen advertisement. It reports loaded once a load has filled it; showing it
// spends it, so it no longer reports loaded.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

class AdUnitSdk {
public:
    using InitializationCompletion = std::function<void(const AdUnitInitializationStatus&)>;

    virtual ~AdUnitSdk() = default;
    // Calls `completion` on the frame loop's thread once initialisation has ended.
    virtual void initialize(InitializationCompletion completion) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, BannerAnchor anchor) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
};

// --- The placement SDK ---------------------------------------------------------------

enum class PlacementInitializationError { Internal, InvalidArgument };
enum class PlacementLoadError { Initialization, Internal, InvalidArgument, NoFill, Timeout };
enum class PlacementShowError { NotInitialized, NotReady, InvalidArgument, AlreadyShowing, Internal };
enum class PlacementShowCompletion { Skipped, Completed };

class PlacementInitializationListener {
public:
    virtual ~PlacementInitializationListener() = default;
    virtual void initializationCompleted() = 0;
    virtual void initializationFailed(PlacementInitializationError error, const std::string& message) = 0;
};

class PlacementLoadListener {
public:
    virtual ~PlacementLoadListener() = default;
    virtual void placementLoaded(const std::string& placementId) = 0;
    virtual void placementFailedToLoad(const std::string& placementId, PlacementLoadError error,
                                       const std::string& message) = 0;
};

class PlacementShowListener {
public:
    virtual ~PlacementShowListener() = default;
    virtual void showFailed(const std::string& placementId, PlacementShowError error, const std::string& message) = 0;
    virtual void showStarted(const std::string& placementId) = 0;
    virtual void showClicked(const std::string& placementId) = 0;
    virtual void showCompleted(const std::string& placementId, PlacementShowCompletion state) = 0;
};

// Listeners are held by pointer and called back on the frame loop's thread; they must
// outlive the SDK's use of them.
class PlacementSdk {
public:
    virtual ~PlacementSdk() = default;
    virtual void initialize(const std::string& gameId, bool testMode, PlacementInitializationListener* listener) = 0;
    virtual void load(const std::string& placementId, PlacementLoadListener* listener) = 0;
    virtual void show(const std::string& placementId, PlacementShowListener* listener) = 0;
    // Runs `task` on the frame loop's thread `seconds` from now, on the clock by which the
    // SDK's own callbacks arrive: the adapter's timers live here rather than in a scene.
    virtual void runLater(double seconds, std::function<void()> task) = 0;
};

// --- The offline implementations -------------------------------------------------------

// Callbacks due at a time, run by pump() in due order (ties in the order posted). A
// callback posted while the queue pumps waits for a later pump, so an answer is never
// given inside the call that asked for it.
class CallbackQueue {
public:
    // Where now() reads the time between pumps; without one, the last pump's time.
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    // The running callback's due time while one runs, else the clock.
    double now() const;
    void post(double delaySeconds, std::function<void()> callback);
    void pump(double now);
    std::size_t pending() const { return tasks_.size(); }

private:
    struct Task {
        double due;
        std::uint64_t seq;
        std::function<void()> callback;
    };
    std::function<double()> clock_;
    std::vector<Task> tasks_;
    std::uint64_t nextSeq_ = 0;
    double lastPump_ = 0;
    std::optional<double> running_;
};

// Failures a test asks for; a request takes its failure when it is made.
struct InjectedFailures {
    int nextLoads = 0;  // this many loads fail, then loads succeed again
    bool allLoads = false;
    int nextShows = 0;
    bool allShows = false;
    bool initialization = false;

    bool takeLoad();
    bool takeShow();
};

// How long the offline network takes to answer, in seconds of the frame loop's clock.
struct OfflineLatency {
    double initialization = 0.25;
    double load = 0.5;
};

// What both offline SDKs share: their callback queue, the injected failures and the
// house full-screen card, which stays over whatever scene is loaded behind it until
// the player closes it.
class OfflineAdNetwork {
public:
    OfflineAdNetwork() = default;
    OfflineAdNetwork(const OfflineAdNetwork&) = delete;
    OfflineAdNetwork& operator=(const OfflineAdNetwork&) = delete;
    virtual ~OfflineAdNetwork() = default;

    OfflineLatency latency;
    InjectedFailures failures;

    CallbackQueue& callbacks() { return callbacks_; }
    void pump(double now) { callbacks_.pump(now); }

    bool interstitialShown() const { return cardShown_; }
    // The player closes the full-screen card; nothing when none is up.
    void closeInterstitial();
    // The player taps the card's advertisement; nothing when none is up.
    void clickInterstitial();

protected:
    void raiseCard() { cardShown_ = true; }
    virtual void cardClosed() {}
    virtual void cardClicked() {}

    CallbackQueue callbacks_;

private:
    bool cardShown_ = false;
};

class OfflineAdUnitSdk : public OfflineAdNetwork, public AdUnitSdk {
public:
    enum class BannerState { Created, Loading, Showing, Failed, Destroyed };
    struct BannerInfo {
        std::string adUnitId;
        BannerAnchor anchor = BannerAnchor::BottomRight;
        BannerState state = BannerState::Created;
    };

    void initialize(InitializationCompletion completion) override;
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, BannerAnchor anchor) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;

    bool initialized() const { return initialized_; }
    std::size_t initializeRequests() const { return initializeRequests_; }
    // Every banner created so far, in order: a banner the game let go of without
    // destroying it stays on the screen, as it would on a device.
    std::vector<BannerInfo> banners() const;
    // The anchors of the banners on the screen, in the order they were created.
    std::vector<BannerAnchor> bannersShown() const;
    // The anchor of the banner drawn on top, if any is on the screen.
    std::optional<BannerAnchor> banner() const;
    std::size_t interstitialsCreated() const { return interstitialsCreated_; }
    const std::string& lastInterstitialId() const { return lastInterstitialId_; }

private:
    class Banner;
    class Interstitial;

    bool initialized_ = false;
    std::size_t initializeRequests_ = 0;
    std::vector<std::shared_ptr<Banner>> banners_;
    std::size_t interstitialsCreated_ = 0;
    std::string lastInterstitialId_;
};

class OfflinePlacementSdk : public OfflineAdNetwork, public PlacementSdk {
public:
    struct Request {
        double time;
        std::string placementId;
    };

    void initialize(const std::string& gameId, bool testMode, PlacementInitializationListener* listener) override;
    void load(const std::string& placementId, PlacementLoadListener* listener) override;
    void show(const std::string& placementId, PlacementShowListener* listener) override;
    void runLater(double seconds, std::function<void()> task) override;

    bool initialized() const { return initialized_; }
    std::size_t initializeRequests() const { return initializeRequests_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    bool isReady(const std::string& placementId) const;
    // Every load and show asked for, with the time it was asked at.
    const std::vector<Request>& loads() const { return loads_; }
    const std::vector<Request>& shows() const { return shows_; }
    // The placement on the full-screen card, empty when none is up.
    const std::string& cardPlacement() const { return cardPlacement_; }

protected:
    void cardClosed() override;
    void cardClicked() override;

private:
    bool initialized_ = false;
    std::size_t initializeRequests_ = 0;
    std::string gameId_;
    bool testMode_ = false;
    // A house advertisement stays cached once loaded, so it can be shown again.
    std::vector<std::string> ready_;
    std::vector<Request> loads_;
    std::vector<Request> shows_;
    std::string cardPlacement_;
    PlacementShowListener* cardListener_ = nullptr;
};

// Runs the queues' callbacks on the engine's frame loop (a frame hook: after every frame
// that passed game time, before the render hook) and makes the engine's game time their
// clock. Call once per engine.
void runOnFrameLoop(Engine& engine, std::vector<CallbackQueue*> queues);

}  // namespace qm
