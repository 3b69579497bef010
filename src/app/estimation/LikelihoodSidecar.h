#pragma once

#include <optional>
#include <string>

namespace ravik {

class Workspace;

// The likelihood estimate as one line of an area file's sidecar, so that reopening the area shows
// its band and legend again without estimating anew. The line holds the area, start year and
// history the estimate belongs to, the last replayed year's densities with their 80 % and 95 %
// intervals, and the best settings as the controls take them.

/// The note of the session's likelihood estimate of the area as it is now, or nothing when the
/// session has none.
std::optional<std::string> LikelihoodNote(const Workspace& ws);

/// Takes an estimate back from a note, as the estimate of the area whose header the workspace
/// holds (the note's start year and history come with it). False, and nothing changed, when the
/// text is no such note or names another area.
bool TakeLikelihoodNote(Workspace& ws, const std::string& note);

} // namespace ravik
