#include "app/estimation/LikelihoodEstimation.h"

#include "app/estimation/HistoryTrials.h"
#include "app/estimation/TrialReplay.h"
#include "app/model/ParameterControls.h"
#include "app/seasons/SeasonDriver.h"
#include "app/state/Workspace.h"
#include "calibration/EstimationLoop.h"
#include "calibration/LikelihoodWarnings.h"
#include "core/Clock.h"
#include "core/Host.h"
#include "core/PrivateFolder.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

namespace ravik {

namespace {

// How far from the settings it starts from (the classic estimation's best) the search looks.
constexpr double DensityRangeDown = 0.35, DensityRangeUp = 3.0;
constexpr double CapacityRangeDown = 0.5, CapacityRangeUp = 2.0;
// The densities a yearly harvest can come from: between 2 and 10 times the harvest per 1000 ha.
// The start can lie far from the truth (a high density held by a low capacity); the search then
// also covers what the harvest alone allows.
constexpr double HarvestMultipleLow = 2, HarvestMultipleHigh = 10;

// One worker's own workspace and folder.
struct TrialWorker
{
    ScriptedHost host;
    SystemClock clock;
    Workspace ws;
    PrivateFolder folder{"ravik-likelihood"};

    explicit TrialWorker(std::uint64_t seed) : ws(host, clock, seed) {}
};

// The mean real harvest per 1000 ha of the replayed years, in tenths (as Trk_density counts).
double harvestPosition(const std::vector<ObservedYear>& observed, double huntingAreaKha)
{
    double sum = 0;
    int n = 0;
    for (const ObservedYear& y : observed)
        if (y.harvest > 0) {
            sum += y.harvest;
            ++n;
        }
    return n > 0 && huntingAreaKha > 0 ? 10 * sum / n / huntingAreaKha : 0;
}

LikelihoodBounds boundsAround(const Controls& controls, const LikelihoodPoint& start, double harvest,
                              double capacityPrior, const LikelihoodEstimateSettings& settings)
{
    const ControlId d = ControlId::Trk_density, c = ControlId::Trk_barkraftovrig;
    double low = start[0] * DensityRangeDown, high = start[0] * DensityRangeUp;
    if (harvest > 0) {
        low = std::min(low, harvest * HarvestMultipleLow);
        high = std::max(high, harvest * HarvestMultipleHigh);
    }
    // The capacity's range covers both the start's and the board's figure.
    const double around = capacityPrior > 0 ? capacityPrior : start[1];
    const double capacityLow = std::min(start[1], around) * CapacityRangeDown;
    const double capacityHigh = std::max(start[1], around) * CapacityRangeUp;
    LikelihoodBounds b;
    const double trendLow = settings.fixedTrend ? settings.trend : -MaxCapacityTrend;
    const double trendHigh = settings.fixedTrend ? settings.trend : MaxCapacityTrend;
    b.lower = {std::max<double>(controls.min(d), low), std::max<double>(controls.min(c), capacityLow), trendLow,
               -static_cast<double>(settings.adultMortalityBelow)};
    b.upper = {std::min<double>(controls.max(d), high), std::min<double>(controls.max(c), capacityHigh), trendHigh,
               static_cast<double>(settings.adultMortalityAbove)};
    return b;
}

// The saved state's mortality with the settings' own parts in place of the imported ones.
MortalitySetting baseMortality(const Workspace& saved, const MortalitySetting& own)
{
    MortalitySetting m = MortalityOf(saved);
    for (auto [part, value] : {std::pair{&m.cows, own.cows}, {&m.bulls, own.bulls}, {&m.calvesSummer, own.calvesSummer},
                               {&m.calvesWinter, own.calvesWinter}})
        if (value >= 0)
            *part = value;
    return m;
}

// The mortality of a trial: the adults' changed by `change` points, never below 0.
MortalitySetting trialMortality(MortalitySetting m, double change)
{
    const int c = static_cast<int>(std::lround(change));
    m.cows = std::max(0, m.cows + c);
    m.bulls = std::max(0, m.bulls + c);
    return m;
}

// The calendar year of each replayed year.
std::vector<int> replayedYears(const Workspace& ws)
{
    std::vector<int> years;
    const std::vector<TStatistics>& Y = ws.area.AreaYears;
    for (std::int64_t i = ws.area.StartYearIndex; i <= ws.area.AreaHeader.YearsWithHarvest; ++i)
        if (i >= 0 && i < static_cast<std::int64_t>(Y.size()))
            years.push_back(Y[static_cast<std::size_t>(i)].year);
    return years;
}

// Puts each survey into the observed year it counted; returns the surveys with whether they
// were used. Two surveys of one year (an aerial and a pellet-group count, say) both count: two
// log-normal terms of one density are, but for a constant, one term at their precision-weighted
// mean log density with the summed precision.
std::vector<SurveyResult> addSurveys(std::vector<ObservedYear>& observed, const std::vector<int>& years,
                                     const std::vector<PopulationSurvey>& surveys)
{
    std::vector<SurveyResult> results;
    for (const PopulationSurvey& s : surveys) {
        SurveyResult r{s};
        const auto it = std::find(years.begin(), years.end(), s.year);
        const auto i = static_cast<std::size_t>(it - years.begin());
        if (it != years.end() && i < observed.size()) {
            ObservedYear& y = observed[i];
            double precision = 1 / std::pow(SurveyLogSd(s.cv), 2);
            double logDensity = std::log(s.density);
            if (y.surveyDensity > 0 && y.surveyCv > 0) {
                const double earlier = 1 / std::pow(SurveyLogSd(y.surveyCv), 2);
                logDensity = (earlier * std::log(y.surveyDensity) + precision * logDensity) / (earlier + precision);
                precision += earlier;
            }
            y.surveyDensity = std::exp(logDensity);
            y.surveyCv = std::sqrt(std::expm1(1 / precision));
            r.used = true;
        }
        results.push_back(r);
    }
    return results;
}

// The best replay's density and the residual of each survey used.
void surveyResiduals(std::vector<SurveyResult>& results, const std::vector<int>& years, const EvaluatedTrial& best)
{
    for (SurveyResult& r : results) {
        const auto i = static_cast<std::size_t>(std::find(years.begin(), years.end(), r.survey.year) - years.begin());
        if (!r.used || i >= best.winterDensities.size() || !(best.winterDensities[i] > 0))
            continue;
        r.replayDensity = best.winterDensities[i];
        r.residual = std::log(r.survey.density / r.replayDensity) / SurveyLogSd(r.survey.cv);
    }
}

// A trial on the likelihood's own replay, its capacity's course fitted when it may bend.
ReplayRun runHistory(const HistoryTrials& history, const HistoryTrial& trial, const std::vector<ObservedYear>& observed,
                     const LikelihoodEstimateSettings& settings)
{
    if (!(settings.course.yearlySd > 0))
        return history.run(trial);
    ModelState settled;
    if (!history.settle(trial, settled))
        return {};
    const CourseReplay replay = [&](const std::vector<double>& course) {
        ModelState m = settled;
        HistoryTrial bent = trial;
        bent.capacityLogCourse = course;
        return ReplayHistory(m, history.seasonsOf(bent));
    };
    return FitCapacityCourse(observed, settings.options, replay, history.seasons(), settings.course);
}

} // namespace

LikelihoodEstimate EstimateByLikelihood(const Workspace& saved, const LikelihoodEstimateSettings& settings)
{
    LikelihoodEstimate e;
    std::vector<ObservedYear> observed = ObservedHistory(saved);
    if (!saved.model.AreaLoaded || observed.empty())
        return e;
    const std::vector<int> years = replayedYears(saved);
    e.surveys = addSurveys(observed, years, settings.surveys);
    unsigned threads = settings.threads ? settings.threads : std::max(1u, std::thread::hardware_concurrency());
    const MortalitySetting mortality = baseMortality(saved, settings.mortality);
    PrivateFolder folder{"ravik-likelihood"};
    const bool deterministic = settings.replay == LikelihoodReplay::Deterministic;
    std::unique_ptr<HistoryTrials> history;
    std::vector<std::unique_ptr<TrialWorker>> workers;
    if (deterministic) {
        history = std::make_unique<HistoryTrials>(saved, folder.path());
        if (!history->ready())
            return e;
    } else
        for (unsigned w = 0; w < threads; ++w)
            workers.push_back(std::make_unique<TrialWorker>(saved.seedValue));

    const std::uint64_t huntSeed = saved.seedValue;
    SettledStarts settled;
    const TrialEvaluator evaluate = [&](const LikelihoodPoint& x, unsigned worker) {
        if (deterministic)
            return runHistory(*history, HistoryTrial{x[0], x[1], x[2], {}, trialMortality(mortality, x[3])}, observed,
                              settings);
        TrialWorker& w = *workers[worker];
        const ReplayTrial trial{static_cast<int>(std::lround(x[0])), static_cast<int>(std::lround(x[1])), x[2], huntSeed,
                                trialMortality(mortality, x[3])};
        return RunTrialReplay(w.ws, saved, trial, w.folder.path(), &settled);
    };
    const double trend = settings.fixedTrend ? settings.trend : saved.calibration.CapacityTrend;
    const LikelihoodPoint start{static_cast<double>(saved.controls[ControlId::Trk_density]),
                                static_cast<double>(saved.controls[ControlId::Trk_barkraftovrig]),
                                std::clamp(trend, -MaxCapacityTrend, MaxCapacityTrend), 0};
    LikelihoodSearchSettings search = settings.search;
    search.threads = threads;
    search.options = settings.options;
    search.cancel = settings.cancel;
    search.progress = settings.progress;
    if (deterministic)
        search.positionResolution = DeterministicPositionResolution;
    // The board's capacity, moose per 1000 ha, as a control position.
    search.capacityPrior = 10.0 * saved.area.AreaHeader.DefaultCapacity;
    const double harvest = harvestPosition(observed, saved.model.HuntingAreaKha);
    e.fit = FitLikelihood(observed, evaluate, start,
                          boundsAround(saved.controls, start, harvest, search.capacityPrior, settings), search);
    if (!e.fit.best.feasible || e.fit.cancelled)
        return e;
    e.ok = true;
    e.densityPosition = static_cast<int>(std::lround(e.fit.best.x[0]));
    e.capacityPosition = static_cast<int>(std::lround(e.fit.best.x[1]));
    e.capacityTrend = e.fit.best.x[2];
    e.mortality = trialMortality(mortality, e.fit.best.x[3]);
    surveyResiduals(e.surveys, years, e.fit.best);
    e.winterDensity = e.fit.best.lastWinterDensity;
    e.summerDensity = e.fit.best.lastSummerDensity;
    const std::int64_t last = saved.area.AreaHeader.YearsWithHarvest;
    if (last >= 0 && last < static_cast<std::int64_t>(saved.area.AreaYears.size()))
        e.lastYear = saved.area.AreaYears[static_cast<std::size_t>(last)].year;
    e.warnings = LikelihoodWarnings(observed, saved.model.HuntingAreaKha * 1000.0, e.fit);
    return e;
}

void ApplyLikelihoodEstimate(Workspace& ws, const LikelihoodEstimate& estimate)
{
    if (!estimate.ok)
        return;
    ws.controls.set(ControlId::Trk_density, estimate.densityPosition);
    ws.controls.set(ControlId::Trk_barkraftovrig, estimate.capacityPosition);
    ws.calibration.CapacityTrend = estimate.capacityTrend;
    ApplyMortality(ws, estimate.mortality);
    btn_rensaClick(ws, ResetSender::Spin_density);
    trk_ungskogChange(ws);
    ws.timers.setEnabled(ws.replayTimer, true);
}

} // namespace ravik
