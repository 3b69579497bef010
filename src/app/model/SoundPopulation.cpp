#include "app/model/SoundPopulation.h"

#include "app/state/Workspace.h"

namespace ravik {

namespace {

// A replay whose winter population ends below this share of the last sound one is too close to
// extinction to start the next model run from.
constexpr double NearExtinctionShare = 0.01;

// Takes the age structure of `from`, scaled to the target winter density of the area as it is now.
void populationAtTarget(ModelState& m, const ModelState& from)
{
    const double target = m.TargetWinterDensity * m.HuntingAreaKha;
    const double k = from.WinterTotal > 0 && target > 0 ? target / from.WinterTotal : 1;
    for (int a = 0; a < AgeCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        m.WinterFemales[i] = k * from.WinterFemales[i];
        m.WinterMales[i] = k * from.WinterMales[i];
        m.SummerFemales[i] = k * from.SummerFemales[i];
        m.SummerMales[i] = k * from.SummerMales[i];
    }
    m.WinterTotal = k * from.WinterTotal;
    m.SummerTotal = k * from.SummerTotal;
    if (m.HuntingAreaKha > 0) {
        m.WinterDensity = m.WinterTotal / m.HuntingAreaKha;
        m.SummerDensity = m.SummerTotal / m.HuntingAreaKha;
    }
}

} // namespace

// The population of a sound replay, kept so that a replay that ends in or near extinction never
// becomes the start of the next model run (which would fail and reset the whole session).
void KeepSoundPopulation(Workspace& ws)
{
    if (ws.model.WinterTotal > 0) {
        ws.estimationRuntime.soundModel = ws.model;
        ws.estimationRuntime.haveSoundModel = true;
    }
}

void RestoreSoundPopulation(Workspace& ws, bool always)
{
    EstimationRuntime& r = ws.estimationRuntime;
    ModelState& m = ws.model;
    if (r.asWritten || !r.haveSoundModel
        || (!always && m.WinterTotal > NearExtinctionShare * r.soundModel.WinterTotal))
        return;
    const ModelState& s = r.soundModel;
    populationAtTarget(m, s);
    m.CalvesPerCow = s.CalvesPerCow;
    m.Stocks = s.Stocks;
    m.FoodHistory = s.FoodHistory;
    m.FecundityFactor = s.FecundityFactor;
}

void PrepareEstimationReplay(Workspace& ws, const Workspace& saved)
{
    EstimationRuntime& r = ws.estimationRuntime;
    const EstimationRuntime& from = saved.estimationRuntime;
    r.asWritten = false;
    r.active = true;
    r.lastReplay = false;
    r.haveSoundModel = from.haveSoundModel || saved.model.WinterTotal > 0;
    r.soundModel = from.haveSoundModel ? from.soundModel : saved.model;
    ws.calibration.ShotOutReplay = false;
    RestoreSoundPopulation(ws, true);
}

void ScalePopulationToTarget(Workspace& ws)
{
    if (ws.estimationRuntime.asWritten || !(ws.model.WinterTotal > 0))
        return;
    const ModelState before = ws.model;
    populationAtTarget(ws.model, before);
}

bool CalibrationTakesFailedRun(Workspace& ws)
{
    EstimationRuntime& r = ws.estimationRuntime;
    const bool estimation = ws.calibrationRunning() || r.active;
    if (r.asWritten || (!estimation && !ws.baseEstimationRunning()))
        return false;
    ws.timers.setEnabled(ws.runTimer, false);
    RestoreSoundPopulation(ws, true);
    if (estimation)
        ws.calibration.ShotOutReplay = true;
    return true;
}

void EndOfEstimationReplay(Workspace& ws)
{
    // The replay with the settings kept by the finish or by "Avbryt" is the estimation's last.
    EstimationRuntime& r = ws.estimationRuntime;
    if (r.lastReplay && !ws.calibrationRunning()) {
        r.active = false;
        r.lastReplay = false;
    }
}

bool EstimationTakesShotOutReplay(Workspace& ws)
{
    const EstimationRuntime& r = ws.estimationRuntime;
    if (!(ws.calibrationRunning() || r.active) || r.asWritten)
        return false;
    ws.calibration.ShotOutReplay = true;
    EndOfEstimationReplay(ws);
    return true;
}

} // namespace ravik
