// ravik-dataserver: the data server of Ravik, answering the program's requests for area names,
// area statistics and stored calibrations and keeping the calibrations it uploads.

#include "store/AreaStore.h"
#include "store/CsvImport.h"
#include "http/DataServer.h"
#include "store/DatabaseCopy.h"

#include <pthread.h>
#include <sys/resource.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <csignal>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#ifndef RAVIK_SERVER_SEED_DIR
#define RAVIK_SERVER_SEED_DIR ""
#endif

namespace {

const char* const Usage =
    "Användning: ravik-dataserver [--port N] [--listen ADRESS] [--db DATABAS] [--seed-data MAPP] [--threads N]\n"
    "                             [--max-connections N] [--max-connections-per-address N] [--head-timeout S]\n"
    "                             [--uploads-per-minute N]\n"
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
    "                         högsta antal samtidiga anslutningar från en klientadress (standard 0,\n"
    "                         ingen egen gräns; bakom en lastbalanserare har alla dess adress)\n"
    "  --head-timeout         sekunder en klient har för varje förfrågans huvud (standard 10)\n"
    "  --uploads-per-minute   uppladdningar per minut och klientadress och per installation\n"
    "                         (standard 30; 0 utan gräns)\n"
    "  --trust-forwarded-for  1: klientadressen är den sista i X-Forwarded-For (bakom en lastbalanserare)\n"
    "  --import               läser in en fil med områden eller årsstatistik i databasen (ersätter rader\n"
    "                         med samma nyckel) och avslutar; allt eller inget per körning\n"
    "  --copy-to              kopierar alla tabeller från --db till en tom databas och avslutar\n"
    "Servern avslutas med SIGINT eller SIGTERM.\n";

// The database of a desktop installation lives with the user's data, not in whatever folder the
// server happens to be started from.
std::string defaultDatabase()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path dir = xdg && *xdg ? std::filesystem::path(xdg)
                                : home && *home ? std::filesystem::path(home) / ".local" / "share"
                                                : std::filesystem::current_path();
    dir /= "ravik";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return (dir / "dataserver.sqlite").string();
}

// The seed data of a new database: beside an installed program in ../share/ravik/data, else the
// source tree's server/data that a build from source was configured with.
std::string defaultSeedDirectory()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = exe.parent_path().parent_path() / "share" / "ravik" / "data";
        if (std::filesystem::is_regular_file(installed / "areas.csv", ec))
            return installed.string();
    }
    return RAVIK_SERVER_SEED_DIR;
}

bool parseNumber(const std::string& s, int& v, int min, int max)
{
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && v >= min && v <= max;
}

// Every open connection takes a file descriptor: allow as many as the system lets this process.
void raiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

int importFiles(const std::string& database, const std::vector<std::string>& files)
{
    using namespace ravik::server;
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

} // namespace

int main(int argc, char** argv)
{
    using namespace ravik::server;
    DataServerOptions options;
    options.seedDirectory = defaultSeedDirectory();
    options.databasePath.clear();
    std::vector<std::string> imports;
    std::string copyTo;
    const std::vector<std::string> args(argv + 1, argv + argc);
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
        const std::string& v = args[++i];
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
        };
        bool numeric = false;
        for (const auto& n : numbers) {
            if (a != n.name)
                continue;
            numeric = true;
            if (!parseNumber(v, *n.value, n.min, n.max)) {
                std::cerr << n.invalid << v << "\n";
                return 2;
            }
        }
        if (numeric)
            continue;
        if (a == "--trust-forwarded-for") {
            if (v != "0" && v != "1") {
                std::cerr << "Ogiltigt värde: " << v << "\n";
                return 2;
            }
            options.trustForwardedFor = v == "1";
        } else if (a == "--copy-to") {
            copyTo = v;
        } else if (a == "--listen") {
            options.listenAddress = v;
        } else if (a == "--db") {
            options.databasePath = v;
        } else if (a == "--seed-data") {
            options.seedDirectory = v;
        } else if (a == "--import") {
            imports.push_back(v);
        } else {
            std::cerr << "Okänt argument: " << a << "\n" << Usage;
            return 2;
        }
    }
    if (options.databasePath.empty())
        options.databasePath = defaultDatabase();
    if (!imports.empty())
        return importFiles(options.databasePath, imports);
    if (!copyTo.empty()) {
        std::string message;
        const bool ok = CopyDatabase(options.databasePath, copyTo, message);
        (ok ? std::cout : std::cerr) << message << "\n";
        return ok ? 0 : 1;
    }
    raiseOpenFileLimit();

    // The signals are taken by one thread that stops the server; every other thread (the
    // workers start later and inherit the mask) leaves them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    options.log = [](const std::string& text) { std::cerr << text << std::endl; };
    DataServer server(options);
    std::string error;
    if (!server.open(error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::thread signalWaiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    std::cout << "ravik-dataserver lyssnar på " << server.baseUrl() << std::endl;
    const bool ok = server.serve();
    // Wake the waiter when serving ended without a signal.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    std::cerr << "ravik-dataserver har stängts." << std::endl;
    return ok ? 0 : 1;
}
