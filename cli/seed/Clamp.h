#pragma once

#include <algorithm>

namespace ravik::cli::seed {

/// `x` held within `lo`..`hi`.
inline double clampd(double x, double lo, double hi)
{
    return std::min(hi, std::max(lo, x));
}

} // namespace ravik::cli::seed
