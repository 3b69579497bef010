/*
 * Turns the program's arguments into a CommandLine or an exit status. readOptions walks them as
 * name and value pairs and answers --help, -h and --version at once. readOption tries the table of
 * numeric options in readNumberOption first, then the options that take text. Any bad or unknown
 * argument is reported on standard error. ParseCommandLine then gives
 * --max-connections-per-address its default, which depends on --listen and --trust-forwarded-for
 * wherever they appear.
 */
#include "commands/CommandLine.h"

#include <charconv>
#include <iostream>

#ifndef RAVIK_VERSION
// The version --version prints when the build does not define one.
#define RAVIK_VERSION "1.0.0.0"
#endif

namespace ravik::server {

namespace {

// The help text is also the manual page (help2man builds it from this text at build time): a
// synopsis, a description, then the sections "Alternativ:", "Filer:" and "Exempel:".
const char* const Usage =
    "Användning: ravik-dataserver [ALTERNATIV]...\n"
    "  eller: ravik-dataserver --db DATABAS --import FIL [--import FIL]...\n"
    "  eller: ravik-dataserver --db DATABAS --import-surveys FIL [--import-surveys FIL]...\n"
    "  eller: ravik-dataserver --db DATABAS --copy-to DATABAS\n"
    "  eller: ravik-dataserver admin [--db DATABAS] KOMMANDO... (se ravik-dataserver admin --help)\n"
    "Ravik:s dataserver: svarar på programmets frågor efter förvaltningsområdenas namn, statistik och\n"
    "inventeringar och efter lagrade kalibreringar, och sparar de kalibreringar programmen laddar upp.\n"
    "Databasen är en SQLite-fil eller en PostgreSQL-databas; den skapas och fylls med startdata första\n"
    "gången. Med --import, --import-surveys eller --copy-to arbetar den med databasen och avslutar\n"
    "utan att lyssna. Med admin ser länsstyrelsens tjänsteman över uppladdningarna: listar dem, låser\n"
    "eller släpper en kalibrering, återkallar och stänger av eller släpper installationer, adresser\n"
    "och nät.\n"
    "\n"
    "Servern avslutas med SIGINT eller SIGTERM. Slutstatus: 0 när servern stoppats eller\n"
    "inläsningen eller kopieringen lyckats, 1 när databasen eller porten inte gick att använda eller\n"
    "en fil inte kunde läsas in, 2 vid fel i argumenten.\n"
    "\n"
    "Alternativ:\n"
    "  --port N               porten att lyssna på (standard 8087; 0 väljer en ledig port)\n"
    "  --listen ADRESS        adressen att lyssna på (standard 127.0.0.1)\n"
    "  --db DATABAS           en SQLite-fil (standard ~/.local/share/ravik/dataserver.sqlite) eller en\n"
    "                         PostgreSQL-databas som postgresql://ANVÄNDARE@VÄRD:PORT/DATABAS; skapas\n"
    "                         och fylls med startdata första gången\n"
    "  --seed-data MAPP       mappen med areas.csv och statistics.csv som en ny databas fylls med\n"
    "                         (standard /usr/share/ravik/data i en installation)\n"
    "  --threads N            trådar som betjänar anslutningarna (standard 8)\n"
    "  --max-connections N    högsta antal samtidiga anslutningar (standard 10000)\n"
    "  --max-connections-per-address N\n"
    "                         högsta antal samtidiga anslutningar från en klientadress (standard 256\n"
    "                         när servern lyssnar på annat än loopback utan --trust-forwarded-for 1,\n"
    "                         annars 0, ingen egen gräns; bakom en lastbalanserare har alla dess adress)\n"
    "  --head-timeout S       sekunder en klient har för varje förfrågans huvud (standard 10)\n"
    "  --uploads-per-minute N uppladdningar per minut och installation; en klientadress och dess nät\n"
    "                         (/24 eller /64) får fyra gånger så många (standard 30; 0 utan gräns)\n"
    "  --verify-threads N     trådar som återspelar uppladdade kalibreringar innan de lämnas ut\n"
    "                         (standard 2; 0: en annan server på samma databas prövar dem)\n"
    "  --trust-forwarded-for 0|1\n"
    "                         1: klientadressen är den sista i X-Forwarded-For (bakom en lastbalanserare)\n"
    "  --access-log FIL       skriver en rad per besvarad förfrågan till FIL: tid, klientadress,\n"
    "                         metod, adress, status och svarstid\n"
    "  --audit-days N         tar bort poster om uppladdningar som är äldre än N dagar och vars\n"
    "                         kalibrering inte längre sparas (standard 0: behåller alla)\n"
    "  --pickup-after S       prövar uppladdningar som väntat mer än S sekunder, även en annan\n"
    "                         servers på samma databas som stoppats eller dött (standard 30)\n"
    "  --import FIL           läser in en fil med områden eller årsstatistik i databasen (ersätter rader\n"
    "                         med samma nyckel) och avslutar; allt eller inget per körning\n"
    "  --import-surveys FIL   läser in en fil med inventeringar (rubrikraden lan;afo;ar;tathet;cv;metod,\n"
    "                         t.ex. 14;5;2020;9,5;20%;flyginventering) och avslutar; en inventering\n"
    "                         med samma område, år och metod ersätts; allt eller inget per körning\n"
    "  --copy-to DATABAS      kopierar alla tabeller från --db till en tom databas och avslutar\n"
    "  -h, --help             visar den här hjälpen och avslutar\n"
    "  --version              visar versionen och avslutar\n"
    "\n"
    "Filer:\n"
    "  ~/.local/share/ravik/dataserver.sqlite\n"
    "                         databasen när --db inte anges ($XDG_DATA_HOME/ravik/ om den är satt)\n"
    "  /usr/share/ravik/data  startdatan: areas.csv och statistics.csv\n"
    "  /etc/default/ravik-dataserver\n"
    "                         alternativen för tjänsten ravik-dataserver.service (paketet\n"
    "                         ravik-dataserver), som har sin databas i /var/lib/ravik-dataserver\n"
    "\n"
    "Exempel:\n"
    "  $ ravik-dataserver --listen 0.0.0.0 --port 8087 --db /var/lib/ravik/data.sqlite\n"
    "  $ ravik-dataserver --db postgresql://ravik@db.example:5432/ravik --import statistics-2026.csv\n"
    "  $ ravik-dataserver --db /var/lib/ravik/data.sqlite --import-surveys inventeringar-2026.csv\n";

// Accepts only a whole decimal integer in min..max: from_chars takes no leading spaces or plus
// sign, and any character left over fails the check. For "--port 80x" the parse stops at x and
// fails. For "--port 70000" it parses but exceeds 65535 and fails; v already holds 70000, but the
// caller then ends with status 2.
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
    // Each numeric option with the field it fills, its inclusive range and the message put before
    // a bad value. The pointers aim into `options`, so a matching entry writes straight into it.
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
        {"--audit-days", &options.auditDays, 0, 100000, "Ogiltigt antal dagar: "},
        {"--pickup-after", &options.pickUpSeconds, 1, 86400, "Ogiltig tid: "},
    };
    for (const auto& n : numbers) {
        if (name != n.name)
            continue;
        if (!parseNumber(value, *n.value, n.min, n.max)) {
            std::cerr << n.invalid << value << "\n";
            exitCode = 2;
        }
        // True even for a bad value: the name was recognised, so readOption must not go on to
        // report it as unknown, and the exit code carries the failure, without the usage text.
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
    // Only the exact texts 0 and 1 are accepted; "true" or "yes" ends the run with status 2.
    if (name == "--trust-forwarded-for") {
        if (value != "0" && value != "1") {
            std::cerr << "Ogiltigt värde: " << value << "\n";
            return 2;
        }
        options.trustForwardedFor = value == "1";
    } else if (name == "--access-log") {
        // Text options are stored as given, unchecked here; repeating one keeps the last value.
        commandLine.accessLog = value;
    } else if (name == "--copy-to") {
        commandLine.copyTo = value;
    } else if (name == "--listen") {
        options.listenAddress = value;
    } else if (name == "--db") {
        options.databasePath = value;
    } else if (name == "--seed-data") {
        options.seedDirectory = value;
    } else if (name == "--import") {
        // --import and --import-surveys collect every file in the order given instead of replacing
        // the previous one.
        commandLine.imports.push_back(value);
    } else if (name == "--import-surveys") {
        commandLine.surveyImports.push_back(value);
    } else {
        // An unrecognised name, whatever its value, is reported with the usage and ends the run
        // with status 2.
        std::cerr << "Okänt argument: " << name << "\n" << Usage;
        return 2;
    }
    return std::nullopt;
}

/// Reads every option with its value; the exit code when the program ends here.
std::optional<int> readOptions(const std::vector<std::string>& args, CommandLine& commandLine)
{
    // Arguments are taken in pairs: each name except the three that stand alone takes the next
    // argument as its value, whatever it looks like, so "--listen --help" sets the listen address
    // to "--help" instead of printing the usage.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Checked in argument order, so "--port x --help" ends with status 2 before reaching
        // --help, while "--help --port x" prints the usage and returns 0.
        if (a == "--help" || a == "-h") {
            std::cout << Usage;
            return 0;
        }
        if (a == "--version") {
            std::cout << "ravik-dataserver " << RAVIK_VERSION << "\n";
            return 0;
        }
        // A name in last place has no value left, so a missing value and a lone unknown flag get
        // the same message.
        if (i + 1 >= args.size()) {
            std::cerr << "Okänt argument eller värde saknas: " << a << "\n" << Usage;
            return 2;
        }
        // ++i moves past the value so the loop's own increment lands on the next name.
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
    // All options are read before the default is chosen, so --listen and --trust-forwarded-for may
    // come before or after the others, and the default is filled in even when the exit code ends
    // the run.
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
