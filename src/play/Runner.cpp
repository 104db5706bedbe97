#include "play/Runner.h"

#include <algorithm>
#include <limits>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Script.h"

namespace qm::play {

namespace {
// The same slack the scheduler gives deadlines: k * dt may land a hair before a time
// written in a script ("0.05" at 60 fps), and that must not cost a frame.
constexpr double kTimeSlack = 1e-9;
}  // namespace

std::string_view endReasonName(EndReason reason) {
    switch (reason) {
    case EndReason::Until: return "until";
    case EndReason::Scene: return "scene";
    case EndReason::Stop: return "stop";
    }
    return "until";
}

// Sits on the scene root and tells the runner when the scene is destroyed, so the
// next scene's line comes before anything that scene plays while it is built and
// started. It is never enabled or started, so the game never calls it.
class Runner::SceneWatch final : public Script {
public:
    explicit SceneWatch(Runner* runner) : runner_(runner) {}
    ~SceneWatch() override {
        if (runner_) runner_->sceneGone();
    }
    void disarm() { runner_ = nullptr; }

private:
    Runner* runner_;
};

Runner::Runner(const RunSetup& setup, Resources& resources, SettingsStore& store, Trace& trace, SceneList scenes)
    : setup_(setup),
      store_(store),
      trace_(trace),
      deviceLanguage_(setup.deviceLanguage),
      share_(clipboard_, [this](const std::string& notice) { writeNotice(notice); }),
      session_(SessionSetup{
          .resources = resources,
          .store = store,
          .deviceLanguage = deviceLanguage_,
          .analytics = this,
          .share = &share_,
          .difficulty = setup.difficulty,
          .seed = setup.seed,
          .scenes = std::move(scenes),
      }),
      engine_(session_.engine()),
      adUnit_(*session_.offlineAdUnit()),
      placement_(*session_.offlinePlacement()),
      policy_(setup.policy) {
    // The offline networks, as the desktop has them; --ads fail takes them down.
    if (setup_.ads == AdsMode::Fail) {
        for (OfflineAdNetwork* network :
             {static_cast<OfflineAdNetwork*>(&adUnit_), static_cast<OfflineAdNetwork*>(&placement_)}) {
            network->failures.initialization = true;
            network->failures.allLoads = true;
            network->failures.allShows = true;
        }
    }

    // Before the first scene there is only what lies around the game to read.
    view_.engine = &engine_;
    view_.store = &store_;
    view_.services = RunServices{&adUnit_, &placement_, &clipboard_};

    // A device, not the development environment: the share sheet step runs.
    engine_.setDevelopmentEnvironment(false);
    engine_.setAudioObserver(this);
    engine_.onSceneStarted = [this](const std::string&, int) { sceneStarted(); };
    engine_.onSceneRefused = [this](const std::string&) { refused_ = true; };
}

// The session's end resets Parameters and the advertising adapters.
Runner::~Runner() {
    if (watch_) watch_->disarm();
    engine_.setAudioObserver(nullptr);
}

bool Runner::hasScene() const { return engine_.sceneIndex(setup_.scene) >= 0; }

EndReason Runner::run() {
    while (playFrames(std::numeric_limits<std::uint64_t>::max())) {
    }
    return *ended_;
}

bool Runner::playFrames(std::uint64_t frames) {
    if (ended_) return false;
    if (!started_) {
        started_ = true;
        trace_.setTime(0);
        if (!engine_.startScene(setup_.scene)) return end(EndReason::Scene);
    }
    const auto& actions = setup_.actions;
    for (std::uint64_t played = 0; played < frames; ++played, ++frame_) {
        // Computed, not summed: frame k is at exactly k * dt.
        const double now = static_cast<double>(frame_) * setup_.dt;
        if (now > setup_.until + kTimeSlack) return end(EndReason::Until);
        trace_.setTime(now);
        while (nextAction_ < actions.size() && actions.time(nextAction_) <= now + kTimeSlack) {
            runAction(actions.action(nextAction_++));
        }
        stepDrag(now);
        playerFrame();
        if (beforeFrame) beforeFrame(engine_, now);
        if (engine_.runFrame(gameTimeOfNextFrame())) ++focusedFrames_;
        for (; snapshotsWanted_ > 0; --snapshotsWanted_) writeState("snapshot", std::nullopt);
        if (refused_) return end(EndReason::Scene);
        if (stopWanted_) return end(EndReason::Stop);
        // Nobody reads the rest: a closed pipe or a full disk ends the run here.
        if (trace_.failed()) return end(EndReason::Until);
    }
    return true;
}

bool Runner::end(EndReason reason) {
    ended_ = reason;
    writeState("end", reason);
    trace_.flush();
    return false;
}

// --- Actions ---------------------------------------------------------------------------

void Runner::runAction(const Action& action) {
    currentAction_ = &action;
    actionWritten_ = false;
    const std::optional<std::string> hit = action.type->run(*this, action);
    writeActionLine(hit);
    currentAction_ = nullptr;
}

void Runner::writeActionLine(const std::optional<std::string>& hit) {
    if (actionWritten_ || !currentAction_) return;
    actionWritten_ = true;
    JsonWriter line = trace_.beginLine("action");
    line.key("action").string(currentAction_->text);
    line.key("hit");
    if (hit) {
        line.string(*hit);
    } else {
        line.null();
    }
    trace_.endLine(line);
}

template <class F>
void Runner::inNextFrame(F&& f) {
    Scheduler& scheduler = engine_.scheduler();
    const double saved = scheduler.frameTime();
    scheduler.setFrameTime(gameTimeOfNextFrame());
    f();
    scheduler.setFrameTime(saved);
}

SceneObject* Runner::reach(std::span<const std::string> paths, SceneObject** targetOut) {
    // Without focus the game takes no taps, and a full-screen advertisement takes them
    // all until it is closed.
    SceneObject* target = nullptr;
    if (focus_ && !adShown() && engine_.root()) {
        for (const std::string& path : paths) {
            SceneObject* o = engine_.root()->find(path);
            if (o && o->activeInHierarchy()) {
                target = o;
                break;
            }
        }
    }
    if (targetOut) *targetOut = target;
    return target ? engine_.hitTest(target->screenRect().center()) : nullptr;
}

std::optional<std::string> Runner::tapFirstActive(std::span<const std::string> paths) {
    SceneObject* hit = reach(paths, nullptr);
    std::optional<std::string> hitPath;
    if (hit) hitPath = hit->path();
    // The line goes first, so the sounds and events of the tap follow it.
    writeActionLine(hitPath);
    if (hit) inNextFrame([hit] { hit->tap(); });
    return hitPath;
}

std::optional<std::string> Runner::operate(std::span<const std::string> paths,
                                           const std::function<void(SceneObject&)>& act) {
    SceneObject* target = nullptr;
    SceneObject* hit = reach(paths, &target);
    std::optional<std::string> hitPath;
    if (hit) hitPath = hit->path();
    writeActionLine(hitPath);
    // Something over the widget gets the finger and does nothing with it.
    if (hit && hit == target) inNextFrame([&act, hit] { act(*hit); });
    return hitPath;
}

void Runner::closeAd() {
    if (!focus_) return;
    if (adUnit_.interstitialShown()) adUnit_.closeInterstitial();
    if (placement_.interstitialShown()) placement_.closeInterstitial();
}

void Runner::setPolicy(std::string_view policy) {
    policy_ = std::string(policy);
    makePlayer();
}

// --- The automatic player ----------------------------------------------------------------

void Runner::makePlayer() {
    player_ = play::makePlayer(policy_);
    if (player_) {
        player_->onTap = [this](std::string_view path, const SceneObject* hit) { writePlayerLine(path, hit); };
    }
}

void Runner::playerFrame() {
    if (!player_) {
        heard_.clear();
        return;
    }
    // Like the script, the player cannot reach a game without focus or under an
    // advertisement; the sounds wait for it.
    if (!focus_ || adShown() || !engine_.root()) return;
    // Handed over whole: what the player's own taps play is heard by it in the next frame.
    if (heard_.records().empty()) {
        handed_.clear();
    } else {
        std::swap(heard_, handed_);
        heard_.clear();
    }
    const double now = gameTimeOfNextFrame() - sceneStartTime_;
    inNextFrame([&] { player_->beforeFrame(engine_, now, handed_.records()); });
}

void Runner::writePlayerLine(std::string_view path, const SceneObject* hit) {
    JsonWriter line = trace_.beginLine("player");
    line.key("policy").string(policy_);
    line.key("tap").string(path);
    line.key("hit");
    if (hit) {
        hit->writePath(pathText_);
        line.string(pathText_);
    } else {
        line.null();
    }
    trace_.endLine(line);
}

void Runner::setFocus(bool hasFocus) {
    focus_ = hasFocus;
    engine_.queueFocus(hasFocus);
}

void Runner::drag(Vec2 from, Vec2 to, double seconds) {
    // The advertisement's card takes the finger too.
    if (adShown()) return;
    // One pointer: a new drag lifts the one still held, where it is.
    if (drag_) engine_.queuePointerUp(dragPoint(*drag_, trace_.time()));
    engine_.queuePointerDown(from);
    drag_ = Drag{from, to, trace_.time(), seconds, Drag::Phase::Pressed};
}

Vec2 Runner::dragPoint(const Drag& drag, double now) const {
    const double f = drag.seconds > 0 ? std::clamp((now - drag.start) / drag.seconds, 0.0, 1.0) : 1.0;
    const auto lerp = [f](float a, float b) { return static_cast<float>(a + (b - a) * f); };
    return {lerp(drag.from.x, drag.to.x), lerp(drag.from.y, drag.to.y)};
}

void Runner::stepDrag(double now) {
    if (!drag_) return;
    switch (drag_->phase) {
    case Drag::Phase::Pressed:
        // The press frame stays at the start point, so the game sees where it began.
        drag_->phase = Drag::Phase::Moving;
        break;
    case Drag::Phase::Moving:
        if (now + kTimeSlack >= drag_->start + drag_->seconds) {
            engine_.queuePointerMove(drag_->to);
            drag_->phase = Drag::Phase::Lifting;
        } else {
            engine_.queuePointerMove(dragPoint(*drag_, now));
        }
        break;
    case Drag::Phase::Lifting:
        engine_.queuePointerUp(drag_->to);
        drag_.reset();
        break;
    }
}

// --- Scenes ----------------------------------------------------------------------------

void Runner::announceScene() {
    if (announced_ || !engine_.root()) return;
    announced_ = true;
    JsonWriter line = trace_.beginLine("scene");
    line.key("name").string(engine_.activeSceneName());
    line.key("index").integer(engine_.activeSceneIndex());
    trace_.endLine(line);
}

void Runner::sceneStarted() {
    announceScene();
    watch_ = &engine_.root()->addScript<SceneWatch>(this);
    const RunServices services{&adUnit_, &placement_, &clipboard_};
    view_ = SceneView::of(engine_, store_, services);
    // Each scene gets a fresh player whose clock starts with the scene, so a night
    // entered from the menu is played as that night started on its own would be.
    sceneStartTime_ = engine_.time();
    makePlayer();
}

void Runner::sceneGone() {
    watch_ = nullptr;
    announced_ = false;
    // Nothing of the old scene is left to read; called while it is being destroyed.
    view_ = SceneView{};
    view_.engine = &engine_;
    view_.store = &store_;
    view_.services = RunServices{&adUnit_, &placement_, &clipboard_};
    // The old scene's sounds name its players, which are gone.
    heard_.clear();
}

// --- Lines -----------------------------------------------------------------------------

void Runner::onPlay(const PlayRecord& record) {
    if (record.kind == PlayKind::Stop) return;  // not a request to play
    announceScene();
    JsonWriter line = trace_.beginLine("sound");
    line.key("clip");
    if (record.clip.empty()) {
        line.null();
    } else {
        line.string(record.clip);
    }
    line.key("player");
    if (record.player) {
        line.string(record.player->path());
    } else {
        line.null();
    }
    line.key("heard").boolean(record.heard);
    trace_.endLine(line);
    heard_.add(record);
    if (onSound) onSound(record);
}

void Runner::writeNotice(const std::string& notice) {
    // What the share sheet tells the player, as a line of its own.
    JsonWriter line = trace_.beginLine("notice");
    line.key("text").string(notice);
    trace_.endLine(line);
}

void Runner::customEvent(const std::string& name) { customEvent(name, EventValues()); }

void Runner::customEvent(const std::string& name, const EventValues& values) {
    announceScene();
    JsonWriter line = trace_.beginLine("event");
    line.key("name").string(name);
    line.key("values").raw(eventValuesToJson(values));
    trace_.endLine(line);
    if (onEvent) onEvent(name, values);
}

void Runner::writeState(std::string_view kind, std::optional<EndReason> reason) {
    JsonWriter line = trace_.beginLine(kind);
    if (reason) line.key("reason").string(endReasonName(*reason));
    play::writeState(view_, line);
    trace_.endLine(line);
}

}  // namespace qm::play
