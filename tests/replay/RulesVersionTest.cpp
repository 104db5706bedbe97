// The rules version that replays carry follows the rules: when the reference traces
// change, a night plays differently from the same start and input, and a replay of the
// old rules must be refused. This test stops a change of the traces that leaves the
// version as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay/RulesVersion.h"

namespace qm::replay {
namespace {

namespace fs = std::filesystem;

// 64-bit FNV-1a over each file's name and bytes, in name order.
std::uint64_t referenceDigest(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](const std::string& bytes) {
        for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    };
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        mix(file.filename().string());
        mix(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    return h;
}

TEST(RulesVersion, isLookedAtWheneverTheReferenceTracesChange) {
    const std::uint64_t now = referenceDigest(QM_REFERENCE_DIR);
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%016llx", static_cast<unsigned long long>(now));
    EXPECT_EQ(now, kRulesReferenceDigest)
        << "tests/tools/reference changed. If nights now play differently (a rule or a timing changed), raise "
           "kRulesVersion in src/replay/RulesVersion.h to "
        << kRulesVersion + 1
        << " so that replays of the old rules are refused; either way set kRulesReferenceDigest to " << hex << ".";
}

}  // namespace
}  // namespace qm::replay
