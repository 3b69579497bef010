#include "hunt/Hunt.h"

#include "core/Rounding.h"
#include "hunt/BiodataLog.h"
#include "hunt/HuntClock.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ravik {

namespace {

constexpr int OldestAge = 20;
// The week limit: the season ends once the clock passes week 19, at t >= 0.988.
constexpr std::int64_t LastHuntingWeek = 19;

// The summed animals of ages 1..a reach t first at the age returned; 0 when they never do.
int ageReaching(const AgeArray& population, double t)
{
    double sum = 0;
    for (int a = 1; a <= OldestAge; ++a) {
        sum += population[a];
        if (sum >= t)
            return a;
    }
    return 0;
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

AnimalMet Selectadult(const ModelState& m, RandomSource& random)
{
    const double u = random.uniform();
    Sex sex = u <= m.SummerCows / (m.SummerBulls + m.SummerCows) ? Sex::Female : Sex::Male;
    const double v = random.uniform();

    const auto population = [&m](Sex s) -> const AgeArray& {
        return s == Sex::Female ? m.SummerFemales : m.SummerMales;
    };
    const auto count = [&m](Sex s) { return s == Sex::Female ? m.SummerCows : m.SummerBulls; };

    const double t = std::max(1.0, v * count(sex));
    if (const int age = ageReaching(population(sex), t))
        return {sex, age};
    if (const int age = oldestAlive(population(sex)))
        return {sex, age};
    sex = sex == Sex::Female ? Sex::Male : Sex::Female;
    const int age = ageReaching(population(sex), std::max(1.0, v * count(sex)));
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

double normalDeviate(RandomSource& random)
{
    double x, s;
    do {
        x = 2 * random.uniform() - 1;
        const double y = 2 * random.uniform() - 1;
        s = x * x + y * y;
    } while (s >= 1 || s == 0);
    return x * std::sqrt(-2 * std::log(s) / s);
}

Antlers Antlerpoints(int age, const HuntRules& rules, RandomSource& random)
{
    const double drawn = meanAntlerPoints(age) + antlerPointsDeviation(age) * normalDeviate(random);
    const int points = static_cast<int>(std::max<std::int64_t>(0, Round(drawn)));
    return {points, antlerProtected(rules, points)};
}

bool RunHunt(ModelState& m, HuntState& h, const HuntRules& rules, RandomSource& random, const SeasonQuota& quota,
             const HuntConditions& conditions, SeasonCarry& carry, BiodataLog* log)
{
    const bool kvotering = conditions.Kvotering;
    const auto ruleForbids = [&](std::int64_t week, int type) {
        return conditions.weekRulesApply && weekRuleForbids(rules, static_cast<int>(week), type);
    };

    double bullsLeft = quota.BullsLeft;
    double cowsLeft = quota.CowsLeft;
    std::int64_t calvesLeft = quota.CalvesLeft;
    // Without sex quotas the adults share one quota; when it is nothing, no adult is shot.
    bool adultsDone = !kvotering && quota.Adults <= 0;

    h.ChanceNo = 0;
    HuntClock clock;
    if (m.SummerCows + m.SummerBulls <= 0 || m.SummerTotal < quota.Total + m.OtherDeathsSummerTotal)
        return false;

    for (;;) {
        const AnimalMet animal = Selectadult(m, random);
        const int a = animal.age;
        char mark = 'N';
        LogPart part;

        if (animal.sex == Sex::Female) {
            part = {m.HarvestCows, "Ko", a, 0};
            const bool cowOpen = (cowsLeft > 0 || !kvotering) && !adultsDone;
            if (cowOpen)
                h.LegalChancesCows += 1;
            h.ChancesCows += 1;
            const int k = Calvesatfoot(m, h, random, a);
            if (k >= 1) {
                // A cow followed by a calf is never shot; the hunters face the calf instead.
                part = {m.HarvestCalves, "Kalv", a, k};
                h.ChancesCalves += 1;
                if (calvesLeft > 0) {
                    h.LegalChancesCalves += 1;
                    bool shot = false;
                    if (k == 1 && !ruleForbids(clock.week, 2)) {
                        h.CowsOneCalf[a] = std::max(0, h.CowsOneCalf[a] - 1);
                        h.CowsNoCalf[a] += 1;
                        shot = true;
                    } else if (k == 2 && !ruleForbids(clock.week, 3)) {
                        h.CowsTwoCalves[a] = std::max(0, h.CowsTwoCalves[a] - 1);
                        h.CowsOneCalf[a] += 1;
                        shot = true;
                    }
                    if (shot) {
                        calvesLeft -= 1;
                        m.HarvestCalves += 1;
                        mark = 'J';
                        part.cumulative = m.HarvestCalves;
                    }
                }
            } else if (cowOpen) {
                // With sex quotas a calf-less cow under an open quota is always shot; without
                // them the hunters spare her with the probability CowSparing.
                const double r = kvotering ? 1.0 : random.uniform();
                if (!ruleForbids(clock.week, 4) && r >= h.CowSparing) {
                    m.SummerFemales[a] = std::max(0.0, m.SummerFemales[a] - 1);
                    m.WinterFemales[a] = m.SummerFemales[a];
                    h.CowsNoCalf[a] = std::max(0, h.CowsNoCalf[a] - 1);
                    m.SummerCows = std::max(0.0, m.SummerCows - 1);
                    m.HarvestFemalesByAge[a] += 1;
                    cowsLeft -= 1;
                    m.HarvestCows += 1;
                    carry.HarvestFemaleAgeSum += a;
                    mark = 'J';
                    part.cumulative = m.HarvestCows;
                }
            }
        } else {
            const Antlers antlers = Antlerpoints(a, rules, random);
            part = {m.HarvestBulls, "Tjur", a, antlers.points};
            const bool bullOpen = (bullsLeft > 0 || !kvotering) && !adultsDone;
            if (bullOpen)
                h.LegalChancesBulls += 1;
            h.ChancesBulls += 1;
            if (bullOpen && (!antlers.protectedByRule || conditions.antlerRuleIgnored)) {
                bullsLeft -= 1;
                if (a > 5 && a < 13)
                    m.HarvestCapitalBulls += 1;
                m.SummerMales[a] = std::max(0.0, m.SummerMales[a] - 1);
                m.WinterMales[a] = m.SummerMales[a];
                m.SummerBulls = std::max(0.0, m.SummerBulls - 1);
                m.HarvestMalesByAge[a] += 1;
                m.HarvestBulls += 1;
                carry.HarvestMaleAgeSum += a;
                mark = 'J';
                part.cumulative = m.HarvestBulls;
            }
        }

        m.HarvestTotal = m.HarvestBulls + m.HarvestCows + m.HarvestCalves;
        if (m.HarvestBulls + m.HarvestCows == quota.Adults)
            adultsDone = true;
        h.ChanceNo += 1;
        clock = huntClock(h.ChanceNo, h.SeasonChances);
        if (log)
            log->line(h.ChanceNo, h.SeasonChances, clock.day, clock.week, Round(m.HarvestTotal), mark,
                      Round(part.cumulative), part.animal, part.age, part.extra);
        h.TargetUtilisation =
            quota.Total > 0 ? static_cast<std::int32_t>(Round(100 * m.HarvestTotal / quota.Total)) : 0;
        if (clock.week == 1) {
            h.Week1HarvestBulls = m.HarvestBulls;
            h.Week1HarvestCows = m.HarvestCows;
            h.Week1HarvestCalves = m.HarvestCalves;
            if (h.ChancesBulls + h.ChancesCows > 0)
                h.Week1BullChanceShare = static_cast<double>(h.ChancesBulls) / (h.ChancesBulls + h.ChancesCows);
        }

        if (static_cast<double>(calvesLeft) + cowsLeft + bullsLeft == 0)
            break;
        if (m.SummerCows + m.SummerBulls <= 0)
            break;
        // The week limit ends every season, so the clock never runs past its last day.
        if (clock.week > LastHuntingWeek)
            break;
    }
    return true;
}

} // namespace ravik
