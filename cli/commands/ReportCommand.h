#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "shared/CliPlaces.h"

namespace ravik::cli {

/// `ravik-cli report --area COUNTY/POSITION [--method M] [--survey …]… [--alternative …]…
/// [--plan-goal LOW-HIGH [--plan-years K]] [--format pdf|html] --out FILE`: estimates the area as
/// `estimate` does, runs the outlook as `outlook --area` and the plan as `plan --area` with the
/// same seed, and writes the report whole or not at all. Bad arguments or goals return 2; a
/// failed import or estimate, or a file that cannot be written, 1 with nothing written.
int runReport(const std::vector<std::string>& args, const CliPlaces& places, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
