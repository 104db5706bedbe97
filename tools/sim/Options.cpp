/*
 * Turns the command line into an Options value, or into one line saying what is wrong.
 * parseOptions walks the arguments once and hands each option with its value to parseValue, which
 * checks that value alone and stores it. Rules that involve several options wait until the walk is
 * over, since options may come in any order. Everything is gathered in a local Options that is
 * moved to the caller's only on success, so a failed parse leaves the caller's untouched. Script
 * files are read during the walk, while a store or replay path is only kept.
 */
#include "Options.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "play/Json.h"
#include "play/Parse.h"
#include "play/Player.h"
#include "platform/files/ReadableFile.h"

namespace qm::sim {

namespace {

// Far more than any script.
constexpr std::size_t kMaxScriptBytes = 64u << 20;

// Splits at the first '=', so a text may itself hold more of them: a=b=c stores b=c under a. The
// option decides the type held in the entry, and openRunStore later picks setInt, setFloat or
// setString by that type. A repeated key is not refused; its entries stay in the order given.
std::optional<std::string> parseSetting(std::string_view option, std::string_view value,
                                        std::vector<StoredEntry>& out) {
    const std::string where = std::string(option) + " " + play::quote(value);
    const std::size_t eq = value.find('=');
    if (eq == std::string_view::npos) return where + ": needs KEY=VALUE";
    const std::string_view key = value.substr(0, eq);
    const std::string_view text = value.substr(eq + 1);
    if (key.empty()) return where + ": the key is empty";
    if (option == "--set-int") {
        const auto v = play::parseInt32(text);
        if (!v) return where + ": " + play::quote(text) + " is not a 32-bit integer";
        out.push_back({std::string(key), *v});
    } else if (option == "--set-float") {
        const auto v = play::parseFloatValue(text);
        if (!v) return where + ": " + play::quote(text) + " is not a 32-bit real (or nan, inf, -inf)";
        out.push_back({std::string(key), *v});
    } else {
        // Reached for --set-text only, whose text may be empty.
        out.push_back({std::string(key), std::string(text)});
    }
    return std::nullopt;
}

std::optional<std::string> parseDifficulty(std::string_view value, DifficultyLevel& out) {
    if (value == "easy") {
        out = DifficultyLevel::Easy;
    } else if (value == "normal") {
        out = DifficultyLevel::Normal;
    } else if (value == "hard") {
        out = DifficultyLevel::Hard;
    } else {
        return "--difficulty " + play::quote(value) + ": needs easy, normal or hard";
    }
    return std::nullopt;
}

// One option that takes a value. `value` is the argument after it.
std::optional<std::string> parseValue(std::string_view option, std::string_view value, Options& out) {
    const std::string where = std::string(option) + " " + play::quote(value);
    if (option == "--scene") {
        if (value.empty()) return where + ": needs a scene name";
        out.scene = std::string(value);
    } else if (option == "--seed") {
        const auto v = play::parseUint64(value);
        if (!v) return where + ": needs a whole number from 0 to 18446744073709551615";
        out.seed = *v;
    } else if (option == "--dt") {
        const auto v = play::parseFinite(value);
        // Zero must be refused, as the frame count divides by dt.
        if (!v || !(*v > 0)) return where + ": needs a number of seconds above 0";
        out.dt = *v;
    } else if (option == "--until") {
        const auto v = play::parseFinite(value);
        // Zero is allowed here, unlike for --dt.
        if (!v || *v < 0) return where + ": needs a number of seconds, 0 or more";
        out.until = *v;
    } else if (option == "--difficulty") {
        return parseDifficulty(value, out.difficulty);
    } else if (option == "--store") {
        if (value.empty()) return where + ": needs the path of a database file";
        out.storePath = std::filesystem::path(value);
    } else if (option == "--set-int" || option == "--set-float" || option == "--set-text") {
        return parseSetting(option, value, out.settings);
    } else if (option == "--device-language") {
        const auto language = systemLanguageFromName(value);
        if (!language) return where + ": not a language name such as English, French or ChineseSimplified";
        out.deviceLanguage = *language;
    } else if (option == "--policy") {
        // The accepted names come from play::kPolicies, but the message spells them out, so a new
        // policy needs both changed.
        if (std::find(std::begin(play::kPolicies), std::end(play::kPolicies), value) == std::end(play::kPolicies)) {
            return where + ": needs idle or guard";
        }
        out.policy = std::string(value);
    } else if (option == "--ads") {
        if (value == "load") {
            out.ads = AdsMode::Load;
        } else if (value == "fail") {
            out.ads = AdsMode::Fail;
        } else {
            return where + ": needs load or fail";
        }
    } else if (option == "--runs") {
        const auto v = play::parseInt32(value);
        // Since 0 is refused here, a runs of 0 later can only mean that --runs was not given.
        if (!v || *v < 1 || *v > kMaxRuns)
            return where + ": needs a whole number from 1 to " + std::to_string(kMaxRuns);
        out.runs = *v;
    } else if (option == "--jobs") {
        const auto v = play::parseInt32(value);
        if (!v || *v < 1 || *v > kMaxJobs)
            return where + ": needs a whole number from 1 to " + std::to_string(kMaxJobs);
        out.jobs = *v;
    } else if (option == "--script") {
        // A script may come from a pipe (`--script <(...)`); opening one never waits.
        const FileContents script =
            readWholeFile(std::filesystem::path(value), kMaxScriptBytes, FileAccept::RegularOrPipe);
        if (!script.bytes) {
            // Errors that begin with "is" or "holds" already read as a sentence after the file's
            // name; others are wrapped in "cannot be read (...)".
            const bool said = script.error.starts_with("is ") || script.error.starts_with("holds ");
            return where + ": " + (said ? script.error : "cannot be read (" + script.error + ")");
        }
        const std::string& text = *script.bytes;
        // The script's own message is returned without the option in front, while --do adds its
        // prefix itself. Both options add to the same actions and may be repeated and mixed.
        if (auto why = out.actions.addScript(text, value)) return *why;
    } else if (option == "--replay") {
        if (value.empty()) return where + ": needs the path of a replay file";
        out.replay = std::string(value);
    } else if (option == "--do") {
        if (auto why = out.actions.addLine(value)) return "--do " + play::quote(value) + ": " + *why;
    } else {
        return "unknown option " + play::quote(option);
    }
    return std::nullopt;
}

// An option has to be both here and in parseValue: one missing here is refused before parseValue
// sees it, and one missing there ends in its last branch. Flags without a value, such as
// --balance, are handled in parseOptions and must stay out, or they would swallow the next
// argument.
constexpr std::string_view kValueOptions[] = {
    "--scene",  "--seed",    "--dt",        "--until",    "--difficulty",
    "--store",  "--set-int", "--set-float", "--set-text", "--device-language",
    "--policy", "--ads",     "--runs",      "--jobs",     "--script",
    "--do",     "--replay",
};

// Options that mean nothing in a balance report: its seeds are 1 to --runs, each night
// plays to its end in a fresh store, and nothing is scripted.
constexpr std::string_view kNotWithBalance[] = {"--seed", "--until", "--store", "--script", "--do"};
// Options that belong to the balance report only.
constexpr std::string_view kBalanceOnly[] = {"--runs", "--jobs"};

// The scenes a balance report can play: the nights that end at 6 AM or in an attack.
constexpr std::string_view kBalanceScenes[] = {"Night1", "Night2", "Night3", "Night4",
                                               "Night5", "Night6", "Night7", "CustomNightmare"};

template <class Range>
bool contains(const Range& range, std::string_view name) {
    return std::find(std::begin(range), std::end(range), name) != std::end(range);
}

}  // namespace

std::optional<std::string> parseOptions(std::span<const std::string_view> args, Options& out) {
    Options options;
    // The options that took a value, in order, for the checks after the loop. Presence can't be
    // read from the fields, since an option given with its default value looks the same as one
    // left out.
    std::vector<std::string_view> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view option = args[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (option == "--balance") {
            options.balance = true;
            continue;
        }
        // Tested before the missing value, so a mistyped last option is called unknown instead of
        // being said to need a value.
        const bool known = contains(kValueOptions, option);
        if (!known) {
            if (option.starts_with("-")) return "unknown option " + play::quote(option);
            return "unexpected argument " + play::quote(option) + " (options come as --name VALUE)";
        }
        if (i + 1 == args.size()) return std::string(option) + " needs a value";
        given.push_back(option);
        // The next argument is taken as the value whatever it looks like: --until -5 gets the
        // range message, and --scene --help asks for a scene named --help.
        if (auto why = parseValue(option, args[++i], options)) return why;
    }
    // Help skips the checks below, so it works without --scene, but a bad option or value anywhere
    // on the line has already returned its error.
    if (options.help) {
        out = std::move(options);
        return std::nullopt;
    }
    // This comes before the --scene check because a replay needs no scene on the command line.
    if (options.replay) {
        // A replay holds its night's scene, seed, settings and input: nothing may change them.
        for (std::string_view option : given) {
            if (option != "--replay")
                return std::string(option) + " has no place beside --replay (a replay plays as it was)";
        }
        // --balance takes no value and so is not in given; it needs its own test.
        if (options.balance) return "--balance has no place beside --replay (a replay plays as it was)";
        out = std::move(options);
        return std::nullopt;
    }
    if (options.scene.empty()) return "--scene NAME is required";
    for (std::string_view option : given) {
        if (options.balance && contains(kNotWithBalance, option)) {
            return std::string(option) + " has no place in a balance report (--balance plays the seeds 1 to --runs)";
        }
        if (!options.balance && contains(kBalanceOnly, option)) {
            return std::string(option) + " belongs to a balance report: add --balance";
        }
    }
    if (options.balance) {
        if (!contains(kBalanceScenes, options.scene)) {
            return "--scene " + play::quote(options.scene) +
                   ": a balance report plays a night that ends (Night1 to Night7 or CustomNightmare)";
        }
        if (options.runs == 0) return "--balance needs --runs N";
        // --until was refused above, so this replaces no choice of the user's. It must be set
        // before the frame limit is checked, so that the limit covers balance nights too: with
        // --dt 1e-7 the 420 seconds would take 4.2 billion frames and are refused, while 1e-6
        // passes with 420 million.
        options.until = kBalanceNightSeconds;
    }
    // Worked out in floating point, so a huge quotient can't wrap around as an integer would; even
    // infinity compares as above the limit.
    if (options.until / options.dt + 1 > kMaxFrames) {
        std::string until, dt;
        play::appendShortestDouble(until, options.until);
        play::appendShortestDouble(dt, options.dt);
        return "--until " + until + " with --dt " + dt + " would play more than a billion frames";
    }
    // Done once, after the last --script or --do has added its actions, because these may come in
    // any order on the command line.
    options.actions.order();
    out = std::move(options);
    return std::nullopt;
}

// Whatever is not Load reads as "fail", so a third mode would need a branch here as well as in
// parseValue.
std::string_view adsModeName(AdsMode mode) { return mode == AdsMode::Load ? "load" : "fail"; }

// Written by hand and not built from kValueOptions, so a new option has to be added here too.
// Unlike the error messages, it ends with its own newline.
std::string_view usageText() {
    return "usage: quillmarsh-sim --scene NAME [--seed N] [--dt S] [--until SECONDS]\n"
           "         [--difficulty easy|normal|hard] [--store PATH] [--set-int K=V]\n"
           "         [--set-float K=V] [--set-text K=V] [--device-language NAME]\n"
           "         [--policy idle|guard] [--ads load|fail]\n"
           "         [--script FILE] [--do \"SECONDS ACTION\"]...\n"
           "       quillmarsh-sim --replay FILE\n"
           "       quillmarsh-sim --balance --scene NIGHT --runs N [--jobs J]\n"
           "         [--difficulty easy|normal|hard] [--policy idle|guard] [--dt S]\n"
           "         [--set-int K=V] [--set-float K=V] [--set-text K=V]\n"
           "         [--device-language NAME] [--ads load|fail]\n"
           "Plays a scene headlessly and prints its trace as JSON lines, plays a recorded\n"
           "night and prints its end line, or plays N nights and prints the balance report\n"
           "as one JSON object (docs/runner.md).\n";
}

}  // namespace qm::sim
