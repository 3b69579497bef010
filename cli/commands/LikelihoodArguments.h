#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/estimation/LikelihoodEstimation.h"

namespace ravik::cli {

// The options of `ravik-cli estimate` that shape the likelihood estimate: --observations and
// --survey for everyone, --fit-mortality and --trend-prior that switch on what is off by default, and the settings a measurement against a known truth fixes
// (--mortality, --half-saturation, --noise, --capacity-trend).

/// Their lines of the usage text.
extern const char* const LikelihoodUsage;

/// Takes those options (with their values) out of `args` into `settings`; false after a
/// complaint on `err`.
bool TakeLikelihoodOptions(std::vector<std::string>& args, LikelihoodEstimateSettings& settings, std::ostream& err);

} // namespace ravik::cli
