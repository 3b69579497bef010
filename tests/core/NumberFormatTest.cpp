#include "core/NumberFormat.h"
#include "core/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>
#include <string>

namespace ravik {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct FixedCase
{
    double x;
    int decimals;
    const char* expected;
};

TEST(NumberFormat, F4RoundsToFourSignificantDigits)
{
    const FixedCase cases[] = {
        // Digits beyond the fourth significant one are shown as zeros.
        {1234.56, 1, "1235,0"},
        {1234.5, 2, "1235,00"},
        {123.456, 2, "123,50"},
        {12.3456, 2, "12,35"},
        {0.000123456, 6, "0,000123"},
        {0.00012356, 6, "0,000124"},
        {42.0, 0, "42"},
        {1000.0, 0, "1000"},
        {9999.4, 0, "9999"},
        {7.0, 3, "7,000"},
        // Ties go away from zero.
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {0.125, 2, "0,13"},
        {-0.125, 2, "-0,13"},
        // Ties are decided on the exact value of the double, not on its shortest decimal form.
        {0.35, 1, "0,3"},   // 0.34999999999999997...
        {0.45, 1, "0,5"},   // 0.45000000000000001...
        {2.675, 2, "2,67"}, // 2.67499999999999982...
        {1.005, 2, "1,00"}, // 1.00499999999999989...
        {-0.005, 2, "-0,01"}, // -0.00500000000000000010...
        // Negative values.
        {-1234.56, 1, "-1235,0"},
        {-0.75, 1, "-0,8"},
        // Zero and values that round to zero have no minus sign.
        {0.0, 2, "0,00"},
        {-0.0, 2, "0,00"},
        {-0.004, 2, "0,00"},
        {0.0049, 2, "0,00"},
        {1e-300, 2, "0,00"},
        {-1e-300, 0, "0"},
        // A value below one unit of the last decimal that still rounds up to it.
        {0.006, 2, "0,01"},
        {-0.0051, 2, "-0,01"},
        // More than four integer digits, before or after rounding: exponent notation.
        {12345.6, 2, "1,235E+04"},
        {-12345.6, 2, "-1,235E+04"},
        {9999.7, 0, "1,000E+04"},
        {9999.5, 1, "1,000E+04"}, // four significant digits even where a decimal is asked for
        {999.95, 1, "1000,0"},    // carry into a fourth integer digit still fits
        {9999.5, 0, "1,000E+04"},
        {10000.0, 2, "1,000E+04"},
        {99994.0, 0, "9,999E+04"},
        {99995.0, 0, "1,000E+05"},
        {1e300, 2, "1,000E+300"},
        {-1.7976931348623157e308, 1, "-1,798E+308"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(F4(c.x, c.decimals), c.expected) << "x = " << c.x << ", d = " << c.decimals;
}

TEST(NumberFormat, F6RoundsToSixSignificantDigits)
{
    const FixedCase cases[] = {
        {123456.7, 2, "123457,00"},
        {1234.5678, 3, "1234,570"},
        {0.1234565, 7, "0,1234560"}, // 0.12345649999999999..., just below the tie
        {99999.95, 2, "99999,90"},   // 99999.949999999997...
        {999999.4, 0, "999999"},
        {999999.5, 0, "1,00000E+06"},
        {123456789.0, 2, "1,23457E+08"},
        {-3.14159265, 4, "-3,1416"},
        {-0.0000004, 6, "0,000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(F6(c.x, c.decimals), c.expected) << "x = " << c.x << ", d = " << c.decimals;
}

// Every multiple of 1/8 is exact in binary and has at most three decimals, so its F4 form with
// three decimals can be computed in integer thousandths, including all the exact ties.
TEST(NumberFormat, F4MatchesIntegerReferenceOnExactEighths)
{
    auto reference = [](std::int64_t n) -> std::string {
        std::int64_t v = std::llabs(n) * 125; // thousandths
        std::int64_t digits = 0;
        for (std::int64_t t = v; t > 0; t /= 10)
            ++digits;
        if (digits > 4) {
            std::int64_t unit = 1;
            for (std::int64_t i = 4; i < digits; ++i)
                unit *= 10;
            v = (v + unit / 2) / unit * unit;
        }
        if (v >= 10000000) // only 10000,000 can occur below 10000
            return n < 0 ? "-1,000E+04" : "1,000E+04";
        std::string fraction = std::to_string(v % 1000);
        fraction.insert(0, 3 - fraction.size(), '0');
        return (n < 0 && v != 0 ? "-" : "") + std::to_string(v / 1000) + "," + fraction;
    };
    for (std::int64_t n = -80000; n < 80000; ++n) {
        const double x = static_cast<double>(n) / 8.0;
        ASSERT_EQ(F4(x, 3), reference(n)) << "x = " << x;
    }
}

TEST(NumberFormat, ExportAndServerFormats)
{
    struct Case
    {
        double x;
        const char* exportNumber;
        const char* serverReal;
    };
    const Case cases[] = {
        {123.456, "123,50", "123,456"},
        {1234.5, "1235,00", "1234,500"},
        {0.812, "0,81", "0,812"},
        {0.0005, "0,00", "0,001"}, // 0.000500000000000000010...
        {-0.0004, "0,00", "0,000"},
        {-42.25, "-42,25", "-42,250"},
        {12.3456789, "12,35", "12,346"},
        {9999.99, "1,000E+04", "9999,990"},
        {10000.0, "1,000E+04", "10000,000"},
        {123456.7894, "1,235E+05", "123456,789"},
        {999999.9996, "1,000E+06", "1,00000000E+06"},
        {1234567.0, "1,235E+06", "1,23456700E+06"},
        {-98765432.1, "-9,877E+07", "-9,87654321E+07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExportNumber(c.x), c.exportNumber) << "x = " << c.x;
        EXPECT_EQ(ServerReal(c.x), c.serverReal) << "x = " << c.x;
    }
}

TEST(NumberFormat, SeparatorIsAParameter)
{
    EXPECT_EQ(F4(1234.56, 1, '.'), "1235.0");
    EXPECT_EQ(F6(-0.5, 2, '.'), "-0.50");
    EXPECT_EQ(F4(12345.6, 2, '.'), "1.235E+04");
    EXPECT_EQ(ExportNumber(123.456, '.'), "123.50");
    EXPECT_EQ(F4(42.0, 0, '.'), "42");
}

TEST(NumberFormat, NonFiniteValues)
{
    struct Case
    {
        double x;
        const char* expected;
    };
    const Case cases[] = {{kNaN, "NAN"}, {-kNaN, "NAN"}, {kInf, "INF"}, {-kInf, "-INF"}};
    for (const auto& c : cases) {
        EXPECT_EQ(F4(c.x, 2), c.expected);
        EXPECT_EQ(F6(c.x, 0), c.expected);
        EXPECT_EQ(ExportNumber(c.x), c.expected);
        EXPECT_EQ(ServerReal(c.x), c.expected);
        EXPECT_EQ(R(c.x), c.expected);
    }
}

TEST(NumberFormat, RoundHalvesToEven)
{
    struct Case
    {
        double x;
        const char* expected;
    };
    const Case cases[] = {
        {2.5, "2"},   {3.5, "4"},     {-2.5, "-2"},   {-3.5, "-4"}, {0.5, "0"},
        {-0.5, "0"},  {-0.4, "0"},    {1.5, "2"},     {2.4999, "2"}, {-3.7, "-4"},
        {0.0, "0"},   {1e15 + 0.5, "1000000000000000"}, {1e20, "100000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(R(c.x), c.expected) << "x = " << c.x;
}

// The method's one rounding, to an integer: halves to even, as nearbyint rounds, over halves,
// near-halves and values of every magnitude it meets.
TEST(NumberFormat, TheMethodsRoundingIsNearbyint)
{
    std::vector<double> xs;
    for (int i = -41; i <= 41; ++i)
        for (double d : {0.0, 0.5, std::nextafter(0.5, 0.0), std::nextafter(0.5, 1.0)})
            xs.push_back(i + d);
    std::mt19937_64 bits(3);
    for (int i = 0; i < 10000; ++i)
        xs.push_back(std::ldexp(std::uniform_real_distribution<double>(-1, 1)(bits), static_cast<int>(bits() % 62)));
    for (double x : xs)
        ASSERT_EQ(Round(x), static_cast<std::int64_t>(std::nearbyint(x))) << x;
}

TEST(NumberFormat, IntegerInDecimal)
{
    EXPECT_EQ(I(0), "0");
    EXPECT_EQ(I(-42), "-42");
    EXPECT_EQ(I(1234567), "1234567");
    EXPECT_EQ(I(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(I(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
}

} // namespace
} // namespace ravik
