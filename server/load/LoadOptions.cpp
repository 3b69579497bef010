/*
 * Parses the load generator's command line into LoadOptions, reading the flags left to right and
 * overwriting the defaults, so a later repeat of a flag wins. Parsing stops at the first bad
 * argument or at --help, so options before that point may already have been written. The caller
 * then exits with the returned code.
 */
#include "load/LoadOptions.h"

#include <charconv>
#include <iostream>

namespace ravik::server::load {

namespace {

const char* const Usage =
    "Användning: ravik-dataserver-load [--port N] [--connections N] [--seconds S] [--requests N]\n"
    "                                  [--new-connection] [--script statistik|omraden|uppladdning]\n"
    "  Belastar dataservern på 127.0.0.1 med områdesförfrågningar (raviksql.php, standard),\n"
    "  områdeslistor (ravikAFOsql.php) eller uppladdningar (hr2sql.php; servern bör då köras\n"
    "  med --uploads-per-minute 0).\n"
    "  --port            serverns port (standard 8087)\n"
    "  --connections     samtidiga anslutningar (standard 32, högst 256)\n"
    "  --seconds         längsta tid (standard 10, högst 120)\n"
    "  --requests        högsta antal förfrågningar (standard 1000000)\n"
    "  --new-connection  ny anslutning för varje förfrågan, som programmet gör\n";

// from_chars must consume the whole string and the result must lie in [min, max]: "12x", " 5" and
// "+5" all fail, and so does 0 for --connections.
bool parseNumber(const std::string& s, long long& v, long long min, long long max)
{
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && v >= min && v <= max;
}

} // namespace

std::optional<int> ParseLoadOptions(const std::vector<std::string>& args, LoadOptions& options)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--new-connection") {
            options.newConnection = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            std::cout << Usage;
            return 0;
        }
        // Without a following value, --script falls through to the unknown-argument error below.
        if (a == "--script" && i + 1 < args.size()) {
            options.script = args[++i];
            if (options.script != "statistik" && options.script != "omraden" && options.script != "uppladdning") {
                std::cerr << "Okänt skript: " << options.script << "\n" << Usage;
                return 2;
            }
            continue;
        }
        const bool known = a == "--port" || a == "--connections" || a == "--seconds" || a == "--requests";
        if (!known || i + 1 >= args.size()) {
            std::cerr << "Okänt argument eller värde saknas: " << a << "\n" << Usage;
            return 2;
        }
        const std::string& v = args[++i];
        // Any known flag that reaches the last branch is --requests, which is parsed with an upper
        // bound of 100000000.
        const bool ok = a == "--port"          ? parseNumber(v, options.port, 1, 65535)
                        : a == "--connections" ? parseNumber(v, options.connections, 1, 256)
                        : a == "--seconds"     ? parseNumber(v, options.seconds, 1, 120)
                                               : parseNumber(v, options.maxRequests, 1, 100000000);
        if (!ok) {
            // Unlike the unknown-argument case, a bad value does not reprint the usage.
            std::cerr << "Ogiltigt värde för " << a << ": " << v << "\n";
            return 2;
        }
    }
    // Reached when every argument has been consumed, which tells the caller to run the load.
    return std::nullopt;
}

} // namespace ravik::server::load
