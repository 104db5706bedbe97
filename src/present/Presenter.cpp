/*
 * Joins the engine to the screen, the sound, the input and the layers. The constructor builds the
 * parts and chains itself onto the engine's scene hooks, so a night that loads can be reseeded and
 * a scene that starts resets the parts that follow it. Events go to the layer stack first and
 * reach the game only when no layer takes them; updateFocus then settles whether the game runs.
 * Each frame, afterFrame moves progress, screen and cues on before it draws, with an overlay
 * gathered afresh from the focus, hint, notice, caption, title card and layers.
 */
#include "present/Presenter.h"

#include <algorithm>
#include <sstream>

#include "platform/engine/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "present/Placement.h"
#include "present/Texts.h"

namespace qm::present {

namespace {

// Walks depth first, a parent before its children and the children in index order. Nothing here
// filters out inactive objects, so a callback that cares must test for itself. The callable goes
// down as an lvalue: it is called many times, and its captured state spans the whole walk.
template <class F>
void forEachObject(const SceneObject& o, F&& f) {
    f(o);
    for (std::size_t i = 0; i < o.childCount(); ++i) forEachObject(o.childAt(i), f);
}

// What a bound control does, for the help: its text key.
const char* actionOf(ControlRole role) {
    // There is no default case, so a compiler that checks switches can point out a role added to
    // the enum but not here.
    switch (role) {
    case ControlRole::LeftDoor: return "ui.action.leftDoor";
    case ControlRole::RightDoor: return "ui.action.rightDoor";
    case ControlRole::LeftLight: return "ui.action.leftLight";
    case ControlRole::RightLight: return "ui.action.rightLight";
    case ControlRole::Monitor: return "ui.action.monitor";
    case ControlRole::Camera: return "ui.action.camera";
    case ControlRole::Recharge: return "ui.action.recharge";
    case ControlRole::Transcript: return "ui.action.transcript";
    case ControlRole::Back: return "ui.help.back";
    case ControlRole::Language:
    case ControlRole::Options:  // F2 is the options layer's own key, bound to no control
    case ControlRole::None: break;
    }
    return "";
}

// How a gamepad's own buttons are labelled: the letters and shoulder marks as printed on
// the pad, the rest in the player's language.
std::string padName(PadButton b) {
    switch (b) {
    case PadButton::A: return "A";
    case PadButton::B: return "B";
    case PadButton::X: return "X";
    case PadButton::Y: return "Y";
    case PadButton::LeftShoulder: return "LB";
    case PadButton::RightShoulder: return "RB";
    case PadButton::LeftTrigger: return "LT";
    case PadButton::RightTrigger: return "RT";
    case PadButton::Back: return text("ui.pad.back");
    case PadButton::Start: return text("ui.pad.start");
    case PadButton::DpadUp: return text("ui.pad.up");
    case PadButton::DpadDown: return text("ui.pad.down");
    case PadButton::DpadLeft: return text("ui.pad.left");
    case PadButton::DpadRight: return text("ui.pad.right");
    }
    return "";
}

// The text key of a key's name where it is a word rather than a letter, digit or F-key.
const char* namedKey(Key key) {
    switch (key) {
    case Key::Space: return "ui.key.space";
    case Key::Enter: return "ui.key.enter";
    case Key::PadEnter: return "ui.key.keypadEnter";
    case Key::Escape: return "ui.key.escape";
    case Key::Backspace: return "ui.key.backspace";
    case Key::Tab: return "ui.key.tab";
    case Key::Up: return "ui.key.up";
    case Key::Down: return "ui.key.down";
    case Key::Left: return "ui.key.left";
    case Key::Right: return "ui.key.right";
    case Key::PageUp: return "ui.key.pageUp";
    case Key::PageDown: return "ui.key.pageDown";
    case Key::Home: return "ui.key.home";
    case Key::End: return "ui.key.end";
    // Null tells the callers that the key has no word: defaultKeyName then falls back to "?", and
    // keyLabel may ask the front end instead.
    default: return nullptr;
    }
}

// The label a control shows on itself (a camera button's room), if it has one.
std::string labelOf(const SceneObject* o) {
    // findRole gives null when nothing matches, and helpText passes its result straight in.
    if (!o) return {};
    if (const Text* t = o->text(); t && !t->text.empty()) return t->text;
    // Only direct children are searched, in order, and the first text that is not empty wins; a
    // label nested deeper is not found.
    for (std::size_t i = 0; i < o->childCount(); ++i) {
        if (const Text* t = o->childAt(i).text(); t && !t->text.empty()) return t->text;
    }
    return {};
}

// Gives the first match in walk order, or null. The walk cannot stop early, so the test of found
// is what keeps a later duplicate from replacing the first. Inactive objects match too.
const SceneObject* findRole(const SceneObject& root, ControlRole role, int index) {
    const SceneObject* found = nullptr;
    forEachObject(root, [&](const SceneObject& o) {
        if (!found && o.role == role && o.roleIndex == index) found = &o;
    });
    return found;
}

}  // namespace

// The arithmetic relies on the enum keeping A to Z, 1 to 9, F1 to F12 and the keypad digits in
// unbroken runs. A key two places after A, for instance, gives 'A' + 2, which is "C".
std::string defaultKeyName(Key key) {
    const auto k = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z) return std::string(1, static_cast<char>('A' + k - static_cast<int>(Key::A)));
    if (key >= Key::Digit1 && key <= Key::Digit9) {
        return std::string(1, static_cast<char>('1' + k - static_cast<int>(Key::Digit1)));
    }
    if (key == Key::Digit0) return "0";
    if (key >= Key::F1 && key <= Key::F12) return "F" + std::to_string(k - static_cast<int>(Key::F1) + 1);
    // The keypad run starts at 1 and ends with 0: Pad1 has offset 0 and gives 1 % 10 = 1, while
    // Pad0 has offset 9 and gives 10 % 10 = 0.
    if (key >= Key::Pad1 && key <= Key::Pad0) {
        return text("ui.key.keypad", {{"n", std::to_string((k - static_cast<int>(Key::Pad1) + 1) % 10)}});
    }
    if (const char* named = namedKey(key)) return text(named);
    return "?";
}

// The parts are built in the order they need each other: the scroll layer takes the screen's
// scrolls, and the pause menu takes the options, card and help layers. options_ is read from
// setup_, not from the parameter, which has been moved from by then; this works because setup_ is
// declared first.
Presenter::Presenter(Engine& engine, Backends backends, PresenterSetup setup, std::ostream& err)
    : engine_(engine), backends_(backends), setup_(std::move(setup)), err_(err), options_(setup_.options) {
    // Remembered options may be out of range, and the gamma curve is exponential: a brightness of
    // 200 would give 2 to the power -3, or 0.125.
    options_.brightness = std::clamp(options_.brightness, 0, PlayerOptions::kMaxVolume);
    screen_ = std::make_unique<Screen>(backends_.pictures, backends_.texts, backends_.sink, err_);
    screen_->setCatalogue(setup_.pictures);
    screen_->setBudget(setup_.pictureBudget);
    screen_->setReducedFlashing(options_.reducedFlashing);
    input_ = std::make_unique<InputRouter>(engine_, setup_.keys);
    progress_ = std::make_unique<ProgressBoard>(setup_.progress, backends_.progressKeeper);

    // The layers work on the one copy of the options kept here: the first callback hands out a
    // reference to it, the second applies and keeps a change, the third redraws and settles the
    // focus again. All capture this, so the presenter must stay at one address, which the deleted
    // copy operations ensure.
    OptionsAccess access{[this]() -> PlayerOptions& { return options_; }, [this] { optionsChanged(); },
                         [this] {
                             screen_->invalidate();
                             updateFocus();
                         }};
    cardLayer_ = std::make_unique<CardLayer>(setup_.ads);
    optionsLayer_ = std::make_unique<OptionsLayer>(access, *cardLayer_, engine_, backends_.display);
    warningLayer_ = std::make_unique<WarningLayer>(engine_, access, setup_.firstStartWarning);
    helpLayer_ = std::make_unique<HelpLayer>([this] { return helpText(); });
    scrollLayer_ = std::make_unique<ScrollLayer>(engine_, screen_->scrolls());
    cues_ = std::make_unique<CuePlayer>(backends_.audio, [this](const std::string& clip) { heard(clip); });
    pauseLayer_ =
        std::make_unique<PauseLayer>(engine_, *optionsLayer_, *cardLayer_, std::vector<const Layer*>{helpLayer_.get()});
    replayLayer_ = std::make_unique<ReplayLayer>(engine_, setup_.replays);
    // Pushed from the top layer down, which is the order events are offered in. The help lies
    // below the pause menu, so the menu has to be given it as a layer to yield to; otherwise the
    // menu would take the keys meant for the help.
    layers_.push(*cardLayer_);
    layers_.push(*optionsLayer_);
    layers_.push(*warningLayer_);
    layers_.push(*replayLayer_);
    layers_.push(*pauseLayer_);
    layers_.push(*helpLayer_);
    layers_.push(*scrollLayer_);

    // Applied directly rather than through optionsChanged, which would also write the options just
    // loaded back to the keeper.
    backends_.audio.setVolumes(options_.masterVolume, options_.musicVolume, options_.effectsVolume);
    backends_.sink.setGamma(brightnessGamma(options_.brightness));
    engine_.setAudioBackend(this);
    // The hook found here is kept and called before our own, so an earlier listener goes on
    // hearing of scenes.
    previousSceneHook_ = engine_.onSceneStarted;
    engine_.onSceneStarted = [this](const std::string& name, int index) {
        if (previousSceneHook_) previousSceneHook_(name, index);
        sceneStarted();
    };
    previousLoadingHook_ = engine_.onSceneLoading;
    engine_.onSceneLoading = [this](const std::string& name, int index) {
        if (previousLoadingHook_) previousLoadingHook_(name, index);
        sceneLoading(index);
    };
    // A scene may be running already, and its hook will not fire again. It is set up now, but it
    // is not reseeded, since its loading is past.
    if (engine_.root()) sceneStarted();
}

Presenter::~Presenter() {
    // Released while all members still exist: its callback writes caption_, which is declared
    // after cues_ and so would be destroyed before it.
    cues_.reset();
    // A backend that has taken our place in the meantime is left alone.
    if (engine_.audioBackend() == this) engine_.setAudioBackend(nullptr);
    // This puts back what the constructor found, so anything that hooks the engine later must
    // unhook before the presenter goes.
    engine_.onSceneStarted = previousSceneHook_;
    engine_.onSceneLoading = previousLoadingHook_;
    // Without this, a game held by an open layer would stand still for good. During a replay the
    // hold is not ours to release.
    if (!watching()) engine_.setHeld(false);
}

void Presenter::sceneLoading(int index) {
    // A replay's night goes on from the generator as it was recorded.
    if (watching() || engine_.sceneKind(index) != SceneKind::Night) return;
    // The fixed seed wins over a fresh one. With neither, both the generator and nightSeed_ stay
    // as they were, so nightSeed_ may still tell of an earlier night.
    std::optional<std::uint64_t> seed = setup_.seed;
    if (!seed && setup_.freshSeed) seed = setup_.freshSeed();
    if (!seed) return;
    // Before the night's first script runs, so every draw of the night comes from it.
    engine_.random().reseed(*seed);
    nightSeed_ = seed;
}

void Presenter::sceneStarted() {
    SceneObject* root = engine_.root();
    if (!root) return;
    progress_->sceneStarted(*root);  // first: the texts it fills are laid out with the rest
    // The game's first frame, the home scene's, shows as soon as what it shows is drawn;
    // what it may show next comes behind it.
    const bool firstHome = scenesStarted_++ == 0 && engine_.activeSceneName() == engine_.homeScene();
    // The count rises with each scene, so only the very first one can start Quick, and only if it
    // is the home scene; coming back home later is a Full start.
    screen_->sceneStarted(*root, firstHome ? Screen::Start::Quick : Screen::Start::Full);
    input_->sceneStarted();
    pauseLayer_->sceneStarted();
    scrollLayer_->sceneStarted();
    cues_->sceneStarted(*root);
    std::vector<std::string> clips = cues_->clips();
    // The walk takes in the whole tree, so the clips of objects that are inactive now but may play
    // later are in the list too. The list goes over in one call, after the cues' own clips have
    // been added.
    forEachObject(*root, [&](const SceneObject& o) {
        if (const AudioPlayer* a = o.audio(); a && a->clip.valid()) clips.push_back(a->clip.path);
        // The options controls are the presenter's to work: a tap on one opens the panel.
        if (o.role == ControlRole::Options && o.button()) {
            o.button()->addListener([self = std::weak_ptr<Presenter*>(self_)] {
                if (auto presenter = self.lock()) (*presenter)->optionsLayer_->open();
            });
        }
    });
    backends_.audio.keepClips(clips);
    // Taken from the frame clock, not from game time, so the help hint runs out after its six
    // seconds even while the game is held.
    sceneStartedAt_ = backends_.clock.now();
}

// --- Input and focus ------------------------------------------------------------------

void Presenter::handle(const InputEvent& event) {
    // A taken event may have opened or closed a layer, so the hold is settled at once rather than
    // at the next frame. During a replay an event that no layer takes is dropped.
    if (layers_.take(event)) {
        updateFocus();
        return;
    }
    if (!watching()) input_->handle(event);
}

void Presenter::setWindowFocus(bool focused) {
    windowFocus_ = focused;
    // Opened before updateFocus, so the hold is in place when the focus returns: windowFocus_ is
    // true again, but focused_ stays false until the menu closes. open() does its own checks and
    // does nothing outside a night.
    if (!focused && !watching()) pauseLayer_->open();
    updateFocus();
}

void Presenter::setWatching(bool watching) {
    // Must come before updateFocus, which reads watching() to choose its branch.
    replayLayer_->setWatching(watching);
    // A replay's wins and times are the player's already: nothing is learnt from them again.
    progress_->setLearning(!watching);
    updateFocus();
}

void Presenter::updateFocus() {
    if (watching()) {
        // The replay brings its own focus and pauses; here only whether it plays on.
        const bool running = windowFocus_ && !layers_.pausesGame();
        if (running == focused_) return;
        focused_ = running;
        backends_.audio.setPaused(!running);
        screen_->invalidate();
        return;
    }
    // engineFocus_ is not touched during a replay, so a change made meanwhile is passed on when
    // watching ends, and a loss followed by a return sends nothing.
    if (windowFocus_ != engineFocus_) {
        engineFocus_ = windowFocus_;
        engine_.queueFocus(windowFocus_);
    }
    // The game stands still under a layer that pauses it, as it does behind another
    // window, but its scripts hear nothing of it: no focus change comes from a layer.
    const bool held = layers_.pausesGame();
    // Set before the early return below: while the window is unfocused, a layer can open or close
    // without changing running, and the engine must still learn of the hold.
    engine_.setHeld(held);
    const bool running = windowFocus_ && !held;
    if (running == focused_) return;
    focused_ = running;
    backends_.audio.setPaused(!running);
    screen_->invalidate();
}

void Presenter::update(double realSeconds) {
    if (cardLayer_->up()) return;
    if (!watching()) input_->update(realSeconds);
    // focused_ is also true while a replay plays, so this update goes on then, although the input
    // router's does not.
    if (focused_) scrollLayer_->update(realSeconds);
}

// --- Options, notices, captions -------------------------------------------------------

void Presenter::setOptions(const PlayerOptions& o) {
    // The fields are copied one by one, so a field added to PlayerOptions must be added here as
    // well or setOptions will ignore it.
    options_.masterVolume = std::clamp(o.masterVolume, 0, PlayerOptions::kMaxVolume);
    options_.musicVolume = std::clamp(o.musicVolume, 0, PlayerOptions::kMaxVolume);
    options_.effectsVolume = std::clamp(o.effectsVolume, 0, PlayerOptions::kMaxVolume);
    options_.captions = o.captions;
    options_.reducedFlashing = o.reducedFlashing;
    options_.brightness = std::clamp(o.brightness, 0, PlayerOptions::kMaxVolume);
    options_.warningSeen = o.warningSeen;
    optionsChanged();
}

// Applies options_ as it stands. The ranges are not checked here, so whoever edits the options in
// place must keep them within 0..100.
void Presenter::optionsChanged() {
    backends_.audio.setVolumes(options_.masterVolume, options_.musicVolume, options_.effectsVolume);
    screen_->setReducedFlashing(options_.reducedFlashing);
    backends_.sink.setGamma(brightnessGamma(options_.brightness));
    // Otherwise turning captions off and soon on again would bring back an old line whose time had
    // not run out.
    if (!options_.captions) caption_.clear();
    screen_->invalidate();
    if (backends_.keeper) backends_.keeper->keep(options_);  // at once: a crash later does not lose them
}

void Presenter::notify(std::string notice) {
    notice_ = std::move(notice);
    // There is no queue: a second notice replaces the first and gets its own full time. One set at
    // 10.0 shows until just before 13.0.
    noticeUntil_ = backends_.clock.now() + kNoticeSeconds;
}

std::string Presenter::notice() const { return backends_.clock.now() < noticeUntil_ ? notice_ : std::string(); }

std::string Presenter::caption() const {
    if (!options_.captions || caption_.empty() || backends_.clock.now() >= captionUntil_) return {};
    return caption_;
}

void Presenter::heard(const std::string& clip) {
    if (!options_.captions || clip.empty()) return;
    // A clip without an entry in the table leaves the current caption and its time alone, so a
    // plain sound does not cut a telling one short.
    if (auto line = captionFor(setup_.captions, clip)) {
        caption_ = text(*line);
        captionUntil_ = backends_.clock.now() + kCaptionSeconds;
    }
}

void Presenter::play(const PlayRecord& record) {
    // Only the caption depends on this test; the backend below gets every record, including stops
    // and sounds that are not heard.
    if (record.heard && record.kind != PlayKind::Stop) heard(record.clip);
    // A record may come without a player, or with one that has no audio part; both go to the
    // effects bus.
    const AudioPlayer* player = record.player ? record.player->audio() : nullptr;
    backends_.audio.play(record, player ? player->bus : AudioBus::Effects);
}

void Presenter::forget(std::uint64_t playerId) { backends_.audio.forget(playerId); }

// --- Frames ---------------------------------------------------------------------------

Overlay Presenter::overlay() {
    Overlay o;
    if (const SceneObject* f = input_->focused()) o.focus = f->screenRect();
    o.pressed = input_->pressed();
    const double now = backends_.clock.now();
    if (setup_.hints && now - sceneStartedAt_ < kHintSeconds && input_->sceneHasBindings())
        o.hint = text("ui.hint.help");
    if (!notice_.empty() && now < noticeUntil_) {
        o.notice = notice_;
        // The box's default place is the preferred one. Notice and caption are each moved clear of
        // the controls on their own, not of one another.
        o.noticeBox = clearOfControls(engine_, o.noticeBox);
    }
    o.caption = caption();
    if (!o.caption.empty()) o.captionBox = clearOfControls(engine_, o.captionBox);
    // Title cards follow game time, unlike notices and captions, so gameTime_ has to be set before
    // overlay() is called for a frame.
    if (auto card = cues_->card(gameTime_)) {
        o.titleCard = text(card->textKey);
        o.titleCardAlpha = card->alpha;
    }
    // Last, so that the layers receive an overlay in which everything else is already filled in.
    layers_.show(o);
    return o;
}

void Presenter::watchSaving() {
    const SettingsStore* store = engine_.services().store;
    // An engine without a store counts as up to date and so gives no notice.
    const SaveState state = store ? store->saveState() : SaveState::UpToDate;
    if (state == saveState_) return;
    saveState_ = state;
    // Told once each time it happens; saving that catches up again needs no word.
    if (state == SaveState::Delayed) notify(text("ui.notice.saveDelayed"));
    else if (state == SaveState::MemoryOnly) notify(text("ui.notice.saveFailed"));
}

void Presenter::afterFrame(double dt, double gameTime, bool draw, bool show) {
    // First, so that a notice it raises is already in the overlay drawn by this same call.
    watchSaving();
    SceneObject* root = engine_.root();
    if (root) progress_->afterFrame(*root);
    if (root) screen_->advance(*root, dt);
    gameTime_ = gameTime;
    // Before overlay() asks the cues for their title card. With draw false, progress, animations
    // and cues still move on, so skipping a drawing does not hold them back.
    cues_->update(gameTime);
    if (draw) screen_->draw(root, overlay(), gameTime, show);
}

void Presenter::redraw(double gameTime) {
    gameTime_ = gameTime;
    // Nothing is advanced here, so a capture leaves animations, progress and cues where they were.
    screen_->invalidate();
    screen_->draw(engine_.root(), overlay(), gameTime, false);
}

// The game time is that of the last frame, but the overlay is gathered now, so a notice or caption
// that has run out since is no longer in it.
LayoutReport Presenter::layout() { return screen_->report(engine_.root(), overlay(), gameTime_); }

// --- Help -----------------------------------------------------------------------------

std::string Presenter::keyLabel(Key key) const {
    // A letter or digit as the player's keyboard prints it; a key with a name in words.
    const bool named = namedKey(key) || (key >= Key::Pad1 && key <= Key::Pad0);
    // F-keys take this way too, as namedKey has no word for them.
    if (!named && setup_.keyLabel) return setup_.keyLabel(key);
    return defaultKeyName(key);
}

// Written in three parts: the general keys, the keys bound to controls in this scene, and the
// gamepad. The text is made afresh from the current scene and bindings on each call, and whether
// the pause menu may open now decides which general lines appear.
std::string Presenter::helpText() const {
    constexpr const char* kGap = "      ";
    std::ostringstream out;
    out << text("ui.help.title") << "\n"
        << text("ui.help.pointer") << "\n"
        << text("ui.help.focus") << kGap << text("ui.help.press") << kGap
        << text(pauseLayer_->mayOpen() ? "ui.help.pause" : "ui.help.back") << "\n"
        << text("ui.help.fullscreen") << kGap << text("ui.help.help") << kGap << text("ui.help.options") << "\n";
    const SceneObject* root = engine_.root();
    const std::vector<KeyBinding>& bindings = input_->bindings();
    // Also guards the lambda below, which dereferences root: action may only be called for a
    // binding that has passed this test.
    auto bound = [&](const KeyBinding& b) { return root && hasRole(*root, b.role, b.index); };
    auto action = [&](const KeyBinding& b) {
        const std::string room = labelOf(findRole(*root, b.role, b.index));
        return text(actionOf(b.role), {{"room", room}});
    };
    bool header = false;
    std::vector<ControlRole> grouped;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const KeyBinding& b = bindings[i];
        // Drops bindings whose control is not in this scene, and those whose role a range line has
        // already covered.
        if (!bound(b) || std::find(grouped.begin(), grouped.end(), b.role) != grouped.end()) continue;
        if (!header) {
            out << "\n" << text("ui.help.here") << "\n";
            header = true;
        }
        // Controls that share a role (the cameras) share a line: the first key to the last.
        std::size_t last = i;
        // The shared bindings need not be neighbours. If a role is bound at entries 4, 5 and 7, i
        // is 4 and last ends at 7: one line names the keys of 4 and 7, and entries 5 and 7 are
        // skipped when the outer loop reaches them.
        for (std::size_t j = i + 1; j < bindings.size(); ++j) {
            if (bindings[j].role == b.role && bound(bindings[j])) last = j;
        }
        if (last != i) {
            grouped.push_back(b.role);
            const std::string cameras =
                text("ui.action.cameras", {{"from", labelOf(findRole(*root, b.role, b.index))},
                                           {"to", labelOf(findRole(*root, b.role, bindings[last].index))}});
            out << text("ui.help.range",
                        {{"first", keyLabel(b.key)}, {"last", keyLabel(bindings[last].key)}, {"action", cameras}})
                << "\n";
            continue;
        }
        out << text("ui.help.binding", {{"key", keyLabel(b.key)}, {"action", action(b)}}) << "\n";
    }
    // The panning keys are listed only if the scene has a bound control, under the same heading.
    if (header) {
        out << text("ui.help.binding",
                    {{"key", keyLabel(kPanLeft) + " / " + keyLabel(kPanRight)}, {"action", text("ui.action.look")}})
            << "\n";
    }
    out << "\n"
        << text("ui.help.gamepad") << "\n"
        << text("ui.help.padFocus") << kGap << text("ui.help.padPress") << kGap << text("ui.help.padBack") << kGap
        << text(pauseLayer_->mayOpen() ? "ui.help.padPause" : "ui.help.padHelp") << "\n";
    bool padBound = false;
    // Unlike the keys above, gamepad buttons are not grouped by role: each bound one gets its own
    // entry, all on one line with commas between them.
    for (const KeyBinding& b : bindings) {
        if (!b.pad || !bound(b)) continue;
        out << (padBound ? ", " : "") << text("ui.help.binding", {{"key", padName(*b.pad)}, {"action", action(b)}});
        padBound = true;
    }
    if (header) out << (padBound ? ", " : "") << text("ui.help.padLook");
    if (padBound || header) out << "\n";
    return out.str();
}

}  // namespace qm::present
