/*
 * Offers each event to the layers over the game and lets them fill in the overlay. LayerStack asks
 * them in the order it holds them, and the first to take an event ends the pass. The card keeps
 * everything while it is up; options, warning and help, when showing, still pass on what
 * letThrough accepts. The options panel edits a copy of the current state, and only what differs
 * from the earlier copy is applied.
 */
#include "present/Layers.h"

#include <algorithm>
#include <optional>

#include "platform/engine/SceneObject.h"
#include "present/KeyMap.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"

namespace qm::present {

namespace {

using Kind = InputEvent::Kind;

bool keyDown(const InputEvent& e, std::initializer_list<Key> keys) {
    // Repeats are left out, so holding a key triggers its action once.
    return e.kind == Kind::KeyDown && !e.repeat && std::find(keys.begin(), keys.end(), e.key) != keys.end();
}

bool padDown(const InputEvent& e, std::initializer_list<PadButton> buttons) {
    return e.kind == Kind::PadDown && std::find(buttons.begin(), buttons.end(), e.pad) != buttons.end();
}

}  // namespace

bool LayerStack::take(const InputEvent& event) {
    for (Layer* layer : layers_) {
        if (layer->take(event)) return true;
    }
    return false;
}

bool LayerStack::pausesGame() const {
    return std::any_of(layers_.begin(), layers_.end(), [](const Layer* l) { return l->up() && l->pausesGame(); });
}

void LayerStack::show(Overlay& overlay) const {
    for (const Layer* layer : layers_) layer->show(overlay);
}

// --- The advertisements -------------------------------------------------------------

bool CardLayer::take(const InputEvent& e) {
    OfflineAdNetwork* card = ads_.cardUp();
    if (!card) return false;
    // Acts on the release; the press and movement before it are swallowed by the return below.
    if (e.kind == Kind::PointerUp) {
        if (cardCloseRect().contains(e.point)) card->closeInterstitial();
        else card->clickInterstitial();
    } else if (keyDown(e, {Key::Escape, Key::Enter, Key::PadEnter, Key::Backspace}) ||
               padDown(e, {PadButton::A, PadButton::B})) {
        card->closeInterstitial();
    }
    // Releases are kept as well, unlike in the layers that end with letThrough.
    return true;
}

void CardLayer::show(Overlay& overlay) const {
    overlay.banners = ads_.banners();
    overlay.card = up();
    overlay.cardClose = cardCloseRect();
}

// --- Options --------------------------------------------------------------------------

bool OptionsLayer::take(const InputEvent& e) {
    if (panel_.isOpen()) {
        // Stays empty for keys the panel does not use and for repeats of activate or close. Such
        // events are still withheld from the game; repeated arrows do count, so holding one keeps
        // stepping.
        std::optional<OptionsPanel::Key> key;
        if (e.kind == Kind::KeyDown) {
            switch (e.key) {
            case Key::Up: key = OptionsPanel::Key::Up; break;
            case Key::Down:
            case Key::Tab: key = OptionsPanel::Key::Down; break;
            case Key::Left: key = OptionsPanel::Key::Left; break;
            case Key::Right: key = OptionsPanel::Key::Right; break;
            case Key::Enter:
            case Key::PadEnter:
            case Key::Space:
                if (!e.repeat) key = OptionsPanel::Key::Activate;
                break;
            case Key::Escape:
            case Key::F2:
            case Key::Backspace:
                if (!e.repeat) key = OptionsPanel::Key::Close;
                break;
            default: break;
            }
        } else if (e.kind == Kind::PadDown) {
            switch (e.pad) {
            case PadButton::DpadUp: key = OptionsPanel::Key::Up; break;
            case PadButton::DpadDown: key = OptionsPanel::Key::Down; break;
            case PadButton::DpadLeft: key = OptionsPanel::Key::Left; break;
            case PadButton::DpadRight: key = OptionsPanel::Key::Right; break;
            case PadButton::A: key = OptionsPanel::Key::Activate; break;
            case PadButton::B: key = OptionsPanel::Key::Close; break;
            default: break;
            }
        }
        const OptionsState before = state();
        // The panel changes this copy, leaving the earlier one for apply to compare with.
        OptionsState after = before;
        OptionsPanel::Result result = OptionsPanel::Result::Nothing;
        if (key) result = panel_.key(*key, after);
        else if (e.kind == Kind::PointerUp) result = panel_.click(e.point, after);
        if (result == OptionsPanel::Result::Changed) apply(before, after);
        // Any key meant for the panel refreshes, even if it changed nothing; a click does so only
        // when it had a result.
        if (result != OptionsPanel::Result::Nothing || key) access_.refresh();
        // The game under the panel gets nothing but releases.
        return !letThrough(e);
    }
    // The options do not open while a card is up.
    if (keyDown(e, {Key::F2}) && !card_.up()) {
        open();
        return true;
    }
    return false;
}

OptionsState OptionsLayer::state() const {
    OptionsState s;
    s.options = access_.options();
    if (display_) s.fullscreen = display_->fullscreen();
    if (SceneObject* root = engine_.root()) {
        // The choices come from the scene's own language list, so they are filled in only where
        // that control is active. The language's name below is read separately and does not depend
        // on it.
        if (SceneObject* list = controlWithRole(*root, ControlRole::Language); list && list->dropdown()) {
            s.languages = list->dropdown()->options;
            s.language = list->dropdown()->value();
        }
    }
    s.languageName = Parameters::Localization().Language();
    // Locks the language during a night; apply checks this flag before it touches the list.
    s.languageLocked = engine_.atNight();
    return s;
}

void OptionsLayer::apply(const OptionsState& before, const OptionsState& after) {
    if (!(after.options == before.options)) {
        access_.options() = after.options;
        // Called after the new options are written, so whatever it does can already read them.
        access_.changed();
    }
    // Needs a display and a known state, and skips the call when the mode is unchanged.
    if (display_ && after.fullscreen && after.fullscreen != before.fullscreen)
        display_->setFullscreen(*after.fullscreen);
    if (after.language != before.language && !after.languageLocked) {
        // The list's own change: its handler stores "Language" and refreshes the scene.
        SceneObject* root = engine_.root();
        // Looked up again rather than kept from state, and nothing is selected if the scene has no
        // such list.
        SceneObject* list = root ? controlWithRole(*root, ControlRole::Language) : nullptr;
        if (list && list->dropdown()) list->dropdown()->select(after.language);
    }
}

void OptionsLayer::show(Overlay& overlay) const {
    if (!panel_.isOpen()) return;
    const OptionsState s = state();
    OptionsView v;
    v.selected = panel_.selected();
    for (int row = 0; row < kOptionRows; ++row) {
        v.rows.push_back({optionName(row), optionValue(s, row), optionSteps(row), optionChangeable(s, row)});
    }
    overlay.options = std::move(v);
}

// --- The first-start warning ----------------------------------------------------------

bool WarningLayer::up() const { return enabled_ && !access_.options().warningSeen && engine_.atHomeScene(); }

bool WarningLayer::take(const InputEvent& e) {
    if (!up()) return false;
    // A release counts only inside the dismiss rectangle, while the listed keys and buttons work
    // wherever the pointer is.
    const bool dismiss = keyDown(e, {Key::Enter, Key::PadEnter, Key::Space, Key::Escape}) ||
                         (e.kind == Kind::PointerUp && warningDismissRect().contains(e.point)) ||
                         padDown(e, {PadButton::A, PadButton::B});
    if (dismiss) {
        access_.options().warningSeen = true;
        access_.changed();
    }
    // The dismissing key is held back too unless letThrough accepts it, so one press does not also
    // act on the scene beneath.
    return !letThrough(e);
}

// --- Help -----------------------------------------------------------------------------

bool HelpLayer::take(const InputEvent& e) {
    // Tested before the shown flag, so the same key or button both opens and closes the help. As
    // repeats are ignored, holding F1 does not make it flicker.
    if (keyDown(e, {Key::F1}) || padDown(e, {PadButton::Start})) {
        shown_ = !shown_;
        return true;
    }
    if (!shown_) return false;
    // A release anywhere closes the help, with no button to aim for.
    if (keyDown(e, {Key::Escape}) || padDown(e, {PadButton::B}) || e.kind == Kind::PointerUp) shown_ = false;
    return !letThrough(e);
}

void HelpLayer::show(Overlay& overlay) const {
    // The text is asked for on each pass while shown rather than stored here.
    if (shown_) overlay.help = text_();
}

}  // namespace qm::present
