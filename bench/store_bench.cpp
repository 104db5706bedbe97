// Speed of the settings store on its SQLite file: one durable write (the game saves a
// setting when the player changes it) and one read. Runs in a fresh directory under
// $TMPDIR, so the figures are those of the disk behind it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/store/SqliteStore.h"

namespace {

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

void BM_SqliteStoreWrite(benchmark::State& state) {
    ScratchDir dir;
    auto opened = qm::SqliteStore::open(dir.path / "settings.sqlite3");
    if (!opened.store) return state.SkipWithError(opened.reason.c_str());
    std::int32_t level = 0;
    for (auto _ : state) opened.store->setInt("MaxCompletedLevel", ++level);
}
BENCHMARK(BM_SqliteStoreWrite)->Unit(benchmark::kMicrosecond);

void BM_SqliteStoreRead(benchmark::State& state) {
    ScratchDir dir;
    auto opened = qm::SqliteStore::open(dir.path / "settings.sqlite3");
    if (!opened.store) return state.SkipWithError(opened.reason.c_str());
    opened.store->setFloat("GarryDifficult", 7.5f);
    for (auto _ : state) benchmark::DoNotOptimize(opened.store->getFloat("GarryDifficult", 5.0f));
}
BENCHMARK(BM_SqliteStoreRead);

}  // namespace
