#pragma once

// A small, fully known population for the season tests: the same number of females and males
// in every age class from 0 to 18, the standard rate tables, no traffic and no predators.
#include "core/Host.h"
#include "core/RandomSource.h"
#include "hunt/HuntRules.h"
#include "hunt/HuntState.h"
#include "hunt/Planering.h"
#include "hunt/TargetSet.h"
#include "model/ModelState.h"
#include "model/Rates.h"

#include <sstream>
#include <string>
#include <vector>

namespace ravik::test {

struct SeasonFixture
{
    explicit SeasonFixture(double perAge = 100, std::uint64_t seed = 1) : random(seed)
    {
        m.BullMortalityPct = 2;
        m.CowMortalityPct = 2;
        ComputeMortalityTables(m);
        ComputeStandardWeights(m);
        for (int a = 0; a < AgeCount; ++a) {
            m.Fecundity[a] = FecundityAtAge(a);
            m.WinterFemales[a] = a <= 18 ? perAge : 0;
            m.WinterMales[a] = a <= 18 ? perAge : 0;
        }
        m.FecundityFactor = 0.6;
        m.WinterCows = m.WinterBulls = 18 * perAge;
        m.WinterTotal = 38 * perAge;
        m.WinterDensity = m.WinterTotal / m.HuntingAreaKha;
        m.FoodHistory.fill(0.6);
        h.SeasonIndex = 1;
        h.SeasonChances = 500;
        h.ManualSeasons = true;
        h.CowSparing = 0.5;
    }

    SeasonState state() { return {m, h, t, rules, random, host}; }

    SeasonOutcome run(const SeasonSettings& settings = {}, std::string* log = nullptr)
    {
        SeasonState s = state();
        return Planering(s, settings, log);
    }

    /// Switches a rule on with an interval, as the rules table and its dialog leave it.
    void rule(int row, int low, int high)
    {
        TRule& r = rules.rule(row);
        r.Active = r.IntervalSet = true;
        r.Low = static_cast<std::uint8_t>(low);
        r.High = static_cast<std::uint8_t>(high);
    }

    ModelState m;
    HuntState h;
    TargetSet t;
    HuntRules rules;
    RandomSource random;
    ScriptedHost host;
};

/// One line of the opportunity log, its ten fields.
struct LogLine
{
    long chanceNo, seasonChances, day, week, total;
    char mark;
    long cumulative;
    std::string animal;
    long age, extra;
};

/// The lines of a log after its header. Fails the test when a line is not ten fields ended by CR LF.
inline std::vector<LogLine> parseLog(const std::string& log)
{
    std::vector<LogLine> lines;
    std::size_t start = log.find("\r\n");
    if (start == std::string::npos)
        return lines;
    start += 2;
    while (start < log.size()) {
        const std::size_t end = log.find("\r\n", start);
        if (end == std::string::npos)
            break;
        std::string line = log.substr(start, end - start);
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string part;
        while (std::getline(ss, part, ';'))
            f.push_back(part);
        if (f.size() != 10)
            return {};
        lines.push_back({std::stol(f[0]), std::stol(f[1]), std::stol(f[2]), std::stol(f[3]), std::stol(f[4]), f[5][0],
                         std::stol(f[6]), f[7], std::stol(f[8]), std::stol(f[9])});
        start = end + 2;
    }
    return lines;
}

} // namespace ravik::test
