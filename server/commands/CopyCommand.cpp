/*
 * Runs CopyDatabase and turns its result into an exit status, printing its message either way.
 */
#include "commands/CopyCommand.h"

#include "store/DatabaseCopy.h"

#include <iostream>

namespace ravik::server {

int RunCopy(const std::string& from, const std::string& to)
{
    std::string message;
    const bool ok = CopyDatabase(from, to, message);
    (ok ? std::cout : std::cerr) << message << "\n";
    return ok ? 0 : 1;
}

} // namespace ravik::server
