// The engine: the scene list, the current scene, the frame loop, input, focus, time,
// the random generator, resources and the audio observer. One per run; the desktop
// window and the headless driver both drive it through runFrame.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scheduler.h"
#include "platform/services/Services.h"

namespace qm {

class SceneObject;
class Script;
class OrthoCamera;
class Engine;
enum class ControlRole : std::uint8_t;

using SceneBuilder = std::function<void(SceneObject& root, Engine& engine)>;

// What a scene is to a front end, told by the scene list: a night may be paused, starts
// from a fresh random seed on a player's machine, and keeps its language as it began.
enum class SceneKind : std::uint8_t { Other, Night };

struct PointerState {
    Vec2 position;
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

// Hears everything that reaches the game from outside, as it reaches the engine: the
// input a front end queues, a pause's hold, each frame as it begins and each scene as it is
// built. A replay's recorder keeps it, so that handing the same to an engine gives the
// same night.
class InputObserver {
public:
    enum class Pointer : std::uint8_t { Tap, KeyTap, Down, Move, Up };
    virtual ~InputObserver() = default;
    // A tap or pointer change queued for the next frame; a key's tap names its control.
    virtual void queued(Pointer kind, Vec2 point, ControlRole role, int roleIndex) = 0;
    virtual void focusQueued(bool hasFocus) = 0;
    // A pause held the game or let it go (told only when that changes).
    virtual void holdChanged(bool held) = 0;
    // A frame begins at `time`, its focus changes taken in: whether it passes game time.
    virtual void frameBegins(double time, bool passes) = 0;
    // The scene `index` is about to be built: the last moment before any of its own code runs.
    virtual void sceneBuilding(int index) = 0;
};

class Engine {
public:
    explicit Engine(Resources& resources, Services services = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- Scenes -------------------------------------------------------------------
    // Scenes are listed in a fixed order; a scene's index is its build index.
    void addScene(std::string name, SceneBuilder builder, SceneKind kind = SceneKind::Other);
    int sceneIndex(std::string_view name) const;  // -1 when unknown
    SceneKind sceneKind(int index) const;         // Other for an index that is no scene
    bool atNight() const { return root_ && sceneKind(activeIndex_) == SceneKind::Night; }
    const std::vector<std::string>& sceneNames() const { return sceneNames_; }

    // Asks for a scene; it is loaded at the end of the current frame (the last request of
    // a frame wins). An unknown name is refused with one line on the error stream.
    bool loadScene(std::string_view name);
    // Replaces the current scene at once; for front ends outside a frame.
    bool startScene(std::string_view name);
    SceneObject* root() const { return root_.get(); }
    // The scene a front end starts on and decorates as the main menu (options, warning).
    void setHomeScene(std::string name) { homeScene_ = std::move(name); }
    const std::string& homeScene() const { return homeScene_; }
    bool atHomeScene() const { return root_ && !homeScene_.empty() && activeSceneName() == homeScene_; }
    int activeSceneIndex() const { return activeIndex_; }
    const std::string& activeSceneName() const;
    // Called when a scene is about to be built, before any of its objects or scripts exists.
    std::function<void(const std::string& name, int index)> onSceneLoading;
    // Called after a scene has been built and started.
    std::function<void(const std::string& name, int index)> onSceneStarted;
    // Called when a load is refused.
    std::function<void(const std::string& name)> onSceneRefused;

    // --- Frames -------------------------------------------------------------------
    // Input queued since the last frame is handled first; then, with focus and not held,
    // update of the active scripts in scene order, due routines, the scene load, and the
    // render hook. `time` is the frame's game time; returns false when the frame passed
    // no game time (no focus, or held), so the caller keeps its clock where it was.
    bool runFrame(double time);
    // Held, the game stands still exactly as without focus (focus notifications still
    // arrive, taps are dropped), but the scripts are told nothing: a front end's pause.
    void setHeld(bool held);
    bool held() const { return held_; }
    double time() const { return time_; }
    std::uint64_t frameCount() const { return frame_; }
    std::function<void(Engine&)> onRender;
    // Runs at the end of every frame that passed game time, before the render hook, in
    // the order added: services that answer on the frame loop (the offline ad networks).
    void addFrameHook(std::function<void(Engine&)> hook) { frameHooks_.push_back(std::move(hook)); }

    // --- Input --------------------------------------------------------------------
    void queueTap(Vec2 screen);
    // A key's tap on the control with this role, at its centre: a tap there, told as a key's.
    void queueKeyTap(Vec2 screen, ControlRole role, int roleIndex);
    void queuePointerDown(Vec2 screen);
    void queuePointerMove(Vec2 screen);
    void queuePointerUp(Vec2 screen);
    void queueFocus(bool hasFocus);
    const PointerState& pointer() const { return pointer_; }
    bool hasFocus() const { return focus_; }
    // The topmost active object under the point that takes taps, or nullptr.
    SceneObject* hitTest(Vec2 screen) const;
    // Every active object, bottom first: by layer, then in scene order.
    std::vector<SceneObject*> drawOrder() const;
    // Delivers a tap now (the headless driver's shortcut); returns what received it.
    SceneObject* tapAt(Vec2 screen);
    // One observer at a time, or none.
    void setInputObserver(InputObserver* observer) { inputObserver_ = observer; }
    InputObserver* inputObserver() const { return inputObserver_; }

    // --- Playing a recorded night back ----------------------------------------------
    // The clock, the focus and the pointer as they were when the recorded night's scene
    // was built (the focus as the scene's scripts hear it when they start); `played`:
    // a frame had been played, so the next one passes the time since it.
    void restoreFrame(double time, std::uint64_t frame, bool hasFocus, bool played);
    bool playedAFrame() const { return frameStarted_; }
    void restorePointer(const PointerState& pointer) { pointer_ = pointer; }
    // While kept, a scene the game asks for is not loaded: the request stays, and
    // sceneAsked() tells it (a replay ends where its night was left).
    void keepScene(bool keep) { keepScene_ = keep; }
    bool sceneAsked() const { return pendingScene_.has_value(); }

    // --- Services -----------------------------------------------------------------
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    Resources& resources() { return resources_; }
    Services& services() { return services_; }
    void setAudioObserver(AudioObserver* observer) { observer_ = observer; }
    void setAudioBackend(AudioBackend* backend) { backend_ = backend; }
    AudioObserver* audioObserver() const { return observer_; }
    AudioBackend* audioBackend() const { return backend_; }
    // Where refusals go; standard error until set.
    void setErrorStream(std::ostream& err) { err_ = &err; }

    // A clip or picture by resource path; empty when missing.
    AudioClip loadClip(std::string_view path) const;
    // The same, preferring the recording in `variant` when there is one.
    AudioClip loadClip(std::string_view path, std::string_view variant) const;
    std::string loadPicture(std::string_view path) const;

    // The scene's main camera, if it has one.
    OrthoCamera* mainCamera() const { return mainCamera_; }
    void setMainCamera(OrthoCamera* camera) { mainCamera_ = camera; }

    bool isDevelopmentEnvironment() const { return devEnvironment_; }
    void setDevelopmentEnvironment(bool dev) { devEnvironment_ = dev; }

    std::uint64_t nextPlayerId() { return ++playerIds_; }

    // Scene objects call these as they change; not for scripts.
    void objectActivated(std::vector<SceneObject*>& activated);
    void objectDeactivated(SceneObject& object);
    void structureChanged();
    // Changes whenever an object is added to any scene, the next scene's first included:
    // what a caller found by path stays found until it changes.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void scriptAttached(Script& script);

private:
    struct InputEvent {
        enum class Kind { Tap, Down, Move, Up, Focus } kind;
        Vec2 point;
        bool focus = false;
    };

    void switchScene(std::size_t index);
    void runPendingStarts();
    void collectScripts();
    void handleInput();
    void reportError(const std::string& line) const;

    Resources& resources_;
    Services services_;
    Random random_;
    Scheduler scheduler_;
    std::vector<std::string> sceneNames_;
    std::string homeScene_;
    std::vector<SceneBuilder> builders_;
    std::vector<SceneKind> kinds_;
    std::unique_ptr<SceneObject> root_;
    int activeIndex_ = -1;
    std::optional<std::size_t> pendingScene_;
    std::vector<Script*> scripts_;  // every script of the scene, in scene order
    bool scriptsDirty_ = true;
    std::uint64_t structureVersion_ = 0;
    std::vector<Script*> pendingStarts_;
    std::vector<Script*> updateList_;  // this frame's copy of scripts_
    std::vector<InputEvent> input_;
    PointerState pointer_;
    bool focus_ = true;
    bool held_ = false;
    double time_ = 0;
    std::uint64_t frame_ = 0;
    bool frameStarted_ = false;
    AudioObserver* observer_ = nullptr;
    AudioBackend* backend_ = nullptr;
    std::ostream* err_ = nullptr;
    OrthoCamera* mainCamera_ = nullptr;
    bool devEnvironment_ = false;
    InputObserver* inputObserver_ = nullptr;
    bool keepScene_ = false;
    std::uint64_t playerIds_ = 0;
    bool building_ = false;
    std::vector<std::function<void(Engine&)>> frameHooks_;
};

}  // namespace qm
