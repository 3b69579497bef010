/*
 * Saves a scenario as one year-data record written over the start of the file and loads it back
 * from offset 0 through LoadYearData; a failed write is reported through the host.
 */
#include "storage/ScenarioFile.h"

#include "storage/BinaryFile.h"

#include <filesystem>

namespace ravik {

bool SaveScenarioFile(const std::string& path, const YearDataState& state, Host& host)
{
    if (!replaceFileStart(path, composeYearData(state))) {
        host.showMessage("Kan inte skriva till fil på disk som används för att spara in årsdata!", "Ravik");
        return false;
    }
    return true;
}

bool LoadScenarioFile(const std::string& path, const YearDataState& state, Host& host)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return false;
    return LoadYearData(path, 0, state, host);
}

} // namespace ravik
