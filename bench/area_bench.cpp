// Choosing an area once its answer has arrived: the import, the model run it starts, and the
// replay of the area's history that follows 400 ms later (virtual time), as one step.
#include "app/area/AreaImport.h"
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

void BM_ImportAndReplay(benchmark::State& state)
{
    const std::string folder = bench::TemporaryFolder();
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    FolderEnvironment env{folder, folder, folder};
    int seasons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScriptedHost host;
        FixedClock clock{Date{2026, 3, 1}};
        Workspace ws(host, clock, 1);
        ws.fixedSeed = true;
        FirstStart(ws, env);
        ws.runUntilSettled();
        ws.infoFlags.fill(0);
        ws.timers.advanceTo(ws.timers.now() + 1500);
        ws.view.countyEntries[1] = {"Län", "Norrtälje Norra"};
        // The import and its replay alone, as with a good stored calibration: without these an
        // area with none starts the base estimation and the estimation instead (estimate_bench).
        for (WidgetId id : {WidgetId::btn_nykalib, WidgetId::btn_berakna})
            ws.view.hooks.buttonActions[static_cast<std::size_t>(id)] = nullptr;
        ws.serverGet = [](std::string_view script, std::string_view) -> std::string {
            return script == AreaStatisticsScript ? bench::NorrtaljeNorra : "Ingen kalibrering";
        };
        state.ResumeTiming();
        NyttOmrade(ws, 1, 1);
        ws.timers.runWhile([&ws] { return ws.timers.enabled(ws.replayTimer) || ws.timers.enabled(ws.runTimer); },
                           ws.timers.now() + 60000);
        seasons = ws.hunt.SeasonIndex;
        benchmark::DoNotOptimize(ws.model.WinterTotal);
    }
    state.counters["seasons"] = seasons;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ImportAndReplay)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
