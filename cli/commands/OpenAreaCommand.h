#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ravik::cli {

/// `ravik-cli open-area FILE [--seed N] [--json] [--save-area FILE2]`: opens an area file as
/// "Öppna område" does, all or nothing, replays its history and prints what `area` prints;
/// saves the area again when asked. A file that cannot be read prints the message and returns 1.
int runOpenArea(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
