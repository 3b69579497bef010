// The hunt of one season with a fixed seed: quotas, calves at foot, "Kvotering", the rules, the
// hunting clock, the end conditions and the opportunity log.
#include "hunt/BiodataLog.h"
#include "hunt/Hunt.h"
#include "hunt/HuntClock.h"
#include "SeasonFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

using namespace ravik;
using ravik::test::LogLine;
using ravik::test::parseLog;
using ravik::test::SeasonFixture;

namespace {

// The week the rules saw at an opportunity: the one the clock showed after the one before.
std::vector<long> ruleWeeks(const std::vector<LogLine>& lines)
{
    std::vector<long> weeks;
    long week = 1;
    for (const LogLine& l : lines) {
        weeks.push_back(week);
        week = l.week;
    }
    return weeks;
}

} // namespace

TEST(HuntClock, WeekAndDayBoundariesAreExact)
{
    struct Case
    {
        std::int64_t n, N, week, day;
    };
    // g = 3n / (13N - 10n): week 2 starts at g = 0.05 (t = 13/70), week 3 at g = 0.1 (t = 0.325).
    const Case cases[] = {
        {1, 100, 1, 1},   {12, 70, 1, 7},   {13, 70, 2, 8},     {12, 40, 2, 14}, {13, 40, 3, 15},
        {246, 250, 19, 138}, {247, 250, 20, 140}, {1, 1, 21, 148}, {1000, 1000, 21, 148},
    };
    for (const Case& c : cases) {
        const HuntClock clock = huntClock(c.n, c.N);
        EXPECT_EQ(clock.week, c.week) << c.n << "/" << c.N;
        EXPECT_EQ(clock.day, c.day) << c.n << "/" << c.N;
    }
}

// The clock the hunt keeps running shows at every count what the clock computed afresh shows,
// over seasons of every size, read after every opportunity or after several.
TEST(HuntClock, TheRunningClockShowsWhatTheClockShows)
{
    for (std::int64_t N : {0, 1, 2, 3, 7, 10, 13, 70, 100, 250, 1517, 10007, 123457})
        for (std::int64_t step : {1, 3, 17}) {
            RunningHuntClock running(N);
            for (std::int64_t n = 1; n <= N * 14 / 10 + 20; n += step) {
                const HuntClock shown = running.at(n), computed = huntClock(n, N);
                ASSERT_EQ(shown.week, computed.week) << n << "/" << N << " by " << step;
                ASSERT_EQ(shown.day, computed.day) << n << "/" << N << " by " << step;
            }
        }
}

TEST(Hunt, SingleOpportunitySeasonEndsOnTheLastDay)
{
    SeasonFixture f;
    f.h.SeasonChances = 1;
    std::string log;
    ASSERT_TRUE(f.run({}, &log).hunted);
    const auto lines = parseLog(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(f.h.ChanceNo, 1);
    EXPECT_EQ(lines[0].chanceNo, 1);
    EXPECT_EQ(lines[0].seasonChances, 1);
    EXPECT_EQ(lines[0].day, 148);
    EXPECT_EQ(lines[0].week, 21);
}

TEST(Hunt, SeasonEndsAtTheWeekLimitOrWhenTheQuotaIsFilled)
{
    // A quota too large to fill: the clock ends the season at t >= 0.988.
    SeasonFixture big(400);
    big.t.QuotaPerKha = 20;
    big.h.SeasonChances = 1000;
    ASSERT_TRUE(big.run().hunted);
    EXPECT_EQ(big.h.ChanceNo, 988);
    EXPECT_LT(big.h.TargetUtilisation, 100);

    // Plenty of opportunities: the season ends with the last animal of the quota.
    SeasonFixture f;
    f.h.SeasonChances = 5000;
    std::string log;
    ASSERT_TRUE(f.run({}, &log).hunted);
    EXPECT_EQ(f.h.TargetUtilisation, 100);
    EXPECT_LT(f.h.ChanceNo, 5000 * 0.988);
    EXPECT_EQ(f.m.HarvestTotal, 750);
    EXPECT_EQ(parseLog(log).back().mark, 'J');
}

TEST(Hunt, ZeroQuotaWithKvoteringTakesOneOpportunityAndShootsNothing)
{
    SeasonFixture f;
    f.t.QuotaPerKha = 0;
    std::string log;
    ASSERT_TRUE(f.run({}, &log).hunted);
    EXPECT_EQ(f.h.ChanceNo, 1);
    EXPECT_EQ(f.m.HarvestTotal, 0);
    ASSERT_EQ(parseLog(log).size(), 1u);
    EXPECT_EQ(parseLog(log)[0].mark, 'N');
}

TEST(Hunt, WithoutKvoteringAnAdultQuotaOfNothingShootsNoAdult)
{
    // Calves only: the adults' shared quota is 0, so no adult may be shot at all.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SeasonFixture f(300, seed);
        f.m.CalfShareTarget = 100;
        f.h.SeasonChances = 5000;
        SeasonSettings s;
        s.Kvotering = false;
        std::string log;
        ASSERT_TRUE(f.run(s, &log).hunted);
        EXPECT_EQ(f.m.HarvestBulls + f.m.HarvestCows, 0) << seed;
        EXPECT_EQ(f.h.LegalChancesBulls + f.h.LegalChancesCows, 0) << seed;
        EXPECT_EQ(f.m.HarvestCalves, 750) << seed;
    }
}

TEST(Hunt, WithoutKvoteringTheAdultsShareOneQuota)
{
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SeasonFixture f(100, seed);
        f.h.SeasonChances = 5000;
        f.h.CowSparing = 0;
        SeasonSettings s;
        s.Kvotering = false;
        f.run(s);
        // QA = round(202.50002) + round(172.49998) = 375 adults, in any mix of bulls and females.
        EXPECT_EQ(f.m.HarvestBulls + f.m.HarvestCows, 375) << seed;
        EXPECT_EQ(f.m.HarvestCalves, 375) << seed;
        EXPECT_NE(f.m.HarvestBulls, 203) << seed;
    }
}

TEST(Hunt, AFemaleFollowedByACalfIsNeverShot)
{
    // Every female has twins, the calf quota is 0 and the female quota open: the females met
    // with calves count as female and calf opportunities, and only calf-less ones are shot.
    SeasonFixture f;
    f.m.Fecundity.fill(10);
    f.m.FecundityFactor = 1;
    f.m.CalfSummerMortality = 0;
    f.m.CalfShareTarget = 0;
    f.h.SeasonChances = 2000;
    std::string log;
    ASSERT_TRUE(f.run({}, &log).hunted);
    const auto lines = parseLog(log);
    long koLines = 0, kalvLines = 0, cowsShot = 0, lastCows = 0;
    for (const LogLine& l : lines) {
        if (l.animal == "Kalv") {
            ++kalvLines;
            EXPECT_EQ(l.mark, 'N');
            EXPECT_EQ(l.extra, 2);
        } else if (l.animal == "Ko") {
            ++koLines;
            cowsShot += l.mark == 'J';
            lastCows = l.cumulative;
        }
    }
    EXPECT_GT(kalvLines, 10 * koLines);
    EXPECT_EQ(f.m.HarvestCalves, 0);
    EXPECT_EQ(f.m.HarvestCows, cowsShot);
    EXPECT_EQ(lastCows, cowsShot);
    EXPECT_EQ(f.h.ChancesCalves, kalvLines);
    EXPECT_EQ(f.h.ChancesCows, koLines + kalvLines);
}

TEST(Hunt, KvoteringShootsEveryCalflessFemaleUnderAnOpenQuota)
{
    for (double sparing : {0.0, 0.3, 0.6}) {
        SeasonFixture f;
        f.h.CowSparing = sparing;
        f.h.SeasonChances = 3000;
        std::string log;
        ASSERT_TRUE(f.run({}, &log).hunted);
        const double cowQuota = f.t.QuotaCows;
        long cows = 0, koLines = 0;
        for (const LogLine& l : parseLog(log)) {
            if (l.animal != "Ko")
                continue;
            ++koLines;
            EXPECT_EQ(l.mark, cows < cowQuota ? 'J' : 'N') << "sparing " << sparing << " line " << l.chanceNo;
            cows += l.mark == 'J';
        }
        EXPECT_GT(koLines, cowQuota);
        EXPECT_EQ(f.m.HarvestCows, cowQuota);
    }
}

TEST(Hunt, WeekRulesProtectTheirClassInTheirWeeksOnly)
{
    struct Case
    {
        int row;            // 1 single calves, 2 twins, 3 cows
        long low, high;
        const char* animal; // log animal
        long extra;         // calves at foot of the protected class (-1: any)
    };
    const Case cases[] = {{1, 1, 2, "Kalv", 1}, {2, 1, 3, "Kalv", 2}, {3, 2, 4, "Ko", -1}};
    for (const Case& c : cases) {
        SeasonFixture f(300);
        f.t.QuotaPerKha = 10;
        f.h.SeasonChances = 3000;
        f.rule(c.row, static_cast<int>(c.low), static_cast<int>(c.high));
        std::string log;
        ASSERT_TRUE(f.run({}, &log).hunted);
        const auto lines = parseLog(log);
        const auto weeks = ruleWeeks(lines);
        std::map<std::string, int> shotInside, shotOutside;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const LogLine& l = lines[i];
            if (l.mark != 'J')
                continue;
            const bool inside = weeks[i] >= c.low && weeks[i] <= c.high;
            const std::string cls = l.animal + (l.animal == "Kalv" ? std::to_string(l.extra) : "");
            (inside ? shotInside : shotOutside)[cls] += 1;
        }
        const std::string protectedClass = std::string(c.animal) + (c.extra > 0 ? std::to_string(c.extra) : "");
        EXPECT_EQ(shotInside[protectedClass], 0) << "rule " << c.row;
        EXPECT_GT(shotOutside[protectedClass], 0) << "rule " << c.row;
        // The other classes are still shot inside the window.
        for (const char* other : {"Kalv1", "Kalv2", "Ko", "Tjur"}) {
            if (protectedClass != other) {
                EXPECT_GT(shotInside[other], 0) << "rule " << c.row << " " << other;
            }
        }
    }
}

TEST(Hunt, RulesWithoutIntervalOrInAReplayedHistoricalSeasonForbidNothing)
{
    // Cows protected all season, but the rule has no interval, or the season replays history.
    for (int variant = 0; variant < 2; ++variant) {
        SeasonFixture f;
        f.rule(3, 1, 21);
        SeasonSettings s;
        if (variant == 0) {
            f.rules.CowRule.IntervalSet = false;
        } else {
            f.h.ManualSeasons = false;
            s.HistoricalData = true;
            s.StartYearIndex = 2;
            s.YearsWithHarvest = 12; // season 1 is year record 2
        }
        f.run(s);
        EXPECT_GT(f.m.HarvestCows, 0) << variant;
    }
    // After a step back (ManualSeasons) the same historical season follows the rule.
    SeasonFixture f;
    f.rule(3, 1, 21);
    SeasonSettings s;
    s.HistoricalData = true;
    s.YearsWithHarvest = 12;
    f.run(s);
    EXPECT_EQ(f.m.HarvestCows, 0);
}

TEST(Hunt, AntlerRuleProtectsItsIntervalExceptInHistoricalSeasons)
{
    struct Case
    {
        bool historical;
        std::int32_t yearsWithHarvest;
        bool protects;
    };
    // Season 1 is year record 2: historical when below YearsWithHarvest; at the last record
    // itself the antler rule holds again.
    const Case cases[] = {{false, 0, true}, {true, 12, false}, {true, 2, true}, {false, 12, true}};
    for (const Case& c : cases) {
        SeasonFixture f(300);
        f.h.SeasonChances = 3000;
        f.rule(4, 2, 4);
        SeasonSettings s;
        s.HistoricalData = c.historical;
        s.YearsWithHarvest = c.yearsWithHarvest;
        std::string log;
        ASSERT_TRUE(f.run(s, &log).hunted);
        int inside = 0, low = 0;
        for (const LogLine& l : parseLog(log)) {
            if (l.animal != "Tjur" || l.mark != 'J')
                continue;
            inside += l.extra >= 2 && l.extra <= 4;
            low += l.extra <= 1;
        }
        EXPECT_EQ(inside == 0, c.protects) << c.historical << " " << c.yearsWithHarvest;
        EXPECT_GT(low, 0);
    }
}

TEST(Hunt, LogFieldsCountTheHarvestByClass)
{
    SeasonFixture f;
    f.h.SeasonChances = 800;
    std::string log;
    ASSERT_TRUE(f.run({}, &log).hunted);
    ASSERT_EQ(log.substr(0, log.find("\r\n")), BiodataLog::Header);
    const auto lines = parseLog(log);
    ASSERT_EQ(static_cast<long>(lines.size()), f.h.ChanceNo);
    std::map<std::string, long> shot;
    long previousDay = 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LogLine& l = lines[i];
        EXPECT_EQ(l.chanceNo, static_cast<long>(i) + 1);
        EXPECT_EQ(l.seasonChances, 800);
        EXPECT_GE(l.day, previousDay);
        previousDay = l.day;
        shot[l.animal] += l.mark == 'J';
        EXPECT_EQ(l.cumulative, shot[l.animal]) << "line " << l.chanceNo;
        EXPECT_EQ(l.total, shot["Ko"] + shot["Kalv"] + shot["Tjur"]) << "line " << l.chanceNo;
        EXPECT_GE(l.age, 1);
        if (l.animal == "Ko") {
            EXPECT_EQ(l.extra, 0);
        } else if (l.animal == "Kalv") {
            EXPECT_TRUE(l.extra == 1 || l.extra == 2);
        }
    }
    EXPECT_EQ(shot["Ko"], f.m.HarvestCows);
    EXPECT_EQ(shot["Kalv"], f.m.HarvestCalves);
    EXPECT_EQ(shot["Tjur"], f.m.HarvestBulls);
    EXPECT_EQ(f.h.ChancesBulls + f.h.ChancesCows, f.h.ChanceNo);
}

TEST(Hunt, SameSeedSameSeason)
{
    std::string logs[2];
    for (std::string& log : logs) {
        SeasonFixture f(100, 99);
        f.run({}, &log);
    }
    EXPECT_EQ(logs[0], logs[1]);
    SeasonFixture other(100, 100);
    std::string log;
    other.run({}, &log);
    EXPECT_NE(log, logs[0]);
}

TEST(Hunt, FirstWeekValuesAndCounters)
{
    SeasonFixture f;
    f.h.SeasonChances = 1000;
    std::string log;
    f.run({}, &log);
    const auto lines = parseLog(log);
    std::map<std::string, long> shot;
    long bullsMet = 0, cowsMet = 0;
    for (const LogLine& l : lines) {
        if (l.week != 1)
            break;
        shot[l.animal] += l.mark == 'J';
        bullsMet += l.animal == "Tjur";
        cowsMet += l.animal != "Tjur";
    }
    EXPECT_EQ(f.h.Week1HarvestBulls, shot["Tjur"]);
    EXPECT_EQ(f.h.Week1HarvestCows, shot["Ko"]);
    EXPECT_EQ(f.h.Week1HarvestCalves, shot["Kalv"]);
    EXPECT_DOUBLE_EQ(f.h.Week1BullChanceShare, static_cast<double>(bullsMet) / (bullsMet + cowsMet));
    EXPECT_LE(f.h.LegalChancesBulls, f.h.ChancesBulls);
    EXPECT_LE(f.h.LegalChancesCows, f.h.ChancesCows);
    EXPECT_LE(f.h.LegalChancesCalves, f.h.ChancesCalves);
}

namespace {

// The adult met as a plain search finds it: the ages summed from the youngest at every draw.
AnimalMet plainSelectadult(const ModelState& m, RandomSource& random)
{
    const auto reaching = [](const AgeArray& p, double t) {
        double sum = 0;
        for (int a = 1; a <= 20; ++a)
            if ((sum += p[a]) >= t)
                return a;
        return 0;
    };
    const auto oldest = [](const AgeArray& p) {
        for (int a = 20; a >= 1; --a)
            if (p[a] > 0)
                return a;
        return 0;
    };
    const double u = random.uniform();
    Sex sex = u <= m.SummerCows / (m.SummerBulls + m.SummerCows) ? Sex::Female : Sex::Male;
    const double v = random.uniform();
    const auto& p = [&](Sex s) -> const AgeArray& { return s == Sex::Female ? m.SummerFemales : m.SummerMales; };
    const auto count = [&](Sex s) { return s == Sex::Female ? m.SummerCows : m.SummerBulls; };
    if (const int age = reaching(p(sex), std::max(1.0, v * count(sex))))
        return {sex, age};
    if (const int age = oldest(p(sex)))
        return {sex, age};
    sex = sex == Sex::Female ? Sex::Male : Sex::Female;
    const int age = reaching(p(sex), std::max(1.0, v * count(sex)));
    return {sex, age ? age : std::max(1, oldest(p(sex)))};
}

} // namespace

// The hunt finds the adult met in sums it keeps between kills, counted without a search; it
// must meet exactly the adult the plain search meets, draw for draw, while adults are shot, over
// herds with empty ages, with less than one animal of a sex, and with a negative count.
TEST(Selectadult, MeetsTheAdultAPlainSearchMeetsAsAdultsAreShot)
{
    std::mt19937_64 bits(11);
    const auto real = [&](double hi) { return std::uniform_real_distribution<double>(0, hi)(bits); };
    for (int herd = 0; herd < 300; ++herd) {
        ModelState m;
        for (int a = 1; a <= 20; ++a) {
            m.SummerFemales[a] = bits() % 4 == 0 ? 0 : real(herd % 3 == 0 ? 0.2 : 40);
            m.SummerMales[a] = bits() % 4 == 0 ? 0 : real(herd % 5 == 0 ? 0.1 : 30);
        }
        if (herd % 7 == 0)
            m.SummerMales[1 + bits() % 20] = -0.5;
        for (int a = 1; a <= 20; ++a) {
            m.SummerCows += m.SummerFemales[a];
            m.SummerBulls += m.SummerMales[a];
        }
        RandomSource kept(herd), plain(herd);
        AdultsAtHand adults = adultsAtHand(m);
        for (int draw = 0; draw < 200; ++draw) {
            const AnimalMet a = Selectadult(m, adults, kept);
            const AnimalMet b = plainSelectadult(m, plain);
            ASSERT_EQ(a.sex, b.sex) << "herd " << herd << ", draw " << draw;
            ASSERT_EQ(a.age, b.age) << "herd " << herd << ", draw " << draw;
            if (draw % 3 == 0) { // shot, as the hunt takes an adult
                AgeArray& p = a.sex == Sex::Female ? m.SummerFemales : m.SummerMales;
                double& count = a.sex == Sex::Female ? m.SummerCows : m.SummerBulls;
                p[a.age] = std::max(0.0, p[a.age] - 1);
                count = std::max(0.0, count - 1);
                adults.shot(m, a.sex, a.age);
            }
        }
    }
}

TEST(Selectadult, LessThanOneAnimalOfTheSexLeftMeetsTheOldestThatRemains)
{
    SeasonFixture f;
    ModelState& m = f.m;
    m.SummerFemales.fill(0);
    m.SummerMales.fill(0);
    m.SummerMales[5] = 0.3;
    m.SummerMales[9] = 0.4;
    m.SummerCows = 0;
    m.SummerBulls = 0.7;
    for (int i = 0; i < 200; ++i) {
        const AnimalMet a = Selectadult(m, f.random);
        EXPECT_EQ(a.sex, Sex::Male);
        EXPECT_EQ(a.age, 9);
    }
}
