#pragma once

#include "store/Records.h"
#include "store/Sql.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ravik::server {

/// A county as the country's overview lists it (the national entry, code 26, is no county): its areas (the whole-county entry not counted),
/// how many of them have a verified calibration, and when the latest verified one was received.
struct CountySummary
{
    int county = 0;
    std::string name;
    int areas = 0;
    int verifiedAreas = 0;
    std::string latestVerified; ///< a UtcNow time; empty when none
};

/// One year of a trend: the harvest and the moose seen per hunter hour (empty when missing).
struct TrendYear
{
    int area = 0;
    int year = 0;
    std::optional<double> harvest;
    std::optional<double> seenPerHour;
};

/// The calibration an area's overview shows: the served one of the area (a pinned one first,
/// else the verified one with the best server's fit, the earliest among equals) with what the
/// server's own replay gave when it verified it.
struct ShownEstimate
{
    int area = 0;
    int startYear = 0;
    double fit = 0;
    std::optional<double> winterDensity;
    std::string received;
    std::vector<CoursePoint> course;
};

/// A survey of a county's area.
struct AreaSurvey
{
    int area = 0;
    int year = 0;
    std::string method;
    double density = 0;
    double cv = 0;
};

/// An upload on record as the public sees it: never its installation or its sender's address.
struct PublicRecord
{
    std::string received;
    int startYear = 0;
    std::optional<double> serverFit;
    std::string verdict;
};

/// What the overview pages read, each page in a few prepared statements: nothing is replayed or
/// computed beyond sums.
class OverviewReader
{
public:
    explicit OverviewReader(SqlDatabase& db);
    ~OverviewReader();

    std::vector<CountySummary> counties();
    /// The country's harvest and the moose seen per hunter hour (the counties' weighted by their
    /// registered hunting area), years from `firstYear` to `lastYear` (area 0 in every row).
    std::vector<TrendYear> countryYears(int firstYear, int lastYear);
    /// The years of every area of `county`, by area and year.
    std::vector<TrendYear> countyYears(int county, int firstYear, int lastYear);
    std::vector<AreaSurvey> countySurveys(int county);
    /// The shown estimate of every area of `county` that has one, by area (without the course).
    std::vector<ShownEstimate> countyEstimates(int county);
    /// The shown estimate of one area, with its course.
    std::optional<ShownEstimate> areaEstimate(int county, int area);
    /// The uploads on record for an area, newest first (at most `limit`).
    std::vector<PublicRecord> areaRecords(int county, int area, int limit);

private:
    struct Statements;
    std::unique_ptr<Statements> m_st;
};

} // namespace ravik::server
