#include "present/OptionsPanel.h"

#include <algorithm>

#include "present/Texts.h"

namespace qm::present {

namespace {

constexpr float kPanelX = 560, kPanelY = 200, kPanelW = 800, kPanelH = 720;
constexpr float kRowTop = 310, kRowH = 80;

int* volumeOf(PlayerOptions& prefs, int row) {
    switch (static_cast<OptionRow>(row)) {
    case OptionRow::Master: return &prefs.masterVolume;
    case OptionRow::Music: return &prefs.musicVolume;
    case OptionRow::Effects: return &prefs.effectsVolume;
    default: return nullptr;
    }
}

bool* switchOf(PlayerOptions& prefs, int row) {
    switch (static_cast<OptionRow>(row)) {
    case OptionRow::Captions: return &prefs.captions;
    case OptionRow::ReducedFlashing: return &prefs.reducedFlashing;
    default: return nullptr;
    }
}

}  // namespace

Rect optionsPanelRect() { return {kPanelX, kPanelY, kPanelW, kPanelH}; }
Rect optionsRowRect(int row) {
    return {kPanelX + 30, kRowTop + kRowH * static_cast<float>(row), kPanelW - 60, kRowH - 10};
}
Rect optionsMinusRect(int row) {
    const Rect r = optionsRowRect(row);
    return {r.x + r.w - 260, r.y + 5, 60, r.h - 10};
}
Rect optionsPlusRect(int row) {
    const Rect r = optionsRowRect(row);
    return {r.x + r.w - 70, r.y + 5, 60, r.h - 10};
}
Rect optionsCloseRect() { return {kPanelX + kPanelW / 2 - 110, kPanelY + kPanelH - 100, 220, 70}; }
Rect optionsButtonRect() { return {1060, 950, 300, 80}; }  // under the stage, clear of the menu's buttons
Rect warningPanelRect() { return {360, 300, 1200, 460}; }
Rect warningDismissRect() { return {960 - 150, 300 + 460 - 120, 300, 80}; }

std::string optionName(int row) {
    switch (static_cast<OptionRow>(row)) {
    case OptionRow::Master: return text("ui.options.masterVolume");
    case OptionRow::Music: return text("ui.options.musicVolume");
    case OptionRow::Effects: return text("ui.options.effectsVolume");
    case OptionRow::Captions: return text("ui.options.captions");
    case OptionRow::ReducedFlashing: return text("ui.options.reducedFlashing");
    }
    return {};
}

std::string optionValue(const PlayerOptions& prefs, int row) {
    PlayerOptions copy = prefs;
    if (int* v = volumeOf(copy, row)) return std::to_string(*v);
    if (bool* b = switchOf(copy, row)) return text(*b ? "ui.common.on" : "ui.common.off");
    return {};
}

bool OptionsPanel::change(int row, int direction, PlayerOptions& prefs) {
    if (int* v = volumeOf(prefs, row)) {
        const int next = std::clamp(*v + direction * kVolumeStep, 0, PlayerOptions::kMaxVolume);
        if (next == *v) return false;
        *v = next;
        return true;
    }
    if (bool* b = switchOf(prefs, row)) {
        *b = !*b;
        return true;
    }
    return false;
}

OptionsPanel::Result OptionsPanel::key(Key key, PlayerOptions& prefs) {
    if (!open_) return Result::Nothing;
    switch (key) {
    case Key::Up: selected_ = (selected_ + kOptionRows - 1) % kOptionRows; return Result::Nothing;
    case Key::Down: selected_ = (selected_ + 1) % kOptionRows; return Result::Nothing;
    case Key::Left: return change(selected_, -1, prefs) ? Result::Changed : Result::Nothing;
    case Key::Right: return change(selected_, +1, prefs) ? Result::Changed : Result::Nothing;
    case Key::Activate:
        // Enter flips a switch; on a volume it steps up, and from full back to nothing.
        if (int* v = volumeOf(prefs, selected_)) {
            *v = *v >= PlayerOptions::kMaxVolume ? 0 : std::min(PlayerOptions::kMaxVolume, *v + kVolumeStep);
            return Result::Changed;
        }
        return change(selected_, +1, prefs) ? Result::Changed : Result::Nothing;
    case Key::Close: open_ = false; return Result::Closed;
    }
    return Result::Nothing;
}

OptionsPanel::Result OptionsPanel::click(Vec2 at, PlayerOptions& prefs) {
    if (!open_) return Result::Nothing;
    if (!optionsPanelRect().contains(at) || optionsCloseRect().contains(at)) {
        open_ = false;
        return Result::Closed;
    }
    for (int row = 0; row < kOptionRows; ++row) {
        if (!optionsRowRect(row).contains(at)) continue;
        selected_ = row;
        if (volumeOf(prefs, row)) {
            if (optionsMinusRect(row).contains(at)) return change(row, -1, prefs) ? Result::Changed : Result::Nothing;
            if (optionsPlusRect(row).contains(at)) return change(row, +1, prefs) ? Result::Changed : Result::Nothing;
            return Result::Nothing;
        }
        return change(row, +1, prefs) ? Result::Changed : Result::Nothing;
    }
    return Result::Nothing;
}

}  // namespace qm::present
