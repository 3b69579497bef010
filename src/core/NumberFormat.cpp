#include "core/NumberFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace ravik {

namespace {

// Decimal digits of a positive finite double in scientific form:
// value = d0.d1d2... * 10^exponent.
struct Digits
{
    std::string digits;
    int exponent = 0;
};

// Writes `a` with `count` significant digits, correctly rounded at the last one. std::to_chars is
// used because it is exact and, unlike printf, independent of the process locale.
Digits scientificDigits(double a, int count)
{
    // 800 significant digits plus sign, point and exponent fit comfortably.
    std::array<char, 832> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), a,
                                std::chars_format::scientific, count - 1);
    std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    auto e = text.find('e');
    Digits d;
    d.digits.reserve(static_cast<std::size_t>(count));
    for (char c : text.substr(0, e))
        if (c != '.')
            d.digits.push_back(c);
    d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    return d;
}

// How many significant decimal digits the exact value of `a` (positive, finite) has at most,
// given the power of ten of its leading digit. A double is an integer times a power of two, and
// every binary place after the point adds exactly one decimal place.
int exactDigitCount(double a, int leadingExponent)
{
    int e = 0;
    const double f = std::frexp(a, &e); // a = f · 2^e with f in [0.5, 1)
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(f, 53));
    const int lowestBit = e - 53 + std::countr_zero(mantissa);
    return leadingExponent + 1 + std::max(0, -lowestBit);
}

// Digits of `a` of which the first `keep + 1` (the kept digits and the deciding digit, and so
// also any shorter prefix) are the truncated digits of its exact decimal value. A first pass
// with a few digits more suffices unless rounding at its last digit may have carried into the
// deciding digit, which can only have happened if every shown digit after the deciding one is
// zero; then the full expansion (never more than 767 significant digits for a double) is
// produced, unless the value has no more digits than the first pass showed (whole numbers,
// halves, quarters …: nothing was rounded).
Digits exactLeadingDigits(double a, int keep)
{
    constexpr int exact = 800;
    const int quick = std::max(keep, 0) + 8;
    if (quick < exact) {
        Digits d = scientificDigits(a, quick);
        std::size_t from = static_cast<std::size_t>(std::max(keep + 1, 0));
        if (d.digits.find_first_not_of('0', from) != std::string::npos || exactDigitCount(a, d.exponent) <= quick)
            return d;
    }
    return scientificDigits(a, exact);
}

// Keeps the first `keep` digits of `d`, rounding half away from zero on the digit after them.
// The result may have one digit more than `keep` when rounding carries (999.7 -> 1000).
// An empty result means the value rounded to zero.
std::string roundDigits(const Digits& d, int keep)
{
    if (keep < 0)
        return {};
    std::string kept = d.digits.substr(0, static_cast<std::size_t>(keep));
    bool up = static_cast<std::size_t>(keep) < d.digits.size() && d.digits[static_cast<std::size_t>(keep)] >= '5';
    if (up) {
        int i = keep - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
            kept[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0)
            ++kept[static_cast<std::size_t>(i)];
        else
            kept.insert(kept.begin(), '1');
    }
    if (kept.find_first_not_of('0') == std::string::npos)
        return {};
    return kept;
}

std::string exponentNotation(bool negative, const Digits& d, int significant, char separator)
{
    std::string kept = roundDigits(d, significant);
    int exponent = d.exponent;
    if (static_cast<int>(kept.size()) > significant) { // carried into a new leading digit
        kept.pop_back();
        ++exponent;
    }
    std::string out;
    if (negative)
        out.push_back('-');
    out.push_back(kept[0]);
    if (significant > 1) {
        out.push_back(separator);
        out.append(kept, 1);
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    std::string digits = std::to_string(std::abs(exponent));
    if (digits.size() < 2)
        digits.insert(digits.begin(), '0');
    out += digits;
    return out;
}

} // namespace

std::string formatFixed(double x, int decimals, int significant, int maxIntegerDigits, char separator)
{
    if (std::isnan(x))
        return "NAN";
    if (std::isinf(x))
        return x < 0 ? "-INF" : "INF";
    decimals = std::max(decimals, 0);
    // A double has at most 767 significant decimal digits, so more can never be needed.
    significant = std::clamp(significant, 1, 767);

    const bool negative = std::signbit(x);
    const double a = std::fabs(x);

    // The digits kept are limited both by the significant digits and by the decimals.
    std::string kept;
    int lastPower = -decimals; // power of ten of the last kept digit
    if (a != 0) {
        // Exact up to the digit after the significant ones, which covers the fewer digits kept
        // for the decimals as well as the mantissa of exponent notation.
        Digits d = exactLeadingDigits(a, significant);
        int keep = std::min(significant, d.exponent + 1 + decimals);
        kept = roundDigits(d, keep);
        if (!kept.empty()) {
            lastPower = d.exponent + 1 - keep;
            int integerDigits = lastPower + static_cast<int>(kept.size());
            if (integerDigits > maxIntegerDigits)
                return exponentNotation(negative, d, significant, separator);
        }
    }

    // Scale the kept digits to an integer count of units of the last decimal and place the
    // separator in front of the last `decimals` digits.
    std::string units = kept.empty() ? std::string("0") : kept;
    if (!kept.empty())
        units.append(static_cast<std::size_t>(lastPower + decimals), '0');
    if (units.size() < static_cast<std::size_t>(decimals) + 1)
        units.insert(0, static_cast<std::size_t>(decimals) + 1 - units.size(), '0');

    std::string out;
    if (negative && !kept.empty())
        out.push_back('-');
    out.append(units, 0, units.size() - static_cast<std::size_t>(decimals));
    if (decimals > 0) {
        out.push_back(separator);
        out.append(units, units.size() - static_cast<std::size_t>(decimals));
    }
    return out;
}

std::string F4(double x, int decimals, char separator)
{
    return formatFixed(x, decimals, 4, 4, separator);
}

std::string F6(double x, int decimals, char separator)
{
    return formatFixed(x, decimals, 6, 6, separator);
}

std::string R(double x)
{
    if (!std::isfinite(x))
        return formatFixed(x, 0, 1, 1, ',');
    double r = std::nearbyint(x);
    if (r == 0)
        return "0"; // no "-0" for values between -0.5 and 0
    std::array<char, 400> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), r, std::chars_format::fixed, 0);
    return std::string(buffer.data(), result.ptr);
}

std::string I(std::int64_t n)
{
    std::array<char, 24> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), n);
    return std::string(buffer.data(), result.ptr);
}

std::string ExportNumber(double x, char separator)
{
    return formatFixed(x, 2, 4, 4, separator);
}

std::string ServerReal(double x)
{
    return formatFixed(x, 3, 9, 6, ',');
}

bool ParseDecimal(std::string text, double& value)
{
    for (char& c : text)
        if (c == ',')
            c = '.';
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && p == end && std::isfinite(value);
}

} // namespace ravik
