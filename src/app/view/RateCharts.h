#pragma once


namespace ravik {

class Workspace;

// The rate charts of the model pages: fecundity, slaughter weights and mortality by age.


/// Redraws the fecundity chart: for ages 0..20 the fecundity, scaled by the food factor when
/// "Visa aktuell fekunditet" is checked; values not above 0 are drawn as 0.
void Fekgraph(Workspace& ws);
/// Redraws the slaughter-weight chart (females first, then males; calves unscaled).
void Slaktgraf(Workspace& ws);
/// Redraws the mortality chart: calves' summer and winter mortality at age 0, then the
/// mortality by age of females and males, in percent.
void Dodlighetgraf(Workspace& ws);

} // namespace ravik
