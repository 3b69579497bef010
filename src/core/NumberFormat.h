#pragma once

#include <cstdint>
#include <string>

namespace ravik {

/// The number formats of the program. Every function takes the decimal separator: the data
/// server always gets a comma; what a person sees uses the locale's separator, chosen once at
/// start-up (never by changing a process-wide locale).
///
/// Display rounding goes half away from zero on the exact decimal value of the double
/// (1234.5 -> "1235,00" with four significant digits); only Round() goes to the even neighbour.
///
/// Values whose integer part needs more digits than allowed are written in exponent notation:
/// the significant digits as mantissa, "E", a sign and at least two exponent digits, for
/// example 12345.6 in F4 -> "1,235E+04". Non-finite values are written "NAN", "INF", "-INF".
/// A value that rounds to zero is written without a minus sign.

/// Fixed notation with `decimals` decimals, rounded to at most `significant` significant
/// digits; exponent notation when the integer part needs more than `maxIntegerDigits` digits.
std::string formatFixed(double x, int decimals, int significant, int maxIntegerDigits, char separator);

/// F4(x, d): fixed notation, d decimals, at most four significant digits.
std::string F4(double x, int decimals, char separator = ',');
/// F6(x, d): likewise with six significant digits.
std::string F6(double x, int decimals, char separator = ',');
/// R(x): rounded to the nearest integer, halves to even, as a plain integer.
std::string R(double x);
/// I(n): an integer in decimal.
std::string I(std::int64_t n);
/// The export format: two decimals, four significant digits, exponent from 10000 on.
std::string ExportNumber(double x, char separator = ',');
/// The data server's real format: three decimals, at most six digits before the separator,
/// always with a decimal comma (0.812 -> "0,812").
std::string ServerReal(double x);

/// Reads a whole text as a finite real number with a decimal point or comma ("9,5", "0.2").
/// False for an empty text, trailing characters or an infinite or NaN value.
bool ParseDecimal(std::string text, double& value);

} // namespace ravik
