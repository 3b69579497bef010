#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "area/AreaOptions.h"
#include "outlook/PlanSearch.h"

namespace ravik::cli {

/// The arguments of `ravik-cli plan`.
struct PlanArgs
{
    PlanSettings settings;
    std::optional<AreaOptions> area;
    /// --method likelihood: the futures start from Ravik's likelihood estimate and its interval.
    bool likelihood = false;
    bool json = false;
    bool help = false;
};

/// Reads the arguments: --help prints the usage on `out` and sets `help`; --goal is required.
/// Returns nothing after a complaint on `err`.
std::optional<PlanArgs> parsePlanArgs(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
