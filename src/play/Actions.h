// The runner's actions: the table of everything a script may do ("tap monitor",
// "cam 2-B", "night 1", "toggle Bert off", "language Español", "focus off", "drag ...",
// "snapshot"), how one "SECONDS ACTION" line is parsed and checked before anything
// plays, and what the runner offers them to act on. A new action is one more row in the
// table with its parse and run functions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace qm {
class SceneObject;
}

namespace qm::play {

// What an action can do to the game; the runner implements it.
class ActionHost {
public:
    virtual ~ActionHost() = default;
    // Taps the centre of the first active object among `paths` (from the scene root);
    // returns the path of what received the tap, or nullopt when nothing did.
    virtual std::optional<std::string> tapFirstActive(std::span<const std::string> paths) = 0;
    // Puts a finger on the centre of the first active object among `paths` to work its
    // widget (a toggle, a slider, a dropdown): `act` runs on that object only when it is
    // the topmost object there that takes taps. Returns the path of what the finger
    // landed on, or nullopt.
    virtual std::optional<std::string> operate(std::span<const std::string> paths,
                                               const std::function<void(SceneObject&)>& act) = 0;
    // The player closes the full-screen advertisement that is up; nothing when none is.
    virtual void closeAd() = 0;
    // From now on `policy` plays along, a fresh player of that kind.
    virtual void setPolicy(std::string_view policy) = 0;
    virtual void setFocus(bool hasFocus) = 0;
    // Presses at `from`, moves in a straight line and lets go at `to` after `seconds`
    // of the runner's clock.
    virtual void drag(Vec2 from, Vec2 to, double seconds) = 0;
    // Asks for a snapshot at the end of this frame.
    virtual void snapshot() = 0;
};

struct ActionType;

struct Action {
    double time = 0;        // seconds of the runner's clock
    std::string_view text;  // the action as given, for the trace; lies in the parsed line
    const ActionType* type = nullptr;
    std::vector<std::string> paths;  // the objects a tap goes to, in order of preference
    std::array<double, 5> numbers{};
    bool flag = false;
    std::string name;  // a language or a policy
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

// Parses "SECONDS ACTION". Returns why the line is wrong, or nullopt. The action's text
// lies in `line`, which must outlive it.
std::optional<std::string> parseActionLine(std::string_view line, Action& out);

// The timed actions of a run, checked when they are added and kept as little more than
// their text: each is its line, its time and where the line lies, and is parsed again
// only when it plays. So a script of millions of lines takes a few times its own size
// in memory, not a structure per line.
class ActionScript {
public:
    // Adds a whole script: one "SECONDS ACTION" per line, blank lines and lines starting
    // with '#' skipped. Returns "NAME:LINE: why" for the first bad line, and then adds
    // nothing of it.
    std::optional<std::string> addScript(std::string_view text, std::string_view name);
    // Adds one "SECONDS ACTION" line; returns why it is wrong, or nullopt.
    std::optional<std::string> addLine(std::string_view line);
    // Puts the actions in the order they run: by time, ties in the order added.
    void order();
    void clear();

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    double time(std::size_t i) const { return entries_[i].time; }
    // The i-th action, parsed again from its line; its text lies in this script.
    Action action(std::size_t i) const;

private:
    struct Entry {
        double time;
        std::uint32_t offset;  // of the action's text in text_, which grows in the order added
        std::uint32_t length;
    };
    // Appends a line's action, already known to be good, without its time.
    bool keep(const Action& action);

    std::string text_;  // every action's text, one after another
    std::vector<Entry> entries_;
};

}  // namespace qm::play
