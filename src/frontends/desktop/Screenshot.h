// Screenshot mode: plays a scene headlessly (offscreen video, dummy audio) at a fixed
// 60 frames a second to a given time, following a small script, and writes the frame as
// a PNG file. Script lines, one action each, at a time in seconds from the scene start:
//   2.5 tap Office/doorButtons/LeftDoorButton    (also "tap-path"): a tap at its centre
//   3   key Space                                 a key press, as the player's keyboard
//   4   tap-at 960 540                            a tap at a logical point
//   5   focus off                                 the window loses (or, "on", regains) focus
// Blank lines and lines starting with '#' are skipped. While the window has no focus the
// script's clock runs on and the game's stands still. The run may start in a language and
// with values in its in-memory store, and write the frame's layout report beside the PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "frontends/desktop/CommandLine.h"
#include "present/HouseAds.h"
#include "present/KeyMap.h"

namespace qm::desktop {

struct ScriptLine {
    enum class Action { TapPath, Key, TapAt, Focus };
    double time = 0;
    Action action = Action::TapPath;
    std::string path;  // TapPath: the object; Key: the key's name
    Vec2 point;        // TapAt
    bool focus = true;
    int line = 0;  // where it was read, for messages
};

struct ScriptParse {
    std::vector<ScriptLine> lines;  // in time order (a stable sort: same-time lines keep theirs)
    std::string error;              // "line 3: ..." when the script cannot be used
};

ScriptParse parseScript(const std::string& text);

// Writes 0xAARRGGBB rows as a PNG: to a temporary file beside `file`, renamed over it
// once complete. Refuses to write through anything but a regular file.
bool writePng(const std::filesystem::path& file, const std::vector<std::uint32_t>& pixels, int width, int height,
              std::string& error);

// Writes `text` the same way: to a temporary file beside `file`, renamed over it.
bool writeTextFile(const std::filesystem::path& file, const std::string& text, std::string& error);

// The whole screenshot run; the exit status (0 written, 1 failed, 2 bad request).
class DesktopApp;

// What the game hands the screenshot's window: its keys, every picture path there is (for
// prefetching whole small folders), its advertising networks, and a hook called once the
// window exists (to run the networks' callbacks on its frames).
struct ScreenshotSetup {
    std::vector<present::KeyBinding> bindings;
    std::vector<std::string> pictures;
    present::HouseAds ads;
    std::span<const SoundCaption> captions;
    std::function<void(DesktopApp&)> attach;
};

int takeScreenshot(Engine& engine, const Resources& resources, const CommandLine& request, ScreenshotSetup setup,
                   std::ostream& err);

}  // namespace qm::desktop
