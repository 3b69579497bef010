/*
 * Builds the model's rate tables and the density and food factors that feed the yearly step.
 * Initpop seeds the starting age structure and fills every table in one pass, while
 * ComputeMortalityTables and ComputeStandardWeights later refill single tables from changed
 * settings. CallCC, MFactorlimit and Multifecund turn land use, density and the food history into
 * the factors that scale mortality and fecundity. Each division goes through checkedDiv, so a zero
 * divisor or a non-finite quotient throws ArithmeticFault rather than spreading NaN.
 */
#include "model/Rates.h"

#include "core/Rounding.h"

#include <algorithm>
#include <cmath>

namespace ravik {

void throwDivisionFault(double b)
{
    // The message tells a zero divisor apart from any other non-finite quotient.
    throw ArithmeticFault{b == 0.0 ? "division by zero" : "result not finite"};
}

// Example for Dodsrisk 10: r = 0.1 and b = 16 - 100^0.55 ≈ 3.41, so the exponent is ≈ 3.07. Age 10
// then gives 0.1 + 0.9·0.5^3.07 ≈ 0.21, and age 20 gives exactly 1. A rate or an age below 1
// yields 0.
double Dodlighet(int Age, int Dodsrisk)
{
    if (Dodsrisk < 1 || Age < 1)
        return 0.0;
    const double r = Dodsrisk / 100.0;
    const double b = 16.0 - std::pow(1000.0 * r, 0.55);
    return r + (1.0 - r) * std::pow(Age / 20.0, (1.0 - r) * b);
}

// The first factor falls to 0 at age 20, the first exponential shuts out the youngest ages, and
// the second cuts fecundity off sharply after 15. Age 5 gives ≈ 1.98·e^-0.18 ≈ 1.66, while age 1
// gives almost 0.
double FecundityAtAge(int a)
{
    if (a <= 0)
        return 0.0;
    const double x = static_cast<double>(a);
    return (2.0 - 2.0 * std::pow(x / 20.0, 3.4)) * std::exp(-std::pow(x / 2.5, -2.5) - std::pow(x / 15.0, 15.0));
}

void ComputeMortalityTables(ModelState& m)
{
    // The loop starts at age 1, so age 0 keeps whatever value it held before.
    for (int a = 1; a < AgeCount; ++a) {
        m.MortalityByAgeMales[a] = Dodlighet(a, m.BullMortalityPct);
        m.MortalityByAgeFemales[a] = Dodlighet(a, m.CowMortalityPct);
    }
}

void Initpop(ModelState& m)
{
    for (int a = 0; a < AgeCount; ++a) {
        // Ages 0..19 get (19 - a)³ animals scaled per array, and age 19 gets 0. Age 0, for
        // example, gives 0.48·6859 ≈ 3292 winter females.
        if (a <= 19) {
            const double c = std::pow(19.0 - a, 3);
            m.WinterFemales[a] = 0.48 * c;
            m.WinterMales[a] = 0.52 * c;
            m.SummerFemales[a] = 0.58 * c;
            m.SummerMales[a] = 0.62 * c;
        } else {
            m.WinterFemales[a] = m.WinterMales[a] = m.SummerFemales[a] = m.SummerMales[a] = 0.0;
        }
        // Unlike ComputeMortalityTables, this loop also fills age 0, where Dodlighet returns 0.
        m.MortalityByAgeMales[a] = Dodlighet(a, m.BullMortalityPct);
        m.MortalityByAgeFemales[a] = Dodlighet(a, m.CowMortalityPct);
        m.Fecundity[a] = FecundityAtAge(a);
        const double x = a;
        // These coefficients differ from those in ComputeStandardWeights. At x = 0 both curves
        // reduce to the calf weight.
        m.SlaughterWeightFemales[a] = RoundReal((x * (0.678 * m.CowWeightSetting + 20) + m.CalfWeightCow)
                                                / (1 + 0.3 * x + 0.014 * x * x));
        m.SlaughterWeightMales[a] = RoundReal((x * (0.7635 * m.BullWeightSetting + 21) + m.CalfWeightBull)
                                              / (1 + 0.4 * x + 0.01 * x * x));
    }
}

void ComputeStandardWeights(ModelState& m)
{
    for (int a = 1; a < AgeCount; ++a) {
        const double x = a;
        m.SlaughterWeightFemales[a] = RoundReal((x * (0.52 * m.CowWeightSetting + 12) + m.CalfWeightCow)
                                                / (1 + 0.3 * x + 0.014 * x * x));
        m.SlaughterWeightMales[a] = RoundReal((x * (0.62 * m.BullWeightSetting + 10) + m.CalfWeightBull)
                                              / (1 + 0.36 * x + 0.01 * x * x));
    }
    // Age 0 is set directly to the unrounded calf weights after the loop over ages 1 and up.
    m.SlaughterWeightFemales[0] = m.CalfWeightCow;
    m.SlaughterWeightMales[0] = m.CalfWeightBull;
}

double CallCC(const ModelState& m)
{
    // Built-up land does not appear in the sum, so it adds no capacity.
    return (m.YoungForestConstant * m.YoungForestShare + m.ForestLandShare + m.OpenLandShare)
           * m.AreaCarryingCapacity / 1000.0;
}

// Example: a density of 0.4 at capacity 1 gives a ratio of 0.5 and 0.5^5 ≈ 0.031, so the floor
// wins whenever it is larger. A density at or above 80 % of capacity yields 1.
double MFactorlimit(double floor, double density, double capacity)
{
    const double ratio = checkedDiv(density, 0.8 * capacity);
    double q = ratio * ratio * ratio * ratio * ratio;
    // The fifth power of a large finite ratio can overflow to infinity, which checkedDiv alone
    // does not catch.
    if (!std::isfinite(q))
        throw ArithmeticFault{"density factor overflow"};
    if (q > 1.0)
        q = 1.0;
    return std::max(floor, q);
}

double Multifecund(ModelState& m, FoodHistoryReset reset)
{
    if (reset.allowed && m.CalvesPerCow > 0) {
        // Re-base the whole history on the current population, so an imported area starts
        // with the food supply its present density implies (whole thousands of hectares here).
        const std::int32_t kha = m.LandAreaHa / 1000;
        // Integer division truncates, so 2500 ha counts as 2 here but as 2.5 in the update below.
        if (kha == 0)
            throw ArithmeticFault{"land area below 1000 ha"};
        const double food = std::max(0.0, 1.0 - checkedDiv(checkedDiv(m.WinterTotal, kha), m.CurrentCarryingCapacity));
        m.FoodHistory.fill(food);
    }
    // Without capacity the factor is 0 and the history is not shifted.
    if (m.CurrentCarryingCapacity <= 0)
        return 0.0;
    // The shift runs from index 8 downwards so each entry moves before it is overwritten, and the
    // oldest entry at index 9 drops out.
    for (int i = 8; i >= 0; --i)
        m.FoodHistory[i + 1] = m.FoodHistory[i];
    // Example: 500 winter animals on 50000 ha at capacity 12 give 1 - 500/600 ≈ 0.17. Any density
    // above capacity floors at 0.
    m.FoodHistory[0] = std::max(0.0, 1.0 - checkedDiv(m.WinterTotal, m.LandAreaHa * 0.001 * m.CurrentCarryingCapacity));
    // Example: n = 3 with history 0.2, 0, 0 averages 0.067, so the floor of 0.1 is returned.
    const int n = std::clamp(m.FoodYearsAveraged, 1, 10);
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += m.FoodHistory[i];
    return std::max(0.1, sum / n);
}

} // namespace ravik
