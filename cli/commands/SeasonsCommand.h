#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ravik::cli {

/// `ravik-cli seasons --seed N --count K [--statistics FILE] [hunt options]...`: after the first
/// start and its run, K presses of the next-season button with no area loaded, one JSON object
/// per line after each. Returns the exit status.
int runSeasons(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
