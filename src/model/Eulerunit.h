#pragma once

#include "model/ModelState.h"

namespace ravik {

/// Rate evaluation of the run's controller (`ins`): recomputes the inflows of both stocks from
/// the current levels. Stock 0 follows the density with a time constant of one year; stock 1
/// integrates the controller signal, rising while the density is above its target or growing.
/// A zero density level or a non-finite signal is an arithmetic fault.
void ins(ModelState& m);

/// Integrates both stocks one year by improved Euler with four substeps of a quarter year,
/// then evaluates the rates once more and zeroes every outflow. Allocation-free.
void IntegrateStocks(ModelState& m);

/// Gives the run two stocks with one inflow and one outflow entry each, levels 1.0, clamped at 0.
void ResetStocks(ModelState& m);

} // namespace ravik
