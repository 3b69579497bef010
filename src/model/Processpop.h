#pragma once

#include "model/ModelState.h"
#include "model/Rates.h"

namespace ravik {

/// Advances the population one year: ageing, births, summer losses, the harvest driven by
/// HarvestRate and the bull-share goal, the calf harvest, winter losses and every total.
/// Reads SimulatedDensity and HarvestRate, which the run sets before each call.
///
/// Deterministic and allocation-free. Returns false when the step met an arithmetic fault
/// (a zero divisor or a result that is not finite); the values written before the fault stay,
/// and the caller takes the failure path.
bool Processpop(ModelState& m, FoodHistoryReset foodReset);

} // namespace ravik
