/*
 * Turns page parameters into runner arguments, checks them, and plays the run in slices. start()
 * goes from parameters to arguments to parsed options, fills the store, then builds the trace and
 * the runner; the first failure ends it with a message in the error string. The caller then
 * repeats play() until it returns false, while the trace's output is cut into lines of which the
 * last non-empty one is kept.
 */
#include "frontends/web/WebHeadless.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

#include "Options.h"
#include "frontends/web/WebResources.h"
#include "platform/store/MemoryStore.h"
#include "play/Parse.h"
#include "play/Runner.h"
#include "play/Trace.h"
#include "scenes/GameScenes.h"

namespace qm::web {

namespace {

// The runner's options the page takes, by the parameter's name; each takes one value.
// The store is always a fresh one in memory, so --store has no place here, nor the
// balance report, which is a program's job.
constexpr std::string_view kTaken[] = {"scene",  "seed", "dt",      "until",     "difficulty", "device-language",
                                       "policy", "ads",  "set-int", "set-float", "set-text",   "do"};
// The page's own parameters.
constexpr std::string_view kPageOwn[] = {"headless"};

bool among(std::string_view name, std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The runner is declared last so that it is destroyed first, before the trace, store and resources
// it was given.
struct HeadlessRun::State {
    sim::Options options;
    MemoryStore store;
    WebResources resources;
    std::string pending;
    std::unique_ptr<play::Trace> trace;
    std::unique_ptr<play::Runner> runner;
};

HeadlessRun::HeadlessRun() : state_(std::make_unique<State>()) {}

std::vector<std::string> headlessArgs(const PageParams& params, const std::string& scriptFile, std::string& error) {
    std::vector<std::string> args;
    for (const auto& [name, value] : params) {
        if (among(name, kPageOwn)) continue;
        if (name == "script") {
            // The parameter's own value is the script's address, which the runner cannot use; the
            // file holding the fetched text takes its place.
            args.insert(args.end(), {"--script", scriptFile});
        } else if (among(name, kTaken)) {
            // For example seed=7 becomes the two arguments "--seed" and "7".
            args.insert(args.end(), {"--" + name, value});
        } else {
            error = "the headless page takes no parameter " + play::quote(name);
            return {};
        }
    }
    return args;
}

std::unique_ptr<HeadlessRun> HeadlessRun::start(const PageParams& params, const std::string* script,
                                                std::string& error) {
    // The fetched script goes where the runner reads scripts from: a file (in memory).
    const std::string scriptFile = "/script";
    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before anything reads it.
    if (script) std::ofstream(scriptFile, std::ios::binary | std::ios::trunc) << *script;
    const std::vector<std::string> made = headlessArgs(params, scriptFile, error);
    // An empty list is no sign of failure, since a page with only its own parameters gives one
    // too. The error string decides, so the caller must pass it in empty.
    if (!error.empty()) return nullptr;
    // These views borrow the strings in made, which has to outlive the parsing.
    const std::vector<std::string_view> args(made.begin(), made.end());

    std::unique_ptr<HeadlessRun> run(new HeadlessRun());
    State& state = *run->state_;
    if (auto why = sim::parseOptions(args, state.options)) {
        error = *why;
        return nullptr;
    }
    if (state.options.help || state.options.balance || state.options.storePath) {
        error = "the headless page plays one run in a fresh store";
        return nullptr;
    }
    if (!isGameScene(state.options.scene)) {
        error = "--scene " + play::quote(state.options.scene) + ": the game has no such scene";
        return nullptr;
    }
    // The settings go in before the runner is built over this store.
    for (const StoredEntry& entry : state.options.settings) state.store.set(entry.key, entry.value);
    // Only the last line is wanted: the end.
    std::string& last = run->last_;
    // The references stay good after start() returns: the run and its state both live on the heap,
    // and only the pointer moves.
    state.trace = std::make_unique<play::Trace>([&state, &last](std::string_view text) {
        state.pending.append(text);
        // Text may arrive in pieces, so an unfinished line waits in pending. From "a\n\nb\nc",
        // last becomes "a", the blank line is passed over, last becomes "b", and "c" waits for its
        // newline.
        for (std::size_t newline; (newline = state.pending.find('\n')) != std::string::npos;) {
            if (newline > 0) last = state.pending.substr(0, newline);
            state.pending.erase(0, newline + 1);
        }
        return true;
    });
    state.runner = std::make_unique<play::Runner>(state.options, state.resources, state.store, *state.trace);
    return run;
}

HeadlessRun::~HeadlessRun() = default;

bool HeadlessRun::play(std::uint64_t frames) {
    if (!state_->runner) return false;
    if (state_->runner->playFrames(frames)) return true;
    // Dropping the runner also marks the run as ended: later calls find it null and return false
    // at once.
    state_->runner.reset();
    state_->trace->flush();
    return false;
}

}  // namespace qm::web
