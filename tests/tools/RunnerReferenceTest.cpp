// The reference traces: whole nights of every story night, difficulty and automatic
// player, the custom and endless nights, the menus and the whole game, each compared
// byte for byte with the trace the game gave when it was checked in. A change that is
// not meant to change the rules keeps every one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "TraceReader.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

const fs::path kReference = QM_REFERENCE_DIR;

struct ReferenceCase {
    std::string name;
    std::vector<std::string> args;
};

// cases.txt: NAME then its arguments, split at blanks; "@" stands for the folder.
std::vector<ReferenceCase> loadCases() {
    std::vector<ReferenceCase> cases;
    std::ifstream in(kReference / "cases.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        ReferenceCase c;
        words >> c.name;
        for (std::string w; words >> w;) {
            for (std::size_t at = w.find('@'); at != std::string::npos; at = w.find('@', at + 1)) {
                w.replace(at, 1, kReference.string());
            }
            c.args.push_back(w);
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

// The first line where the two traces differ, both sides cut to a readable length.
std::string firstDifference(const std::string& got, const std::string& want) {
    std::istringstream a(got), b(want);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) return "the traces differ only in their last newline";
        if (la != lb || moreA != moreB) {
            auto cut = [](const std::string& s) { return s.size() > 400 ? s.substr(0, 400) + "…" : s; };
            return "line " + std::to_string(n) + "\n  now:       " + (moreA ? cut(la) : "(end)") +
                   "\n  reference: " + (moreB ? cut(lb) : "(end)");
        }
    }
}

class RunnerReference : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(RunnerReference, tracesAreByteIdenticalToTheCheckedInOnes) {
    const SimResult r = runSim(GetParam().args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string want = readFile(kReference / (GetParam().name + ".jsonl"));
    ASSERT_FALSE(want.empty()) << "no reference trace for " << GetParam().name;
    if (r.out != want) ADD_FAILURE() << GetParam().name << ": " << firstDifference(r.out, want);
}

INSTANTIATE_TEST_SUITE_P(Traces, RunnerReference, ::testing::ValuesIn(loadCases()), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

TEST(RunnerReference, everyCaseHasItsTraceAndEveryTraceItsCase) {
    std::vector<std::string> named, found;
    for (const auto& c : loadCases()) named.push_back(c.name + ".jsonl");
    for (const auto& e : fs::directory_iterator(kReference)) {
        if (e.path().extension() == ".jsonl") found.push_back(e.path().filename().string());
    }
    std::sort(named.begin(), named.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(named, found);
}

}  // namespace
}  // namespace qm::test
