#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "areadata/ServerClient.h"

namespace ravik::cli {

// What `ravik-cli area`, `ravik-cli estimate` and `ravik-cli outlook --area` read from their
// arguments: an area of the menu "Område" by its county code and position, the server, the start
// year and the seed.

struct AreaOptions
{
    int county = 0;
    int position = 0;
    std::string server = DefaultDataServerBaseUrl();
    /// --server was given: that server is used as it is, and no bundled server is started.
    bool serverGiven = false;
    std::optional<int> startYear;
    std::uint64_t seed = 5489u;
    bool json = false;
    std::string saveArea;
};

/// Whether `name` is one of the options below that take a value.
bool IsAreaOption(const std::string& name);

/// Reads the value of one of those options into `o`; complains on `err` and returns false when
/// it is malformed.
bool ParseAreaOption(const std::string& name, const std::string& value, AreaOptions& o, std::ostream& err);

/// Reads --area (required), --server, --start-year, --seed, --save-area and --json; `switches`
/// are further flags without a value that set their bool. Prints `usage` for --help (and sets
/// `help`); complains on `err` and returns false on anything else.
bool ParseAreaOptions(const std::vector<std::string>& args, const char* usage, AreaOptions& o, std::ostream& out,
                      std::ostream& err, bool& help, const std::vector<std::pair<std::string, bool*>>& switches = {});

} // namespace ravik::cli
