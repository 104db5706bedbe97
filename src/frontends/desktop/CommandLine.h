// The game's command line: play (optionally full-screen or windowed, in the development
// environment, from a fixed seed, watching a replay first), print help or the version, or
// take a screenshot of a scene headlessly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"
#include "present/Progress.h"

namespace qm::desktop {

enum class RunMode { Play, Help, Version, Screenshot };
enum class RendererChoice { Automatic, Software, Accelerated };

struct CommandLine {
    RunMode mode = RunMode::Play;
    std::optional<bool> fullscreen;  // unset: as remembered
    bool dev = false;
    RendererChoice renderer = RendererChoice::Automatic;
    long frames = 0;                    // quit after this many frames; 0 runs until the window closes
    std::optional<std::uint64_t> seed;  // every night's seed; unset: a fresh one each night
    std::filesystem::path replay;       // a replay to watch first; empty: none

    // Screenshot mode.
    std::filesystem::path screenshot;
    std::string scene;
    std::filesystem::path script;
    double at = 0;
    int width = 1920;
    int height = 1080;
    std::filesystem::path layout;       // the frame's layout report, as JSON; empty: none
    std::string language;               // the language to start in, as the list shows it; empty: as stored
    std::vector<StoredEntry> settings;  // written to the in-memory store first, in the order given
    present::ProgressRecord progress;   // the front end's record of the player's progress
};

struct ParseResult {
    std::optional<CommandLine> line;
    std::string error;  // one line, set when `line` is empty
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

}  // namespace qm::desktop
