// The outlook at its defaults: 500 futures of 10 seasons after a first start at the default area
// size, on one thread and on two; real time is what a person waits for.
#include "app/session/FormShow.h"
#include "app/state/Workspace.h"
#include "outlook/OutlookEngine.h"
#include "storage/FolderSetup.h"

#include <benchmark/benchmark.h>

using namespace ravik;

namespace {

void BM_Outlook(benchmark::State& state)
{
    const OutlookStart start = [](Workspace& ws, const std::string& folder) {
        FirstStart(ws, FolderEnvironment{folder, folder, folder});
        return ws.runUntilSettled();
    };
    OutlookSettings settings;
    settings.runs = static_cast<int>(state.range(0));
    settings.years = 10;
    settings.seed = 1;
    settings.threads = static_cast<unsigned>(state.range(1));
    for (auto _ : state) {
        const auto result = RunOutlook(start, {HuntChoice{}}, settings);
        benchmark::DoNotOptimize(result);
    }
    state.counters["futures_per_s"] =
        benchmark::Counter(static_cast<double>(settings.runs) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Outlook)->Args({500, 1})->Args({500, 2})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
