// ravik-dataserver-load: the load generator of the data server, for measuring it. It puts a
// bounded load on a data server on this machine: it asks for area statistics (raviksql.php)
// over every area the server lists, for the area lists (ravikAFOsql.php) or sends uploads
// (hr2sql.php), from a number of parallel connections, for a fixed time or number of requests,
// and reports the rate and the latencies. It only talks to the loopback interface.

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

bool parseNumber(const std::string& s, long long& v, long long min, long long max)
{
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && v >= min && v <= max;
}

std::vector<std::string> areaPaths(int port, const std::string& script)
{
    // Every county's list gives the positions to ask for.
    std::vector<std::string> paths;
    std::vector<std::string> lists;
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(30);
    for (int county = 1; county <= 26; ++county) {
        const std::string q = "/produktion/ravikAFOsql.php?a=" + std::to_string(county) + "&b=dummy&c=dummy&d=tkwjooqio";
        const httplib::Result r = client.Get(q.c_str());
        if (!r || r->status != 200 || r->body.empty())
            continue;
        lists.push_back(q);
        const long long names = std::count(r->body.begin(), r->body.end(), '|');
        for (long long b = 0; b < names; ++b)
            paths.push_back("/produktion/raviksql.php?a=" + std::to_string(county) + "&b=" + std::to_string(b)
                            + "&c=1&d=tkwjooqio&e=8&f=2&g=2");
    }
    return script == "omraden" ? lists : paths;
}

// An upload of its own for every request (an identity and mortality settings of its own), so the
// server keeps each one.
std::string uploadPath(long long worker, long long n)
{
    return "/produktion/hr2sql.php?a=last&b=w" + std::to_string(worker) + "-" + std::to_string(n)
           + "&c=0,500&d=230&e=7,200&f=14052013&g=tkwjooqio&h=1,500&i=" + std::to_string(n % 201)
           + "&j=" + std::to_string(worker % 11) + "&k=" + std::to_string(n / 201 % 7) + "&l=0,400&m=9";
}

} // namespace

int main(int argc, char** argv)
{
    long long port = 8087, connections = 32, seconds = 10, maxRequests = 1000000;
    bool newConnection = false;
    std::string script = "statistik";
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--new-connection") {
            newConnection = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            std::cout << Usage;
            return 0;
        }
        if (a == "--script" && i + 1 < args.size()) {
            script = args[++i];
            if (script != "statistik" && script != "omraden" && script != "uppladdning") {
                std::cerr << "Okänt skript: " << script << "\n" << Usage;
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
        const bool ok = a == "--port"          ? parseNumber(v, port, 1, 65535)
                        : a == "--connections" ? parseNumber(v, connections, 1, 256)
                        : a == "--seconds"     ? parseNumber(v, seconds, 1, 120)
                                               : parseNumber(v, maxRequests, 1, 100000000);
        if (!ok) {
            std::cerr << "Ogiltigt värde för " << a << ": " << v << "\n";
            return 2;
        }
    }

    const std::vector<std::string> paths = areaPaths(static_cast<int>(port), script);
    const bool uploads = script == "uppladdning";
    if (paths.empty()) {
        std::cerr << "Ingen dataserver svarar på 127.0.0.1:" << port << ".\n";
        return 1;
    }

    std::atomic<long long> issued{0};
    std::atomic<long long> failures{0};
    std::mutex merge;
    std::vector<double> latencies;
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(seconds);
    std::vector<std::thread> workers;
    for (long long w = 0; w < connections; ++w) {
        workers.emplace_back([&, w] {
            std::vector<double> mine;
            httplib::Client client("127.0.0.1", static_cast<int>(port));
            client.set_keep_alive(!newConnection);
            client.set_connection_timeout(5);
            client.set_read_timeout(30);
            std::size_t next = static_cast<std::size_t>(w) * 7;
            for (long long n = 0; std::chrono::steady_clock::now() < deadline && issued.fetch_add(1) < maxRequests; ++n) {
                const std::string path = uploads ? uploadPath(w, n) : paths[next++ % paths.size()];
                const auto t0 = std::chrono::steady_clock::now();
                const httplib::Result r = client.Get(path.c_str());
                const auto t1 = std::chrono::steady_clock::now();
                if (!r || r->status != 200 || r->body.empty() || (uploads && r->body != "Registrerat"))
                    failures.fetch_add(1);
                mine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            }
            std::lock_guard<std::mutex> lock(merge);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    for (std::thread& t : workers)
        t.join();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) {
        if (latencies.empty())
            return 0.0;
        const std::size_t i = std::min(latencies.size() - 1, static_cast<std::size_t>(p * latencies.size()));
        return latencies[i];
    };
    std::printf("förfrågningar %zu, fel %lld, tid %.2f s, %.0f förfrågningar/s\n", latencies.size(), failures.load(),
                elapsed, latencies.size() / elapsed);
    std::printf("latens ms: median %.2f, p90 %.2f, p99 %.2f, max %.2f (%s, %lld anslutningar%s)\n", percentile(0.5),
                percentile(0.9), percentile(0.99), latencies.empty() ? 0.0 : latencies.back(), script.c_str(), connections,
                newConnection ? ", ny anslutning per förfrågan" : "");
    return failures.load() == 0 ? 0 : 1;
}
