#pragma once

#include "storage/StateBlocks.h"

#include <algorithm>

namespace ravik::test {

/// Saved control positions that differ from the factory ones and lie in each control's range,
/// as the readers require.
inline SavedControlArray savedPositionsInRange()
{
    SavedControlArray saved{};
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const ControlInfo& info = Controls::info(SavedControlOrder[i]);
        saved[i] = std::clamp(info.formDefault + 1, info.min, info.max);
    }
    return saved;
}

} // namespace ravik::test
