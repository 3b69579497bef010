// The whole estimation a person starts by choosing an area, from the import to the report, on
// the virtual clock: the area "Norrtälje Norra" of the bundled seed data (its recorded answer,
// without a stored calibration). Reports the evaluations (replays) per estimation. Then Ravik's
// likelihood estimate of the same area from the state the classic estimation starts from, on
// one and on two threads (real time; the processor time of all threads is the counter cpu_s).
#include "app/area/AreaImport.h"
#include "app/estimation/Estimation.h"
#include "app/estimation/LikelihoodEstimation.h"
#include "app/session/FormShow.h"
#include "app/state/Workspace.h"
#include "areadata/CalibrationUpload.h"
#include "BenchSupport.h"
#include "core/Clock.h"
#include "core/Host.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ravik;

namespace {

const char* const AreaNames = "1|Län|Norrtälje Norra";

std::string answer(std::string_view script, std::string_view query)
{
    if (script == AreaNamesScript)
        return query.substr(0, 4) == "a=1&" ? AreaNames : "";
    if (script == AreaStatisticsScript)
        return bench::NorrtaljeNorra;
    if (script == CalibrationUploadScript)
        return "Registrerat";
    return "Ingen kalibrering";
}

// The first start with the recorded server, the menu "Område" built and the welcome passed.
void startWithAreaNames(Workspace& ws, const FolderEnvironment& env)
{
    ws.fixedSeed = true;
    ws.serverGet = answer;
    FirstStart(ws, env);
    ws.runUntilSettled();
    LoadAreaNames(ws);
    ws.timers.advanceTo(ws.timers.now() + 1500);
}

void BM_EstimateArea(benchmark::State& state)
{
    const std::string folder = bench::TemporaryFolder();
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    FolderEnvironment env{folder, folder, folder};
    double evaluations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScriptedHost host;
        FixedClock clock{Date{2026, 3, 1}};
        Workspace ws(host, clock, 1);
        startWithAreaNames(ws, env);
        state.ResumeTiming();
        NyttOmrade(ws, 1, 1);
        ws.timers.runWhile([&ws] { return EstimationChainBusy(ws); }, ws.timers.now() + 20 * 60 * 1000);
        evaluations = ws.calibration.estimation.Evaluations;
        benchmark::DoNotOptimize(ws.model.WinterDensity);
    }
    state.counters["evaluations"] = evaluations;
    std::filesystem::remove_all(folder);
}

void BM_LikelihoodEstimate(benchmark::State& state)
{
    const std::string folder = bench::TemporaryFolder();
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    FolderEnvironment env{folder, folder, folder};
    ScriptedHost host;
    FixedClock clock{Date{2026, 3, 1}};
    Workspace ws(host, clock, 1);
    startWithAreaNames(ws, env);
    // The import, its base estimation and replay, without the classic estimation.
    ws.view.hooks.buttonActions[static_cast<std::size_t>(WidgetId::btn_nykalib)] = nullptr;
    NyttOmrade(ws, 1, 1);
    ws.timers.runWhile([&ws] { return EstimationChainBusy(ws); }, ws.timers.now() + 20 * 60 * 1000);
    LikelihoodEstimateSettings settings;
    settings.threads = static_cast<unsigned>(state.range(0));
    double evaluations = 0, cpu = 0;
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        const LikelihoodEstimate e = EstimateByLikelihood(ws, settings);
        cpu += ProcessCpuSeconds() - before;
        evaluations = e.fit.evaluations;
        benchmark::DoNotOptimize(e.winterDensity);
    }
    state.counters["evaluations"] = evaluations;
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(BM_LikelihoodEstimate)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EstimateArea)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
