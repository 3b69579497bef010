#pragma once

namespace ravik {

class Workspace;

// The two age pyramids of the upper left: the winter population and the harvest by age.

/// x rounded to one decimal, halves to the even tenth (12.25 -> 12.2).
double RoundTenth(double x);

/// Empties the two age pyramids (the start of every tick of a run).
void ClearAgeCharts(Workspace& ws);
/// Adds age J (0..19) to the two age pyramids: the winter population and the harvest, bulls
/// as positive and females as negative bars at position J + 1. With J = 1 it also rebuilds the
/// mean-age and harvest bars and the land-use pie.
void Graph(Workspace& ws, int J);
/// Scales the pyramids' axes from the run's axis ranges and draws ages 0..19 (and so the
/// mean-age bars and the land-use pie).
void DrawAgeCharts(Workspace& ws);

} // namespace ravik
