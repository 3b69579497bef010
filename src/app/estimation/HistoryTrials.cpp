#include "app/estimation/HistoryTrials.h"

#include "app/model/PredatorChart.h"
#include "app/state/Workspace.h"
#include "calibration/SettledModel.h"
#include "core/Clock.h"
#include "core/Host.h"
#include "core/Rounding.h"
#include "hunt/HuntRules.h"
#include "model/Rates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace ravik {

namespace {

// The lattice of warm starts: densities and capacities 4 % apart. A trial then settles within
// about 35 years instead of a few hundred from the area's start.
const double LatticeStep = std::log(1.04);

double count16(std::int32_t n)
{
    return std::clamp<std::int32_t>(n, 0, std::numeric_limits<std::uint16_t>::max());
}

// The predators of season `index` (0 for the first) as the predator chart gives them to the
// window's seasons: past its end the chart carries its last year on.
double predators(const Workspace& ws, int series, int index)
{
    const ChartState& c = ws.view.chart(ChartId::Chart10);
    if (series < 0 || static_cast<std::size_t>(series) >= c.series.size())
        return 0;
    const std::vector<ChartPoint>& points = c.series[static_cast<std::size_t>(series)].points;
    if (points.size() < 2)
        return PredatorChartValue(ws, series, index);
    return points[std::min(static_cast<std::size_t>(index), points.size() - 1)].y;
}

void applyMortality(ModelState& m, const MortalitySetting& s)
{
    if (s.cows >= 0) {
        m.CowMortalityPct = std::max(0, s.cows);
        for (int a = 1; a < AgeCount; ++a)
            m.MortalityByAgeFemales[a] = Dodlighet(a, m.CowMortalityPct);
    }
    if (s.bulls >= 0) {
        m.BullMortalityPct = std::max(0, s.bulls);
        for (int a = 1; a < AgeCount; ++a)
            m.MortalityByAgeMales[a] = Dodlighet(a, m.BullMortalityPct);
    }
    if (s.calvesSummer >= 0)
        m.CalfSummerMortality = std::max(0.0, s.calvesSummer * 0.01);
    if (s.calvesWinter >= 0)
        m.CalfWinterMortality = std::max(0.0, s.calvesWinter * 0.01);
}

// The goals and the capacity of a trial on a model that holds its population.
void setGoals(ModelState& m, double density, double capacity)
{
    m.TargetWinterDensity = density * 0.1;
    m.AreaCarryingCapacity = capacity;
    m.CurrentCarryingCapacity = CallCC(m);
}

} // namespace

HistoryTrials::HistoryTrials(const Workspace& saved, const std::string& folder)
{
    if (!saved.model.AreaLoaded)
        return;
    ScriptedHost host;
    SystemClock clock;
    auto ws = std::make_unique<Workspace>(host, clock, saved.seedValue);
    const ReplayTrial start{saved.controls[ControlId::Trk_density], saved.controls[ControlId::Trk_barkraftovrig], 0,
                            saved.seedValue, MortalityOf(saved)};
    PrepareTrialStart(*ws, saved, start, folder);
    m_base = ws->model;
    if (!m_base.AreaLoaded || !(m_base.WinterTotal > 0))
        return;
    if (ws->controls[ControlId::chk_simbonitet] == 0)
        m_extraSlope = ws->controls[ControlId::UD_Lutning];

    // The seasons of the history. A season's capacity is worked out after the season before it,
    // from the young forest of the record read then and the capacity grown along the trend so
    // far: the first two seasons run on the start's capacity (the first with the start's young
    // forest, the second with the first record's), season k on the trend's k - 1 years.
    const std::vector<TStatistics>& records = saved.area.AreaYears;
    const std::int64_t last = saved.area.AreaHeader.YearsWithHarvest;
    ModelState land = m_base;
    land.AreaCarryingCapacity = 1000;
    const double landHa = m_base.LandAreaHa;
    double youngForest = m_base.YoungForestShare;
    for (int k = 1;; ++k) {
        const std::int64_t index = seasonRecordIndex(saved.area.StartYearIndex, k);
        if (index > last || index < 0 || index >= static_cast<std::int64_t>(records.size()))
            break;
        const TStatistics& y = records[static_cast<std::size_t>(index)];
        HistorySeason s;
        s.bulls = y.tjur;
        s.cows = y.ko;
        s.calves = y.kalv;
        s.trafficBulls = count16(y.TrafikTjur);
        s.trafficCows = count16(y.TrafikHondjur);
        s.trafficCalves = count16(y.TrafikKalv);
        s.wolfKills = static_cast<double>(Round(predators(saved, 0, k - 1) * m_base.Rov.Vargmortalitet));
        s.bearKills = static_cast<double>(Round(predators(saved, 1, k - 1) * m_base.Rov.Bjornmortalitet * 0.5));
        const double recordForest = landHa > 0 ? y.ungskog * 100.0 / landHa : youngForest;
        land.YoungForestShare = k <= 2 ? youngForest : recordForest;
        m_landFactor.push_back(CallCC(land) / 1000);
        m_trendYears.push_back(k <= 2 ? 0 : k - 1);
        if (k == 1)
            youngForest = recordForest;
        m_seasons.push_back(s);
    }
    m_ready = !m_seasons.empty();
}

ModelState HistoryTrials::modelWith(double density, double capacity, const MortalitySetting& mortality) const
{
    ModelState m = m_base;
    applyMortality(m, mortality);
    setGoals(m, density, capacity);
    return m;
}

ModelState HistoryTrials::startFor(const HistoryTrial& trial) const
{
    const LatticeKey key{std::lround(std::log(std::max(trial.densityPosition, 1e-3)) / LatticeStep),
                         std::lround(std::log(std::max(trial.capacityPosition, 1e-3)) / LatticeStep), trial.mortality};
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = m_lattice.find(key); it != m_lattice.end())
            return it->second;
    }
    ModelState m = modelWith(std::exp(std::get<0>(key) * LatticeStep), std::exp(std::get<1>(key) * LatticeStep),
                             trial.mortality);
    if (SettleModel(m).failed)
        m = modelWith(trial.densityPosition, trial.capacityPosition, trial.mortality);
    std::lock_guard lock(m_mutex);
    return m_lattice.emplace(key, m).first->second;
}

bool HistoryTrials::settle(const HistoryTrial& trial, ModelState& m) const
{
    if (!m_ready)
        return false;
    m = startFor(trial);
    setGoals(m, trial.densityPosition, trial.capacityPosition);
    return !SettleModel(m).failed;
}

std::vector<HistorySeason> HistoryTrials::seasonsOf(const HistoryTrial& trial) const
{
    std::vector<HistorySeason> seasons = m_seasons;
    const double slope = trial.capacityTrend + m_extraSlope;
    for (std::size_t k = 0; k < seasons.size(); ++k) {
        const double bend = k < trial.capacityLogCourse.size() ? std::exp(trial.capacityLogCourse[k]) : 1.0;
        seasons[k].capacity = m_landFactor[k] * (trial.capacityPosition * bend + m_trendYears[k] * slope);
    }
    return seasons;
}

ReplayRun HistoryTrials::run(const HistoryTrial& trial, ModelState* end) const
{
    ModelState m;
    if (!settle(trial, m))
        return {};
    ReplayRun run = ReplayHistory(m, seasonsOf(trial));
    if (end)
        *end = m;
    return run;
}

} // namespace ravik
