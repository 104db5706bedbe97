// The players' options panel: a small panel over the game (F2, or the "Options" button
// over the home scene) with the three volumes, captions and reduced flashing, worked by
// keyboard or pointer, and the warning about flashing lights and loud sounds shown over
// the home scene until it is dismissed once. State and layout, in logical pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "present/PlayerOptions.h"

namespace qm::present {

enum class OptionRow { Master, Music, Effects, Captions, ReducedFlashing };
inline constexpr int kOptionRows = 5;
inline constexpr int kVolumeStep = 10;

// Where things are, in logical pixels.
Rect optionsPanelRect();
Rect optionsRowRect(int row);
Rect optionsMinusRect(int row);  // volume rows only
Rect optionsPlusRect(int row);
Rect optionsCloseRect();
Rect optionsButtonRect();  // the "Options" entry over the main menu
Rect warningPanelRect();
Rect warningDismissRect();

// The text of one row: its name and its value ("Music volume", "80").
std::string optionName(int row);
std::string optionValue(const PlayerOptions& prefs, int row);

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

    // A key while the panel is open; the prefs are changed in place.
    Result key(Key key, PlayerOptions& prefs);
    // A click at a logical point while the panel is open. Outside the panel it closes.
    Result click(Vec2 at, PlayerOptions& prefs);

private:
    bool change(int row, int direction, PlayerOptions& prefs);

    bool open_ = false;
    int selected_ = 0;
};

}  // namespace qm::present
