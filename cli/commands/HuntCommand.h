#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ravik::cli {

/// `ravik-cli hunt ...`: one season after the first start. Returns the exit status.
int runHunt(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
