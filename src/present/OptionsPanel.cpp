/*
 * Holds the panel's geometry, its row texts and the rules for changing a value, all addressed by
 * row number. Keys and clicks both end in change(), apart from Enter on a number, and edit the
 * caller's OptionsState in place; the result tells the caller whether anything has to be applied.
 * Drawing and hit testing can share the rectangles, so a moved control stays clickable where it
 * shows.
 */
#include "present/OptionsPanel.h"

#include <algorithm>

#include "present/Texts.h"

namespace qm::present {

namespace {

// Centred on the 1920 x 1080 logical screen: (1920 - 1100) / 2 = 410 and (1080 - 920) / 2 = 80.
constexpr float kPanelX = 410, kPanelY = 80, kPanelW = 1100, kPanelH = 920;
// Rows start 76 apart but are 66 high, leaving a gap of 10. The eighth ends at 788, clear of the
// close button at 900; more rows need that checked again.
constexpr float kRowTop = 190, kRowH = 76;

int* numberOf(PlayerOptions& prefs, int row) {
    switch (static_cast<OptionRow>(row)) {
    case OptionRow::Master: return &prefs.masterVolume;
    case OptionRow::Music: return &prefs.musicVolume;
    case OptionRow::Effects: return &prefs.effectsVolume;
    case OptionRow::Brightness: return &prefs.brightness;
    default: return nullptr;
    }
}

// The pointer reaches into the given state, so it is valid only as long as that state. Null means
// the row is no switch, or that full screen cannot be changed.
bool* switchOf(OptionsState& state, int row) {
    switch (static_cast<OptionRow>(row)) {
    case OptionRow::Captions: return &state.options.captions;
    case OptionRow::ReducedFlashing: return &state.options.reducedFlashing;
    case OptionRow::Fullscreen: return state.fullscreen ? &*state.fullscreen : nullptr;
    default: return nullptr;
    }
}

}  // namespace

Rect optionsPanelRect() { return {kPanelX, kPanelY, kPanelW, kPanelH}; }
Rect optionsRowRect(int row) {
    return {kPanelX + 30, kRowTop + kRowH * static_cast<float>(row), kPanelW - 60, kRowH - 10};
}
// Both step buttons are 58 x 58. Minus spans x 1080 to 1138 and plus 1412 to 1470, leaving 274
// pixels between them.
Rect optionsMinusRect(int row) {
    const Rect r = optionsRowRect(row);
    return {r.x + r.w - 400, r.y + 4, 58, r.h - 8};
}
Rect optionsPlusRect(int row) {
    const Rect r = optionsRowRect(row);
    return {r.x + r.w - 68, r.y + 4, 58, r.h - 8};
}
Rect optionsCloseRect() { return {kPanelX + kPanelW / 2 - 110, kPanelY + kPanelH - 100, 220, 70}; }
Rect warningPanelRect() { return {360, 300, 1200, 460}; }
Rect warningDismissRect() { return {960 - 150, 300 + 460 - 120, 300, 80}; }

std::string optionName(int row) {
    switch (static_cast<OptionRow>(row)) {
    case OptionRow::Master: return text("ui.options.masterVolume");
    case OptionRow::Music: return text("ui.options.musicVolume");
    case OptionRow::Effects: return text("ui.options.effectsVolume");
    case OptionRow::Captions: return text("ui.options.captions");
    case OptionRow::ReducedFlashing: return text("ui.options.reducedFlashing");
    case OptionRow::Brightness: return text("ui.options.brightness");
    case OptionRow::Fullscreen: return text("ui.options.fullscreen");
    case OptionRow::Language: return text("ui.options.language");
    }
    return {};
}

std::string optionValue(const OptionsState& state, int row) {
    // numberOf() and switchOf() return pointers for writing, so reading through them needs a copy
    // of the const state.
    OptionsState copy = state;
    if (int* v = numberOf(copy.options, row)) return std::to_string(*v);
    // switchOf() gives null here, which would otherwise leave the value blank.
    if (static_cast<OptionRow>(row) == OptionRow::Fullscreen && !state.fullscreen) return text("ui.common.off");
    if (bool* b = switchOf(copy, row)) return text(*b ? "ui.common.on" : "ui.common.off");
    if (static_cast<OptionRow>(row) == OptionRow::Language) {
        // The lock comes first, so its explanation replaces the language name even when a list
        // entry is selected.
        if (state.languageLocked) return text("ui.options.languageInNight");
        if (state.language >= 0 && state.language < static_cast<int>(state.languages.size())) {
            return state.languages[static_cast<std::size_t>(state.language)];
        }
        return state.languageName;
    }
    return {};
}

bool optionSteps(int row) {
    const auto r = static_cast<OptionRow>(row);
    return r == OptionRow::Master || r == OptionRow::Music || r == OptionRow::Effects || r == OptionRow::Brightness ||
           r == OptionRow::Language;
}

bool optionChangeable(const OptionsState& state, int row) {
    switch (static_cast<OptionRow>(row)) {
    case OptionRow::Fullscreen: return state.fullscreen.has_value();
    case OptionRow::Language: return !state.languageLocked && !state.languages.empty();
    // Also refuses row numbers outside the panel.
    default: return row >= 0 && row < kOptionRows;
    }
}

// Returns true when the state is to be treated as changed, which key() and click() pass on as
// Changed.
bool OptionsPanel::change(int row, int direction, OptionsState& state) {
    if (!optionChangeable(state, row)) return false;
    if (int* v = numberOf(state.options, row)) {
        // A step past either end stops there: 5 stepped down gives 0, and a further step down
        // reports no change.
        const int next = std::clamp(*v + direction * kVolumeStep, 0, PlayerOptions::kMaxVolume);
        if (next == *v) return false;
        *v = next;
        return true;
    }
    // A switch ignores the direction, so Left and Right both flip it.
    if (bool* b = switchOf(state, row)) {
        *b = !*b;
        return true;
    }
    if (static_cast<OptionRow>(row) == OptionRow::Language) {
        const int n = static_cast<int>(state.languages.size());
        // With no entry selected, Right lands on the first language and Left on the last.
        const int from = state.language < 0 ? (direction > 0 ? -1 : 0) : state.language;
        // Adding n before the second remainder keeps the index from going negative: with 3
        // languages, Left from 0 gives -1, then 2. n cannot be 0, since optionChangeable() refuses
        // an empty list.
        state.language = ((from + direction) % n + n) % n;
        return true;
    }
    return false;
}

OptionsPanel::Result OptionsPanel::key(Key key, OptionsState& state) {
    if (!open_) return Result::Nothing;
    switch (key) {
    // Adding kOptionRows - 1 steps back without going below zero: from row 0, (0 + 7) % 8 selects
    // row 7.
    case Key::Up: selected_ = (selected_ + kOptionRows - 1) % kOptionRows; return Result::Nothing;
    case Key::Down: selected_ = (selected_ + 1) % kOptionRows; return Result::Nothing;
    case Key::Left: return change(selected_, -1, state) ? Result::Changed : Result::Nothing;
    case Key::Right: return change(selected_, +1, state) ? Result::Changed : Result::Nothing;
    // Numbers are handled apart from change(), which would stop at the maximum instead of wrapping
    // to 0.
    case Key::Activate:
        // Enter flips a switch and steps a list on; on a number it steps up, and from full
        // back to nothing.
        if (int* v = numberOf(state.options, selected_)) {
            *v = *v >= PlayerOptions::kMaxVolume ? 0 : std::min(PlayerOptions::kMaxVolume, *v + kVolumeStep);
            return Result::Changed;
        }
        return change(selected_, +1, state) ? Result::Changed : Result::Nothing;
    case Key::Close: open_ = false; return Result::Closed;
    }
    return Result::Nothing;
}

OptionsPanel::Result OptionsPanel::click(Vec2 at, OptionsState& state) {
    if (!open_) return Result::Nothing;
    if (!optionsPanelRect().contains(at) || optionsCloseRect().contains(at)) {
        open_ = false;
        return Result::Closed;
    }
    for (int row = 0; row < kOptionRows; ++row) {
        // A click in the gap between two rows matches none and does nothing.
        if (!optionsRowRect(row).contains(at)) continue;
        // The row is selected even if the click changes nothing, so the keyboard carries on from
        // there.
        selected_ = row;
        if (optionSteps(row)) {
            if (optionsMinusRect(row).contains(at)) return change(row, -1, state) ? Result::Changed : Result::Nothing;
            if (optionsPlusRect(row).contains(at)) return change(row, +1, state) ? Result::Changed : Result::Nothing;
            // On a stepping row a click beside the buttons only selects, whereas a switch flips
            // wherever its row is clicked.
            return Result::Nothing;
        }
        return change(row, +1, state) ? Result::Changed : Result::Nothing;
    }
    return Result::Nothing;
}

}  // namespace qm::present
