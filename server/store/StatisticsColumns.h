#pragma once

#include <array>
#include <cstddef>

namespace ravik::server {

/// How a statistics value is written and checked.
enum class ValueKind {
    Integer,        ///< a whole number
    RoundedInteger, ///< read as a decimal number, kept and served rounded (slaughter weights)
    Real,           ///< served with three decimals and a decimal comma
};

struct StatisticsColumn
{
    const char* csvName;
    const char* sqlName;
    ValueKind kind;
    double min;
    double max;
};

/// The statistics of a year after the year itself, in the order the area answer serves them.
constexpr std::size_t StatisticsValueCount = 20;
extern const std::array<StatisticsColumn, StatisticsValueCount> StatisticsColumns;

} // namespace ravik::server
