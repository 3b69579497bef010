#pragma once

#include "calibration/PopulationSurvey.h"
#include "store/StatisticsColumns.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ravik::server {

/// The first calendar year the server hands out statistics for.
constexpr int FirstStatisticsYear = 2012;
/// Area number of a county's whole-county entry (and of the whole country).
constexpr int WholeCountyArea = 0;

/// A management area (or a county or the whole country, area number 0) with its land.
struct AreaRow
{
    int county = 0;
    int area = 0;
    std::string name;
    std::string countyName;
    std::int64_t huntingHa = 0;
    std::int64_t landHa = 0;
    std::int64_t forestHa = 0;
    std::int64_t openAHa = 0;
    std::int64_t openBHa = 0;
    std::int64_t urbanHa = 0;
    std::int64_t capacity = 0;  ///< default carrying capacity, moose per 1000 ha
    double capacityTrend = 0;   ///< yearly change of the capacity, in carrying-capacity control units
};

/// One area's statistics of one year; an empty value is missing.
struct YearRow
{
    int county = 0;
    int area = 0;
    int year = 0;
    std::array<std::optional<double>, StatisticsValueCount> values{};
};

/// A population survey a county board published for an area (county code and area number). An
/// area has at most one survey per year and method.
struct SurveyRow
{
    int county = 0;
    int area = 0;
    PopulationSurvey survey;
};

/// What a stored calibration is kept for: an area, a start year and the mortality settings.
struct CalibrationKey
{
    int county = 0;
    int area = 0;
    int startYear = 0;
    int calfMortality = 0;
    int bullMortality = 0;
    int cowMortality = 0;

    bool operator==(const CalibrationKey&) const = default;
};

struct Calibration
{
    double fit = 0;
    double startDensity = 0;
    std::int64_t capacity = 0;
    double capacityTrend = 0;
    double densitySpread = 0;
};

/// What a calibration may hold to be stored and handed out: the ranges of the model's controls
/// it sets (start density and carrying capacity) and of the capacity trend.
struct CalibrationBounds
{
    double minDensity = 0;
    double maxDensity = 0;
    std::int64_t minCapacity = 0;
    std::int64_t maxCapacity = 0;
    double minTrend = 0;
    double maxTrend = 0;
};

/// What became of an upload: waiting for the server's replay, verified and served by the
/// server's fit, refused (its claimed fit far above the server's, or not replayable), revoked
/// by an official, refused from a banned installation or address, a manual upload (fit 0,
/// kept and never served), or dropped from the bounded store before its replay.
enum class Verdict { Pending, Verified, Refused, Revoked, Banned, Manual, Dropped };
std::string_view VerdictName(Verdict v);

/// One received calibration result with the installation that sent it.
struct Upload
{
    std::string identityA;
    std::string identityB;
    CalibrationKey key;
    Calibration values;
    int years = 0;
};

/// A stored upload waiting for its replay: `values.fit` is the fit its sender claimed.
struct PendingUpload
{
    std::int64_t id = 0;
    CalibrationKey key;
    Calibration values;
};

/// The server's verdict on a pending upload: verified with its fit and the density spread it
/// serves, or refused with a reason.
struct Settlement
{
    bool verified = false;
    std::optional<double> serverFit;
    double spread = 0;
    std::string reason;
    /// The replay's winter density of its last year, and its course (see ReplayCourse).
    std::optional<double> winterDensity;
    std::string course;
};

/// One year of a replay: its winter density and the observations (moose seen per hunter hour)
/// scaled to the replay's densities, as its fit compares them; no observation when not seen.
struct CoursePoint
{
    int year = 0;
    double winterDensity = 0;
    std::optional<double> observed;
};

/// The course of a replay as stored: "year:density:observed;..." (an empty observed field for a
/// year without one), and back. A malformed text gives what could be read up to the fault.
std::string CourseText(const std::vector<CoursePoint>& course);
std::vector<CoursePoint> CourseOf(std::string_view text);

/// What a ban holds: an installation (its identity b), an address or a network.
struct Ban
{
    enum class Kind { Installation, Address, Network } kind = Kind::Installation;
    std::string value; ///< 16 lower-case hex digits, a normalised address, or "net/prefix"
};
std::string_view BanKindName(Ban::Kind kind);
/// The ban `text` names: 16 hex digits (either case) an installation, an address (with or
/// without a port, in any form NormalisedAddress takes) or a network in CIDR form. Nothing
/// for anything else.
std::optional<Ban> BanOf(std::string_view text);

struct BanRow
{
    Ban ban;
    std::string banned; ///< when
};

/// One upload on record.
struct AuditRow
{
    std::int64_t id = 0;
    std::string received;
    std::string clientAddress;
    std::string identityA;
    std::string identityB;
    CalibrationKey key;
    double claimedFit = 0;
    double startDensity = 0;
    std::int64_t capacity = 0;
    double capacityTrend = 0;
    std::optional<double> serverFit;
    std::string verdict;
    std::string reason;
};

} // namespace ravik::server
