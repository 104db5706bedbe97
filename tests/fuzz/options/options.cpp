// Fuzzes the runner's command line: the input is split at NUL bytes into arguments.
// Promises: a bad command line is refused with one short line; a good one asks for a run
// the runner can play (a scene, a frame step above 0, an end time of 0 or more, at most
// a billion frames) or a balance report within its limits. --script is left out: it
// reads a file, and the script fuzzer covers what a script holds.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "Options.h"

using qm::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    for (std::size_t at = 0; at <= input.size();) {
        const std::size_t end = std::min(input.find('\0', at), input.size());
        args.push_back(input.substr(at, end - at));
        at = end + 1;
    }
    for (std::string_view a : args) {
        if (a == "--script") return 0;
    }
    qm::sim::Options options;
    if (const auto why = qm::sim::parseOptions(args, options)) {
        check(!why->empty(), "a refusal says why");
        check(why->find('\n') == std::string::npos && why->find('\r') == std::string::npos, "a refusal is one line");
        check(why->size() < 4096, "a refusal is short");
        return 0;
    }
    if (options.help) return 0;
    check(!options.scene.empty(), "a run names its scene");
    check(std::isfinite(options.dt) && options.dt > 0, "the frame step is above 0");
    check(std::isfinite(options.until) && options.until >= 0, "the end time is 0 or more");
    check(options.until / options.dt + 1 <= qm::sim::kMaxFrames, "a run plays at most a billion frames");
    if (options.balance) {
        check(options.runs >= 1 && options.runs <= qm::sim::kMaxRuns, "a report plays 1 to a million nights");
        check(options.jobs >= 1 && options.jobs <= qm::sim::kMaxJobs, "a report runs on 1 to 1024 processes");
        check(options.actions.empty() && !options.storePath, "a report has no script and no store");
    }
    double last = 0;
    for (std::size_t i = 0; i < options.actions.size(); ++i) {
        check(options.actions.time(i) >= last, "actions come in time order");
        last = options.actions.time(i);
        check(options.actions.action(i).type != nullptr, "a kept action parses again");
    }
    return 0;
}
