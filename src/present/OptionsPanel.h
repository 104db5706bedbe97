// The players' options panel: a small panel over the game (F2, a scene's options control
// such as the main menu's "Options", the pause menu) with the three volumes, captions,
// reduced flashing, the brightness, full screen and the game's language, worked by
// keyboard or pointer, and the warning about flashing lights and loud sounds shown over
// the home scene until it is dismissed once. State and layout, in logical pixels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "present/PlayerOptions.h"

namespace qm::present {

enum class OptionRow { Master, Music, Effects, Captions, ReducedFlashing, Brightness, Fullscreen, Language };
inline constexpr int kOptionRows = 8;
inline constexpr int kVolumeStep = 10;  // the brightness too

// Everything the panel shows and changes: the player's options, and what lies beyond
// them, which a row shows but leaves alone where there is no way to change it.
struct OptionsState {
    PlayerOptions options;
    std::optional<bool> fullscreen;      // the window fills the screen; none: no way to change it
    std::vector<std::string> languages;  // the scene's language list, in its order; empty: none
    int language = -1;                   // the entry it shows (-1: none)
    std::string languageName;            // the game's language, shown when no entry is
    bool languageLocked = false;         // a night: the language stays as the night began
    friend bool operator==(const OptionsState&, const OptionsState&) = default;
};

// Where things are, in logical pixels.
Rect optionsPanelRect();
Rect optionsRowRect(int row);
Rect optionsMinusRect(int row);  // the rows that step (volumes, brightness, language)
Rect optionsPlusRect(int row);
Rect optionsCloseRect();
Rect warningPanelRect();
Rect warningDismissRect();

// The text of one row: its name and its value ("Music volume", "80"; in a night the
// language row's value says why it stays).
std::string optionName(int row);
std::string optionValue(const OptionsState& state, int row);
// Whether the row steps down and up (with − and +) rather than switching.
bool optionSteps(int row);
// Whether the row can be changed now.
bool optionChangeable(const OptionsState& state, int row);

class OptionsPanel {
public:
    enum class Key { Up, Down, Left, Right, Activate, Close };
    enum class Result { Nothing, Changed, Closed };

    bool isOpen() const { return open_; }
    void show() {
        open_ = true;
        selected_ = 0;
    }
    void hide() { open_ = false; }
    int selected() const { return selected_; }

    // A key while the panel is open; the state is changed in place.
    Result key(Key key, OptionsState& state);
    // A click at a logical point while the panel is open. Outside the panel it closes.
    Result click(Vec2 at, OptionsState& state);

private:
    bool change(int row, int direction, OptionsState& state);

    bool open_ = false;
    int selected_ = 0;
};

}  // namespace qm::present
