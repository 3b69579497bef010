// libFuzzer target for the readers of the data server's area answers: whatever the bytes, they
// return a whole result or nothing, never crash, and what they accept is consistent.
#include "areadata/AreaAnswer.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<ravik::AreaAnswer> a = ravik::ParseAreaStatistics(text)) {
        const auto& years = a->AreaYears;
        if (years.empty() || a->AreaHeader.YearsWithHarvest < 0
            || a->AreaHeader.YearsWithHarvest >= static_cast<std::int32_t>(years.size()))
            std::abort();
        ravik::StartYearsOf(years, a->AreaHeader.YearsWithHarvest);
        ravik::AverageAroundYear(years, years.size() > 1 ? years[1].year : 0, 3);
        ravik::AverageRecentYears(years, a->AreaHeader.YearsWithHarvest);
    }
    ravik::ParseStoredCalibration(text);
    ravik::CountyAreaLists lists;
    int answered = 0;
    ravik::AddAreaNames(lists, answered, text);
    return 0;
}
