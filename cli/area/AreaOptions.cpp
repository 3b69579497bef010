/*
 * Parses the command-line options that name a management area into an AreaOptions.
 * ParseAreaOptions walks the arguments and handles --help, --json and the caller's value-less
 * switches itself. It hands each option that takes a value, together with the argument after it,
 * to ParseAreaOption, which checks the value and stores it. Complaints are written to `err` in
 * Swedish, and the first malformed argument stops the parse.
 */
#include "area/AreaOptions.h"

#include "shared/ArgumentParsing.h"

#include <algorithm>
#include <ostream>

namespace ravik::cli {

bool IsAreaOption(const std::string& name)
{
    // This list decides which arguments consume the next argument as their value; an option added
    // to ParseAreaOption but not here is rejected as unknown.
    return name == "--area" || name == "--server" || name == "--start-year" || name == "--seed" || name == "--save-area";
}

bool ParseAreaOption(const std::string& a, const std::string& value, AreaOptions& o, std::ostream& err)
{
    // Shared by --start-year and --seed.
    long long n = 0;
    if (a == "--area") {
        const std::size_t slash = value.find('/');
        long long county = 0, position = 0;
        // Accepts county 1..26 and position 0..999; for example "1/0" gives county 1 and position
        // 0.
        if (slash == std::string::npos || !parseInt(value.substr(0, slash), county)
            || !parseInt(value.substr(slash + 1), position) || county < 1 || county > 26 || position < 0
            || position > 999) {
            err << "Området anges som LÄN/PLATS, till exempel 1/0: " << value << "\n";
            return false;
        }
        o.county = static_cast<int>(county);
        o.position = static_cast<int>(position);
    } else if (a == "--server") {
        o.server = value;
        o.serverGiven = true;
    } else if (a == "--save-area") {
        o.saveArea = value;
    } else if (a == "--start-year") {
        if (!parseInt(value, n) || n < 2012 || n > 9999) {
            err << "Startåret ska vara ett årtal: " << value << "\n";
            return false;
        }
        o.startYear = static_cast<int>(n);
    } else {
        if (!parseInt(value, n) || n < 0) {
            err << "Ogiltigt frö: " << value << "\n";
            return false;
        }
        // The check n >= 0 above makes this cast keep the value.
        o.seed = static_cast<std::uint64_t>(n);
    }
    return true;
}

bool ParseAreaOptions(const std::vector<std::string>& args, const char* usage, AreaOptions& o, std::ostream& out,
                      std::ostream& err, bool& help, const std::vector<std::pair<std::string, bool*>>& switches)
{
    bool area = false;
    // args[0] is skipped.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Returns true at once, even without --area, so the caller must check `help` before using
        // `o`.
        if (a == "--help" || a == "-h") {
            out << usage;
            help = true;
            return true;
        }
        if (a == "--json") {
            o.json = true;
            continue;
        }
        // Switches are tested before the area options, so a switch with the same name as an area
        // option takes precedence.
        const auto sw = std::find_if(switches.begin(), switches.end(), [&a](const auto& s) { return s.first == a; });
        if (sw != switches.end()) {
            *sw->second = true;
            continue;
        }
        if (!IsAreaOption(a)) {
            err << "Okänt argument: " << a << "\n" << usage;
            return false;
        }
        if (i + 1 >= args.size()) {
            err << "Värde saknas efter " << a << "\n";
            return false;
        }
        // The pre-increment consumes the value, so the loop never reads it as an argument; a value
        // such as "--json" is taken as the value.
        if (!ParseAreaOption(a, args[++i], o, err))
            return false;
        // A repeated option simply overwrites the earlier one.
        area = area || a == "--area";
    }
    if (!area) {
        err << "Ange området med --area\n" << usage;
        return false;
    }
    return true;
}

} // namespace ravik::cli
