/*
 * Keeps the scene list, builds one scene at a time as a tree of objects, and drives it frame by
 * frame. Input is queued between frames and drained by runFrame, which then runs starts, updates,
 * routines and at last a requested scene switch. Scripts are held as raw pointers into the tree,
 * so the lists are emptied before the tree is destroyed. The enabled_, started_ and startPending_
 * flags on a script decide which callback it hears next, whether it came with the scene, was
 * attached later or was shown again.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Script.h"

namespace qm {

Engine::Engine(Resources& resources, Services services) : resources_(resources), services_(services) {}

Engine::~Engine() {
    // Routines go before the tree, since they run on behalf of objects in it.
    scheduler_.destroyAll();
    root_.reset();
}

// --- Scenes -------------------------------------------------------------------------

void Engine::addScene(std::string name, SceneBuilder builder, SceneKind kind) {
    // The three lists are parallel: a scene's index must mean the same entry in each, so they grow
    // together.
    sceneNames_.push_back(std::move(name));
    builders_.push_back(std::move(builder));
    kinds_.push_back(kind);
}

SceneKind Engine::sceneKind(int index) const {
    // The negative test comes before the cast, which would turn -1 into a huge index. activeIndex_
    // is -1 until a first scene is switched to, and atNight passes it here.
    if (index < 0 || static_cast<std::size_t>(index) >= kinds_.size()) return SceneKind::Other;
    return kinds_[static_cast<std::size_t>(index)];
}

int Engine::sceneIndex(std::string_view name) const {
    // With two scenes of the same name, the one added first is found.
    auto it = std::find(sceneNames_.begin(), sceneNames_.end(), name);
    return it == sceneNames_.end() ? -1 : static_cast<int>(it - sceneNames_.begin());
}

const std::string& Engine::activeSceneName() const {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::string kNone;
    return activeIndex_ < 0 ? kNone : sceneNames_[static_cast<std::size_t>(activeIndex_)];
}

void Engine::reportError(const std::string& line) const {
    // Standard error unless a stream was set; the C stream, so that a program that never
    // writes to a C++ stream never has to set them up.
    if (err_) {
        *err_ << line;
    } else {
        std::fputs(line.c_str(), stderr);
    }
}

bool Engine::loadScene(std::string_view name) {
    const int index = sceneIndex(name);
    if (index < 0) {
        reportError("quillmarsh: there is no scene named \"" + std::string(name) + "\"; staying in \"" +
                    activeSceneName() + "\"\n");
        if (onSceneRefused) onSceneRefused(std::string(name));
        return false;
    }
    // Only noted here, since the caller may be a script of the scene that would be destroyed. A
    // refused name has returned above, so an earlier request still stands.
    pendingScene_ = static_cast<std::size_t>(index);
    return true;
}

bool Engine::startScene(std::string_view name) {
    const int index = sceneIndex(name);
    if (index < 0) {
        reportError("quillmarsh: there is no scene named \"" + std::string(name) + "\"\n");
        if (onSceneRefused) onSceneRefused(std::string(name));
        return false;
    }
    // A request left over from the old scene would otherwise replace this one at the end of the
    // next frame.
    pendingScene_.reset();
    switchScene(static_cast<std::size_t>(index));
    return true;
}

void Engine::switchScene(std::size_t index) {
    // The old scene goes first, every routine with it.
    scheduler_.destroyAll();
    // The camera and both script lists point into the tree, so they are cleared before it goes.
    mainCamera_ = nullptr;
    scripts_.clear();
    pendingStarts_.clear();
    root_.reset();

    activeIndex_ = static_cast<int>(index);
    // The index is already the new scene's while root_ is still null, so atHomeScene and atNight
    // answer false inside this callback.
    if (onSceneLoading) onSceneLoading(sceneNames_[index], activeIndex_);
    scheduler_.setFrameTime(time_);
    root_ = std::make_unique<SceneObject>(*this, nullptr, sceneNames_[index]);
    structureChanged();
    // While this is set, objectActivated and scriptAttached hold back onEnable and start, so no
    // script runs in a half-built scene.
    building_ = true;
    if (inputObserver_) inputObserver_->sceneBuilding(static_cast<int>(index));
    builders_[index](*root_, *this);
    building_ = false;

    // Every active script hears onEnable, then every one hears start, in scene order.
    collectScripts();
    const std::vector<Script*> all = scripts_;
    std::vector<SceneObject*> players;
    for (Script* s : all) {
        // Tested for each script in turn, as an earlier onEnable may have hidden this object, or
        // shown it and so enabled its scripts through objectActivated.
        if (s->object().activeInHierarchy() && !s->enabled_) {
            s->enabled_ = true;
            s->onEnable();
        }
    }
    for (Script* s : all) {
        // startPending_ keeps a script that an onEnable above already caused to be queued from
        // being queued twice.
        if (s->object().activeInHierarchy() && !s->started_ && !s->startPending_) {
            s->startPending_ = true;
            pendingStarts_.push_back(s);
        }
    }
    runPendingStarts();
    // Players set to play on start, on the objects that are active now.
    std::vector<SceneObject*> stack{root_.get()};
    // An inactive object is dropped with its whole subtree.
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        if (o->audio() && o->audio()->playOnStart) o->audio()->play();
        for (std::size_t i = o->childCount(); i-- > 0;) stack.push_back(&o->childAt(i));
    }
    if (onSceneStarted) onSceneStarted(sceneNames_[index], activeIndex_);
}

void Engine::structureChanged() {
    // Only marks the list as stale; the walk is left to whoever next needs the list, so adding
    // many objects costs one walk.
    scriptsDirty_ = true;
    ++structureVersion_;
}

void Engine::collectScripts() {
    scripts_.clear();
    if (!root_) return;
    // Depth first with an explicit stack. Children are pushed last to first so that they pop in
    // scene order: a root with children A and B, where A holds C, gives root, A, C, B. Inactive
    // objects are included, so users of the list must test for activity themselves.
    std::vector<SceneObject*> stack{root_.get()};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (const auto& s : o->scripts()) scripts_.push_back(s.get());
        for (std::size_t i = o->childCount(); i-- > 0;) stack.push_back(&o->childAt(i));
    }
    scriptsDirty_ = false;
}

void Engine::runPendingStarts() {
    // A start may attach or show further scripts; they land in the emptied list and are started by
    // another round of this loop, within the same call.
    while (!pendingStarts_.empty()) {
        std::vector<Script*> batch;
        batch.swap(pendingStarts_);
        std::vector<Script*> started;
        for (Script* s : batch) {
            // Cleared even if the script is skipped below, so that objectActivated can queue it
            // again when its object is next shown.
            s->startPending_ = false;
            if (s->started_ || !s->object().activeInHierarchy()) continue;
            // Set before the call, so that an object hidden and shown again inside start does not
            // queue its script a second time.
            s->started_ = true;
            s->start();
            started.push_back(s);
        }
        // As a phone app hears on launch: the current focus, right after start.
        for (Script* s : started) {
            if (s->object().activeInHierarchy()) s->onFocus(focus_);
        }
    }
}

void Engine::objectActivated(std::vector<SceneObject*>& activated) {
    if (building_) return;
    for (SceneObject* o : activated) {
        if (!o->activeInHierarchy()) continue;  // hidden again by an earlier onEnable
        // By index, with the size read again each round: an onEnable may attach another script to
        // this object, which can move the vector's storage.
        for (std::size_t i = 0; i < o->scripts().size(); ++i) {
            Script* s = o->scripts()[i].get();
            if (!o->activeInHierarchy()) break;
            if (!s->enabled_) {
                s->enabled_ = true;
                s->onEnable();
            }
            if (!s->started_ && !s->startPending_) {
                // start is only queued here; it runs with the next runPendingStarts, normally in
                // the following frame's opening steps.
                s->startPending_ = true;
                pendingStarts_.push_back(s);
            }
        }
        if (o->activeInHierarchy() && o->audio() && o->audio()->playOnStart) o->audio()->play();
    }
}

void Engine::scriptAttached(Script& script) {
    scriptsDirty_ = true;
    // A scene being built is enabled and started as a whole when the build ends.
    if (building_ || !script.object().activeInHierarchy()) return;
    script.enabled_ = true;
    script.onEnable();
    // Asked again because onEnable may have hidden the object; it would then be queued when shown.
    if (script.object().activeInHierarchy() && !script.started_ && !script.startPending_) {
        script.startPending_ = true;
        pendingStarts_.push_back(&script);
    }
}

void Engine::objectDeactivated(SceneObject& object) {
    // Comes before the building_ test, so routines are stopped even for an object hidden during
    // the build.
    scheduler_.stopAll(object);
    if (building_) return;
    for (const auto& s : object.scripts()) {
        if (s->enabled_) {
            // started_ is left alone: a script shown again hears onEnable again, but start only
            // once. One still waiting for its start stays queued and is skipped if its object is
            // hidden when its turn comes.
            s->enabled_ = false;
            s->onDisable();
        }
    }
    if (AudioPlayer* audio = object.audio()) {
        audio->silence();
        if (backend_) backend_->forget(audio->id());
    }
}

// --- Frames -------------------------------------------------------------------------

bool Engine::runFrame(double time) {
    // Focus changes first: they arrive even while the game stands still.
    std::vector<InputEvent> events;
    // Swapped out, so input queued by a callback during this frame waits for the next one.
    events.swap(input_);
    for (const InputEvent& e : events) {
        if (e.kind != InputEvent::Kind::Focus) continue;
        focus_ = e.focus;
        if (scriptsDirty_) collectScripts();
        const std::vector<Script*> all = scripts_;
        for (Script* s : all) {
            if (s->started_ && s->object().activeInHierarchy()) s->onFocus(focus_);
        }
    }
    // Cleared before the early return below, so a press never outlasts the frame it was reported
    // in.
    pointer_.pressedThisFrame = false;
    pointer_.releasedThisFrame = false;
    // The last focus event of the batch decides: focus lost and regained between two frames is
    // heard twice by the scripts, yet the frame passes.
    const bool passes = focus_ && !held_;
    if (inputObserver_) inputObserver_->frameBegins(time, passes);
    if (!passes) {
        // No game time passes and taps are dropped, but a finger lifted meanwhile is lifted:
        // the game must not go on as if it were still held (a drag would pan on its own).
        for (const InputEvent& e : events) {
            if (e.kind != InputEvent::Kind::Up) continue;
            pointer_.position = e.point;
            pointer_.held = false;
        }
        // time_ is untouched, so the next passing frame measures from the last one that passed. A
        // caller whose clock ran on meanwhile would hand the whole gap to the scripts as dt.
        return false;
    }

    // The first frame passes no time whatever its clock says: first at 5.0 gives 0, then 5.5 gives
    // 0.5.
    const double dt = frameStarted_ ? time - time_ : 0.0;
    frameStarted_ = true;
    time_ = time;
    ++frame_;
    scheduler_.beginFrame(time_, frame_);

    for (const InputEvent& e : events) {
        switch (e.kind) {
        // Delivered at once, in queue order with the pointer events, and without touching
        // pointer_.
        case InputEvent::Kind::Tap: tapAt(e.point); break;
        case InputEvent::Kind::Down:
            pointer_.position = e.point;
            pointer_.held = true;
            pointer_.pressedThisFrame = true;
            break;
        case InputEvent::Kind::Move: pointer_.position = e.point; break;
        case InputEvent::Kind::Up:
            pointer_.position = e.point;
            pointer_.held = false;
            // A press and a lift in the same frame leave held false with both frame flags set, so
            // a script that reads only held misses it.
            pointer_.releasedThisFrame = true;
            break;
        case InputEvent::Kind::Focus: break;
        }
    }

    // Before the update, so scripts queued by the last frame or by a tap just now get their first
    // update in this frame. The list is collected afterwards because a start may attach scripts.
    runPendingStarts();
    if (scriptsDirty_) collectScripts();
    // Over a copy (a script may add objects while it updates), kept between frames so the
    // frame allocates nothing once the scene has settled.
    updateList_.assign(scripts_.begin(), scripts_.end());
    for (Script* s : updateList_) {
        // A script shown by an earlier update in this loop is enabled but not yet started, so it
        // waits for the next frame.
        if (s->started_ && s->enabled_ && s->object().activeInHierarchy()) {
            s->update(static_cast<float>(dt));
        }
    }
    scheduler_.runFrame(time_, frame_);

    if (pendingScene_ && !keepScene_) {
        const std::size_t index = *pendingScene_;
        // Emptied before the switch, so that a scene requested by the new scene's own start
        // survives and is loaded at the end of the next frame.
        pendingScene_.reset();
        switchScene(index);
    }
    for (const auto& hook : frameHooks_) hook(*this);
    if (onRender) onRender(*this);
    return true;
}

// --- Input --------------------------------------------------------------------------

void Engine::queueTap(Vec2 screen) {
    input_.push_back({InputEvent::Kind::Tap, screen});
    if (inputObserver_) inputObserver_->queued(InputObserver::Pointer::Tap, screen, ControlRole::None, 0);
}
void Engine::queueKeyTap(Vec2 screen, ControlRole role, int roleIndex) {
    // The game sees an ordinary tap; the role and its index reach the observer alone.
    input_.push_back({InputEvent::Kind::Tap, screen});
    if (inputObserver_) inputObserver_->queued(InputObserver::Pointer::KeyTap, screen, role, roleIndex);
}
void Engine::queuePointerDown(Vec2 screen) {
    input_.push_back({InputEvent::Kind::Down, screen});
    if (inputObserver_) inputObserver_->queued(InputObserver::Pointer::Down, screen, ControlRole::None, 0);
}
void Engine::queuePointerMove(Vec2 screen) {
    input_.push_back({InputEvent::Kind::Move, screen});
    if (inputObserver_) inputObserver_->queued(InputObserver::Pointer::Move, screen, ControlRole::None, 0);
}
void Engine::queuePointerUp(Vec2 screen) {
    input_.push_back({InputEvent::Kind::Up, screen});
    if (inputObserver_) inputObserver_->queued(InputObserver::Pointer::Up, screen, ControlRole::None, 0);
}
void Engine::queueFocus(bool hasFocus) {
    input_.push_back({InputEvent::Kind::Focus, {}, hasFocus});
    if (inputObserver_) inputObserver_->focusQueued(hasFocus);
}

void Engine::setHeld(bool held) {
    if (held == held_) return;
    held_ = held;
    if (inputObserver_) inputObserver_->holdChanged(held);
}

void Engine::restoreFrame(double time, std::uint64_t frame, bool hasFocus, bool played) {
    time_ = time;
    frame_ = frame;
    frameStarted_ = played;
    focus_ = hasFocus;
}

std::vector<SceneObject*> Engine::drawOrder() const {
    std::vector<SceneObject*> out;
    if (!root_) return out;
    bool layered = false;
    std::vector<SceneObject*> stack{root_.get()};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        out.push_back(o);
        layered = layered || o->layer.has_value();
        for (std::size_t i = o->childCount(); i-- > 0;) stack.push_back(&o->childAt(i));
    }
    // Without any layer set, the walk's order is already the answer. The sort must be stable to
    // keep scene order within a layer: A on 1, B on 0 and C on 1 become B, A, C.
    if (layered) {
        std::stable_sort(out.begin(), out.end(), [](const SceneObject* a, const SceneObject* b) {
            return a->effectiveLayer() < b->effectiveLayer();
        });
    }
    return out;
}

namespace {

// The topmost of drawOrder() that takes taps at `screen`, found in one walk in scene
// order without building the order: a later object lies over an earlier one on the same
// or a lower layer.
struct HitSearch {
    Vec2 screen;
    SceneObject* best = nullptr;
    int bestLayer = 0;

    void visit(SceneObject& o, int inheritedLayer) {
        if (!o.activeInHierarchy()) return;
        const int layer = o.layer ? *o.layer : inheritedLayer;
        // The comparison with >= lets a later object win a tie. With A on layer 0, B on 2 and C on
        // 1 all under the point, A is taken, B replaces it and C is refused.
        if ((!best || layer >= bestLayer) && o.takesTaps() && o.screenRect().contains(screen)) {
            best = &o;
            bestLayer = layer;
        }
        // Children are tried even when the parent was missed, since they may lie outside its
        // rectangle.
        for (std::size_t i = 0; i < o.childCount(); ++i) visit(o.childAt(i), layer);
    }
};

}  // namespace

SceneObject* Engine::hitTest(Vec2 screen) const {
    if (!root_) return nullptr;
    HitSearch search{screen};
    search.visit(*root_, 0);
    return search.best;
}

SceneObject* Engine::tapAt(Vec2 screen) {
    SceneObject* target = hitTest(screen);
    if (target) target->tap();
    return target;
}

// --- Resources ----------------------------------------------------------------------

AudioClip Engine::loadClip(std::string_view path) const {
    auto length = resources_.soundLength(path);
    if (!length) return {};
    // The path stands for both the clip's name and its source; the variant overload keeps the
    // plain path as the name and changes only the source.
    return {std::string(path), *length, std::string(path)};
}

AudioClip Engine::loadClip(std::string_view path, std::string_view variant) const {
    if (!variant.empty()) {
        const std::string source = Resources::variantPath(path, variant);
        if (auto length = resources_.soundLength(source)) return {std::string(path), *length, source};
    }
    // Reached with no variant asked for, or none recorded.
    return loadClip(path);
}

std::string Engine::loadPicture(std::string_view path) const {
    return resources_.hasPicture(path) ? std::string(path) : std::string();
}

}  // namespace qm
