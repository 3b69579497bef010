// libFuzzer target for the area-file reader: whatever the bytes, it takes a whole area or
// nothing, never crashes, and what it accepts holds only values in range, is consistent, is
// written back the same way and can be stepped by the model without undefined behaviour.
#include "model/Processpop.h"
#include "storage/AreaFile.h"
#include "storage/StoredRanges.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// The reader never looks at the initial texts of the targets grid (see tests/CMakeLists.txt).
ravik::TargetsGridTexts ravik::initialTargetsGrid()
{
    ravik::TargetsGridTexts grid;
    return grid;
}

namespace {

// The live state of a session. Made on the heap: clang 14 crashes on a HuntState declared as a
// local variable.
struct Live
{
    std::unique_ptr<ravik::ModelState> model = std::make_unique<ravik::ModelState>();
    std::unique_ptr<ravik::HuntState> hunt = std::make_unique<ravik::HuntState>();
    std::unique_ptr<ravik::TargetSet> targets = std::make_unique<ravik::TargetSet>();
    std::unique_ptr<ravik::CalibrationState> calibration = std::make_unique<ravik::CalibrationState>();
    std::unique_ptr<ravik::AreaHeaderRecord> header = std::make_unique<ravik::AreaHeaderRecord>();
    ravik::SavedControlArray saved{};
    std::vector<ravik::TStatistics> years;

    ravik::AreaFileState state() { return {*model, *hunt, *targets, *calibration, *header, saved, years}; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    Live live;
    const std::vector<std::uint8_t> before = ravik::composeAreaFile(live.state());
    if (!ravik::parseAreaFile(bytes, live.state())) {
        if (!live.years.empty() || !live.model->Rov.Vargrevir.empty() || ravik::composeAreaFile(live.state()) != before)
            std::abort(); // a refused file changed the state
        return 0;
    }
    // What is accepted is in range.
    if (!ravik::areaFileOutOfRange(live.state()).empty())
        std::abort();
    const std::size_t n = live.model->Rov.Vargrevir.size();
    if (live.years.size() < 2 || static_cast<std::int64_t>(live.years.size()) != std::int64_t{live.header->YearsWithHarvest} + 1
        || live.model->Rov.Bjornpop.size() != n)
        std::abort();
    const std::vector<std::uint8_t> again = ravik::composeAreaFile(live.state());
    if (again.size() != ravik::AreaFileFixedSize + 16 * n + 208 * live.years.size() || again.size() > bytes.size())
        std::abort();
    // What was written reads back and writes the same bytes again.
    Live second;
    if (!ravik::parseAreaFile(again, second.state()) || ravik::composeAreaFile(second.state()) != again)
        std::abort();
    // The model's yearly step runs on what was taken (the sanitizers report undefined behaviour,
    // such as a kill count that does not fit its integer).
    ravik::ModelState stepped = *live.model;
    ravik::Processpop(stepped, ravik::FoodHistoryReset{});
    return 0;
}
