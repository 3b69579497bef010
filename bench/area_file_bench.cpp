// Area files: reading one whole (the checks and the copy into the live state), writing one
// (temporary file and rename), and opening one as "Öppna område" does, with the model run and
// the replay of its history that follow (virtual time), as one step.
#include "app/files/AreaFiles.h"
#include "app/session/FormShow.h"
#include "app/state/Workspace.h"
#include "BenchSupport.h"
#include "core/Clock.h"
#include "core/Host.h"
#include "storage/BinaryFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ravik;

namespace {

// Norrtälje Norra as saved after its replay: 14 years, 8637 bytes.
const std::string SeedFile = std::string(RAVIK_SOURCE_DIR) + "/tests/fuzz/area_file_corpus/norrtalje_norra.omr";

struct Session
{
    ScriptedHost host;
    FixedClock clock{Date{2026, 3, 1}};
    Workspace ws{host, clock, 1};

    explicit Session(const std::string& folder)
    {
        ws.fixedSeed = true;
        FirstStart(ws, FolderEnvironment{folder, folder, folder});
        ws.runUntilSettled();
        ws.infoFlags.fill(0);
        ws.timers.advanceTo(ws.timers.now() + 1500);
    }
};

void BM_ReadAreaFile(benchmark::State& state)
{
    const auto bytes = readFileBytes(SeedFile);
    const std::string folder = bench::TemporaryFolder();
    if (!bytes || folder.empty()) {
        state.SkipWithError("no seed file or temporary folder");
        return;
    }
    Session s(folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(parseAreaFile(*bytes, AreaFileStateOf(s.ws)));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadAreaFile)->Unit(benchmark::kMicrosecond);

void BM_SaveAreaFile(benchmark::State& state)
{
    const std::string folder = bench::TemporaryFolder();
    if (folder.empty() || !std::filesystem::exists(SeedFile)) {
        state.SkipWithError("no seed file or temporary folder");
        return;
    }
    Session s(folder);
    OpenAreaFile(s.ws, SeedFile);
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveAreaFileOf(s.ws, folder + "a.omr"));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveAreaFile)->Unit(benchmark::kMicrosecond);

void BM_OpenAreaAndReplay(benchmark::State& state)
{
    const std::string folder = bench::TemporaryFolder();
    if (folder.empty() || !std::filesystem::exists(SeedFile)) {
        state.SkipWithError("no seed file or temporary folder");
        return;
    }
    int seasons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Session s(folder);
        state.ResumeTiming();
        OpenAreaFile(s.ws, SeedFile);
        s.ws.timers.runWhile([&s] { return s.ws.timers.enabled(s.ws.replayTimer) || s.ws.timers.enabled(s.ws.runTimer); },
                             s.ws.timers.now() + 60000);
        seasons = s.ws.hunt.SeasonIndex;
    }
    state.counters["seasons"] = seasons;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenAreaAndReplay)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
