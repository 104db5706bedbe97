/*
 * Turns the argument list into a CommandLine, or into a one-line error with no CommandLine.
 * parseCommandLine walks the arguments from left to right, hands sizes, seconds and settings to
 * small parsers that insist on using up the whole text, and stops at the first fault. Rules
 * between options are checked after the walk, so the options may come in any order. Apart from
 * asking for the language names, it works on its arguments alone and opens no file, so a bad path
 * is not noticed here.
 */
#include "frontends/desktop/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "settings/Languages.h"

namespace qm::desktop {

namespace {

// Splits at the first 'x' and requires each number to fill its side: "1280x720" gives 1280 and
// 720, while "1280x720p", "x720" and "10x20x30" are refused. w and h may already be overwritten
// when it returns false, so the caller must then drop them.
bool parseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    const char* begin = s.data();
    auto [e1, c1] = std::from_chars(begin, begin + x, w);
    auto [e2, c2] = std::from_chars(begin + x + 1, begin + s.size(), h);
    return c1 == std::errc() && e1 == begin + x && c2 == std::errc() && e2 == begin + s.size() && w >= 16 && h >= 16 &&
           w <= 8192 && h <= 8192;
}

// Accepts 0 to 86400 inclusive and leaves out untouched on failure. std::stod throws when it finds
// no number or one out of range, which the catch turns into false.
bool parseSeconds(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        const double v = std::stod(s, &used);
        // The length test refuses trailing text such as "5s". The finite test is needed because
        // stod reads "nan", and a NaN would pass both comparisons that follow.
        if (used != s.size() || !std::isfinite(v) || v < 0 || v > 24 * 3600) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

// "--set-int K=V" and its kin: the key, and the value the option says it is.
std::optional<std::string> parseSetting(const std::string& option, const std::string& value,
                                        std::vector<StoredEntry>& out) {
    const auto eq = value.find('=');
    // The first '=' divides, so a value may hold more of them: "a=b=c" gives key "a" and value
    // "b=c". An empty key is refused.
    if (eq == std::string::npos || eq == 0) return option + " needs KEY=VALUE, not '" + value + "'";
    const std::string key = value.substr(0, eq), text = value.substr(eq + 1);
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (option == "--set-int") {
        // The type of this variable sets the limits: from_chars reports 2147483648 as out of
        // range, and the option is refused instead of wrapping round.
        std::int32_t v = 0;
        auto [used, ec] = std::from_chars(begin, end, v);
        if (text.empty() || ec != std::errc() || used != end) {
            return option + " " + key + ": '" + text + "' is not a 32-bit integer";
        }
        out.push_back({key, v});
    } else if (option == "--set-float") {
        float v = 0;
        // from_chars takes a point as the decimal mark whatever the locale, so the same command
        // line reads alike everywhere.
        auto [used, ec] = std::from_chars(begin, end, v);
        if (text.empty() || ec != std::errc() || used != end) {
            return option + " " + key + ": '" + text + "' is not a number";
        }
        out.push_back({key, v});
    } else {
        // Reached for --set-text, the one other option the caller passes. Empty text is allowed
        // here: "K=" stores an empty string.
        out.push_back({key, text});
    }
    return std::nullopt;
}

}  // namespace

// Written by hand, apart from the parser: an option added, renamed or given another default has to
// be changed here as well. The default size, for one, repeats the width and height set in
// CommandLine.
std::string usageText() {
    return "usage: quillmarsh [options]\n"
           "\n"
           "  --fullscreen          start full-screen\n"
           "  --windowed            start in a window (the size is remembered)\n"
           "  --dev                 run in the development environment\n"
           "  --renderer NAME       software, accelerated or auto (the default)\n"
           "  --frames N            quit after N frames (for benchmarks and smoke tests)\n"
           "  --seed N              start every night from random seed N (0 to 2^64-1), so a\n"
           "                        night plays again the same from the same input; without\n"
           "                        it each night starts from a fresh seed (also for screenshots)\n"
           "  --replay FILE         watch a recorded night (the game keeps the last 20 in its\n"
           "                        data folder), then go on to the menu\n"
           "  --help                show this text\n"
           "  --version             show the version\n"
           "\n"
           "Screenshots, without a window or sound:\n"
           "  --screenshot FILE.png --scene NAME [--script FILE] [--at SECONDS] [--size WxH]\n"
           "      plays scene NAME to SECONDS of game time (default 0), following the script's\n"
           "      lines \"SECONDS tap PATH\", \"SECONDS key NAME\", \"SECONDS tap-at X Y\" or\n"
           "      \"SECONDS focus on|off\", and writes the frame (default 1920x1080) as PNG.\n"
           "  --layout FILE.json    also every item of that frame: where it is, and for a text\n"
           "                        what it says and whether it fits its box\n"
           "  --language NAME       in this language, as the language list shows it\n"
           "  --set-int K=V, --set-float K=V, --set-text K=V\n"
           "                        store V under K first (the store is in memory)\n"
           "  --progress LINES      the player's progress as the front end keeps it, its lines\n"
           "                        apart by spaces: \"won.1=easy,hard won.3=normal bestTime=98\"\n"
           "\n"
           "In the game, F1 shows the keys.\n";
}

// A repeated option overrides its earlier value, except the --set ones, which add up in order. The
// first fault ends the parse, so "--bogus --help" is an error while "--help --bogus" shows the
// help.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    bool sceneGiven = false;
    bool screenshotOnly = false;  // an option that only makes sense with --screenshot
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--scene --dev" asks for a scene
        // called "--dev". It moves i on, which keeps the loop from reading the value as an option;
        // a stays bound to the option's own name. False means that the list has ended.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            line.mode = RunMode::Help;
            // Returning here skips the rules after the loop, so a stray screenshot option beside
            // --help does no harm.
            return {line, {}};
        } else if (a == "--version") {
            line.mode = RunMode::Version;
            return {line, {}};
        } else if (a == "--fullscreen") {
            line.fullscreen = true;
        } else if (a == "--windowed") {
            // Not the same as leaving the field unset, which means the remembered choice.
            line.fullscreen = false;
        } else if (a == "--dev") {
            line.dev = true;
        } else if (a == "--renderer") {
            if (!value(v)) return {std::nullopt, "--renderer needs a name (software, accelerated or auto)"};
            if (v == "software") line.renderer = RendererChoice::Software;
            else if (v == "accelerated") line.renderer = RendererChoice::Accelerated;
            else if (v == "auto") line.renderer = RendererChoice::Automatic;
            else return {std::nullopt, "unknown renderer '" + v + "' (software, accelerated or auto)"};
        } else if (a == "--frames") {
            if (!value(v)) return {std::nullopt, "--frames needs a number"};
            long n = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // Zero is refused because a frames value of 0 stands for no limit. An empty value
            // fails too, as from_chars finds no digits.
            if (ec != std::errc() || end != v.data() + v.size() || n <= 0) {
                return {std::nullopt, "--frames needs a positive number, not '" + v + "'"};
            }
            line.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return {std::nullopt, "--seed needs a number"};
            std::uint64_t seed = 0;
            // With an unsigned target from_chars does not accept a minus sign, so "-1" is refused
            // and does not become a huge seed. 18446744073709551616, one past the top, is out of
            // range.
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (v.empty() || ec != std::errc() || end != v.data() + v.size()) {
                return {std::nullopt, "--seed needs a whole number from 0 to 18446744073709551615, not '" + v + "'"};
            }
            line.seed = seed;
        } else if (a == "--replay") {
            if (!value(v) || v.empty()) return {std::nullopt, "--replay needs a file name"};
            line.replay = v;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return {std::nullopt, "--screenshot needs a file name"};
            line.mode = RunMode::Screenshot;
            line.screenshot = v;
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return {std::nullopt, "--scene needs a scene name"};
            line.scene = v;
            sceneGiven = true;
            // Only noted for now, since --screenshot may still follow; the check after the loop
            // decides.
            screenshotOnly = true;
        } else if (a == "--script") {
            if (!value(v) || v.empty()) return {std::nullopt, "--script needs a file name"};
            line.script = v;
            screenshotOnly = true;
        } else if (a == "--at") {
            if (!value(v) || !parseSeconds(v, line.at)) {
                return {std::nullopt, "--at needs a number of seconds between 0 and 86400"};
            }
            screenshotOnly = true;
        } else if (a == "--layout") {
            if (!value(v) || v.empty()) return {std::nullopt, "--layout needs a file name"};
            line.layout = v;
            screenshotOnly = true;
        } else if (a == "--language") {
            if (!value(v)) return {std::nullopt, "--language needs a language name"};
            const auto names = languageNames();
            // The name must match exactly, including case; the error lists the names that would
            // have been accepted.
            if (std::find(names.begin(), names.end(), v) == names.end()) {
                std::string known;
                // The separator is left out before the first name, giving "A, B, C".
                for (std::string_view name : names) known += (known.empty() ? "" : ", ") + std::string(name);
                return {std::nullopt, "no language is called '" + v + "' (" + known + ")"};
            }
            line.language = v;
            screenshotOnly = true;
        } else if (a == "--set-int" || a == "--set-float" || a == "--set-text") {
            if (!value(v)) return {std::nullopt, a + " needs KEY=VALUE"};
            // Entries are kept in the order given, and a key given twice stays in the list twice.
            if (auto why = parseSetting(a, v, line.settings)) return {std::nullopt, *why};
            screenshotOnly = true;
        } else if (a == "--progress") {
            if (!value(v)) return {std::nullopt, "--progress needs the record's lines"};
            std::string lines = v, problem;
            // The progress parser expects one entry to a line, while an argument is easier to type
            // with spaces: "won.1=easy won.3=normal" becomes two lines.
            std::replace(lines.begin(), lines.end(), ' ', '\n');
            line.progress = present::parseProgress(lines, &problem);
            // The problem text is the sign of failure here. The record has been assigned by then,
            // but it is dropped with the rest of line.
            if (!problem.empty()) return {std::nullopt, "--progress: " + problem};
            screenshotOnly = true;
        } else if (a == "--size") {
            if (!value(v) || !parseSize(v, line.width, line.height)) {
                return {std::nullopt, "--size needs WIDTHxHEIGHT, each 16 to 8192 (e.g. 1280x720)"};
            }
            screenshotOnly = true;
        } else {
            // A bare word without dashes ends up here too, as there are no positional arguments.
            return {std::nullopt, "unknown option '" + a + "' (try --help)"};
        }
    }
    if (line.mode == RunMode::Screenshot && !sceneGiven) {
        return {std::nullopt, "--screenshot needs --scene NAME"};
    }
    // Options that do not set the flag, such as --seed, --dev and --frames, are accepted in either
    // mode. A new screenshot option needs to set the flag and be named in the message below.
    if (line.mode != RunMode::Screenshot && screenshotOnly) {
        return {std::nullopt,
                "--scene, --script, --at, --size, --layout, --language, --set-* and --progress go with "
                "--screenshot"};
    }
    // An empty path means no replay was asked for, which holds because --replay refuses an empty
    // name.
    if (line.mode == RunMode::Screenshot && !line.replay.empty()) {
        return {std::nullopt, "--replay plays in the window; it does not go with --screenshot"};
    }
    return {line, {}};
}

}  // namespace qm::desktop
