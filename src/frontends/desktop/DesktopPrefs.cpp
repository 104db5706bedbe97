#include "frontends/desktop/DesktopPrefs.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace qm::desktop {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool parseInt(std::string_view s, int& out) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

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

DesktopPrefs parseDesktopPrefs(const std::string& text) {
    DesktopPrefs prefs;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[') continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        int n = 0;
        if (key == "width" && parseInt(value, n)) {
            prefs.width = std::clamp(n, DesktopPrefs::kMinWidth, DesktopPrefs::kMaxSide);
        } else if (key == "height" && parseInt(value, n)) {
            prefs.height = std::clamp(n, DesktopPrefs::kMinHeight, DesktopPrefs::kMaxSide);
        } else if (key == "mode") {
            if (value == "fullscreen") prefs.fullscreen = true;
            if (value == "windowed") prefs.fullscreen = false;
        } else if ((key == "masterVolume" || key == "musicVolume" || key == "effectsVolume") && parseInt(value, n)) {
            const int v = std::clamp(n, 0, DesktopPrefs::kMaxVolume);
            if (key == "masterVolume") prefs.masterVolume = v;
            else if (key == "musicVolume") prefs.musicVolume = v;
            else prefs.effectsVolume = v;
        } else if (key == "captions") {
            parseBool(value, prefs.captions);
        } else if (key == "reducedFlashing") {
            parseBool(value, prefs.reducedFlashing);
        } else if (key == "warningSeen") {
            parseBool(value, prefs.warningSeen);
        }
    }
    return prefs;
}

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
        << "captions=" << (prefs.captions ? "on" : "off") << "\n"
        << "reducedFlashing=" << (prefs.reducedFlashing ? "on" : "off") << "\n"
        << "warningSeen=" << (prefs.warningSeen ? "true" : "false") << "\n";
    return out.str();
}

DesktopPrefs loadDesktopPrefs(const std::filesystem::path& file, std::ostream& err) {
    if (file.empty()) return {};
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    if (!std::filesystem::is_regular_file(file, ec)) {
        err << "quillmarsh: " << file.string() << " is not a file; using the default window\n";
        return {};
    }
    // A preferences file is a few lines; anything much bigger is not ours.
    if (std::filesystem::file_size(file, ec) > 64 * 1024) {
        err << "quillmarsh: " << file.string() << " is too big to be window preferences; ignoring it\n";
        return {};
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return parseDesktopPrefs(text.str());
}

bool saveDesktopPrefs(const std::filesystem::path& file, const DesktopPrefs& prefs, std::ostream& err) {
    if (file.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const auto temp = file.parent_path() / (file.filename().string() + ".tmp" + std::to_string(::getpid()));
    {
        std::ofstream out(temp, std::ios::trunc);
        out << formatDesktopPrefs(prefs);
        out.flush();
        if (!out) {
            err << "quillmarsh: cannot write " << temp.string() << "; the window size is not remembered\n";
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        err << "quillmarsh: cannot replace " << file.string() << " (" << ec.message()
            << "); the window size is not remembered\n";
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace qm::desktop
