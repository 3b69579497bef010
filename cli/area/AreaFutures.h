#pragma once

#include <iosfwd>
#include <optional>

#include "area/AreaOptions.h"
#include "outlook/OutlookEngine.h"
#include "shared/CliPlaces.h"
#include "shared/CliSession.h"

namespace ravik::cli {

// Where the futures of `outlook` and `plan` start from a management area: the area imported,
// replayed and estimated once in the command's session, every future a copy of that state.

/// Imports and estimates the area in `session` as ravik-cli estimate does, from the server of the
/// options or `places` (a bundled one started for it and stopped again); with `likelihood` it
/// continues from Ravik's likelihood estimate, as the window's choice "Fortsätt från Ravik:s
/// sannolikhetsskattning" does. Sets `spread` to the futures' starting ± (the classic estimate's,
/// or from the likelihood's 95 % interval as width / 1.96). Returns the exit status after a
/// complaint on `err` when it fails.
std::optional<int> EstimateAreaForFutures(CliSession& session, const AreaOptions& o, const CliPlaces& places,
                                          bool likelihood, unsigned threads, double& spread, std::ostream& err);

/// A start that copies `ws`, which must outlive the run.
OutlookStart CopyStart(const Workspace& ws);

} // namespace ravik::cli
