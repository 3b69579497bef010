// libFuzzer target for the year-data reader that "Ladda scenario" and the season store use:
// whatever the bytes, it takes a whole record or nothing, never crashes, and what it accepts
// holds only values in range, is written back the same way and can be stepped by the model
// without undefined behaviour.
#include "FuzzLiveState.h"
#include "model/Processpop.h"
#include "storage/StoredRanges.h"
#include "storage/YearData.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using ravik::fuzz::Live;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    Live live;
    const std::vector<std::uint8_t> before = ravik::composeYearData(live.state());
    if (!ravik::parseYearData(bytes, 0, live.state())) {
        if (ravik::composeYearData(live.state()) != before)
            std::abort(); // a refused record changed the state
        return 0;
    }
    // What is accepted is in range.
    if (!ravik::yearDataOutOfRange(live.state()).empty())
        std::abort();
    const std::vector<std::uint8_t> again = ravik::composeYearData(live.state());
    if (again.size() != ravik::YearDataSize || bytes.size() < again.size())
        std::abort();
    // What was written reads back and writes the same bytes again.
    Live second;
    if (!ravik::parseYearData(again, 0, second.state()) || ravik::composeYearData(second.state()) != again)
        std::abort();
    // The model's yearly step runs on what was taken (the sanitizers report undefined behaviour).
    ravik::ModelState stepped = *live.model;
    ravik::Processpop(stepped, ravik::FoodHistoryReset{});
    return 0;
}
