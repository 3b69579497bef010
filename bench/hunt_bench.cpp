// Timing of one hunting season (summer phase, hunt, winter phase) on the population of a first
// start: a 250 000 ha area hunted at 3 animals per 1000 ha, 1875 opportunities.
#include "app/model/Initiate.h"
#include "app/seasons/SeasonProcedure.h"
#include "app/state/Workspace.h"
#include "core/Clock.h"
#include "core/Host.h"

#include <benchmark/benchmark.h>

using namespace ravik;

namespace {

struct SeasonBench
{
    ScriptedHost host;
    FixedClock clock{Date{2026, 3, 1}};
    Workspace ws{host, clock, 1};
    ModelState model;
    HuntState hunt;

    SeasonBench()
    {
        Initiate(ws); // no working folder: nothing is written to disk
        ws.runUntilSettled();
        ws.model.HuntMode = true;
        ws.targets.QuotaPerKha = 3.0f;
        ws.hunt.SeasonIndex = 1;
        ws.hunt.SeasonChances = 1875;
        model = ws.model;
        hunt = ws.hunt;
    }

    // Every iteration hunts the same population, with the generator running on.
    void restore()
    {
        ws.model = model;
        ws.hunt = hunt;
    }
};

void BM_Season(benchmark::State& state)
{
    SeasonBench b;
    for (auto _ : state) {
        state.PauseTiming();
        b.restore();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Planering(b.ws));
    }
    state.counters["opportunities"] = b.ws.hunt.ChanceNo;
}
BENCHMARK(BM_Season)->Unit(benchmark::kMicrosecond);

void BM_SeasonWithLog(benchmark::State& state)
{
    SeasonBench b;
    std::string log;
    SeasonSettings settings;
    for (auto _ : state) {
        state.PauseTiming();
        b.restore();
        state.ResumeTiming();
        SeasonState season{b.ws.model, b.ws.hunt, b.ws.targets, b.ws.rules, b.ws.random, b.ws.host};
        benchmark::DoNotOptimize(Planering(season, settings, &log));
    }
    state.counters["opportunities"] = b.ws.hunt.ChanceNo;
}
BENCHMARK(BM_SeasonWithLog)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
