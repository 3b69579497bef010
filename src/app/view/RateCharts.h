#pragma once

#include "app/state/Workspace.h"

namespace ravik {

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
/// The land-use pie: built-up land, other open land, young forest and other forest, each
/// marked with its share in per cent.
void PieGraph(Workspace& ws);

/// Redraws the fecundity chart: for ages 0..20 the fecundity, scaled by the food factor when
/// "Visa aktuell fekunditet" is checked; values not above 0 are drawn as 0.
void Fekgraph(Workspace& ws);
/// Redraws the slaughter-weight chart (females first, then males; calves unscaled).
void Slaktgraf(Workspace& ws);
/// Redraws the mortality chart: calves' summer and winter mortality at age 0, then the
/// mortality by age of females and males, in percent.
void Dodlighetgraf(Workspace& ws);

} // namespace ravik
