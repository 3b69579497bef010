/*
 * Reads the comma-separated list of moose management areas into SourceArea records, then fills in
 * the land areas the list leaves out. ReadSourceAreas checks each row and stops at the first bad
 * one with a message naming the line. parseNumber is the strict number reader it shares with the
 * seed code. withLandAreas runs afterwards on the list that was read, and takes each county's
 * total land from the county profiles.
 */
#include "seed/SourceAreas.h"

#include "core/DelimitedText.h"
#include "seed/CountyProfiles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <map>

namespace ravik::cli {

namespace seed {

namespace {

std::vector<std::string> splitCsvLine(const std::string& line)
{
    std::vector<std::string> fields;
    splitQuoted(line, ',', fields);
    return fields;
}

} // namespace

// Empty text is refused before from_chars. The end check rejects trailing text, so "12.5" gives
// 12.5 but "12,5" and "12 " fail.
bool parseNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

std::vector<SourceArea> withLandAreas(std::vector<SourceArea> areas)
{
    // A county's missing areas share what its listed areas leave of the county's land, but
    // never less than half the county's median area.
    std::map<int, std::vector<double>> listed;
    std::map<int, int> missing;
    // The first pass collects, per county, the listed land areas and the count of areas without
    // one; the second pass divides the county's remainder by that count.
    for (const SourceArea& a : areas) {
        if (a.landHa > 0)
            listed[a.county].push_back(a.landHa);
        else
            ++missing[a.county];
    }
    for (SourceArea& a : areas) {
        if (a.landHa > 0)
            continue;
        // Example: county land 1 000 000 ha, listed 300 000 and 200 000, two missing. Rest is 250
        // 000 each; the median is the upper middle value, 300 000, so the floor is 150 000, and
        // each missing area gets 250 000.
        std::vector<double> sizes = listed[a.county];
        std::sort(sizes.begin(), sizes.end());
        const double median = sizes.empty() ? 150000.0 : sizes[sizes.size() / 2];
        double rest = 0;
        // Without a county profile, rest stays 0 and half the median decides. When the listed
        // areas already exceed the county's land, rest is negative and the same floor applies.
        if (const CountyProfile* c = findCounty(a.county); c && c->landHa > 0) {
            double sum = 0;
            for (double s : sizes)
                sum += s;
            rest = (c->landHa - sum) / missing[a.county];
        }
        a.landHa = std::round(std::max(rest, 0.5 * median) / 100.0) * 100.0;
    }
    return areas;
}

} // namespace seed

bool ReadSourceAreas(std::istream& in, std::vector<SourceArea>& areas, std::string& error)
{
    std::string line;
    int lineNumber = 0;
    areas.clear();
    while (std::getline(in, line)) {
        ++lineNumber;
        // A trailing carriage return from CRLF line ends is dropped before parsing.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNumber == 1 || line.empty())
            continue;
        const std::vector<std::string> f = seed::splitCsvLine(line);
        SourceArea a;
        double county = 0, number = 0;
        const auto dash = f.empty() ? std::string::npos : f[0].find('-');
        // A row fails on fewer than four fields, no dash in the id, an unreadable county or
        // number, an empty name, or a land area that is present but unreadable. An empty land
        // field leaves landHa at 0.
        if (f.size() < 4 || dash == std::string::npos || !seed::parseNumber(f[1], county)
            || !seed::parseNumber(f[0].substr(dash + 1), number) || f[2].empty()
            || (!f[3].empty() && !seed::parseNumber(f[3], a.landHa))) {
            error = "Rad " + std::to_string(lineNumber) + " i områdeslistan kan inte läsas: " + line;
            return false;
        }
        a.county = static_cast<int>(county);
        a.number = static_cast<int>(number);
        a.name = f[2];
        if (!seed::findCounty(a.county) || a.number < 1 || a.number > 99 || a.landHa < 0) {
            error = "Rad " + std::to_string(lineNumber) + " i områdeslistan har ett okänt län eller områdesnummer: "
                    + line;
            return false;
        }
        areas.push_back(a);
    }
    // A list with only a header or blank lines is refused too.
    if (areas.empty()) {
        error = "Områdeslistan är tom.";
        return false;
    }
    return true;
}

} // namespace ravik::cli
