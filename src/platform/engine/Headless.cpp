/*
 * Plays the engine without a window, on a clock counted in frames that passed game time. It
 * registers as the audio observer and hooks the scene callback, so plays and scene names pile up
 * in order while the stepping methods all go through step().
 */
#include "platform/engine/Headless.h"

namespace qm {

HeadlessDriver::HeadlessDriver(Engine& engine, double dt) : engine_(engine), dt_(dt) {
    engine_.setAudioObserver(this);
    // An earlier callback is kept and called after the name is recorded.
    auto previous = engine_.onSceneStarted;
    engine_.onSceneStarted = [this, previous](const std::string& name, int index) {
        scenes_.push_back(name);
        if (previous) previous(name, index);
    };
}

HeadlessDriver::~HeadlessDriver() {
    // Another observer may have been set since; that one is left in place.
    if (engine_.audioObserver() == this) engine_.setAudioObserver(nullptr);
}

bool HeadlessDriver::start(std::string_view scene) { return engine_.startScene(scene); }

bool HeadlessDriver::step() {
    // Computed, not summed: frame k is at exactly k * dt.
    const double t = static_cast<double>(focusedFrames_) * dt_;
    const bool advanced = engine_.runFrame(t);
    // A frame that passed no time is not counted, so the next step offers the same time again.
    if (advanced) ++focusedFrames_;
    return advanced;
}

void HeadlessDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) step();
}

void HeadlessDriver::runUntil(double time) {
    // A frame that passes no game time (no focus) ends the run rather than spinning.
    while (nextFrameTime() <= time + 1e-9) {
        if (!step()) break;
    }
}

void HeadlessDriver::advance(double seconds) { runUntil(time() + seconds); }

SceneObject* HeadlessDriver::find(std::string_view path) const {
    return engine_.root() ? engine_.root()->find(path) : nullptr;
}

SceneObject* HeadlessDriver::tap(std::string_view path) {
    SceneObject* target = find(path);
    if (!target || !target->activeInHierarchy()) return nullptr;
    return engine_.tapAt(target->screenRect().center());
}

std::vector<PlayRecord> HeadlessDriver::playsOf(std::string_view clip) const {
    std::vector<PlayRecord> out;
    for (const auto& p : plays_) {
        // Stops are recorded in plays_ too, but do not count as plays of the clip.
        if (p.clip == clip && p.kind != PlayKind::Stop) out.push_back(p);
    }
    return out;
}

void HeadlessDriver::onPlay(const PlayRecord& record) { plays_.push_back(record); }

}  // namespace qm
