#include "commands/ImportCommand.h"

#include "store/AreaStore.h"
#include "store/CsvImport.h"

#include <fstream>
#include <iostream>

namespace ravik::server {

int RunImport(const std::string& database, const std::vector<std::string>& files)
{
    try {
        AreaStore store(database, true);
        ImportData data;
        std::vector<std::string> errors;
        for (const std::string& file : files) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                std::cerr << "Filen " << file << " kunde inte öppnas.\n";
                return 1;
            }
            if (!ReadDataFile(in, file, data, errors)) {
                for (const std::string& e : errors)
                    std::cerr << e << "\n";
                std::cerr << "Inget lästes in.\n";
                return 1;
            }
        }
        errors = CheckImport(data, store);
        if (!errors.empty()) {
            for (const std::string& e : errors)
                std::cerr << e << "\n";
            std::cerr << "Inget lästes in.\n";
            return 1;
        }
        store.importData(data.areas, data.years);
        std::cout << "Läste in " << data.areas.size() << " områden och " << data.years.size() << " årsrader i "
                  << database << ".\n";
        return 0;
    } catch (const DatabaseError& e) {
        std::cerr << e.what() << "\nInget lästes in.\n";
        return 1;
    }
}

} // namespace ravik::server
