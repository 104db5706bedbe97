// Fuzzes the runner's script parser with any bytes as a script file. Promises: a bad
// script is refused with one short line that names it and adds nothing; a good one keeps
// every action with a time of 0 or more, puts them in time order, and each plays as the
// line that was checked.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "play/Actions.h"
#include "FuzzCheck.h"

using qm::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qm::play::ActionScript script;
    if (const auto why = script.addScript(text, "fuzz.txt")) {
        check(why->rfind("fuzz.txt:", 0) == 0, "a refusal names the script and the line");
        check(why->find('\n') == std::string::npos && why->find('\r') == std::string::npos, "a refusal is one line");
        // Quoted parts are cut, so however long the line, the message stays short.
        check(why->size() < 4096, "a refusal is short");
        check(script.empty(), "a refused script adds nothing");
        return 0;
    }
    script.order();
    double last = 0;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const double t = script.time(i);
        check(std::isfinite(t) && t >= 0, "an action's time is a number of seconds, 0 or more");
        check(t >= last, "actions come in time order");
        last = t;
        const qm::play::Action action = script.action(i);
        check(action.type != nullptr, "a kept action parses again");
        check(action.time == t, "an action keeps its time");
        check(!action.text.empty() && action.text.rfind(action.type->verb, 0) == 0,
              "an action's text starts with its verb");
    }
    return 0;
}
