#pragma once

namespace ravik {

class Workspace;

// The fit of a replayed history to the area's statistics, computed by the season driver when
// the replay has run the last year with data.

/// The fit statistics of the replay so far (`SeasonIndex` years from the start year): scales the
/// observations, redraws "ÄlgObs" (a year without a survey is a gap in it), computes the three
/// comparisons and the model fit, and during an estimation uploads a fit better than any stored
/// or already sent.
void ComputeFit(Workspace& ws);

/// The spread of the densities estimated per start year into every year record, and the
/// estimate points "Ravik" of the population chart when there are estimates, one for each start
/// year that has one.
void ComputeDensitySpread(Workspace& ws);

/// After a season of a replay: when it was the last year with data and "Historiska data" is
/// ticked, the fit (when the view "Älgtäthet och Avskjutning" is chosen) and the spread.
void FitAfterSeason(Workspace& ws);

} // namespace ravik
