// The page's headless mode, for tests: index.html?headless=1&scene=NAME&seed=N&... plays
// one scripted run as fast as the page can, through the same runner as quillmarsh-sim,
// and writes the runner's end line into <pre id="qm-result">. The address's parameters
// are the runner's options without their dashes; `script` is an address the page
// fetched (a data: address too), its text handed in here. The store is a fresh one in
// memory, the share sheet and advertising networks are the runner's own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qm::web {

using PageParams = std::vector<std::pair<std::string, std::string>>;

// The runner's arguments for the address's parameters, in their order, with `scriptFile`
// for the script; empty and `error` set for a parameter the page does not take (a store
// file, a balance report).
std::vector<std::string> headlessArgs(const PageParams& params, const std::string& scriptFile, std::string& error);

class HeadlessRun {
public:
    // The run the parameters ask for, or null with `error` saying why nothing plays (the
    // same message quillmarsh-sim gives for the same options).
    static std::unique_ptr<HeadlessRun> start(const PageParams& params, const std::string* script, std::string& error);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Plays up to `frames` frames; false once the run has ended and endLine() is written.
    bool play(std::uint64_t frames);
    const std::string& endLine() const { return last_; }

private:
    struct State;
    HeadlessRun();

    std::unique_ptr<State> state_;
    std::string last_;
};

}  // namespace qm::web
