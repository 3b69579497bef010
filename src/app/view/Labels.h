#pragma once

namespace ravik {

class Workspace;

/// The message of a failed indicator refresh.
inline constexpr const char* LabelsFailureMessage = "Fel i rutinen Labels";

/// The indicator refresh: writes the state of the population in words and numbers, in a fixed
/// order, into the labels of the parameter pages, the summary grid of "Teori och Strategi",
/// the "Nuläge" column of the goals table, the evaluation table (while hunting), the current
/// column of the harvest-targets grid and the foot lines of the age charts and the land-use pie.
/// Besides texts it advances the targets grid with the seasons and, before the first season,
/// sets the bull-share target to the bull share of the simulated harvest.
///
/// A failure (a division by zero, a grid cell that is not an integer) abandons the remaining
/// steps and shows "Fel i rutinen Labels"; texts already written stay.
void Labels(Workspace& ws);

} // namespace ravik
