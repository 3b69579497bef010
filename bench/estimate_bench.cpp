// The whole estimation a person starts by choosing an area, from the import to the report, on
// the virtual clock: the area "Norrtälje Norra" of the bundled seed data (its recorded answer,
// without a stored calibration). Reports the evaluations (replays) per estimation.
#include "app/AreaImport.h"
#include "app/Estimation.h"
#include "app/Startup.h"
#include "app/Workspace.h"
#include "areadata/CalibrationUpload.h"
#include "core/Clock.h"
#include "core/Host.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ravik;

namespace {

const char* const AreaNames = "1|Län|Norrtälje Norra";
const char* const Statistics =
    "131779|109668|2012|143354|2025|14|12394|6354|14938|15674|131788|20|1|Stockholm|Norrtälje Norra|1|0|136|0;2012|151|144|142|131|568|0,359|0,501|0,561|18223|129068|183|151|64|61|13|9|12|6|0,100|0,000;2013|164|128|140|129|561|0,286|0,504|0,527|17588|128004|183|151|65|60|13|13|9|12|0,100|0,000;2014|157|119|128|118|522|0,337|0,608|0,460|17022|128937|185|150|64|60|12|15|10|4|0,100|0,000;2015|152|111|143|132|538|0,298|0,468|0,489|17669|128713|182|152|62|59|9|18|13|14|0,100|0,000;2016|156|124|140|129|549|0,312|0,515|0,521|16749|128742|181|152|65|61|13|12|12|11|0,100|0,000;2017|140|116|138|128|522|0,242|0,462|0,406|17381|128589|183|153|64|59|7|12|8|11|0,200|0,000;2018|134|118|121|111|484|0,312|0,503|0,479|16894|128539|182|150|63|58|12|13|9|7|0,200|0,000;2019|153|115|129|119|516|0,233|0,518|0,515|16801|130082|184|149|62|59|12|10|13|7|0,200|0,000;2020|126|118|113|104|461|0,316|0,526|0,475|16583|129692|182|151|64|59|5|13|15|8|0,100|0,000;2021|140|124|132|122|518|0,341|0,427|0,434|16445|130014|181|149|62|61|10|9|16|10|0,200|0,000;2022|138|121|135|124|518|0,258|0,537|0,430|16309|129877|187|154|64|58|11|13|8|10|0,200|0,000;2023|138|103|111|102|454|0,352|0,520|0,421|15843|130709|185|156|61|60|6|12|13|6|0,100|0,000;2024|103|88|96|88|375|0,284|0,500|0,430|15993|130946|178|151|64|59|14|15|11|11|0,100|0,000;2025|95|75|85|78|333|0,296|0,447|0,477|15674|131788|180|151|63|58|8|13|5|7|0,100|0,000";

std::string answer(std::string_view script, std::string_view query)
{
    if (script == AreaNamesScript)
        return query.substr(0, 4) == "a=1&" ? AreaNames : "";
    if (script == AreaStatisticsScript)
        return Statistics;
    if (script == CalibrationUploadScript)
        return "Registrerat";
    return "Ingen kalibrering";
}

void BM_EstimateArea(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ravik-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = pattern + "/";
    FolderEnvironment env{folder, folder, folder};
    double evaluations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScriptedHost host;
        FixedClock clock{Date{2026, 3, 1}};
        Workspace ws(host, clock, 1);
        ws.fixedSeed = true;
        ws.serverGet = answer;
        FirstStart(ws, env);
        ws.runUntilSettled();
        LoadAreaNames(ws);
        ws.timers.advanceTo(ws.timers.now() + 1500);
        state.ResumeTiming();
        NyttOmrade(ws, 1, 1);
        ws.timers.runWhile([&ws] { return EstimationChainBusy(ws); }, ws.timers.now() + 20 * 60 * 1000);
        evaluations = ws.calibration.estimation.Evaluations;
        benchmark::DoNotOptimize(ws.model.WinterDensity);
    }
    state.counters["evaluations"] = evaluations;
    std::filesystem::remove_all(pattern);
}

} // namespace

BENCHMARK(BM_EstimateArea)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
