#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ravik::cli {

/// `ravik-cli estimate --area COUNTY/POSITION [--server URL] [--start-year YEAR] [--seed N]
/// [--as-written] [--json]`: the whole sequence a person starts by choosing an area in the menu
/// "Område" (import, start year, base estimation when needed, estimation, report), on the virtual
/// clock as fast as the processor allows. Prints the estimate, its fit and the replay with the
/// best settings. `--as-written` runs the method without the mends of its faults. A failed
/// import returns 1; bad arguments return 2.
int runEstimate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
