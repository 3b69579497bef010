#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "area/AreaOptions.h"
#include "outlook/HuntChoice.h"
#include "outlook/OutlookEngine.h"
#include "shared/ArgumentParsing.h"

namespace ravik::cli {

/// The arguments of `ravik-cli outlook`.
struct OutlookArgs
{
    OutlookSettings settings;
    std::vector<HuntChoice> alternatives;
    std::vector<ControlChange> changes;
    std::optional<AreaOptions> area;
    /// --method likelihood: the futures start from Ravik's likelihood estimate and its interval.
    bool likelihood = false;
    bool json = false;
    bool help = false;
};

/// Reads the arguments: --help prints the usage on `out` and sets `help`; without
/// --alternative there is one alternative, the target from the last modelled harvest. Returns
/// nothing after a complaint on `err`.
std::optional<OutlookArgs> parseOutlookArgs(const std::vector<std::string>& args, std::ostream& out,
                                            std::ostream& err);

} // namespace ravik::cli
