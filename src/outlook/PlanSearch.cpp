/*
 * Searches for a harvest plan (quota, calf share, bull share) within the bounds that most likely
 * meets a PlanGoal and harvests the most among near-equal plans. Planner::run works in stages: a
 * coarse grid on few futures, the four best measured again on more futures, a subplex optimiser
 * from the top two, a quota curve at the best shares narrowed by bisection, and finally the chosen
 * plans measured on futures from another seed. Every measurement goes through measure, which
 * caches results in `m_coarse` or `m_fine` by lattice key so a plan is never simulated twice per
 * pool. Progress is reported as futures done over a count planned in the constructor; a cancel
 * returns what was gathered, a failed run returns nothing.
 */
#include "outlook/PlanSearch.h"

#include "outlook/OutlookSummary.h"

#include <nlopt.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace ravik {

namespace {

// The index of the winter density in a season's values, used to pick the winter bands out of the
// summary.
constexpr auto Winter = static_cast<std::size_t>(OutlookQuantity::WinterDensity);

// The coarse pass: quotas across the bounds, and the low, middle and high calf and bull shares.
constexpr int CoarseQuotas = 13;
constexpr int CoarseShares = 3;
// Plans of the coarse pass measured again on the finer futures, and where the optimiser starts.
constexpr std::size_t Finalists = 4;
constexpr int OptimiserStarts = 2;
constexpr int OptimiserEvaluations = 14;
constexpr int BisectionSteps = 4;
// Plans within this much of the highest probability count as equally good; the largest harvest
// among them is the answer.
constexpr double EqualWithin = 0.02;
// The optimiser's nudge towards a larger harvest: at most a point of probability.
constexpr double HarvestWeight = 0.01;

// Rounds to the nearest multiple of `unit`: 1.26 with unit 0.1 gives 1.3.
double roundTo(double x, double unit)
{
    return std::round(x / unit) * unit;
}

double clampTo(double x, const std::pair<double, double>& range)
{
    return std::clamp(x, range.first, range.second);
}

// The plan's place on the lattice the page "Jaga" takes.
using Key = std::tuple<long, long, long>;
// Quota in tenths, calf share in percent and bull share in percent, all whole numbers: quota 1.3,
// calves 40 %, bulls 0.55 give (13, 40, 55). Two plans with the same key are treated as the same
// plan everywhere.
Key keyOf(const HuntChoice& c)
{
    return {std::lround(*c.quotaPerKha * 10.0f), static_cast<long>(*c.calfSharePct),
            std::lround(*c.bullShare * 100.0f)};
}

struct Measured
{
    PlanEstimate estimate;
    double score = 0; // GoalScore's mean over the futures
};

// The answer's order: the highest probability, and among plans within two points of it the
// largest harvest; `pool` must not be empty.
const Measured& bestOf(const std::map<Key, Measured>& pool)
{
    // With `highest` at 0.80, every plan at 0.78 or more qualifies and the one with the largest
    // expected harvest wins; on equal harvests the first in key order is kept. The 1e-12 keeps a
    // plan exactly two points below from being lost to rounding.
    double highest = 0;
    for (const auto& [key, m] : pool)
        highest = std::max(highest, m.estimate.pGoal);
    const Measured* best = nullptr;
    for (const auto& [key, m] : pool)
        if (m.estimate.pGoal >= highest - EqualWithin - 1e-12
            && (!best || m.estimate.expectedHarvest > best->estimate.expectedHarvest))
            best = &m;
    return *best;
}

const Measured* largestAt(const std::map<Key, Measured>& pool, double level)
{
    // The largest expected harvest among plans whose probability reaches `level`, or null when
    // none does.
    const Measured* largest = nullptr;
    for (const auto& [key, m] : pool)
        if (m.estimate.pGoal >= level - 1e-12
            && (!largest || m.estimate.expectedHarvest > largest->estimate.expectedHarvest))
            largest = &m;
    return largest;
}

// `count` values evenly across the range, rounded to `unit` and kept inside it, with duplicates
// after rounding dropped: (0, 100) in 3 steps gives 0, 50, 100, while a range (5, 5) gives the
// single value 5.
std::vector<double> spread(const std::pair<double, double>& range, int count, double unit)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        const double x = range.first + (range.second - range.first) * i / std::max(1, count - 1);
        const double rounded = clampTo(roundTo(x, unit), range);
        if (values.empty() || rounded > values.back() + unit / 2)
            values.push_back(rounded);
    }
    return values;
}

class Planner
{
public:
    // The run budget is split by the page's number of futures. With 200 runs: 10 coarse and 25
    // fine futures per plan, 117 coarse and 49 fine plans, so 1170 + 1225 + 400 = 2795 futures
    // planned, the last term for the two final answers. Only the progress fraction rests on this
    // count.
    Planner(const OutlookStart& start, const PlanSettings& settings, const std::atomic<bool>* cancel,
            const PlanProgress& progress)
        : m_start(start), m_settings(settings), m_cancel(cancel), m_progress(progress)
    {
        const int runs = std::max(1, settings.runs);
        m_coarseRuns = std::clamp(runs / 40, 10, 200);
        m_fineRuns = std::clamp(runs / 8, 20, 800);
        const long long coarsePlans = static_cast<long long>(CoarseQuotas) * CoarseShares * CoarseShares;
        const long long finePlans = Finalists + OptimiserStarts * OptimiserEvaluations + CoarseQuotas + BisectionSteps;
        m_plannedFutures = coarsePlans * m_coarseRuns + finePlans * m_fineRuns + 2LL * runs;
    }

    std::optional<PlanResult> run();

private:
    // Once set, a failure stops every later stage just as a cancel does.
    bool stopped() const { return m_failed || (m_cancel && m_cancel->load()); }
    // Measures the plans not measured yet on `runs` futures from `seed` into `pool`.
    void measure(const std::vector<HuntChoice>& choices, int runs, std::uint64_t seed, std::map<Key, Measured>& pool);
    const Measured& fine(const HuntChoice& choice);
    void optimise(const HuntChoice& from);
    void bisect(const HuntChoice& best);
    std::optional<PlanAnswer> answer(std::vector<HuntChoice> choices, std::optional<PlanAnswer>& second);
    // Keeps the highest share of each part of the goal over the plans measured.
    void notePartsReached(const std::vector<GoalPartReach>& parts);

    // Held by reference: the caller's start, settings and progress callback must outlive the
    // planner, as they do inside RunPlan.
    const OutlookStart& m_start;
    const PlanSettings& m_settings;
    const std::atomic<bool>* m_cancel;
    const PlanProgress& m_progress;
    int m_coarseRuns = 0, m_fineRuns = 0;
    long long m_plannedFutures = 0;
    std::atomic<long long> m_doneFutures{0};
    // The coarse and fine pools are kept apart, since their probabilities come from different
    // numbers of futures and are not compared with each other.
    std::map<Key, Measured> m_coarse, m_fine;
    // The largest coarse expected harvest, at least 1, which scales the optimiser's harvest
    // reward.
    double m_harvestScale = 1;
    bool m_failed = false;
    PlanResult m_result;
};

void Planner::measure(const std::vector<HuntChoice>& choices, int runs, std::uint64_t seed,
                      std::map<Key, Measured>& pool)
{
    // Plans already in the pool, and repeats within `choices`, are skipped; repeats are common
    // because the optimiser and bisection round their points onto the lattice.
    std::vector<HuntChoice> fresh;
    for (const HuntChoice& c : choices)
        if (!pool.count(keyOf(c))
            && std::none_of(fresh.begin(), fresh.end(), [&](const HuntChoice& f) { return keyOf(f) == keyOf(c); }))
            fresh.push_back(c);
    if (fresh.empty() || stopped())
        return;
    OutlookSettings s;
    s.runs = runs;
    s.years = m_settings.years;
    s.seed = seed;
    s.threads = m_settings.threads;
    s.densitySpread = m_settings.densitySpread;
    const long long before = m_doneFutures.load();
    // Progress continues from the futures done before this call, so the fraction grows across all
    // stages instead of restarting at each batch.
    const OutlookProgress progress = [this, before](int done, int) {
        if (m_progress)
            m_progress(std::min(1.0, static_cast<double>(before + done) / static_cast<double>(m_plannedFutures)));
    };
    const std::optional<OutlookFutures> futures = RunOutlookFutures(m_start, fresh, s, m_cancel, progress);
    // Counted as done even on failure or cancel, which keeps later progress fractions from going
    // backwards.
    m_doneFutures = before + static_cast<long long>(runs) * static_cast<long long>(fresh.size());
    if (!futures) {
        m_failed = true;
        return;
    }
    if (futures->cancelled)
        return;
    // A cancelled batch adds nothing to the pool, so plans it would have measured stay unmeasured.
    m_result.startDensity = futures->startDensity;
    m_result.futures += static_cast<long long>(runs) * static_cast<long long>(fresh.size());
    for (std::size_t a = 0; a < fresh.size(); ++a) {
        // `futures->futures[a]` belongs to `fresh[a]`; the score is the mean of GoalScore over the
        // batch's runs.
        Measured m{MeasurePlan(fresh[a], futures->futures[a], m_settings.goal), 0};
        notePartsReached(GoalPartsReached(futures->futures[a], m_settings.goal));
        for (const auto& future : futures->futures[a])
            m.score += GoalScore(future, m_settings.goal) / static_cast<double>(runs);
        pool.emplace(keyOf(fresh[a]), m);
        ++m_result.evaluations;
    }
}

void Planner::notePartsReached(const std::vector<GoalPartReach>& parts)
{
    // Grows to the longest parts list seen, since goals with optional parts yield more entries;
    // entries follow GoalPart order.
    std::vector<double>& most = m_result.partsMostReached;
    most.resize(std::max(most.size(), parts.size()), 0.0);
    for (std::size_t i = 0; i < parts.size(); ++i)
        most[i] = std::max(most[i], parts[i].share);
}

const Measured& Planner::fine(const HuntChoice& choice)
{
    // Returned when the plan could not be measured because the run stopped: probability, harvest
    // and score 0, the worst value the optimiser can see.
    static const Measured None{};
    // Every fine plan is measured from the same seed, so their differences come from the plans and
    // not from other draws.
    measure({choice}, m_fineRuns, m_settings.seed, m_fine);
    const auto it = m_fine.find(keyOf(choice));
    return it == m_fine.end() ? None : it->second;
}

// NLopt's subplex from `from` over the bounds (each scaled to 0..1), on the smooth goal score
// with a small reward for the harvest, every point rounded to the page's lattice.
void Planner::optimise(const HuntChoice& from)
{
    // Only dimensions whose range has width are searched, which also keeps the scaling below from
    // dividing by zero; with all three fixed there is nothing to optimise.
    const PlanBounds& b = m_settings.bounds;
    const std::pair<double, double> ranges[] = {b.quota, b.calves, b.bulls};
    const double start[] = {*from.quotaPerKha, static_cast<double>(*from.calfSharePct), 100.0 * *from.bullShare};
    std::vector<int> free;
    for (int d = 0; d < 3; ++d)
        if (ranges[d].second > ranges[d].first)
            free.push_back(d);
    if (free.empty())
        return;
    struct Context
    {
        Planner* self;
        const HuntChoice* from;
        const std::pair<double, double>* ranges;
        const std::vector<int>* free;
    } context{this, &from, ranges, &free};
    // Maps the optimiser's 0..1 point back to quota, calves and bulls, keeps the start's values in
    // the fixed dimensions, and measures the rounded plan. The value is negated because NLopt
    // minimises; the harvest term adds at most about a point when the harvest does not exceed the
    // coarse maximum.
    const auto objective = [](unsigned n, const double* u, double*, void* data) -> double {
        auto& c = *static_cast<Context*>(data);
        double x[] = {*c.from->quotaPerKha, static_cast<double>(*c.from->calfSharePct), 100.0 * *c.from->bullShare};
        for (unsigned i = 0; i < n; ++i) {
            const auto& r = c.ranges[(*c.free)[i]];
            x[(*c.free)[i]] = r.first + u[i] * (r.second - r.first);
        }
        const HuntChoice choice = PlanChoice(c.self->m_settings.base, x[0], x[1], x[2]);
        const Measured& m = c.self->fine(choice);
        return -(m.score + HarvestWeight * m.estimate.expectedHarvest / c.self->m_harvestScale);
    };
    const auto n = static_cast<unsigned>(free.size());
    nlopt_opt opt = nlopt_create(NLOPT_LN_SBPLX, n);
    // Each free dimension starts with steps of a fifth of its range and stops once a step falls
    // below a hundredth.
    std::vector<double> u(n), lo(n, 0.0), hi(n, 1.0), step(n, 0.2);
    for (unsigned i = 0; i < n; ++i) {
        const auto& r = ranges[free[i]];
        u[i] = (start[free[i]] - r.first) / (r.second - r.first);
    }
    nlopt_set_lower_bounds(opt, lo.data());
    nlopt_set_upper_bounds(opt, hi.data());
    nlopt_set_min_objective(opt, objective, &context);
    nlopt_set_maxeval(opt, OptimiserEvaluations);
    nlopt_set_xtol_abs1(opt, 0.01);
    nlopt_set_initial_step(opt, step.data());
    double f = 0;
    // The optimiser's own result is not used: every plan it tried is left in `m_fine`, and the
    // answer is chosen from that pool afterwards.
    nlopt_optimize(opt, u.data(), &f);
    nlopt_destroy(opt);
}

// Along the quota with the best plan's shares: the largest quota still at the level lies
// between the curve's last quota at the level and the next; halving that gap a few times finds
// it to a tenth.
void Planner::bisect(const HuntChoice& best)
{
    const double level = m_settings.level;
    // `at` ends as the last curve quota at the level, `above` as the first one below it after a
    // quota at the level; a curve that falls and then rises again leaves `above` under `at`, and
    // the loop does not run.
    double at = -1, above = -1;
    for (const PlanEstimate& e : m_result.curve) {
        if (e.pGoal >= level)
            at = *e.choice.quotaPerKha;
        else if (at >= 0 && above < 0)
            above = *e.choice.quotaPerKha;
    }
    // Narrows the gap down to adjacent tenths: from 1.2 and 1.6 it tries 1.4, then 1.3 or 1.5.
    // Each tried plan lands in `m_fine`, where largestAt later finds it.
    for (int i = 0; i < BisectionSteps && at >= 0 && above > at + 0.15 && !stopped(); ++i) {
        const double middle = roundTo((at + above) / 2, 0.1);
        const HuntChoice c = PlanChoice(m_settings.base, middle, *best.calfSharePct, 100.0 * *best.bullShare);
        (fine(c).estimate.pGoal >= level ? at : above) = middle;
    }
}

// The answers measured again on futures of their own (another seed than the search's), so that
// their probabilities are not the draw the search picked them on. `choices` holds the best plan
// and perhaps the largest at the level; the second answer goes to `second`.
std::optional<PlanAnswer> Planner::answer(std::vector<HuntChoice> choices, std::optional<PlanAnswer>& second)
{
    OutlookSettings s;
    s.runs = std::max(1, m_settings.runs);
    s.years = m_settings.years;
    // A seed derived from the search's seed, so that the final probabilities are measured on other
    // draws than those the plans were chosen on.
    s.seed = OutlookFutureSeed(m_settings.seed, 1 << 30);
    s.threads = m_settings.threads;
    s.densitySpread = m_settings.densitySpread;
    const long long before = m_doneFutures.load();
    const OutlookProgress progress = [this, before](int done, int) {
        if (m_progress)
            m_progress(std::min(1.0, static_cast<double>(before + done) / static_cast<double>(m_plannedFutures)));
    };
    // When the best plan is also the largest at the level it is measured once; `second` then
    // receives the same answer below.
    if (choices.size() == 2 && keyOf(choices[0]) == keyOf(choices[1]))
        choices.pop_back();
    const std::optional<OutlookFutures> futures = RunOutlookFutures(m_start, choices, s, m_cancel, progress);
    if (!futures || futures->cancelled) {
        m_failed = !futures;
        return std::nullopt;
    }
    m_result.futures += static_cast<long long>(s.runs) * static_cast<long long>(choices.size());
    std::vector<PlanAnswer> answers;
    for (std::size_t a = 0; a < choices.size(); ++a) {
        const auto& all = futures->futures[a];
        PlanAnswer answer;
        answer.estimate = MeasurePlan(choices[a], all, m_settings.goal);
        answer.stoppedFutures = futures->stopped[a];
        answer.parts = GoalPartsReached(all, m_settings.goal);
        notePartsReached(answer.parts);
        // The winter density's bands per season over all of the plan's futures.
        for (const OutlookSeason& season : SummariseFutures(all, 0, std::nullopt))
            answer.winter.push_back(season.bands[Winter]);
        // The mean harvest per season and kind over all futures of the plan; each future adds its
        // share, 1/n of its value.
        answer.harvest.resize(static_cast<std::size_t>(s.years));
        for (const auto& future : all)
            for (std::size_t y = 0; y < future.size() && y < answer.harvest.size(); ++y) {
                const auto& v = future[y].values;
                const double n = static_cast<double>(all.size());
                PlanHarvest& h = answer.harvest[y];
                h.bulls += v[static_cast<std::size_t>(OutlookQuantity::HarvestBulls)] / n;
                h.cows += v[static_cast<std::size_t>(OutlookQuantity::HarvestCows)] / n;
                h.calves += v[static_cast<std::size_t>(OutlookQuantity::HarvestCalves)] / n;
                h.total += v[static_cast<std::size_t>(OutlookQuantity::HarvestTotal)] / n;
            }
        ++m_result.evaluations;
        answers.push_back(std::move(answer));
    }
    // `second` is filled only when the caller asked for it by emplacing it.
    if (choices.size() == 2)
        second = answers[1];
    else if (second)
        second = answers[0];
    return answers[0];
}

std::optional<PlanResult> Planner::run()
{
    const PlanBounds& b = m_settings.bounds;
    // Quotas in tenths and calf and bull shares in whole percent, the same lattice as keyOf; 13 ×
    // 3 × 3 plans at most.
    const std::vector<double> quotas = spread(b.quota, CoarseQuotas, 0.1);
    std::vector<HuntChoice> grid;
    for (double q : quotas)
        for (double c : spread(b.calves, CoarseShares, 1))
            for (double u : spread(b.bulls, CoarseShares, 1))
                grid.push_back(PlanChoice(m_settings.base, q, c, u));
    measure(grid, m_coarseRuns, m_settings.seed, m_coarse);

    std::vector<const Measured*> ranked;
    for (const auto& [key, m] : m_coarse) {
        ranked.push_back(&m);
        m_harvestScale = std::max(m_harvestScale, m.estimate.expectedHarvest);
    }
    // Ranks by probability and then harvest, both descending; the stable sort keeps key order
    // among exact ties.
    const auto better = [](const Measured* x, const Measured* y) {
        return std::tie(x->estimate.pGoal, x->estimate.expectedHarvest)
               > std::tie(y->estimate.pGoal, y->estimate.expectedHarvest);
    };
    std::stable_sort(ranked.begin(), ranked.end(), better);
    std::vector<HuntChoice> finalists;
    for (std::size_t i = 0; i < ranked.size() && i < Finalists; ++i)
        finalists.push_back(ranked[i]->estimate.choice);
    measure(finalists, m_fineRuns, m_settings.seed, m_fine);
    for (int i = 0; i < OptimiserStarts && i < static_cast<int>(finalists.size()) && !stopped(); ++i)
        optimise(finalists[static_cast<std::size_t>(i)]);

    if (!stopped() && !m_fine.empty()) {
        // The shares of the best fine plan so far are held fixed while the quota runs across the
        // coarse quotas, giving the curve the report shows.
        const HuntChoice shares = bestOf(m_fine).estimate.choice;
        std::vector<HuntChoice> curve;
        for (double q : quotas)
            curve.push_back(PlanChoice(m_settings.base, q, *shares.calfSharePct, 100.0 * *shares.bullShare));
        measure(curve, m_fineRuns, m_settings.seed, m_fine);
        for (const HuntChoice& c : curve)
            if (const auto it = m_fine.find(keyOf(c)); it != m_fine.end())
                m_result.curve.push_back(it->second.estimate);
        bisect(shares);
    }
    // A failure anywhere gives no result at all, while a cancel gives the result gathered so far
    // marked cancelled.
    if (m_failed)
        return std::nullopt;
    if (stopped() || m_fine.empty()) {
        m_result.cancelled = true;
        return m_result;
    }
    const HuntChoice best = bestOf(m_fine).estimate.choice;
    const Measured* largest = largestAt(m_fine, m_settings.level);
    // The best plan first and, when any fine plan reaches the level, the largest harvest at it
    // second.
    std::vector<HuntChoice> answers{best};
    std::optional<PlanAnswer> second;
    if (largest) {
        answers.push_back(largest->estimate.choice);
        second.emplace();
    }
    const std::optional<PlanAnswer> first = answer(answers, second);
    if (m_failed)
        return std::nullopt;
    if (!first) {
        m_result.cancelled = true;
        return m_result;
    }
    m_result.best = *first;
    m_result.largestAtLevel = second;
    // The planned count is an estimate, so the end is reported as 1.0 explicitly.
    if (m_progress)
        m_progress(1.0);
    return m_result;
}

} // namespace

HuntChoice PlanChoice(const HuntChoice& base, double quota, double calvesPct, double bullsPct)
{
    // Only the three searched values change; everything else comes from `base`. Quota is at least
    // 0 and in tenths, shares whole percent: bulls 54.6 become 55 %, a share of 0.55.
    HuntChoice c = base;
    c.quotaPerKha = static_cast<float>(roundTo(std::max(0.0, quota), 0.1));
    c.calfSharePct = static_cast<std::uint32_t>(std::lround(std::clamp(calvesPct, 0.0, 100.0)));
    c.bullShare = static_cast<float>(std::lround(std::clamp(bullsPct, 0.0, 100.0)) / 100.0);
    return c;
}

PlanEstimate MeasurePlan(const HuntChoice& choice, const std::vector<std::vector<FutureSeason>>& futures,
                         const PlanGoal& goal)
{
    PlanEstimate e;
    e.choice = choice;
    // Without futures the plan keeps probability and harvest 0.
    if (futures.empty())
        return e;
    int met = 0;
    double harvest = 0;
    for (const auto& future : futures) {
        // The harvest is summed over every season of a future, so the expected harvest is the
        // whole period's total, not a yearly figure.
        met += MeetsGoal(future, goal) ? 1 : 0;
        for (const FutureSeason& s : future)
            harvest += s.values[static_cast<std::size_t>(OutlookQuantity::HarvestTotal)];
    }
    const auto n = static_cast<double>(futures.size());
    e.pGoal = met / n;
    e.expectedHarvest = harvest / n;
    return e;
}

std::optional<PlanResult> RunPlan(const OutlookStart& start, const PlanSettings& settings,
                                  const std::atomic<bool>* cancel, const PlanProgress& progress)
{
    // Builds a planner for one search; the planner lives only for this call.
    Planner planner(start, settings, cancel, progress);
    return planner.run();
}

} // namespace ravik
