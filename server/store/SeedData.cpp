/*
 * Seeds an empty store from two CSV files in one directory. Both files are read into one
 * ImportData, which is then checked against the store as a whole and only then imported in one
 * call, so a failure at any step stores nothing.
 */
#include "store/SeedData.h"

#include "store/CsvImport.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace ravik::server {

bool SeedDatabase(AreaStore& store, const std::string& directory, std::string& error)
{
    ImportData data;
    std::vector<std::string> errors;
    for (const char* name : {"areas.csv", "statistics.csv"}) {
        const std::filesystem::path path = std::filesystem::path(directory) / name;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "Startdata saknas: " + path.string() + " kunde inte öppnas.";
            return false;
        }
        if (!ReadDataFile(in, path.string(), data, errors)) {
            error = errors.front();
            return false;
        }
    }
    // Runs only once both files are read, so the checks see areas and statistics together. Only
    // the first message is reported.
    errors = CheckImport(data, store);
    if (!errors.empty()) {
        error = errors.front();
        return false;
    }
    store.importData(data.areas, data.years);
    return true;
}

} // namespace ravik::server
