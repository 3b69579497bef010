// Timings of the population model: one yearly step, one tick of 1000 years with the
// controller, and a whole run of four ticks as the program makes it after a parameter change.
#include "app/model/Initiate.h"
#include "app/model/ModelRun.h"
#include "app/state/Workspace.h"
#include "core/Clock.h"
#include "core/Host.h"
#include "model/Eulerunit.h"
#include "model/Processpop.h"

#include <benchmark/benchmark.h>

using namespace ravik;

namespace {

struct BenchWorkspace
{
    ScriptedHost host;
    FixedClock clock{Date{2026, 3, 1}};
    Workspace ws{host, clock, 1};

    BenchWorkspace()
    {
        Initiate(ws); // no working folder: nothing is written to disk
        ws.runUntilSettled();
    }
};

// One year as a run makes it: the controller's integrator, then the yearly step.
void BM_YearlyStep(benchmark::State& state)
{
    BenchWorkspace b;
    ModelState& m = b.ws.model;
    m.TickCount = 4;
    for (auto _ : state) {
        m.SimulatedDensity = std::max(m.WinterTotal, 1.0) / m.HuntingAreaKha;
        IntegrateStocks(m);
        m.HarvestRate = std::max(0.0, m.Stocks[1].Level - 1);
        benchmark::DoNotOptimize(Processpop(m, {}));
    }
}
BENCHMARK(BM_YearlyStep);

void BM_Tick1000Years(benchmark::State& state)
{
    BenchWorkspace b;
    for (auto _ : state) {
        b.ws.model.TickCount = 1;
        Runthepop(b.ws);
    }
}
BENCHMARK(BM_Tick1000Years)->Unit(benchmark::kMicrosecond);

void BM_WholeRun(benchmark::State& state)
{
    BenchWorkspace b;
    int density = 80;
    for (auto _ : state) {
        density = density == 80 ? 120 : 80;
        b.ws.controls.userSet(ControlId::Trk_density, density);
        b.ws.runUntilSettled();
    }
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
