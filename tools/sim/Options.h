// The runner's command line: the scene, seed, frame step, end time, difficulty, store,
// the values to store first, the device language, the automatic player, the advertising
// networks and the timed actions; or a balance report. Everything is checked here,
// before anything plays; a bad option or value gives one line that names it.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/SettingsStore.h"
#include "play/RunSetup.h"

namespace qm::sim {

using play::AdsMode;

// A run as play::RunSetup has it, and what only the command line knows: the store file,
// the values to store first, the help, and the balance report.
struct Options : play::RunSetup {
    std::optional<std::filesystem::path> storePath;
    std::vector<StoredEntry> settings;  // --set-int/--set-float/--set-text, in the order given
    bool help = false;
    // --replay: plays this recorded night instead, as it was (read by the program, not here).
    std::optional<std::string> replay;

    // --balance: plays `runs` nights with the seeds 1 to runs on `jobs` processes and
    // prints the report instead of a trace.
    bool balance = false;
    int runs = 0;
    int jobs = 1;
};

// The most frames one run may play; beyond it a typo such as --dt 1e-9 would run for days.
inline constexpr double kMaxFrames = 1e9;
// The limits of a balance report.
inline constexpr int kMaxRuns = 1000000;
inline constexpr int kMaxJobs = 1024;
// A balance night plays until it is won or lost, and never longer than this (the longest
// night, on Hard, is won at 378 s).
inline constexpr double kBalanceNightSeconds = 420;

// Parses the arguments after the program name. Returns the message for standard error
// (without the program's name or a newline) when something is wrong.
std::optional<std::string> parseOptions(std::span<const std::string_view> args, Options& out);

// The names of AdsMode, as --ads takes them.
std::string_view adsModeName(AdsMode mode);

std::string_view usageText();

}  // namespace qm::sim
