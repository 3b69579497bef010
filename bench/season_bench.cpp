// Five hunting seasons as the next-season button runs them, each with its season-store write
// and the indicator refresh, from a settled first start.
#include "app/seasons/SeasonDriver.h"
#include "app/session/FormShow.h"
#include "app/state/Workspace.h"
#include "BenchSupport.h"
#include "core/Clock.h"
#include "core/Host.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ravik;

namespace {

void BM_FiveSeasons(benchmark::State& state)
{
    const std::string folder = bench::TemporaryFolder();
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    FolderEnvironment env{folder, folder, folder};
    for (auto _ : state) {
        state.PauseTiming();
        ScriptedHost host;
        FixedClock clock{Date{2026, 3, 1}};
        Workspace ws(host, clock, 1);
        ws.fixedSeed = true;
        FirstStart(ws, env);
        ws.runUntilSettled();
        state.ResumeTiming();
        for (int s = 0; s < 5; ++s)
            SpeedButton1Click(ws);
        benchmark::DoNotOptimize(ws.model.WinterTotal);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FiveSeasons)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
