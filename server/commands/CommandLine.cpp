#include "commands/CommandLine.h"

#include <charconv>
#include <iostream>

namespace ravik::server {

namespace {

const char* const Usage =
    "Användning: ravik-dataserver [--port N] [--listen ADRESS] [--db DATABAS] [--seed-data MAPP] [--threads N]\n"
    "                             [--max-connections N] [--max-connections-per-address N] [--head-timeout S]\n"
    "                             [--uploads-per-minute N] [--verify-threads N]\n"
    "                             [--trust-forwarded-for 0|1]\n"
    "       ravik-dataserver --db DATABAS --import FIL [--import FIL]...\n"
    "       ravik-dataserver --db DATABAS --copy-to DATABAS\n"
    "  --port                 porten att lyssna på (standard 8087; 0 väljer en ledig port)\n"
    "  --listen               adressen att lyssna på (standard 127.0.0.1)\n"
    "  --db                   en SQLite-fil (standard ~/.local/share/ravik/dataserver.sqlite) eller en\n"
    "                         PostgreSQL-databas som postgresql://ANVÄNDARE@VÄRD:PORT/DATABAS; skapas\n"
    "                         och fylls med startdata första gången\n"
    "  --seed-data            mappen med areas.csv och statistics.csv som en ny databas fylls med\n"
    "  --threads              trådar som betjänar anslutningarna (standard 8)\n"
    "  --max-connections      högsta antal samtidiga anslutningar (standard 10000)\n"
    "  --max-connections-per-address\n"
    "                         högsta antal samtidiga anslutningar från en klientadress (standard 256\n"
    "                         när servern lyssnar på annat än loopback utan --trust-forwarded-for 1,\n"
    "                         annars 0, ingen egen gräns; bakom en lastbalanserare har alla dess adress)\n"
    "  --head-timeout         sekunder en klient har för varje förfrågans huvud (standard 10)\n"
    "  --uploads-per-minute   uppladdningar per minut och klientadress och per installation\n"
    "                         (standard 30; 0 utan gräns)\n"
    "  --verify-threads       trådar som återspelar uppladdade kalibreringar innan de lämnas ut\n"
    "                         (standard 2; 0: en annan server på samma databas prövar dem)\n"
    "  --trust-forwarded-for  1: klientadressen är den sista i X-Forwarded-For (bakom en lastbalanserare)\n"
    "  --import               läser in en fil med områden eller årsstatistik i databasen (ersätter rader\n"
    "                         med samma nyckel) och avslutar; allt eller inget per körning\n"
    "  --copy-to              kopierar alla tabeller från --db till en tom databas och avslutar\n"
    "Servern avslutas med SIGINT eller SIGTERM.\n";

bool parseNumber(const std::string& s, int& v, int min, int max)
{
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && v >= min && v <= max;
}

/// Whether `name` is a numeric option; if so its value is read into `options`, and `exitCode`
/// set when it is invalid.
bool readNumberOption(const std::string& name, const std::string& value, DataServerOptions& options,
                      std::optional<int>& exitCode)
{
    const struct
    {
        const char* name;
        int* value;
        int min, max;
        const char* invalid;
    } numbers[] = {
        {"--port", &options.port, 0, 65535, "Ogiltig port: "},
        {"--threads", &options.threads, 1, 1024, "Ogiltigt antal trådar: "},
        {"--max-connections", &options.maxConnections, 1, 1000000, "Ogiltigt antal anslutningar: "},
        {"--max-connections-per-address", &options.maxConnectionsPerAddress, 0, 1000000,
         "Ogiltigt antal anslutningar: "},
        {"--head-timeout", &options.headTimeoutSeconds, 1, 3600, "Ogiltig tid: "},
        {"--uploads-per-minute", &options.uploadsPerMinute, 0, 1000000, "Ogiltigt antal uppladdningar: "},
        {"--verify-threads", &options.verifyThreads, 0, 64, "Ogiltigt antal trådar: "},
    };
    for (const auto& n : numbers) {
        if (name != n.name)
            continue;
        if (!parseNumber(value, *n.value, n.min, n.max)) {
            std::cerr << n.invalid << value << "\n";
            exitCode = 2;
        }
        return true;
    }
    return false;
}

/// Reads one option with its value; the exit code when the program ends here.
std::optional<int> readOption(const std::string& name, const std::string& value, CommandLine& commandLine)
{
    std::optional<int> exitCode;
    DataServerOptions& options = commandLine.server;
    if (readNumberOption(name, value, options, exitCode))
        return exitCode;
    if (name == "--trust-forwarded-for") {
        if (value != "0" && value != "1") {
            std::cerr << "Ogiltigt värde: " << value << "\n";
            return 2;
        }
        options.trustForwardedFor = value == "1";
    } else if (name == "--copy-to") {
        commandLine.copyTo = value;
    } else if (name == "--listen") {
        options.listenAddress = value;
    } else if (name == "--db") {
        options.databasePath = value;
    } else if (name == "--seed-data") {
        options.seedDirectory = value;
    } else if (name == "--import") {
        commandLine.imports.push_back(value);
    } else {
        std::cerr << "Okänt argument: " << name << "\n" << Usage;
        return 2;
    }
    return std::nullopt;
}

/// Reads every option with its value; the exit code when the program ends here.
std::optional<int> readOptions(const std::vector<std::string>& args, CommandLine& commandLine)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::cout << Usage;
            return 0;
        }
        if (i + 1 >= args.size()) {
            std::cerr << "Okänt argument eller värde saknas: " << a << "\n" << Usage;
            return 2;
        }
        if (const std::optional<int> exitCode = readOption(a, args[++i], commandLine))
            return exitCode;
    }
    return std::nullopt;
}

} // namespace

bool IsLoopbackAddress(const std::string& address)
{
    return address.rfind("127.", 0) == 0 || address == "::1" || address == "localhost";
}

std::optional<int> ParseCommandLine(const std::vector<std::string>& args, CommandLine& commandLine)
{
    // Unset until the end: its default depends on where the server listens.
    commandLine.server.maxConnectionsPerAddress = -1;
    const std::optional<int> exitCode = readOptions(args, commandLine);
    DataServerOptions& o = commandLine.server;
    // A server facing clients directly limits each address, so that one cannot take every
    // connection; behind a proxy that sets X-Forwarded-For every client has the proxy's address.
    if (o.maxConnectionsPerAddress < 0)
        o.maxConnectionsPerAddress =
            IsLoopbackAddress(o.listenAddress) || o.trustForwardedFor ? 0 : SafeConnectionsPerAddress;
    return exitCode;
}

} // namespace ravik::server
