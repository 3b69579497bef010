#pragma once

#include "hunt/Planering.h"

namespace ravik {

class Workspace;

// One hunting season of the session: the settings the window gives it and `Planering` with
// them.

/// The settings a season takes from the window and the loaded area: "Kvotering", "Historiska
/// data", the start year and the years with harvest, and, when "Spara biodata" is ticked, the
/// log "Biodata.csv" in the output folder. Also reads the cow-sparing threshold from trk_korisk.
SeasonSettings ReadSeasonSettings(Workspace& ws);

/// `Planering` for the session: one hunting year with `settings`; afterwards the age pyramids
/// are redrawn. A failure in the summer phase leaves as ArithmeticFault for the season driver.
SeasonOutcome Planering(Workspace& ws, const SeasonSettings& settings);
/// `Planering` with the settings of the window (ReadSeasonSettings).
SeasonOutcome Planering(Workspace& ws);

} // namespace ravik
