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

/// Which estimates `estimate` and `report` make: the classic one, Ravik's likelihood estimate, or both.
enum class EstimateMethod
{
    Classic,
    Likelihood,
    Both,
};

/// Takes --method (classic, likelihood or both) and --threads (1 to 256) with their values out
/// of `args`; false after a complaint on `err`.
bool TakeMethodOptions(std::vector<std::string>& args, EstimateMethod& method, unsigned& threads, std::ostream& err);

} // namespace ravik::cli
