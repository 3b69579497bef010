#include "verify/ReplayVerifier.h"

#include "app/area/AreaImport.h"
#include "app/area/AreaStatistics.h"
#include "app/estimation/Estimation.h"
#include "app/estimation/ReplayFit.h"
#include "app/session/FormShow.h"
#include "areadata/CalibrationUpload.h"
#include "areadata/ServerClient.h"
#include "core/Rounding.h"
#include "verify/BaseStates.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>

namespace ravik::server {

namespace {

// Virtual time the chain after an import (the base estimation gives up after 400 ticks of 20 ms,
// the replay follows) and a change of the mortality settings may take.
constexpr std::int64_t ChainTimeLimitMs = 10 * 60 * 1000;

std::string makeFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ravik-verify-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

std::optional<int> countyEntry(int county)
{
    for (int i = 0; i < CountyEntryCount; ++i)
        if (CountyCodeOf(CountyNames[static_cast<std::size_t>(i)]) == county)
            return i;
    return std::nullopt;
}

bool runChain(Workspace& ws, const std::atomic<bool>& cancel)
{
    return ws.timers.runWhile([&ws, &cancel] { return !cancel.load() && EstimationChainBusy(ws); },
                              ws.timers.now() + ChainTimeLimitMs)
           && !cancel.load();
}

// The mortality settings of `key` as a person sets them after the import: the bulls' and cows'
// controls, and the calves' sum split with the winter control kept where the import left it
// when it can be.
bool setMortality(Workspace& ws, const CalibrationKey& key, const std::atomic<bool>& cancel)
{
    const std::pair<ControlId, int> wanted[] = {
        {ControlId::trk_tjurdodlighet, key.bullMortality},
        {ControlId::trk_kododlighet, key.cowMortality},
        {ControlId::Trk_kalvdodlighetsommar,
         std::clamp(key.calfMortality - ws.controls[ControlId::Trk_Kalvdodlighetvinter], 0, 100)},
    };
    for (const auto& [id, position] : wanted) {
        if (ws.controls[id] != position) {
            ws.controls.userSet(id, position);
            if (!runChain(ws, cancel))
                return false;
        }
    }
    const int winter = key.calfMortality - ws.controls[ControlId::Trk_kalvdodlighetsommar];
    if (ws.controls[ControlId::Trk_Kalvdodlighetvinter] != winter) {
        ws.controls.userSet(ControlId::Trk_Kalvdodlighetvinter, winter);
        if (!runChain(ws, cancel))
            return false;
    }
    const MortalitySettings m = CurrentMortalitySettings(ws);
    return m.calf == key.calfMortality && m.bull == key.bullMortality && m.cow == key.cowMortality;
}

// The replay's course as its population chart holds it: the winter density of every replayed
// year, with the observations its fit scaled to those densities.
std::vector<CoursePoint> courseOf(const Workspace& ws)
{
    const ChartSeries* winter = nullptr;
    const ChartSeries* seen = nullptr;
    for (const ChartSeries& s : ws.view.chart(ChartId::Chart5).series) {
        if (s.title == "Vinterstam")
            winter = &s;
        else if (s.title == "ÄlgObs")
            seen = &s;
    }
    std::vector<CoursePoint> course;
    if (!winter)
        return course;
    for (const ChartPoint& p : winter->points) {
        if (p.gap)
            continue;
        CoursePoint c{static_cast<int>(std::lround(p.x)), p.y, std::nullopt};
        if (seen)
            for (const ChartPoint& o : seen->points)
                if (!o.gap && std::lround(o.x) == c.year)
                    c.observed = o.y;
        course.push_back(c);
    }
    return course;
}

} // namespace

struct ReplayVerifier::Impl
{
    ServerGetFunction source;
    BaseStates& bases;
    const std::atomic<bool>& cancel;
    std::string folder = makeFolder();
    ScriptedHost startedHost, workHost;
    SystemClock clock;
    Workspace started;
    Workspace work;
    bool ready = false;

    Impl(ServerGetFunction from, BaseStates& b, const std::atomic<bool>& stop, std::uint64_t seed)
        : source(std::move(from)), bases(b), cancel(stop), started(startedHost, clock, seed), work(workHost, clock, seed)
    {
        started.fixedSeed = work.fixedSeed = true;
        started.seedValue = work.seedValue = seed;
        // The server's session only reads its own answers; it shares nothing, starts from the
        // area's data alone (never from a stored calibration) and runs no estimation of its own.
        started.serverGet = work.serverGet = [this](std::string_view script, std::string_view query) -> std::string {
            if (script == CalibrationUploadScript)
                throw ServerError("Dataserverns återspelning delar inga kalibreringar.");
            if (script == StoredCalibrationScript)
                return "Ingen kalibrering";
            return source(script, query);
        };
        for (Workspace* ws : {&started, &work})
            ws->view.hooks.buttonActions[static_cast<std::size_t>(WidgetId::btn_nykalib)] = nullptr;
    }

    ~Impl()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }

    // The session as the program starts it, with the menu "Område" built and the welcome and
    // the hunt reset that follow the start passed.
    bool start()
    {
        if (ready)
            return true;
        if (folder.empty())
            return false;
        FirstStart(started, FolderEnvironment{folder, folder, folder});
        if (!started.runUntilSettled())
            return false;
        LoadAreaNames(started);
        started.timers.advanceTo(started.timers.now() + 1500);
        startedHost.clear();
        ready = true;
        return true;
    }

    std::shared_ptr<BaseState> base(const CalibrationKey& key, int position, std::string& why);
    std::shared_ptr<BaseState> makeBase(const CalibrationKey& key, int position, const std::string& answer,
                                        std::string& why);
    std::shared_ptr<BaseState> keep(const CalibrationKey& key, const std::string& answer, std::string& why);
};

std::shared_ptr<BaseState> ReplayVerifier::Impl::base(const CalibrationKey& key, int position, std::string& why)
{
    std::string answer;
    try {
        answer = source(AreaStatisticsScript, AreaStatisticsQuery(key.county, position, AreaImportMortality));
    } catch (const std::exception& e) {
        why = e.what();
        return nullptr;
    }
    if (std::shared_ptr<BaseState> known = bases.find(key, answer))
        return known;
    // Another verifier may be making the same state: it is waited for and then found.
    const std::shared_ptr<void> making = bases.making(key);
    if (std::shared_ptr<BaseState> made = bases.find(key, answer))
        return made;
    return makeBase(key, position, answer, why);
}

std::shared_ptr<BaseState> ReplayVerifier::Impl::makeBase(const CalibrationKey& key, int position,
                                                          const std::string& answer, std::string& why)
{
    // The base estimation after the choice of the start year costs the most (about a second of
    // CPU); the mortality settings change little after it (some milliseconds). So a base with
    // other mortality settings starts from the one with the import's, made once per area and
    // start year: uploads that only vary the mortality cannot make the server estimate again.
    CalibrationKey imported = key;
    imported.calfMortality = AreaImportMortality.calf;
    imported.bullMortality = AreaImportMortality.bull;
    imported.cowMortality = AreaImportMortality.cow;
    if (!(imported == key)) {
        std::shared_ptr<BaseState> yearBase = bases.find(imported, answer);
        if (!yearBase)
            yearBase = makeBase(imported, position, answer, why);
        if (!yearBase)
            return nullptr;
        if (!work.copyStateFrom(yearBase->ws) || !setMortality(work, key, cancel) || !work.model.AreaLoaded) {
            why = "Områdets grundberäkning blev inte klar.";
            return nullptr;
        }
        return keep(key, answer, why);
    }
    const std::optional<int> entry = countyEntry(key.county);
    if (!entry || !start() || !work.copyStateFrom(started)) {
        why = "Dataserverns session kunde inte startas.";
        return nullptr;
    }
    NyttOmrade(work, *entry, position);
    if (!work.model.AreaLoaded) {
        why = "Området kunde inte läsas in.";
        return nullptr;
    }
    const auto& years = work.area.StartYears;
    const auto found = std::find(years.begin(), years.end(), std::to_string(key.startYear));
    if (found == years.end()) {
        why = "Startåret finns inte bland områdets startår.";
        return nullptr;
    }
    work.controls.userSet(ControlId::Combo_Startyear, static_cast<int>(found - years.begin()));
    if (!runChain(work, cancel) || !work.model.AreaLoaded || !setMortality(work, key, cancel)
        || !work.model.AreaLoaded) {
        why = "Områdets grundberäkning blev inte klar.";
        return nullptr;
    }
    return keep(key, answer, why);
}

std::shared_ptr<BaseState> ReplayVerifier::Impl::keep(const CalibrationKey& key, const std::string& answer,
                                                      std::string& why)
{
    std::shared_ptr<BaseState> kept = bases.keep(key, answer, work);
    if (!kept)
        why = "Områdets grundberäkning kunde inte sparas.";
    return kept;
}

namespace {

const std::atomic<bool> NeverCancelled{false};

} // namespace

ReplayVerifier::ReplayVerifier(ServerGetFunction source, BaseStates& bases, std::uint64_t seed)
    : ReplayVerifier(std::move(source), bases, NeverCancelled, seed)
{
}

ReplayVerifier::ReplayVerifier(ServerGetFunction source, BaseStates& bases, const std::atomic<bool>& cancel,
                               std::uint64_t seed)
    : m(std::make_unique<Impl>(std::move(source), bases, cancel, seed))
{
}

ReplayVerifier::~ReplayVerifier() = default;

ReplayedFit ReplayVerifier::fit(const CalibrationKey& key, int position, const Calibration& values)
{
    ReplayedFit result;
    const std::shared_ptr<BaseState> base = m->base(key, position, result.why);
    if (!base)
        return result;
    ReplayTrial trial;
    trial.densityPosition = static_cast<int>(Round(10 * values.startDensity));
    trial.capacityPosition = static_cast<int>(values.capacity);
    trial.capacityTrend = values.capacityTrend;
    trial.huntSeed = m->work.seedValue;
    const ReplayRun run = RunTrialReplay(m->work, base->ws, trial, m->folder, &base->settled);
    if (!run.complete) {
        result.why = "Återspelningen nådde inte områdets sista år.";
        return result;
    }
    // The fit of the replay as the season driver computes it at the last year with data.
    ComputeFit(m->work);
    result.replayed = true;
    result.fit = m->work.calibration.Modelfit;
    result.winterDensity = m->work.model.WinterDensity;
    result.course = courseOf(m->work);
    return result;
}

} // namespace ravik::server
