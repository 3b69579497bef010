#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ravik::cli {

/// `ravik-cli export --out FILE [--set CONTROL=POSITION]... [--seed N]`: starts the model as
/// the program does, applies each change with the run it starts, and writes the population
/// export ("Spara demografisk data") to FILE. Returns 1 when the file cannot be written.
int runExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
