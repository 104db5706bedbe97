// The players' options as the desktop shows them: a small panel over the game (F2, or
// the "Options" button over the main menu) with the three volumes, captions and reduced
// flashing, worked by keyboard or mouse, and the warning about flashing lights and loud
// sounds shown over the main menu until it is dismissed once. Only state and layout
// live here, in logical pixels; the app feeds it keys and clicks, the renderer draws it.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "frontends/desktop/DesktopPrefs.h"

namespace qm::desktop {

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
std::string optionValue(const DesktopPrefs& prefs, int row);
inline constexpr const char* kWarningMessage =
    "This game contains flashing lights, sudden loud sounds and jump scares.\n"
    "Reduced flashing and the volumes are in Options (F2).";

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
    Result key(Key key, DesktopPrefs& prefs);
    // A click at a logical point while the panel is open. Outside the panel it closes.
    Result click(Vec2 at, DesktopPrefs& prefs);

private:
    bool change(int row, int direction, DesktopPrefs& prefs);

    bool open_ = false;
    int selected_ = 0;
};

}  // namespace qm::desktop
