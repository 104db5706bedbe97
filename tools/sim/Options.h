// The runner's command line: the scene, seed, frame step, end time, difficulty, store,
// the values to store first, the device language and the timed actions. Everything is
// checked here, before anything plays; a bad option or value gives one line that names it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Actions.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/store/SettingsStore.h"
#include "settings/DifficultyLevel.h"

namespace qm::sim {

struct Options {
    std::string scene;
    std::uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    double until = 400;
    // What Parameters holds when the game starts.
    DifficultyLevel difficulty = DifficultyLevel::Easy;
    std::optional<std::filesystem::path> storePath;
    std::vector<StoredEntry> settings;  // --set-int/--set-float/--set-text, in the order given
    SystemLanguage deviceLanguage = SystemLanguage::English;
    std::vector<Action> actions;  // in the order they run
    bool help = false;
};

// The most frames one run may play; beyond it a typo such as --dt 1e-9 would run for days.
inline constexpr double kMaxFrames = 1e9;

// Parses the arguments after the program name. Returns the message for standard error
// (without the program's name or a newline) when something is wrong.
std::optional<std::string> parseOptions(std::span<const std::string_view> args, Options& out);

std::string_view usageText();

}  // namespace qm::sim
