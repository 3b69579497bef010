#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/Controls.h"

namespace ravik::cli {

// The values the subcommands of ravik-cli read from their arguments.

/// A whole decimal integer, nothing else.
bool parseInt(const std::string& text, long long& value);
/// A finite real, with a decimal point or comma.
bool parseReal(std::string text, double& value);

/// Takes each option of `names` with the value after it out of `args` (from the second argument
/// on), handing both to `take`, and leaves every other argument in place. False after a missing
/// value (told on `err`) or a value `take` refuses (told by `take`).
bool takeValueOptions(std::vector<std::string>& args, std::initializer_list<std::string_view> names,
                      const std::function<bool(const std::string& option, const std::string& value)>& take,
                      std::ostream& err);

struct ControlChange
{
    ControlId id;
    int position;
};

/// "CONTROL=POSITION" for a control a person can move, within its range. Complains on `err`
/// and returns nothing otherwise.
std::optional<ControlChange> parseControlChange(const std::string& value, std::ostream& err);

/// The value of --runs, --years, --threads or --seed into the settings' field of that name: runs up
/// to 100 000, years up to `maxYears`, threads up to 256, a seed of 0 or more; an invalid value is
/// told on `err`.
template <class Settings>
bool takeRunCount(const std::string& a, const std::string& value, Settings& s, long long maxYears, std::ostream& err)
{
    constexpr long long MaxRuns = 100000;
    constexpr long long MaxThreads = 256;
    long long n = 0;
    if (!parseInt(value, n) || n < (a == "--seed" ? 0 : 1)
        || n > (a == "--runs" ? MaxRuns : a == "--years" ? maxYears : a == "--threads" ? MaxThreads : n)) {
        err << "Ogiltigt värde för " << a << ": " << value << "\n";
        return false;
    }
    if (a == "--runs")
        s.runs = static_cast<int>(n);
    else if (a == "--years")
        s.years = static_cast<int>(n);
    else if (a == "--threads")
        s.threads = static_cast<unsigned>(n);
    else
        s.seed = static_cast<std::uint64_t>(n);
    return true;
}

} // namespace ravik::cli
