/*
 * Turns the desktop's settings into lines of text and back, and keeps that text in one file.
 * Loading parses what it can, moves a file with an unreadable part aside and still returns the
 * settings it understood. Saving formats the whole set afresh, so lines the parser skipped, such
 * as unknown keys and comments, do not survive a save. An empty path means there is nowhere to
 * keep settings: loading then gives the defaults, and saving returns false without a message.
 */
#include "frontends/desktop/DesktopPrefs.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "platform/files/ReadableFile.h"
#include "platform/files/SetAside.h"

namespace qm::desktop {

namespace {

constexpr std::size_t kMaxPrefsBytes = 64 * 1024;

// The result is a view into the caller's text, so it lasts no longer than that text does. Dropping
// '\r' lets a file with Windows line endings read the same.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A whole number, saturated at the ends of int: "-99999999999" is as low as it gets.
bool parseInt(std::string_view s, int& out) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must fill the text: "12px" stops early and is refused, and so is an empty value.
    // Out of range is let through here because the next line saturates it.
    if (end != s.data() + s.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) return false;
    // from_chars leaves v untouched when the number does not fit, so the sign has to come from the
    // text. An empty text was refused above, so there is a first character to look at.
    if (ec == std::errc::result_out_of_range) v = s.front() == '-' ? INT_MIN : INT_MAX;
    out = v;
    return true;
}

// The pointer leads into `prefs` itself, which lets the parser read and clamp these four settings
// in one branch. Null means the key is none of them.
int* volumeNamed(DesktopPrefs& prefs, std::string_view key) {
    if (key == "masterVolume") return &prefs.masterVolume;
    if (key == "musicVolume") return &prefs.musicVolume;
    if (key == "effectsVolume") return &prefs.effectsVolume;
    if (key == "brightness") return &prefs.brightness;  // the same 0..100
    return nullptr;
}

// Writes `text` as the whole of a new file and flushes it to the disk.
bool writeDurably(const std::filesystem::path& path, const std::string& text) {
    // O_TRUNC clears whatever an earlier run with the same process id may have left under this
    // name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        // write may take less than it was given, so the loop goes on from `done`. A call
        // interrupted by a signal is simply tried again.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as a failure too; otherwise the loop could spin without
        // getting further.
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even when writing has
    // already failed. An error from close fails the whole write.
    return ::close(fd) == 0 && ok;
}

// An unknown word leaves `out` alone, so the setting keeps the value it had.
bool parseBool(std::string_view s, bool& out) {
    if (s == "on" || s == "true" || s == "1") {
        out = true;
        return true;
    }
    if (s == "off" || s == "false" || s == "0") {
        out = false;
        return true;
    }
    return false;
}

}  // namespace

std::filesystem::path desktopPrefsFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is to be ignored, as the XDG rules say.
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "quillmarsh" / "desktop.ini";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::filesystem::path(home) / ".config" / "quillmarsh" / "desktop.ini";
    return {};
}

// Each setting starts at its default and changes only when its value can be read. When a key
// appears twice, the later readable line wins.
DesktopPrefs parseDesktopPrefs(const std::string& text, std::string* problem) {
    DesktopPrefs prefs;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    // Only the first complaint is kept, and none if the caller's `problem` already holds text.
    auto complain = [&](std::string_view what) {
        if (problem && problem->empty()) *problem = "line " + std::to_string(lineNumber) + ": " + std::string(what);
    };
    // The [progress] section is the record's own, read as a whole by its own rules.
    bool inProgress = false;
    int progressStart = 0;
    std::string progress;
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string_view line = trim(raw);
        if (!line.empty() && line.front() == '[') {
            // Other headers merely end the progress section. Their names are not looked at, so
            // width is understood under [options], or above the first header, just as well as
            // under [window].
            inProgress = line == "[progress]";
            if (inProgress && progressStart == 0) progressStart = lineNumber;
            continue;
        }
        if (inProgress) {
            // Lines are passed on trimmed but otherwise whole, blank ones and comments included.
            progress.append(line).push_back('\n');
            continue;
        }
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            complain("not a setting");
            continue;
        }
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        int n = 0;
        bool known = true;
        bool readable = true;
        if (key == "width") {
            readable = parseInt(value, n);
            // width=100 becomes 320; width=99999999999 is first saturated to INT_MAX and then held
            // to 16384. Neither counts as a problem, so the file stays where it is.
            if (readable) prefs.width = std::clamp(n, DesktopPrefs::kMinWidth, DesktopPrefs::kMaxSide);
        } else if (key == "height") {
            readable = parseInt(value, n);
            if (readable) prefs.height = std::clamp(n, DesktopPrefs::kMinHeight, DesktopPrefs::kMaxSide);
        } else if (key == "mode") {
            readable = value == "fullscreen" || value == "windowed";
            if (readable) prefs.fullscreen = value == "fullscreen";
        } else if (int* volume = volumeNamed(prefs, key)) {
            readable = parseInt(value, n);
            if (readable) *volume = std::clamp(n, 0, DesktopPrefs::kMaxVolume);
        } else if (key == "captions") {
            readable = parseBool(value, prefs.captions);
        } else if (key == "reducedFlashing") {
            readable = parseBool(value, prefs.reducedFlashing);
        } else if (key == "warningSeen") {
            readable = parseBool(value, prefs.warningSeen);
        } else {
            known = false;  // a later version's setting: left to it
        }
        if (known && !readable) complain(std::string(key) + " has a value the game cannot read");
    }
    std::string progressProblem;
    // Runs even when the file has no [progress] section; the text is then empty.
    prefs.progress = present::parseProgress(progress, &progressProblem);
    if (!progressProblem.empty() && problem && problem->empty()) {
        *problem = "the [progress] section from line " + std::to_string(progressStart) + ": " + progressProblem;
    }
    return prefs;
}

// The keys and words written here must stay among those parseDesktopPrefs reads. [progress] comes
// last, but a header after it would end it properly.
std::string formatDesktopPrefs(const DesktopPrefs& prefs) {
    std::ostringstream out;
    out << "# Quillmarsh's desktop window, written by the game.\n"
        << "[window]\n"
        << "width=" << prefs.width << "\n"
        << "height=" << prefs.height << "\n"
        << "mode=" << (prefs.fullscreen ? "fullscreen" : "windowed") << "\n"
        << "[options]\n"
        << "masterVolume=" << prefs.masterVolume << "\n"
        << "musicVolume=" << prefs.musicVolume << "\n"
        << "effectsVolume=" << prefs.effectsVolume << "\n"
        << "brightness=" << prefs.brightness << "\n"
        << "captions=" << (prefs.captions ? "on" : "off") << "\n"
        << "reducedFlashing=" << (prefs.reducedFlashing ? "on" : "off") << "\n"
        << "warningSeen=" << (prefs.warningSeen ? "true" : "false") << "\n"
        << "[progress]\n"
        << present::formatProgress(prefs.progress);
    return out.str();
}

DesktopPrefs loadDesktopPrefs(const std::filesystem::path& file, std::ostream& err) {
    if (file.empty()) return {};
    const std::string name = file.string();
    if (const std::string kind = nonRegularKind(file); !kind.empty()) {
        err << "quillmarsh: " << name << " is " << kind << ", not a file; using the defaults\n";
        return {};
    }
    // A preferences file is a few lines; anything much bigger is not ours.
    const FileContents contents = readWholeFile(file, kMaxPrefsBytes);
    // No file yet is the ordinary first run: defaults, and nothing said.
    if (contents.missing) return {};
    std::string problem = contents.error;
    // When nothing could be read, the reader's own error stays in `problem` and the defaults stand
    // in for the parsed settings.
    const DesktopPrefs prefs = contents.bytes ? parseDesktopPrefs(*contents.bytes, &problem) : DesktopPrefs{};
    if (problem.empty()) return prefs;
    // Kept aside, never deleted: the next save writes a good file in its place.
    std::error_code ec;
    const std::filesystem::path aside = setAside(file, ec);
    err << "quillmarsh: cannot read the preferences in " << name << " (" << problem << "); ";
    if (aside.empty()) {
        err << "cannot move it aside (" << ec.message() << "); using the defaults for what it does not say\n";
    } else {
        err << "moved it to " << aside.string() << " and using the defaults for what it does not say\n";
    }
    return prefs;
}

bool saveDesktopPrefs(const std::filesystem::path& file, const DesktopPrefs& prefs, std::ostream& err) {
    if (file.empty()) return false;
    // Whatever is in its place is the player's business, not ours to replace.
    if (const std::string kind = nonRegularKind(file); !kind.empty()) {
        err << "quillmarsh: " << file.string() << " is " << kind << "; the options are not remembered\n";
        return false;
    }
    std::error_code ec;
    // The error is not looked at here: without the directory, the temporary file cannot be opened,
    // and that is reported below.
    std::filesystem::create_directories(file.parent_path(), ec);
    // It sits in the same directory because a rename cannot cross file systems. The process id
    // keeps two running games from writing to one temporary file.
    const auto temp = file.parent_path() / (file.filename().string() + ".tmp" + std::to_string(::getpid()));
    // On the disk before the rename: a power cut then leaves the old file or the new one.
    if (!writeDurably(temp, formatDesktopPrefs(prefs))) {
        err << "quillmarsh: cannot write " << temp.string() << "; the preferences are not remembered\n";
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        err << "quillmarsh: cannot replace " << file.string() << " (" << ec.message()
            << "); the preferences are not remembered\n";
        std::filesystem::remove(temp, ec);
        return false;
    }
    // The rename is a change to the directory, not to the file's contents, so flushing the file
    // did not cover it.
    syncDirectory(file.parent_path());
    return true;
}

}  // namespace qm::desktop
