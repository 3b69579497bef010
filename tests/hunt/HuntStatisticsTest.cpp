// Statistical properties of the hunt's draws, over many seeds. Tolerances are four standard
// deviations of the binomial (or sampling) spread, so a correct hunt fails about once in
// fifteen thousand runs, while a wrong rule shifts the results by many deviations.
#include "hunt/Hunt.h"
#include "SeasonFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ravik;
using ravik::test::LogLine;
using ravik::test::parseLog;
using ravik::test::SeasonFixture;

TEST(HuntStatistics, WithoutKvoteringCowSparingSparesItsShareOfCalflessFemales)
{
    for (double sparing : {0.5, 0.2}) {
        long met = 0, shot = 0;
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            // The adults' shared quota (1500) is never reached, so every calf-less female met
            // is under an open quota.
            SeasonFixture f(1000, seed);
            f.t.QuotaPerKha = 8;
            f.m.CalfShareTarget = 25;
            f.h.SeasonChances = 800;
            f.h.CowSparing = sparing;
            SeasonSettings s;
            s.Kvotering = false;
            std::string log;
            ASSERT_TRUE(f.run(s, &log).hunted);
            ASSERT_LT(f.m.HarvestBulls + f.m.HarvestCows, 1500);
            for (const LogLine& l : parseLog(log)) {
                if (l.animal == "Ko") {
                    ++met;
                    shot += l.mark == 'J';
                }
            }
        }
        ASSERT_GT(met, 2000);
        const double p = 1 - sparing;
        const double sd = std::sqrt(p * (1 - p) / met);
        EXPECT_NEAR(static_cast<double>(shot) / met, p, 4 * sd) << "sparing " << sparing << ", " << met << " met";
    }
}

TEST(HuntStatistics, AnimalsMetFollowTheLivePopulationBySexAndAge)
{
    ModelState m;
    for (int a = 1; a <= 19; ++a) {
        m.SummerFemales[a] = 20.0 + 9.0 * a;
        m.SummerMales[a] = 220.0 - 10.5 * a;
    }
    m.SummerFemales[7] = 0; // shot out: never met
    m.SummerMales[3] = 2.5;
    double cows = 0, bulls = 0;
    for (int a = 0; a < AgeCount; ++a) {
        cows += m.SummerFemales[a];
        bulls += m.SummerMales[a];
    }
    m.SummerCows = cows;
    m.SummerBulls = bulls;

    long count[2][AgeCount] = {};
    long draws = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        RandomSource random(seed);
        for (int i = 0; i < 10000; ++i, ++draws) {
            const AnimalMet a = Selectadult(m, random);
            ASSERT_GE(a.age, 1);
            ASSERT_LE(a.age, 19);
            ++count[a.sex == Sex::Male][a.age];
        }
    }
    for (int sex = 0; sex < 2; ++sex) {
        for (int a = 1; a <= 19; ++a) {
            const double p = (sex ? m.SummerMales[a] : m.SummerFemales[a]) / (cows + bulls);
            const double expected = p * draws;
            const double sd = std::sqrt(draws * p * (1 - p));
            EXPECT_NEAR(static_cast<double>(count[sex][a]), expected, std::max(4 * sd, 0.5))
                << (sex ? "male " : "female ") << a;
        }
    }
    EXPECT_EQ(count[0][7], 0);
}

TEST(HuntStatistics, MeanAntlerPointsByAgeFollowTheCurve)
{
    // The points are a normal draw around the age's mean, rounded and never below 0: their
    // expected value and spread follow from the normal distribution, summed point by point.
    const auto phi = [](double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); };
    EXPECT_NEAR(meanAntlerPoints(1), 1.5611, 1e-4);
    EXPECT_NEAR(meanAntlerPoints(9), 9.5626, 1e-4);
    HuntRules rules;
    for (int age : {1, 3, 6, 9, 14, 19}) {
        const double mu = meanAntlerPoints(age), sigma = antlerPointsDeviation(age);
        double mean = 0, square = 0;
        for (int k = 1; k < 200; ++k) {
            const double pk = phi((k + 0.5 - mu) / sigma) - phi((k - 0.5 - mu) / sigma);
            mean += k * pk;
            square += k * k * pk;
        }
        const double sd = std::sqrt(square - mean * mean);

        double sum = 0;
        long n = 0;
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            RandomSource random(seed * 7919 + age);
            for (int i = 0; i < 2000; ++i, ++n) {
                const Antlers antlers = Antlerpoints(age, rules, random);
                ASSERT_GE(antlers.points, 0);
                ASSERT_FALSE(antlers.protectedByRule);
                sum += antlers.points;
            }
        }
        EXPECT_NEAR(sum / n, mean, 4 * sd / std::sqrt(static_cast<double>(n))) << "age " << age;
    }
}
