#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "season/HuntOptions.h"
#include "shared/CliSession.h"

namespace ravik {
class Workspace;
}

namespace ravik::cli {

/// Applies the options to a started workspace: each control change as a person's, followed by
/// the run it starts; then "Kvotering", the rules (through the rules table and its dialog) and
/// "Spara biodata". Returns false when a run does not settle.
bool applyHuntOptions(CliSession& session, const HuntOptions& options, std::ostream& err);

/// One press of the next-season button: the first starts hunting as it does with no area
/// loaded (the generator seeded, the target set taken from the last modelled year's harvest,
/// which the target options override, the season sized at 2.5 opportunities per animal of the
/// quota); every further press runs the next season. Returns the failure message, or nothing.
std::optional<std::string> runSeasonPress(Workspace& ws, const HuntOptions& options);

} // namespace ravik::cli
