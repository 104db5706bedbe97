// What one translation costs the frame loop: a room caption in Spanish found in its own
// table, and "4-A", which the Spanish table lacks and the English one answers.
#include <benchmark/benchmark.h>

#include <string_view>

#include "platform/services/DeviceLanguage.h"
#include "platform/store/MemoryStore.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"

namespace qm {
namespace {

class SpanishRun {
public:
    SpanishRun() : device_(SystemLanguage::Spanish) {
        Parameters::reset();
        Parameters::configure(store_, device_);
        Parameters::Localization();  // the first start picks "Español"
    }
    ~SpanishRun() { Parameters::reset(); }

private:
    MemoryStore store_;
    FixedDeviceLanguage device_;
};

void BM_LocalizeRoomInSpanish(benchmark::State& state) {
    SpanishRun run;
    const Localization& l10n = Parameters::Localization();
    std::string_view key = "2-B";
    for (auto _ : state) {
        benchmark::DoNotOptimize(key);
        benchmark::DoNotOptimize(l10n.localize(key));
    }
}
BENCHMARK(BM_LocalizeRoomInSpanish);

void BM_LocalizeMissingKeyFallsBackToEnglish(benchmark::State& state) {
    SpanishRun run;
    const Localization& l10n = Parameters::Localization();
    std::string_view key = "4-A";
    for (auto _ : state) {
        benchmark::DoNotOptimize(key);
        benchmark::DoNotOptimize(l10n.localize(key));
    }
}
BENCHMARK(BM_LocalizeMissingKeyFallsBackToEnglish);

}  // namespace
}  // namespace qm
