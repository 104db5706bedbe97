/*
 * Turns lines of text, each a time in seconds followed by a verb and its arguments, into actions
 * that drive the game through an ActionHost. A table pairs each verb with a parser, which checks
 * the arguments and fills the Action, and a runner, which hands those fields to the host. Both
 * answer nullopt for success, or words saying what went wrong. ActionScript keeps just the time
 * and text of each accepted line and parses the text again when an action is asked for. Entries
 * stand in the order added until order() sorts them by time, so it has to follow the last
 * addition.
 */
#include "play/Actions.h"

#include <algorithm>
#include <cstdint>

#include "play/Parse.h"
#include "play/Player.h"
#include "platform/engine/SceneObject.h"
#include "scenes/OfficeScene.h"
#include "settings/Languages.h"

namespace qm::play {

namespace {

// The comma goes in before a name once something has been written, so one item gets no comma and
// an empty list gives an empty string. `nameOf` lets the same loop serve lists of strings and of
// structs.
std::string joinNames(const auto& items, auto nameOf) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += ", ";
        out += nameOf(item);
    }
    return out;
}

// The arguments arrive already trimmed, so spaces after the verb pass and any other text is
// refused.
std::optional<std::string> noArguments(std::string_view args, Action&) {
    if (!args.empty()) return "takes no arguments";
    return std::nullopt;
}

// --- tap TARGET, cam ROOM, tap-path PATH --------------------------------------------

std::optional<std::string> parseTap(std::string_view args, Action& action) {
    const auto& targets = tapTargets();
    const auto it = std::find_if(targets.begin(), targets.end(), [&](const TapTarget& t) { return t.name == args; });
    if (it == targets.end()) {
        return "unknown tap target " + quote(args) + " (one of " +
               joinNames(targets, [](const TapTarget& t) { return std::string(t.name); }) + ")";
    }
    // All the target's paths are copied in their listed order, because which of them is active is
    // not known until the action runs.
    action.paths = it->paths;
    return std::nullopt;
}

// The room is checked while parsing, so a misspelt one is refused when the line is added and not
// in the middle of a run.
std::optional<std::string> parseCam(std::string_view args, Action& action) {
    const auto& rooms = cameraRooms();
    if (std::find(rooms.begin(), rooms.end(), args) == rooms.end()) {
        return "unknown room " + quote(args) + " (one of " + joinNames(rooms, [](const std::string& r) { return r; }) +
               ")";
    }
    action.paths = {"camMenu/Map/" + std::string(args)};
    return std::nullopt;
}

std::optional<std::string> parseTapPath(std::string_view args, Action& action) {
    // The rest of the line is the path: object names may hold spaces ("enemies/Bert Left Door").
    if (args.empty()) return "needs a path of object names";
    // Refuses "/a", "a/" and "a//b". Reading front() and back() relies on the check for empty
    // arguments above.
    if (args.front() == '/' || args.back() == '/' || args.find("//") != std::string_view::npos) {
        return "path " + quote(args) + " has an empty name in it";
    }
    action.paths = {std::string(args)};
    return std::nullopt;
}

// Shared by every verb whose parser boils down to a list of paths, from tap and cam to the menu
// buttons and info. The host's answer is passed on unchanged.
std::optional<std::string> runTap(ActionHost& host, const Action& action) { return host.tapFirstActive(action.paths); }

// --- focus on|off --------------------------------------------------------------------

std::optional<std::string> parseFocus(std::string_view args, Action& action) {
    if (args == "on") {
        action.flag = true;
    } else if (args == "off") {
        action.flag = false;
    } else {
        return "needs on or off, not " + quote(args);
    }
    return std::nullopt;
}

std::optional<std::string> runFocus(ActionHost& host, const Action& action) {
    host.setFocus(action.flag);
    return std::nullopt;
}

// --- drag X0 Y0 X1 Y1 SECONDS --------------------------------------------------------

std::optional<std::string> parseDrag(std::string_view args, Action& action) {
    const std::vector<std::string_view> parts = words(args);
    // Exactly five words, so the loop fills numbers 0 to 4 and runDrag can read them all without a
    // count.
    if (parts.size() != 5) return "needs five numbers: X0 Y0 X1 Y1 SECONDS";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto v = parseFinite(parts[i]);
        if (!v) return quote(parts[i]) + " is not a number";
        action.numbers[i] = *v;
    }
    // A length of zero is accepted, and the coordinates have no range check here.
    if (action.numbers[4] < 0) return "its length of " + quote(parts[4]) + " seconds is negative";
    return std::nullopt;
}

std::optional<std::string> runDrag(ActionHost& host, const Action& action) {
    const auto& n = action.numbers;
    host.drag({static_cast<float>(n[0]), static_cast<float>(n[1])},
              {static_cast<float>(n[2]), static_cast<float>(n[3])}, n[4]);
    return std::nullopt;
}

// --- snapshot ------------------------------------------------------------------------

std::optional<std::string> runSnapshot(ActionHost& host, const Action&) {
    host.snapshot();
    return std::nullopt;
}

// --- The menus: night N, difficulty N, newspaper, endless, extras, custom, back, apply

// The button of each menu verb that takes no arguments, in order of preference.
struct MenuButton {
    std::string_view verb;
    std::vector<std::string> paths;
};

// Built on the first call and kept for the rest of the program, so the reference stays good.
const std::vector<MenuButton>& menuButtons() {
    static const std::vector<MenuButton> buttons = {
        {"newspaper", {"newspaper/StartNightButton"}},
        {"endless", {"canvas/Endless"}},
        {"extras", {"canvas/Extras"}},
        {"custom", {"canvas/Custom"}},
        // The custom-night panel's, or the extras screen's.
        {"back", {"CustomNightmareSettings/Back", "Back"}},
        {"apply", {"CustomNightmareSettings/Apply"}},
    };
    return buttons;
}

std::optional<std::string> parseMenuButton(std::string_view args, Action& action) {
    if (auto why = noArguments(args, action)) return why;
    for (const MenuButton& b : menuButtons()) {
        // `action.type` must be set before the parser is called, as parseActionText does. A verb
        // given this parser in kActions also needs a row in menuButtons(): without one the paths
        // stay empty and no error is raised.
        if (b.verb == action.type->verb) action.paths = b.paths;
    }
    return std::nullopt;
}

// A whole number from `low` to `high`.
std::optional<int> wholeIn(std::string_view text, int low, int high) {
    // Both bounds are included. Text that does not parse and a number out of range give the same
    // nullopt, so a caller needs one message for both.
    const auto v = parseInt32(text);
    if (!v || *v < low || *v > high) return std::nullopt;
    return *v;
}

std::optional<std::string> parseNight(std::string_view args, Action& action) {
    const auto n = wholeIn(args, 1, 7);
    if (!n) return "needs a night from 1 to 7, not " + quote(args);
    // For example, "night 3" gives the path "canvas/Night3".
    action.paths = {"canvas/Night" + std::to_string(*n)};
    return std::nullopt;
}

std::optional<std::string> parseDifficultyButton(std::string_view args, Action& action) {
    // As the buttons pass it: 1 Easy, 2 Normal, 3 Hard.
    static const char* const kButtons[] = {"Easy", "Normal", "Hard"};
    const auto n = wholeIn(args, 1, 3);
    if (!n) return "needs 1 (Easy), 2 (Normal) or 3 (Hard), not " + quote(args);
    // The check above keeps n within 1 to 3, so the index stays within 0 to 2: "difficulty 2"
    // reads kButtons[1] and gives "DifficultyButtons/Normal".
    action.paths = {std::string("DifficultyButtons/") + kButtons[*n - 1]};
    return std::nullopt;
}

// --- toggle NAME on|off, slider NAME VALUE (the custom-night panel) ----------------

constexpr std::string_view kEnemies[] = {"Bert", "Ronald", "Polly", "Garry"};
// These words are both what a script may say and part of the object's path, so their spelling must
// match the scene. Toys has a toggle but is not in kEnemies, so "slider Toys 5" and "info Toys"
// are refused.
constexpr std::string_view kToggles[] = {"Bert", "Ronald", "Polly", "Garry", "Toys"};

// Returns nullopt when the name is found and the complaint when it is not, so callers can write
// `if (auto why = ...) return why`. The match is exact, including case. It is a template so that
// it takes plain arrays as well as the list of languages; the elements must convert to
// string_view.
template <class Names>
std::optional<std::string> oneOf(std::string_view name, const Names& names, std::string_view what) {
    if (std::find(std::begin(names), std::end(names), name) != std::end(names)) return std::nullopt;
    return "unknown " + std::string(what) + " " + quote(name) + " (one of " +
           joinNames(names, [](std::string_view n) { return std::string(n); }) + ")";
}

std::optional<std::string> parseToggle(std::string_view args, Action& action) {
    const std::vector<std::string_view> parts = words(args);
    if (parts.size() != 2) return "needs a name and on or off: toggle NAME on|off";
    if (auto why = oneOf(parts[0], kToggles, "toggle")) return why;
    if (parts[1] == "on") {
        action.flag = true;
    } else if (parts[1] == "off") {
        action.flag = false;
    } else {
        return "needs on or off, not " + quote(parts[1]);
    }
    // For example, "toggle Bert on" sets the flag and gives "CustomNightmareSettings/BertToggle".
    action.paths = {"CustomNightmareSettings/" + std::string(parts[0]) + "Toggle"};
    return std::nullopt;
}

std::optional<std::string> runToggle(ActionHost& host, const Action& action) {
    // A toggle that already shows the wanted state is left alone.
    const bool on = action.flag;
    return host.operate(action.paths, [on](SceneObject& o) {
        // The tap is sent only when the state differs, so repeating "toggle Bert on" does not
        // switch it back off. An object without a toggle is left untouched.
        if (o.toggle() && o.toggle()->isOn() != on) o.tap();
    });
}

std::optional<std::string> parseSlider(std::string_view args, Action& action) {
    const std::vector<std::string_view> parts = words(args);
    if (parts.size() != 2) return "needs a name and a value: slider NAME VALUE";
    if (auto why = oneOf(parts[0], kEnemies, "slider")) return why;
    const auto v = parseFinite(parts[1]);
    if (!v) return quote(parts[1]) + " is not a number";
    action.numbers[0] = *v;
    // For example, "slider Polly 12.5" stores 12.5 and gives
    // "CustomNightmareSettings/PollySlider".
    action.paths = {"CustomNightmareSettings/" + std::string(parts[0]) + "Slider"};
    return std::nullopt;
}

std::optional<std::string> runSlider(ActionHost& host, const Action& action) {
    // Where the finger lets go: the slider keeps the value within its range and steps.
    const auto value = static_cast<float>(action.numbers[0]);
    return host.operate(action.paths, [value](SceneObject& o) {
        if (o.slider()) o.slider()->setValue(value);
    });
}

// --- language NAME, info NAME ----------------------------------------------------------

std::optional<std::string> parseLanguage(std::string_view args, Action& action) {
    // The rest of the line is the name, as the option reads (it may hold spaces).
    if (args.empty()) return "needs a language as the list shows it";
    // The whole argument text is compared as one name and not split into words, so spaces inside
    // it must match the list exactly.
    if (auto why = oneOf(args, languageNames(), "language")) return why;
    action.name = std::string(args);
    // The main menu's list, or the extras screen's.
    action.paths = {"canvas/Language", "Language"};
    return std::nullopt;
}

std::optional<std::string> runLanguage(ActionHost& host, const Action& action) {
    const std::string& name = action.name;
    // The callback holds a reference to the action's name, so it is valid only while the action
    // lives and must not be kept for later.
    return host.operate(action.paths, [&name](SceneObject& o) {
        // The position is looked up in the dropdown itself, so its options need not stand in the
        // same order as languageNames().
        if (Dropdown* d = o.dropdown()) d->select(d->indexOf(name));
    });
}

// The character's name is the whole path, so "info Bert" taps the object "Bert" through runTap.
std::optional<std::string> parseInfo(std::string_view args, Action& action) {
    if (auto why = oneOf(args, kEnemies, "character")) return why;
    action.paths = {std::string(args)};
    return std::nullopt;
}

// --- close-ad, policy NAME ------------------------------------------------------------

std::optional<std::string> runCloseAd(ActionHost& host, const Action&) {
    host.closeAd();
    return std::nullopt;
}

// The usage text in kActions spells the policies out by hand, so a change to kPolicies has to be
// made there too.
std::optional<std::string> parsePolicy(std::string_view args, Action& action) {
    if (auto why = oneOf(args, kPolicies, "policy")) return why;
    action.name = std::string(args);
    return std::nullopt;
}

std::optional<std::string> runPolicy(ActionHost& host, const Action& action) {
    host.setPolicy(action.name);
    return std::nullopt;
}

// Each row holds the verb, the usage shown in the error for an unknown action, the parser and the
// runner. Lookup takes the first row whose verb matches, so verbs must be unique.
constexpr ActionType kActions[] = {
    {"tap", "tap TARGET", parseTap, runTap},
    {"cam", "cam ROOM", parseCam, runTap},
    {"tap-path", "tap-path A/B/C", parseTapPath, runTap},
    {"focus", "focus on|off", parseFocus, runFocus},
    {"drag", "drag X0 Y0 X1 Y1 SECONDS", parseDrag, runDrag},
    {"snapshot", "snapshot", noArguments, runSnapshot},
    {"night", "night 1-7", parseNight, runTap},
    {"difficulty", "difficulty 1|2|3", parseDifficultyButton, runTap},
    {"newspaper", "newspaper", parseMenuButton, runTap},
    {"endless", "endless", parseMenuButton, runTap},
    {"extras", "extras", parseMenuButton, runTap},
    {"custom", "custom", parseMenuButton, runTap},
    {"back", "back", parseMenuButton, runTap},
    {"apply", "apply", parseMenuButton, runTap},
    {"toggle", "toggle NAME on|off", parseToggle, runToggle},
    {"slider", "slider NAME VALUE", parseSlider, runSlider},
    {"language", "language NAME", parseLanguage, runLanguage},
    {"info", "info NAME", parseInfo, runTap},
    {"close-ad", "close-ad", noArguments, runCloseAd},
    {"policy", "policy idle|guard", parsePolicy, runPolicy},
};

}  // namespace

// The span views a constant array that lives as long as the program, so an Action may keep a
// pointer to its row.
std::span<const ActionType> actionTable() { return kActions; }

// The names are what parseTap matches and lists in its error, so a new target needs just a row
// here.
const std::vector<TapTarget>& tapTargets() {
    static const std::vector<TapTarget> targets = {
        {"left-door", {"Office/doorButtons/LeftDoorButton"}},
        {"right-door", {"Office/doorButtons/RightDoorButton"}},
        {"left-light", {"Office/doorButtons/LeftLightButton"}},
        {"right-light", {"Office/doorButtons/RightLightButton"}},
        {"monitor", {"computer/MonitorButton"}},
        {"recharge", {"HUD/ChargeButton"}},
        {"transcript", {"HUD/Transcript"}},
        {"mask", {"Office/GooseMask"}},
        // Whichever end of the night is up.
        {"close-level", {"VictoryScreen/CloseLevelButton", "endScreen/CloseLevelButton"}},
        // The story night's victory screen, or the endless night's end screen.
        {"share", {"VictoryScreen/ShareButton", "endScreen/ShareButton"}},
    };
    return targets;
}

namespace {

// Parses the action's text (its verb and arguments, after the time).
std::optional<std::string> parseActionText(std::string_view text, double time, Action& out) {
    const std::size_t verbEnd = text.find_first_of(" \t");
    const std::string_view verb = text.substr(0, verbEnd);
    // Without a blank there are no arguments, and substr(npos) would throw, hence the test. In
    // "toggle Bert on" the verb ends at 6 and the arguments are "Bert on".
    const std::string_view args = verbEnd == std::string_view::npos ? std::string_view{} : trim(text.substr(verbEnd));

    const auto table = actionTable();
    const auto type = std::find_if(table.begin(), table.end(), [&](const ActionType& s) { return s.verb == verb; });
    if (type == table.end()) {
        return "unknown action " + quote(text) +
               " (actions: " + joinNames(table, [](const ActionType& s) { return std::string(s.usage); }) + ")";
    }
    // Filled in a local and moved out at the end, so `out` is unchanged when parsing fails.
    Action action;
    action.time = time;
    action.text = text;
    action.type = &*type;
    if (auto why = type->parse(args, action)) return quote(text) + ": " + *why;
    out = std::move(action);
    return std::nullopt;
}

}  // namespace

// For example, "2.5 tap mask" has its gap at 3, giving the time 2.5 and the text "tap mask". A
// time of zero is allowed.
std::optional<std::string> parseActionLine(std::string_view line, Action& out) {
    line = trim(line);
    const std::size_t gap = line.find_first_of(" \t");
    const std::string_view timeText = line.substr(0, gap);
    const auto time = parseFinite(timeText);
    if (!time) return "the time " + quote(timeText) + " is not a number of seconds";
    if (*time < 0) return "the time " + quote(timeText) + " is negative";

    const std::string_view text = gap == std::string_view::npos ? std::string_view{} : trim(line.substr(gap));
    if (text.empty()) return "no action after the time " + quote(timeText);
    return parseActionText(text, *time, out);
}

bool ActionScript::keep(const Action& action) {
    // Offsets are 32 bits: far beyond the 64 MiB a script may have, and half the size of
    // a pointer for every line.
    if (text_.size() + action.text.size() > UINT32_MAX) return false;
    // The offset is the length of text_ before the append below, so the entry must be made first.
    // The texts are joined without separators: after "tap mask" alone, "snapshot" gets offset 8
    // and length 8.
    entries_.push_back(
        {action.time, static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(action.text.size())});
    text_ += action.text;
    return true;
}

// Adds the whole script or nothing: the first bad line takes back the lines already kept from this
// script and leaves earlier scripts in place.
std::optional<std::string> ActionScript::addScript(std::string_view text, std::string_view name) {
    const std::size_t textBefore = text_.size();
    const std::size_t entriesBefore = entries_.size();
    // Room for every line at once: reserved but untouched memory costs nothing, while
    // growing by doubling would copy everything kept so far, several times over.
    entries_.reserve(entriesBefore + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    // What is kept of each line is a part of it, so the script's own size is always enough.
    text_.reserve(textBefore + text.size());
    // Cutting back to the old sizes is enough because keep() only appends, even if the older
    // entries have been sorted since.
    const auto fail = [&](std::string why) {
        text_.resize(textBefore);
        entries_.resize(entriesBefore);
        return std::optional<std::string>(std::move(why));
    };

    std::size_t lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank lines and comments are skipped, so the number in an error is the
        // line's place in the script, starting at 1.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline takes all that is left, and the empty view then ends the
        // loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view content = trim(line);
        // A # starts a comment only at the front of a line; later in the line it is part of the
        // action.
        if (content.empty() || content.front() == '#') continue;
        Action action;
        if (auto why = parseActionLine(content, action)) {
            return fail(std::string(name) + ":" + std::to_string(lineNumber) + ": " + *why);
        }
        if (!keep(action)) return fail(std::string(name) + ": the scripts together are longer than 4 GiB");
    }
    return std::nullopt;
}

// Unlike addScript, this does not skip blank lines or comments, and its errors carry no script
// name or line number. Nothing needs undoing on failure, since keep() checks the size before it
// changes anything.
std::optional<std::string> ActionScript::addLine(std::string_view line) {
    Action action;
    if (auto why = parseActionLine(line, action)) return why;
    if (!keep(action)) return "the scripts together are longer than 4 GiB";
    return std::nullopt;
}

void ActionScript::order() {
    // The offsets grow in the order added, so they settle ties without a stable sort's
    // extra buffer.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        // Kept texts are never empty, so no two offsets are equal. Times 3, 1, 3 at offsets 0, 8,
        // 20 come out as offsets 8, 0, 20.
        return a.time < b.time || (a.time == b.time && a.offset < b.offset);
    });
}

// Both go together, since the entries are offsets into the text.
void ActionScript::clear() {
    text_.clear();
    entries_.clear();
}

// `i` counts in the present order of the entries and must be below their number; it is not
// checked. The time comes from the entry because the kept text starts at the verb.
Action ActionScript::action(std::size_t i) const {
    const Entry& e = entries_[i];
    Action out;
    // Checked when it was added, so it parses again.
    parseActionText(std::string_view(text_).substr(e.offset, e.length), e.time, out);
    return out;
}

}  // namespace qm::play
