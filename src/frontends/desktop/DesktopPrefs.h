// The desktop's own preferences: the window's size and whether it is full-screen, the
// players' options (volumes, captions, reduced flashing, the warning seen once) and the
// record of their progress (its lines in a [progress] section), remembered between runs
// in $XDG_CONFIG_HOME/quillmarsh/desktop.ini (else ~/.config/quillmarsh/desktop.ini).
// Kept apart from the game's settings store.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "present/PlayerOptions.h"
#include "present/Progress.h"

namespace qm::desktop {

struct DesktopPrefs : present::PlayerOptions {
    static constexpr int kMinWidth = 320;
    static constexpr int kMinHeight = 180;
    static constexpr int kMaxSide = 16384;

    int width = 1280;  // the windowed size, kept while full-screen
    int height = 720;
    bool fullscreen = false;
    present::ProgressRecord progress;  // a record that cannot be read is empty
    friend bool operator==(const DesktopPrefs&, const DesktopPrefs&) = default;
};

// The file's place; empty when neither an absolute XDG_CONFIG_HOME nor HOME is known.
std::filesystem::path desktopPrefsFile();

// Defaults for a missing file. A file that cannot be read, or holds a line that cannot,
// is told in one line and renamed aside (never deleted); what it did say is kept. Anything
// but a regular file is refused unopened. Sizes are held within kMin..kMaxSide and
// volumes within 0..kMaxVolume, however far outside int a number lies.
DesktopPrefs loadDesktopPrefs(const std::filesystem::path& file, std::ostream& err);
// Unknown settings are skipped; the first line that cannot be read is named in `problem`.
DesktopPrefs parseDesktopPrefs(const std::string& text, std::string* problem = nullptr);
std::string formatDesktopPrefs(const DesktopPrefs& prefs);

// Writes a temporary file beside it, flushed to the disk, and renames it over the old one,
// so neither a crash nor a power cut leaves half a file; creates the directory. False,
// with one message, on failure.
bool saveDesktopPrefs(const std::filesystem::path& file, const DesktopPrefs& prefs, std::ostream& err);

}  // namespace qm::desktop
