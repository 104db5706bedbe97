// The runner's actions: the table of everything a script may do ("tap monitor",
// "cam 2-B", "focus off", "drag ...", "snapshot"), how one "SECONDS ACTION" line is
// parsed and checked before anything plays, and what the runner offers them to act on.
// A new action is one more row in the table with its parse and run functions.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace qm::sim {

// What an action can do to the game; the runner implements it.
class ActionHost {
public:
    virtual ~ActionHost() = default;
    // Taps the centre of the first active object among `paths` (from the scene root);
    // returns the path of what received the tap, or nullopt when nothing did.
    virtual std::optional<std::string> tapFirstActive(std::span<const std::string> paths) = 0;
    virtual void setFocus(bool hasFocus) = 0;
    // Presses at `from`, moves in a straight line and lets go at `to` after `seconds`
    // of the runner's clock.
    virtual void drag(Vec2 from, Vec2 to, double seconds) = 0;
    // Asks for a snapshot at the end of this frame.
    virtual void snapshot() = 0;
};

struct ActionType;

struct Action {
    double time = 0;          // seconds of the runner's clock
    std::string text;         // the action as given, for the trace
    const ActionType* type = nullptr;
    std::vector<std::string> paths;  // the objects a tap goes to, in order of preference
    std::array<double, 5> numbers{};
    bool flag = false;
};

struct ActionType {
    std::string_view verb;
    std::string_view usage;  // for messages: "tap TARGET"
    // Checks and stores the arguments (the text after the verb, trimmed); returns why
    // they are wrong, or nullopt.
    std::optional<std::string> (*parse)(std::string_view args, Action& action);
    // Does it; returns what received it (a path), or nullopt.
    std::optional<std::string> (*run)(ActionHost& host, const Action& action);
};

std::span<const ActionType> actionTable();

// The named tap targets of `tap TARGET`, each with its paths in order of preference.
struct TapTarget {
    std::string_view name;
    std::vector<std::string> paths;
};
const std::vector<TapTarget>& tapTargets();

// Parses "SECONDS ACTION". Returns why the line is wrong, or nullopt.
std::optional<std::string> parseActionLine(std::string_view line, Action& out);

// Parses a whole script: one "SECONDS ACTION" per line, blank lines and lines starting
// with '#' skipped. Appends to `out`; returns "NAME:LINE: why" for the first bad line.
std::optional<std::string> parseScript(std::string_view text, std::string_view name, std::vector<Action>& out);

// Puts the actions in the order they run: by time, ties in the order given.
void orderActions(std::vector<Action>& actions);

}  // namespace qm::sim
