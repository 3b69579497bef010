#include "hunt/Hunt.h"

#include "core/Rounding.h"
#include "hunt/BiodataLog.h"
#include "hunt/HuntClock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace ravik {

namespace {

constexpr int OldestAge = 20;
// The week limit: the season ends once the clock passes week 19, at t >= 0.988.
constexpr std::int64_t LastHuntingWeek = 19;

// The first age whose summed animals of ages 1..a reach t; 0 when none do. Over rising sums
// that is one more than the sums below t, counted two at a time without a branch: the age met is
// random, and a search that stops at it is mispredicted at nearly every opportunity.
int ageReaching(const AgeSums& sums, double t)
{
    static_assert(OldestAge % 2 == 0);
    if (sums.rising) {
        using Pair = double __attribute__((vector_size(16)));
        using PairFlags = std::int64_t __attribute__((vector_size(16)));
        const Pair limit = {t, t};
        PairFlags below = {0, 0};
        for (int i = 0; i < OldestAge; i += 2) {
            Pair sum;
            std::memcpy(&sum, &sums.upTo[static_cast<std::size_t>(i)], sizeof sum);
            below += sum < limit; // -1 where below
        }
        const int count = static_cast<int>(-(below[0] + below[1]));
        return count == OldestAge ? 0 : count + 1;
    }
    for (int a = 1; a <= OldestAge; ++a)
        if (sums.upTo[static_cast<std::size_t>(a - 1)] >= t)
            return a;
    return 0;
}

// Sums the ages again after the animals of `age` changed: the sums below it stand.
void sumAgesFrom(AgeSums& sums, const AgeArray& population, int age)
{
    // Falling sums before `age` may stand anywhere: sum them all again.
    if (!sums.rising)
        age = 1;
    age = std::clamp(age, 1, OldestAge);
    sums.rising = true;
    double sum = age > 1 ? sums.upTo[static_cast<std::size_t>(age - 2)] : 0;
    for (int a = age; a <= OldestAge; ++a) {
        const double before = sum;
        sum += population[a];
        sums.upTo[static_cast<std::size_t>(a - 1)] = sum;
        if (!(sum >= before))
            sums.rising = false;
    }
}

AgeSums sumAges(const AgeArray& population)
{
    AgeSums sums;
    sumAgesFrom(sums, population, 1);
    return sums;
}

int oldestAlive(const AgeArray& population)
{
    for (int a = OldestAge; a >= 1; --a)
        if (population[a] > 0)
            return a;
    return 0;
}

const std::array<double, OldestAge + 1>& antlerMeans()
{
    static const std::array<double, OldestAge + 1> means = [] {
        std::array<double, OldestAge + 1> m{};
        for (int a = 1; a <= OldestAge; ++a)
            m[a] = 1.8490104 * std::pow(0.84431833, a) * std::pow(a, 1.4410198);
        return m;
    }();
    return means;
}

// What one opportunity adds to the log after its clock fields.
struct LogPart
{
    double cumulative = 0;
    std::string_view animal;
    int age = 0;
    std::int64_t extra = 0;
};

} // namespace

AdultsAtHand adultsAtHand(const ModelState& m)
{
    return {m.SummerCows / (m.SummerBulls + m.SummerCows), sumAges(m.SummerFemales), sumAges(m.SummerMales)};
}

void AdultsAtHand::shot(const ModelState& m, Sex sex, int age)
{
    femaleShare = m.SummerCows / (m.SummerBulls + m.SummerCows);
    if (sex == Sex::Female)
        sumAgesFrom(females, m.SummerFemales, age);
    else
        sumAgesFrom(males, m.SummerMales, age);
}

AnimalMet Selectadult(const ModelState& m, RandomSource& random)
{
    return Selectadult(m, adultsAtHand(m), random);
}

AnimalMet Selectadult(const ModelState& m, const AdultsAtHand& adults, RandomSource& random)
{
    const double u = random.uniform();
    Sex sex = u <= adults.femaleShare ? Sex::Female : Sex::Male;
    const double v = random.uniform();

    const auto population = [&m](Sex s) -> const AgeArray& {
        return s == Sex::Female ? m.SummerFemales : m.SummerMales;
    };
    const auto sums = [&adults](Sex s) -> const AgeSums& { return s == Sex::Female ? adults.females : adults.males; };
    const auto count = [&m](Sex s) { return s == Sex::Female ? m.SummerCows : m.SummerBulls; };

    const double t = std::max(1.0, v * count(sex));
    if (const int age = ageReaching(sums(sex), t))
        return {sex, age};
    if (const int age = oldestAlive(population(sex)))
        return {sex, age};
    sex = sex == Sex::Female ? Sex::Male : Sex::Female;
    const int age = ageReaching(sums(sex), std::max(1.0, v * count(sex)));
    return {sex, age ? age : std::max(1, oldestAlive(population(sex)))};
}

int Calvesatfoot(const ModelState& m, const HuntState& h, RandomSource& random, int age)
{
    const std::int64_t n = Round(m.SummerFemales[age]);
    const std::int64_t r = random.below(n + 2) - 1;
    if (r <= h.CowsNoCalf[age])
        return 0;
    if (r <= static_cast<std::int64_t>(h.CowsNoCalf[age]) + h.CowsOneCalf[age])
        return 1;
    return 2;
}

double meanAntlerPoints(int age)
{
    return antlerMeans()[static_cast<std::size_t>(std::clamp(age, 0, OldestAge))];
}

double antlerPointsDeviation(int age)
{
    return 0.43 * age;
}

namespace {

// The polar method's point inside the unit circle: x and s = x² + y².
struct PolarPoint
{
    double x, s;
};

PolarPoint polarPoint(RandomSource& random)
{
    double x, s;
    do {
        x = 2 * random.uniform() - 1;
        const double y = 2 * random.uniform() - 1;
        s = x * x + y * y;
    } while (s >= 1 || s == 0);
    return {x, s};
}

} // namespace

double normalDeviate(RandomSource& random)
{
    const PolarPoint p = polarPoint(random);
    return p.x * std::sqrt(-2 * std::log(p.s) / p.s);
}

Antlers Antlerpoints(int age, const HuntRules& rules, RandomSource& random)
{
    const double drawn = meanAntlerPoints(age) + antlerPointsDeviation(age) * normalDeviate(random);
    const int points = static_cast<int>(std::max<std::int64_t>(0, Round(drawn)));
    return {points, antlerProtected(rules, points)};
}

void SkipAntlerpoints(RandomSource& random)
{
    polarPoint(random);
}

namespace {

// One season's hunt in progress: what it works on, the quotas still open and its clock.
struct HuntRun
{
    ModelState& m;
    HuntState& h;
    const HuntRules& rules;
    RandomSource& random;
    const SeasonQuota& quota;
    const HuntConditions& conditions;
    SeasonCarry& carry;
    BiodataLog* log;
    double bullsLeft;
    double cowsLeft;
    std::int64_t calvesLeft;
    bool adultsDone;
    AdultsAtHand adults = adultsAtHand(m);
    RunningHuntClock runningClock{h.SeasonChances};
    HuntClock clock{};

    bool ruleForbids(int type) const
    {
        return conditions.weekRulesApply && weekRuleForbids(rules, static_cast<int>(clock.week), type);
    }
};

// A cow followed by a calf is never shot; the hunters face the calf instead, and shoot it when
// the calf quota is open and no rule protects single calves (2) or twins (3) this week.
void meetCalfAtFoot(HuntRun& run, int a, int calves, char& mark, LogPart& part)
{
    ModelState& m = run.m;
    HuntState& h = run.h;
    part = {m.HarvestCalves, "Kalv", a, calves};
    h.ChancesCalves += 1;
    if (run.calvesLeft <= 0)
        return;
    h.LegalChancesCalves += 1;
    bool shot = false;
    if (calves == 1 && !run.ruleForbids(2)) {
        h.CowsOneCalf[a] = std::max(0, h.CowsOneCalf[a] - 1);
        h.CowsNoCalf[a] += 1;
        shot = true;
    } else if (calves == 2 && !run.ruleForbids(3)) {
        h.CowsTwoCalves[a] = std::max(0, h.CowsTwoCalves[a] - 1);
        h.CowsOneCalf[a] += 1;
        shot = true;
    }
    if (shot) {
        run.calvesLeft -= 1;
        m.HarvestCalves += 1;
        mark = 'J';
        part.cumulative = m.HarvestCalves;
    }
}

// With sex quotas a calf-less cow under an open quota is always shot; without them the hunters
// spare her with the probability CowSparing. A rule on cows (4) protects her this week.
void meetCalflessCow(HuntRun& run, int a, char& mark, LogPart& part)
{
    ModelState& m = run.m;
    HuntState& h = run.h;
    const double r = run.conditions.Kvotering ? 1.0 : run.random.uniform();
    if (run.ruleForbids(4) || !(r >= h.CowSparing))
        return;
    m.SummerFemales[a] = std::max(0.0, m.SummerFemales[a] - 1);
    m.WinterFemales[a] = m.SummerFemales[a];
    h.CowsNoCalf[a] = std::max(0, h.CowsNoCalf[a] - 1);
    m.SummerCows = std::max(0.0, m.SummerCows - 1);
    run.adults.shot(m, Sex::Female, a);
    m.HarvestFemalesByAge[a] += 1;
    run.cowsLeft -= 1;
    m.HarvestCows += 1;
    run.carry.HarvestFemaleAgeSum += a;
    mark = 'J';
    part.cumulative = m.HarvestCows;
}

void meetFemale(HuntRun& run, int a, char& mark, LogPart& part)
{
    HuntState& h = run.h;
    part = {run.m.HarvestCows, "Ko", a, 0};
    const bool cowOpen = (run.cowsLeft > 0 || !run.conditions.Kvotering) && !run.adultsDone;
    if (cowOpen)
        h.LegalChancesCows += 1;
    h.ChancesCows += 1;
    const int calves = Calvesatfoot(run.m, h, run.random, a);
    if (calves >= 1)
        meetCalfAtFoot(run, a, calves, mark, part);
    else if (cowOpen)
        meetCalflessCow(run, a, mark, part);
}

// A bull is shot under an open quota unless the antler rule protects him.
void meetBull(HuntRun& run, int a, char& mark, LogPart& part)
{
    ModelState& m = run.m;
    HuntState& h = run.h;
    // Where neither the log nor an antler rule reads the points, only their draws are made, so
    // that the hunt's chance runs on as when they are counted.
    Antlers antlers;
    if (run.log || (antlerRuleSet(run.rules) && !run.conditions.antlerRuleIgnored))
        antlers = Antlerpoints(a, run.rules, run.random);
    else
        SkipAntlerpoints(run.random);
    part = {m.HarvestBulls, "Tjur", a, antlers.points};
    const bool bullOpen = (run.bullsLeft > 0 || !run.conditions.Kvotering) && !run.adultsDone;
    if (bullOpen)
        h.LegalChancesBulls += 1;
    h.ChancesBulls += 1;
    if (!bullOpen || (antlers.protectedByRule && !run.conditions.antlerRuleIgnored))
        return;
    run.bullsLeft -= 1;
    if (a > 5 && a < 13)
        m.HarvestCapitalBulls += 1;
    m.SummerMales[a] = std::max(0.0, m.SummerMales[a] - 1);
    m.WinterMales[a] = m.SummerMales[a];
    m.SummerBulls = std::max(0.0, m.SummerBulls - 1);
    run.adults.shot(m, Sex::Male, a);
    m.HarvestMalesByAge[a] += 1;
    m.HarvestBulls += 1;
    run.carry.HarvestMaleAgeSum += a;
    mark = 'J';
    part.cumulative = m.HarvestBulls;
}

// After each opportunity: the totals, the clock, the log line and the first week's figures.
void countOpportunity(HuntRun& run, char mark, const LogPart& part)
{
    ModelState& m = run.m;
    HuntState& h = run.h;
    m.HarvestTotal = m.HarvestBulls + m.HarvestCows + m.HarvestCalves;
    if (m.HarvestBulls + m.HarvestCows == run.quota.Adults)
        run.adultsDone = true;
    h.ChanceNo += 1;
    run.clock = run.runningClock.at(h.ChanceNo);
    if (run.log)
        run.log->line(h.ChanceNo, h.SeasonChances, run.clock.day, run.clock.week, Round(m.HarvestTotal), mark,
                  Round(part.cumulative), part.animal, part.age, part.extra);
    if (run.clock.week == 1) {
        h.Week1HarvestBulls = m.HarvestBulls;
        h.Week1HarvestCows = m.HarvestCows;
        h.Week1HarvestCalves = m.HarvestCalves;
        if (h.ChancesBulls + h.ChancesCows > 0)
            h.Week1BullChanceShare = static_cast<double>(h.ChancesBulls) / (h.ChancesBulls + h.ChancesCows);
    }
}

// The season ends when every quota is met, no adult is left, or the week limit is passed (so
// the clock never runs past its last day).
bool seasonOver(const HuntRun& run)
{
    if (static_cast<double>(run.calvesLeft) + run.cowsLeft + run.bullsLeft == 0)
        return true;
    if (run.m.SummerCows + run.m.SummerBulls <= 0)
        return true;
    return run.clock.week > LastHuntingWeek;
}

} // namespace

bool RunHunt(ModelState& m, HuntState& h, const HuntRules& rules, RandomSource& random, const SeasonQuota& quota,
             const HuntConditions& conditions, SeasonCarry& carry, BiodataLog* log)
{
    // Without sex quotas the adults share one quota; when it is nothing, no adult is shot.
    HuntRun run{m, h, rules, random, quota, conditions, carry, log,
                quota.BullsLeft, quota.CowsLeft, quota.CalvesLeft, !conditions.Kvotering && quota.Adults <= 0};
    h.ChanceNo = 0;
    if (m.SummerCows + m.SummerBulls <= 0 || m.SummerTotal < quota.Total + m.OtherDeathsSummerTotal)
        return false;
    do {
        const AnimalMet animal = Selectadult(m, run.adults, random);
        char mark = 'N';
        LogPart part;
        if (animal.sex == Sex::Female)
            meetFemale(run, animal.age, mark, part);
        else
            meetBull(run, animal.age, mark, part);
        countOpportunity(run, mark, part);
    } while (!seasonOver(run));
    // The share of the quota taken, as it stands after the last opportunity.
    h.TargetUtilisation =
        run.quota.Total > 0 ? static_cast<std::int32_t>(Round(100 * m.HarvestTotal / run.quota.Total)) : 0;
    return true;
}

} // namespace ravik
