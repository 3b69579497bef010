// The area's report as "Skapa rapport …" writes it: "Norrtälje Norra" of the bundled seed data
// estimated once on the virtual clock (as estimate_bench does), the outlook of two alternatives
// (500 futures of 10 seasons) and a plan (2000 futures per answer) run once; then the document
// built and written as PDF and as HTML, timed. The counters give the file's bytes.
#include "app/area/AreaImport.h"
#include "app/estimation/Estimation.h"
#include "app/session/FormShow.h"
#include "app/state/Workspace.h"
#include "areadata/CalibrationUpload.h"
#include "BenchSupport.h"
#include "core/Clock.h"
#include "core/Host.h"
#include "outlook/OutlookFields.h"
#include "outlook/OutlookView.h"
#include "outlook/PlanView.h"
#include "report/AreaReport.h"
#include "report/ReportHtml.h"
#include "report/ReportPdf.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

using namespace ravik;

namespace {

// Scripted server. The names script lists one area only for a query starting "a=1&", and gives an
// empty list otherwise. The statistics script gets the bundled recorded answer, the calibration
// upload gets "Registrerat", and every other script gets "Ingen kalibrering".
std::string answer(std::string_view script, std::string_view query)
{
    if (script == AreaNamesScript)
        return query.substr(0, 4) == "a=1&" ? "1|Län|Norrtälje Norra" : "";
    if (script == AreaStatisticsScript)
        return bench::NorrtaljeNorra;
    if (script == CalibrationUploadScript)
        return "Registrerat";
    return "Ingen kalibrering";
}

// The estimated area with its outlook and plan, made once for every benchmark.
struct EstimatedArea
{
    std::string folder = bench::TemporaryFolder();
    ScriptedHost host;
    FixedClock clock{Date{2026, 3, 1}};
    Workspace ws{host, clock, 1};
    OutlookPage page;
    // Set only at the end of the constructor; both benchmarks skip with an error while it is
    // false.
    bool ok = false;

    // Runs the whole chain once, untimed: first start, area names from the scripted server, 1500
    // ms of virtual time to pass the welcome, then the import and its estimation, stepped until
    // EstimationChainBusy turns false or 20 × 60 × 1000 = 1 200 000 ms pass.
    EstimatedArea()
    {
        ws.fixedSeed = true;
        ws.serverGet = answer;
        FirstStart(ws, FolderEnvironment{folder, folder, folder});
        ws.runUntilSettled();
        LoadAreaNames(ws);
        ws.timers.advanceTo(ws.timers.now() + 1500);
        NyttOmrade(ws, 1, 1);
        ws.timers.runWhile([this] { return EstimationChainBusy(ws); }, ws.timers.now() + 20 * 60 * 1000);
        ws.serverGet = nullptr;
        // && short-circuits, so runFutures, which dereferences the spread, runs only when the
        // spread has a value.
        ok = OutlookEstimateSpread(ws).has_value() && runFutures();
    }
    ~EstimatedArea() { std::filesystem::remove_all(folder); }

    // Every future starts as a copy of the estimated workspace. The outlook compares the default
    // choice with one at a quota of 4. The plan aims at a band around the floor of the winter
    // density: 7.6 gives 7 and a goal of 6 to 9.
    bool runFutures()
    {
        const OutlookStart start = [this](Workspace& future, const std::string&) {
            return future.copyStateFrom(ws);
        };
        OutlookRequest request;
        request.choices = {HuntChoice{}, HuntChoice{}};
        request.choices[1].quotaPerKha = 4;
        request.alternatives = {0, 1};
        request.settings.densitySpread = *OutlookEstimateSpread(ws);
        request.firstYear = OutlookFirstYear(ws);
        OutlookFinish(page, request, RunOutlook(start, request.choices, request.settings));
        PlanRequest plan{PlanSettings{}, request.firstYear};
        const double d = std::floor(ws.model.WinterDensity);
        plan.settings.goal = PlanGoal{d - 1, d + 2, {}, {}, {}};
        plan.settings.densitySpread = request.settings.densitySpread;
        plan.settings.base = PlanBaseFrom(ws);
        return !page.fans.empty() && PlanFinish(page, plan, RunPlan(start, plan.settings));
    }
};

// Function-local static: built on the first call and shared by both benchmarks, so the estimation
// never enters their timings.
EstimatedArea& area()
{
    static EstimatedArea a;
    return a;
}

ReportInputs inputs()
{
    ReportInputs in{"1.0.0.1", "2026-03-01", "http://127.0.0.1:8087/produktion/", "1/1", 5489u, &area().page};
    return in;
}

// Each iteration times AreaReport and its PDF rendering together. An empty optional counts as 0
// bytes, and the counter keeps the last iteration's size.
void BM_ReportPdf(benchmark::State& state)
{
    if (!area().ok) {
        state.SkipWithError("the area was not estimated");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::optional<std::vector<std::uint8_t>> pdf = ReportPdf(AreaReport(area().ws, inputs()));
        bytes = pdf ? pdf->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ReportHtml(benchmark::State& state)
{
    if (!area().ok) {
        state.SkipWithError("the area was not estimated");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = ReportHtml(AreaReport(area().ws, inputs())).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

} // namespace

BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportHtml)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
