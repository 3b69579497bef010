#include "load/LoadTargets.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>

namespace ravik::server::load {

std::vector<std::string> AreaPaths(int port, const std::string& script)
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
std::string UploadPath(long long worker, long long n)
{
    // The installation's identity as the program writes it: 16 lower-case hex digits.
    char identity[32];
    std::snprintf(identity, sizeof identity, "%04llx%012llx", worker & 0xffff, n & 0xffffffffffffLL);
    return "/produktion/hr2sql.php?a=last&b=" + std::string(identity)
           + "&c=0,500&d=230&e=7,200&f=14052013&g=tkwjooqio&h=1,500&i=" + std::to_string(n % 201)
           + "&j=" + std::to_string(worker % 11) + "&k=" + std::to_string(n / 201 % 7) + "&l=0,400&m=9";
}

} // namespace ravik::server::load
