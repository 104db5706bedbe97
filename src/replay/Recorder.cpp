/*
 * Turns what the engine reports to its input observer into one replay per night. When a scene is
 * about to be built, the night in progress is ended and, if isNight_ accepts the new index,
 * another starts from a snapshot of the engine. Pointer, focus, hold and frame reports are then
 * appended until the next scene, finish() or destruction hands the bytes to keep_. A present
 * writer_ marks a night as being recorded, while sinceFrame_ collects input whether or not one is.
 */
#include "replay/Recorder.h"

#include <algorithm>
#include <ostream>

#include "platform/store/SettingsStore.h"
#include "replay/RulesVersion.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"
#include "settings/SettingsKeys.h"

namespace qm::replay {

namespace {

Event pointerEvent(InputObserver::Pointer kind, Vec2 point, ControlRole role, int roleIndex) {
    using P = InputObserver::Pointer;
    switch (kind) {
    case P::Tap: return Event::at(Event::Kind::Tap, point);
    case P::KeyTap: return Event::keyTap(role, roleIndex, point);
    case P::Down: return Event::at(Event::Kind::PointerDown, point);
    case P::Move: return Event::at(Event::Kind::PointerMove, point);
    case P::Up: return Event::at(Event::Kind::PointerUp, point);
    }
    return Event::at(Event::Kind::Tap, point);
}

// Whether every text of the start fits a replay.
bool fits(const Start& s) {
    // The reader has the same limit: a longer text would be written, but the replay refused when
    // read back.
    auto fitsText = [](const std::string& t) { return t.size() <= kMaxText; };
    if (!fitsText(s.scene) || !fitsText(s.language) || !fitsText(s.gameVersion)) return false;
    return std::all_of(s.settings.begin(), s.settings.end(), [&](const StoredEntry& e) {
        const auto* text = std::get_if<std::string>(&e.value);
        return fitsText(e.key) && (!text || fitsText(*text));
    });
}

}  // namespace

Recorder::Recorder(Engine& engine, IsNight isNight, Keep keep, std::ostream& err)
    : engine_(engine), isNight_(std::move(isNight)), keep_(std::move(keep)), err_(err) {
    engine_.setInputObserver(this);
}

Recorder::~Recorder() {
    finish();
    // Another observer may have been set since; that one stays in place.
    if (engine_.inputObserver() == this) engine_.setInputObserver(nullptr);
}

void Recorder::begin(int index) {
    Start s;
    s.rules = kRulesVersion;
    s.gameVersion = QM_VERSION;
    s.scene = engine_.sceneNames()[static_cast<std::size_t>(index)];
    s.random = engine_.random().state();
    s.difficulty = Parameters::Difficulty;
    // The night's own build would make the first-start language choice now if nothing
    // had yet; the settings are read after it, so they hold the language.
    s.language = Parameters::Localization().Language();
    s.development = engine_.isDevelopmentEnvironment();
    s.time = engine_.time();
    s.frame = engine_.frameCount();
    s.played = engine_.playedAFrame();
    s.pointer = engine_.pointer();
    s.focus = engine_.hasFocus();
    s.held = engine_.held();
    if (const SettingsStore* store = engine_.services().store) {
        for (StoredEntry& e : store->entries()) {
            if (std::find(std::begin(keys::kAll), std::end(keys::kAll), e.key) != std::end(keys::kAll)) {
                s.settings.push_back(std::move(e));
            }
        }
    }
    // Returning here leaves writer_ empty, so the night goes unrecorded and later reports only
    // pass through sinceFrame_.
    if (!fits(s)) {
        err_ << "quillmarsh: this night is not kept as a replay: a stored setting is longer than a replay holds\n";
        return;
    }
    start_ = std::move(s);
    writer_.emplace(start_);
    toldFull_ = false;
    // Input that came after the current frame began belongs to the new night, ahead of its first
    // frame event.
    for (const Event& e : sinceFrame_) add(e);
}

void Recorder::add(const Event& event) {
    if (writer_->add(event) || toldFull_) return;
    toldFull_ = true;
    err_ << "quillmarsh: this night is too long to keep whole; its replay ends here\n";
}

void Recorder::finish() {
    if (!writer_) return;
    std::string bytes = writer_->finish();
    // Reset before keep_ runs, so recording() is already false inside the callback and a finish()
    // from there does nothing.
    writer_.reset();
    if (keep_) keep_(std::move(bytes), start_);
}

void Recorder::queued(Pointer kind, Vec2 point, ControlRole role, int roleIndex) {
    const Event e = pointerEvent(kind, point, role, roleIndex);
    sinceFrame_.push_back(e);
    if (writer_) add(e);
}

void Recorder::focusQueued(bool hasFocus) {
    sinceFrame_.push_back(Event::focus(hasFocus));
    if (writer_) add(Event::focus(hasFocus));
}

void Recorder::holdChanged(bool held) {
    sinceFrame_.push_back(Event::hold(held));
    if (writer_) add(Event::hold(held));
}

void Recorder::frameBegins(double time, bool passes) {
    sinceFrame_.clear();
    if (writer_) add(passes ? Event::frame(time) : Event::stillFrame());
}

void Recorder::sceneBuilding(int index) {
    // Ended before the new index is looked at: the same night built again gives a second replay,
    // and begin() finds writer_ empty.
    finish();
    if (isNight_ && isNight_(index)) begin(index);
}

}  // namespace qm::replay
