#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CliCommon.h"
#include "areadata/ServerClient.h"

namespace ravik::cli {

// What `ravik-cli area` and `ravik-cli estimate` share: choosing an area of the menu "Område" by
// its county code and position, the server, the start year and the seed, and a session that has
// the menu built as the window has it once it is shown.

struct AreaOptions
{
    int county = 0;
    int position = 0;
    std::string server = DefaultDataServerBaseUrl();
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

/// The county entry of the menu "Område" whose code the options name; complains on `err` when no
/// entry has it.
std::optional<int> CountyEntryFor(const AreaOptions& o, std::ostream& err);

/// Starts the session as the program does, asking `client` for what the server answers, builds the
/// menu "Område" and lets the welcome and the hunt reset that follow the start pass, as they would
/// for a person. False (with the reason on `err`) when the start fails.
bool StartAreaSession(CliSession& session, const ServerClient& client, std::ostream& err);

/// Chooses the options' start year in the imported area's list, as a person would in the list,
/// when one was asked for. False (with the reason on `err`) when the area has no such start year.
bool ChooseStartYear(Workspace& ws, const AreaOptions& o, std::ostream& err);

} // namespace ravik::cli
