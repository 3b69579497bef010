/*
 * Runs an import as one batch. Every file is parsed into a single ImportData, and the whole batch
 * is checked against the open store. importData writes it only when nothing failed.
 */
#include "commands/ImportCommand.h"

#include "store/AreaStore.h"
#include "store/CsvImport.h"

#include <fstream>
#include <iostream>

namespace ravik::server {

namespace {

// Reads `file` into `data`; false after telling why on standard error.
bool readFile(const std::string& file, DataFiles accepted, ImportData& data)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "Filen " << file << " kunde inte öppnas.\n";
        return false;
    }
    std::vector<std::string> errors;
    // `accepted` limits the kinds of file: Any for --import, SurveysOnly for --import-surveys. On
    // failure every collected error is printed before the closing notice.
    if (!ReadDataFile(in, file, data, errors, accepted)) {
        for (const std::string& e : errors)
            std::cerr << e << "\n";
        std::cerr << "Inget lästes in.\n";
        return false;
    }
    return true;
}

} // namespace

int RunImport(const std::string& database, const std::vector<std::string>& files,
              const std::vector<std::string>& surveyFiles)
{
    try {
        AreaStore store(database, true);
        ImportData data;
        // The first file that cannot be opened or read ends the run with 1 before any write;
        // survey files are read after the others into the same data.
        for (const std::string& file : files)
            if (!readFile(file, DataFiles::Any, data))
                return 1;
        for (const std::string& file : surveyFiles)
            if (!readFile(file, DataFiles::SurveysOnly, data))
                return 1;
        const std::vector<std::string> errors = CheckImport(data, store);
        if (!errors.empty()) {
            for (const std::string& e : errors)
                std::cerr << e << "\n";
            std::cerr << "Inget lästes in.\n";
            return 1;
        }
        store.importData(data.areas, data.years, data.surveys);
        std::cout << "Läste in " << data.areas.size() << " områden";
        // With 3 areas, 10 year rows and no surveys this prints "Läste in 3 områden och 10
        // årsrader i" and the database.
        if (!data.surveys.empty())
            std::cout << ", " << data.years.size() << " årsrader och " << data.surveys.size() << " inventeringar";
        else
            std::cout << " och " << data.years.size() << " årsrader";
        std::cout << " i " << database << ".\n";
        return 0;
    } catch (const DatabaseError& e) {
        std::cerr << e.what() << "\nInget lästes in.\n";
        return 1;
    }
}

} // namespace ravik::server
