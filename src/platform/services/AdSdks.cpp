/*
 * Simulates two advertising SDKs without a network. A load or an initialisation settles its
 * outcome when it is asked for, from the arguments and the injected failures, and posts a task to
 * the SDK's CallbackQueue that delivers the outcome later. Pumping the queue runs the tasks that
 * have come due; they change the state of banners, advertisements or placements and call the
 * completion or listener. Each SDK object has its own queue, failures and full-screen card through
 * the shared base. No posted answer arrives until pump() is called, which runOnFrameLoop()
 * arranges for each frame.
 */
#include "platform/services/AdSdks.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Engine.h"

namespace qm {

// --- CallbackQueue -----------------------------------------------------------------------

double CallbackQueue::now() const {
    // Delays chain from the due time, not from the frame that happened to run the callback: one
    // due at 1.0 but pumped at 1.3 that posts with a delay of 0.5 makes a task due at 1.5, not
    // 1.8.
    if (running_) return *running_;
    return clock_ ? clock_() : lastPump_;
}

void CallbackQueue::post(double delaySeconds, std::function<void()> callback) {
    // A negative or NaN delay answers at the next pump.
    const double delay = delaySeconds > 0 ? delaySeconds : 0.0;
    tasks_.push_back({now() + delay, nextSeq_++, std::move(callback)});
}

void CallbackQueue::pump(double now) {
    // Stored before the early return, so that now() keeps up without a clock even while the queue
    // is empty.
    lastPump_ = now;
    if (tasks_.empty()) return;  // most frames: nothing was posted
    // Only what was posted before this pump, so a callback that posts again (a retry
    // with no delay) cannot keep the pump going.
    std::vector<Task> due;
    // The predicate holds for tasks that stay, so the due ones gather at the back. A NaN time
    // compares false and its task stays too, which keeps NaN out of the sort below, where it would
    // break the ordering.
    auto split = std::stable_partition(tasks_.begin(), tasks_.end(), [now](const Task& t) { return !(t.due <= now); });
    // The due tasks leave tasks_ before any of them runs: a callback may post, which can
    // reallocate tasks_, so the loop walks this local vector.
    due.assign(std::make_move_iterator(split), std::make_move_iterator(tasks_.end()));
    tasks_.erase(split, tasks_.end());
    // std::sort may reorder equal elements, so seq settles ties. Tasks (due 2.0, seq 5), (1.5, 7)
    // and (2.0, 3) run as seq 7, 3, 5.
    std::sort(due.begin(), due.end(),
              [](const Task& a, const Task& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (Task& task : due) {
        running_ = task.due;
        task.callback();
    }
    running_.reset();
}

// --- InjectedFailures ----------------------------------------------------------------------

bool InjectedFailures::takeLoad() {
    // The flag is tested first and leaves the count alone, so nextLoads is still whole once
    // allLoads is cleared. With nextLoads at 2, two calls fail and the third succeeds.
    if (allLoads) return true;
    if (nextLoads > 0) {
        --nextLoads;
        return true;
    }
    return false;
}

bool InjectedFailures::takeShow() {
    if (allShows) return true;
    if (nextShows > 0) {
        --nextShows;
        return true;
    }
    return false;
}

// --- OfflineAdNetwork ------------------------------------------------------------------------

void OfflineAdNetwork::closeInterstitial() {
    if (!cardShown_) return;
    // Lowered before the hook, so an override already finds interstitialShown() false, and closing
    // again from there does nothing.
    cardShown_ = false;
    cardClosed();
}

void OfflineAdNetwork::clickInterstitial() {
    if (cardShown_) cardClicked();
}

// --- OfflineAdUnitSdk ------------------------------------------------------------------------

class OfflineAdUnitSdk::Banner : public BannerView, public std::enable_shared_from_this<Banner> {
public:
    Banner(OfflineAdUnitSdk& sdk, std::string adUnitId, BannerAnchor anchor)
        : sdk_(sdk), info_{std::move(adUnitId), anchor, BannerState::Created} {}

    void load(const AdRequest&) override {
        if (info_.state == BannerState::Destroyed) return;
        // takeLoad() stands first, so a load with an empty identifier uses up an injected failure
        // as well.
        const bool fails = sdk_.failures.takeLoad() || info_.adUnitId.empty();
        // A banner on the screen keeps its advertisement while the next one loads, and
        // keeps it when that load fails.
        if (info_.state != BannerState::Showing) info_.state = BannerState::Loading;
        // The pending answer holds the banner weakly and does not prolong its life.
        // weak_from_this() needs a shared_ptr owner, which createBanner() provides.
        std::weak_ptr<Banner> self = weak_from_this();
        sdk_.callbacks().post(sdk_.latency.load, [self, fails] {
            auto banner = self.lock();
            // A banner destroyed while its load was under way must not come back to the screen.
            if (!banner || banner->info_.state == BannerState::Destroyed) return;
            if (!fails) {
                banner->info_.state = BannerState::Showing;
            } else if (banner->info_.state == BannerState::Loading) {
                banner->info_.state = BannerState::Failed;
            }
        });
    }

    // Only marks the banner. Its entry stays in the SDK's list until a later createBanner() sweeps
    // it out.
    void destroy() override { info_.state = BannerState::Destroyed; }

    const BannerInfo& info() const { return info_; }

private:
    OfflineAdUnitSdk& sdk_;
    BannerInfo info_;
};

class OfflineAdUnitSdk::Interstitial : public InterstitialAd, public std::enable_shared_from_this<Interstitial> {
public:
    Interstitial(OfflineAdUnitSdk& sdk, std::string adUnitId) : sdk_(sdk), adUnitId_(std::move(adUnitId)) {}

    void load(const AdRequest&) override {
        // A repeated load returns before takeLoad(), so it neither posts a second answer nor uses
        // up an injected failure.
        if (loaded_ || loading_) return;
        loading_ = true;
        const bool fails = sdk_.failures.takeLoad() || adUnitId_.empty();
        std::weak_ptr<Interstitial> self = weak_from_this();
        sdk_.callbacks().post(sdk_.latency.load, [self, fails] {
            auto ad = self.lock();
            // The SDK keeps no reference to an interstitial, so one the game has let go of is gone
            // by now and its answer is dropped.
            if (!ad) return;
            ad->loading_ = false;
            // After a failure both flags are false, which lets load() be called again.
            ad->loaded_ = !fails;
        });
    }

    bool isLoaded() const override { return loaded_; }

    void show() override {
        // Only a loaded advertisement shows, and only once; a failed show spends nothing.
        if (!loaded_ || sdk_.interstitialShown()) return;
        // Asked last, so a show refused for want of an advertisement, or because a card is up,
        // leaves the injected failures untouched.
        if (sdk_.failures.takeShow()) return;
        loaded_ = false;
        sdk_.raiseCard();
    }

private:
    OfflineAdUnitSdk& sdk_;
    std::string adUnitId_;
    bool loading_ = false;
    bool loaded_ = false;
};

void OfflineAdUnitSdk::initialize(InitializationCompletion completion) {
    ++initializeRequests_;
    const bool fails = failures.initialization;
    callbacks_.post(latency.initialization, [this, fails, completion = std::move(completion)] {
        // Set before the completion runs, so the completion can already rely on initialized(). On
        // failure it is still called, with ready false.
        if (!fails) initialized_ = true;
        if (completion) completion(AdUnitInitializationStatus{!fails});
    });
}

std::shared_ptr<BannerView> OfflineAdUnitSdk::createBanner(const std::string& adUnitId, BannerAnchor anchor) {
    // Banners gone from the screen for good need no keeping.
    std::erase_if(banners_, [](const std::shared_ptr<Banner>& b) {
        // A count of one means that only banners_ still owns it. A destroyed banner whose pointer
        // the game holds stays listed until that pointer is released.
        return b->info().state == BannerState::Destroyed && b.use_count() == 1;
    });
    auto banner = std::make_shared<Banner>(*this, adUnitId, anchor);
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> OfflineAdUnitSdk::createInterstitial(const std::string& adUnitId) {
    ++interstitialsCreated_;
    lastInterstitialId_ = adUnitId;
    return std::make_shared<Interstitial>(*this, adUnitId);
}

std::vector<OfflineAdUnitSdk::BannerInfo> OfflineAdUnitSdk::banners() const {
    std::vector<BannerInfo> out;
    for (const auto& b : banners_) out.push_back(b->info());
    return out;
}

std::vector<BannerAnchor> OfflineAdUnitSdk::bannersShown() const {
    std::vector<BannerAnchor> out;
    for (const auto& b : banners_) {
        if (b->info().state == BannerState::Showing) out.push_back(b->info().anchor);
    }
    return out;
}

std::optional<BannerAnchor> OfflineAdUnitSdk::banner() const {
    // The last one shown of bannersShown(), without making the list (a trace may ask
    // in every frame).
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
        if ((*it)->info().state == BannerState::Showing) return (*it)->info().anchor;
    }
    return std::nullopt;
}

// --- OfflinePlacementSdk -----------------------------------------------------------------------

void OfflinePlacementSdk::initialize(const std::string& gameId, bool testMode,
                                     PlacementInitializationListener* listener) {
    ++initializeRequests_;
    gameId_ = gameId;
    testMode_ = testMode;
    // The identifier and test mode are recorded above even when initialisation is going to fail.
    const bool fails = failures.initialization || gameId.empty();
    callbacks_.post(latency.initialization, [this, fails, listener] {
        if (fails) {
            if (listener) {
                listener->initializationFailed(PlacementInitializationError::InvalidArgument,
                                               "the house network does not know this game");
            }
            return;
        }
        initialized_ = true;
        if (listener) listener->initializationCompleted();
    });
}

void OfflinePlacementSdk::load(const std::string& placementId, PlacementLoadListener* listener) {
    loads_.push_back({callbacks_.now(), placementId});
    const bool invalid = placementId.empty();
    // Taken even when the identifier is empty, so an invalid load also uses up an injected
    // failure; the answer below then reports InvalidArgument, not NoFill.
    const bool fails = failures.takeLoad();
    callbacks_.post(latency.load, [this, placementId, listener, invalid, fails] {
        if (invalid || fails) {
            if (listener) {
                listener->placementFailedToLoad(
                    placementId, invalid ? PlacementLoadError::InvalidArgument : PlacementLoadError::NoFill,
                    invalid ? "no placement identifier" : "no house advertisement could be fetched");
            }
            return;
        }
        // Loading a placement again must not list it twice, though its listener is told each time.
        if (!isReady(placementId)) ready_.push_back(placementId);
        if (listener) listener->placementLoaded(placementId);
    });
}

void OfflinePlacementSdk::show(const std::string& placementId, PlacementShowListener* listener) {
    shows_.push_back({callbacks_.now(), placementId});
    // Refusals go through the queue with no delay, so the listener hears of them at a later pump
    // and not inside show().
    auto fail = [this, placementId, listener](PlacementShowError error, const char* message) {
        callbacks_.post(0, [placementId, listener, error, message = std::string(message)] {
            if (listener) listener->showFailed(placementId, error, message);
        });
    };
    // The injected failure is asked for last, so a show refused by the first two checks does not
    // use it up.
    if (!isReady(placementId)) return fail(PlacementShowError::NotReady, "the placement has not loaded");
    if (interstitialShown()) return fail(PlacementShowError::AlreadyShowing, "a full-screen card is up");
    if (failures.takeShow()) return fail(PlacementShowError::Internal, "the card could not be shown");
    cardPlacement_ = placementId;
    cardListener_ = listener;
    raiseCard();
    // If the card is closed before the next pump, showStarted still comes ahead of showCompleted,
    // because it was posted first.
    callbacks_.post(0, [placementId, listener] {
        if (listener) listener->showStarted(placementId);
    });
}

void OfflinePlacementSdk::runLater(double seconds, std::function<void()> task) {
    callbacks_.post(seconds, std::move(task));
}

bool OfflinePlacementSdk::isReady(const std::string& placementId) const {
    return std::find(ready_.begin(), ready_.end(), placementId) != ready_.end();
}

void OfflinePlacementSdk::cardClosed() {
    // Both fields are emptied at once, so cardPlacement() is empty as soon as the card is down;
    // the posted answer works from its own copies.
    const std::string placementId = std::exchange(cardPlacement_, {});
    PlacementShowListener* listener = std::exchange(cardListener_, nullptr);
    callbacks_.post(0, [placementId, listener] {
        if (listener) listener->showCompleted(placementId, PlacementShowCompletion::Completed);
    });
}

void OfflinePlacementSdk::cardClicked() {
    // Copied now, because the card may be closed, and these fields cleared, before the answer
    // runs.
    callbacks_.post(0, [placementId = cardPlacement_, listener = cardListener_] {
        if (listener) listener->showClicked(placementId);
    });
}

// --- The frame loop --------------------------------------------------------------------------

void runOnFrameLoop(Engine& engine, std::vector<CallbackQueue*> queues) {
    // The clock refers to the engine, which must therefore outlive any use of now() or post() on
    // these queues.
    for (CallbackQueue* q : queues) q->setClock([&engine] { return engine.time(); });
    // The hook owns the list of pointers, not the queues, so each queue must live as long as the
    // engine may call the hook.
    engine.addFrameHook([queues = std::move(queues)](Engine& e) {
        // Order matters between queues: a callback that posts without delay to a queue later in
        // the list is answered in this same frame, to an earlier one in the next.
        for (CallbackQueue* q : queues) q->pump(e.time());
    });
}

}  // namespace qm
