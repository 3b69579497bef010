#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "shared/CliPlaces.h"

namespace ravik::cli {

/// `ravik-cli area --area COUNTY/POSITION [--server URL] [--start-year YEAR] [--seed N] [--json]`:
/// imports an area as choosing it in the menu "Område" does, chooses the start year (the first
/// of the list unless told), replays the area's history as the program does 400 ms later, and
/// prints the import, the averages, the model settings and one entry per replayed season.
/// A failed import prints its message and returns 1; bad arguments return 2.
/// With `--save-area FILE` the area is saved after the replay as "Spara område" does.
int runArea(const std::vector<std::string>& args, const CliPlaces& places, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
