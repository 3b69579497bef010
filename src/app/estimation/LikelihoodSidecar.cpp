/*
 * Turns the session's likelihood estimate into one semicolon-separated line and reads such a line
 * back into the workspace. LikelihoodNote writes the estimate only when CurrentLikelihoodEstimate
 * accepts it. Its fields are the owner's county, area, start-year index and record count, then the
 * last year, the two densities, four interval pairs, the two control positions and the trend.
 * TakeLikelihoodNote checks the field count, the key and the area header before it replaces the
 * workspace's estimate and owner, so both functions must keep the same field order.
 */
#include "app/estimation/LikelihoodSidecar.h"

#include "app/estimation/LikelihoodEstimation.h"
#include "app/estimation/LikelihoodStatus.h"
#include "app/state/Workspace.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace ravik {

namespace {

// First field of every note; a line that starts with anything else is refused.
constexpr const char* Key = "skattning";
// The key, the owner's four numbers, the last year, two densities, eight interval ends, two
// control positions and the trend.
constexpr std::size_t FieldCount = 1 + 4 + 1 + 2 + 8 + 2 + 1;

// "%.17g" prints enough digits for from_chars to read back the same double, and 40 characters hold
// the longest such text.
std::string number(double x)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// Keeps empty fields: "a;;b" gives "a", "" and "b", a trailing ';' gives an empty last field, and
// a line without ';' gives one field.
std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> f;
    std::size_t start = 0;
    for (std::size_t at = line.find(';'); at != std::string::npos; at = line.find(';', start)) {
        f.push_back(line.substr(start, at - start));
        start = at + 1;
    }
    f.push_back(line.substr(start));
    return f;
}

// Accepts only a field that parses whole as a finite double, so "", "1.5x", " 2", "nan" and "inf"
// all fail.
bool read(const std::string& text, double& out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// The four intervals in the note's order.
template <class Fit>
auto intervals(Fit& f)
{
    // Pointers into the fit, so writing and reading walk the intervals in the same order.
    return std::array{&f.winter80, &f.winter95, &f.summer80, &f.summer95};
}

} // namespace

std::optional<std::string> LikelihoodNote(const Workspace& ws)
{
    const LikelihoodEstimate* e = CurrentLikelihoodEstimate(ws);
    if (!e)
        return std::nullopt;
    const EstimateOwner& o = ws.likelihood.owner;
    std::string line = std::string(Key) + ";" + std::to_string(o.countyCode) + ";" + std::to_string(o.areaNumber) + ";"
                       + std::to_string(o.startYearIndex) + ";" + std::to_string(o.lastRecord) + ";"
                       + std::to_string(e->lastYear) + ";" + number(e->winterDensity) + ";" + number(e->summerDensity);
    // Each interval adds two fields, low before high, for eight in all.
    for (const DensityInterval* i : intervals(e->fit))
        line += ";" + number(i->low) + ";" + number(i->high);
    return line + ";" + std::to_string(e->densityPosition) + ";" + std::to_string(e->capacityPosition) + ";"
           + number(e->capacityTrend);
}

bool TakeLikelihoodNote(Workspace& ws, const std::string& note)
{
    const std::vector<std::string> f = split(note);
    // Checks 19 fields and the key before any number is parsed.
    if (f.size() != FieldCount || f[0] != Key)
        return false;
    // v[0] stays unused, so each index equals the field's position in the note.
    std::vector<double> v(FieldCount, 0.0);
    for (std::size_t i = 1; i < FieldCount; ++i)
        if (!read(f[i], v[i]))
            return false;
    const AreaHeaderRecord& h = ws.area.AreaHeader;
    // The start year (v[3]) is not checked here; it goes into the owner below, so the estimate
    // counts as current only while the session keeps that start year.
    if (v[1] != h.CountyCode || v[2] != h.AreaNumber || v[4] != h.YearsWithHarvest)
        return false;
    auto e = std::make_shared<LikelihoodEstimate>();
    e->ok = true;
    // These were written from integers, so the casts give them back exactly.
    e->lastYear = static_cast<int>(v[5]);
    e->winterDensity = v[6];
    e->summerDensity = v[7];
    // Fields 8 to 15 hold the interval ends.
    std::size_t at = 8;
    for (DensityInterval* i : intervals(e->fit)) {
        *i = {v[at], v[at + 1]};
        at += 2;
    }
    e->densityPosition = static_cast<int>(v[16]);
    e->capacityPosition = static_cast<int>(v[17]);
    e->capacityTrend = v[18];
    // Nothing in the workspace changes before this point, so every false return leaves it as it
    // was.
    ws.likelihood.estimate = std::move(e);
    // County and area names come from the loaded header, not from the note.
    ws.likelihood.owner = {h.CountyCode, h.AreaNumber, h.CountyName, h.AreaName, static_cast<std::int64_t>(v[3]),
                           h.YearsWithHarvest};
    return true;
}

} // namespace ravik
