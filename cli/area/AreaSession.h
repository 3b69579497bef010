#pragma once

#include <iosfwd>
#include <optional>

#include "area/AreaOptions.h"
#include "area/AreaServer.h"
#include "shared/CliSession.h"

namespace ravik::cli {

// A session that has the menu "Område" built as the window has it once it is shown, and the
// choices of the area options in it: the county entry and the start year.

/// The county entry of the menu "Område" whose code the options name; complains on `err` when no
/// entry has it.
std::optional<int> CountyEntryFor(const AreaOptions& o, std::ostream& err);

/// Starts the bundled server when `server` needs it, then the session as the program does, asking
/// `server` for what it answers, builds the menu "Område" and lets the welcome and the hunt reset
/// that follow the start pass, as they would for a person. False (with the reason on `err`) when
/// the start fails.
bool StartAreaSession(CliSession& session, AreaServer& server, std::ostream& err);

/// Chooses the options' start year in the imported area's list, as a person would in the list,
/// when one was asked for. False (with the reason on `err`) when the area has no such start year.
bool ChooseStartYear(Workspace& ws, const AreaOptions& o, std::ostream& err);

} // namespace ravik::cli
