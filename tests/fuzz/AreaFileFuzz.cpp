// libFuzzer target for the area-file reader: whatever the bytes, it takes a whole area or
// nothing, never crashes, and what it accepts holds only values in range, is consistent, is
// written back the same way and can be stepped by the model without undefined behaviour.
#include "FuzzLiveState.h"
#include "model/Processpop.h"
#include "storage/AreaFile.h"
#include "storage/StoredRanges.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using ravik::fuzz::Live;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    Live live;
    const std::vector<std::uint8_t> before = ravik::composeAreaFile(live.areaState());
    if (!ravik::parseAreaFile(bytes, live.areaState())) {
        if (!live.years.empty() || !live.model->Rov.Vargrevir.empty() || ravik::composeAreaFile(live.areaState()) != before)
            std::abort(); // a refused file changed the state
        return 0;
    }
    // What is accepted is in range.
    if (!ravik::areaFileOutOfRange(live.areaState()).empty())
        std::abort();
    const std::size_t n = live.model->Rov.Vargrevir.size();
    if (live.years.size() < 2 || static_cast<std::int64_t>(live.years.size()) != std::int64_t{live.header->YearsWithHarvest} + 1
        || live.model->Rov.Bjornpop.size() != n)
        std::abort();
    const std::vector<std::uint8_t> again = ravik::composeAreaFile(live.areaState());
    if (again.size() != ravik::AreaFileFixedSize + 16 * n + 208 * live.years.size() || again.size() > bytes.size())
        std::abort();
    // What was written reads back and writes the same bytes again.
    Live second;
    if (!ravik::parseAreaFile(again, second.areaState()) || ravik::composeAreaFile(second.areaState()) != again)
        std::abort();
    // The model's yearly step runs on what was taken (the sanitizers report undefined behaviour,
    // such as a kill count that does not fit its integer).
    ravik::ModelState stepped = *live.model;
    ravik::Processpop(stepped, ravik::FoodHistoryReset{});
    return 0;
}
