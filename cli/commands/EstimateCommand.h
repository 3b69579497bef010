#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "shared/CliPlaces.h"

namespace ravik::cli {

/// `ravik-cli estimate --area COUNTY/POSITION [--server URL] [--start-year YEAR] [--seed N]
/// [--as-written] [--json] [--save-area FILE]`: the whole sequence a person starts by choosing an area in the menu
/// "Område" (import, start year, base estimation when needed, estimation, report), on the virtual
/// clock as fast as the processor allows. Prints the estimate, its fit and the replay with the
/// best settings. `--as-written` runs the method without the mends of its faults; `--save-area`
/// saves the area afterwards as "Spara område" does (1 when it cannot be written). A failed
/// import returns 1; bad arguments return 2.
int runEstimate(const std::vector<std::string>& args, const CliPlaces& places, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
