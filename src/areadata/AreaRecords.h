#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ravik {

/// The header record of a loaded management area. The fields marked "kept" are not used by
/// the program but are stored with the area so that a saved area keeps its whole header.
struct AreaHeaderRecord
{
    std::int32_t AreaHuntingHa = 250000; // hunting area (ha)
    std::int32_t HeaderField1 = 0;       // kept
    std::int32_t HeaderField2 = 0;       // kept
    std::int32_t LandAreaHa = 250000;    // land area (ha)
    std::int32_t HeaderField5 = 0;       // kept
    std::int32_t HeaderField4 = 0;       // kept
    std::int32_t OpenAreaBHa = 0;        // open land, second part (ha)
    std::int32_t UrbanAreaHa = 0;        // built-up land (ha)
    std::int32_t OpenAreaAHa = 0;        // open land, first part (ha)
    std::int32_t DefaultCapacity = 0;    // default carrying capacity (moose per 1000 ha)
    std::int32_t YearsWithHarvest = 0;   // year records with a harvest
    std::int32_t CountyCode = 0;
    std::int32_t AreaNumber = 0;         // area number within the county
    std::string CountyName = "Ospecificerat"; // at most 20 characters
    std::string AreaName = "Ospecificerat";   // at most 20 characters
    double AreaCapacityTrend = 0;        // yearly change of the carrying capacity
    double HeaderValue18 = 0;            // kept
    double HeaderValue17 = 0;            // kept

    bool operator==(const AreaHeaderRecord&) const = default;
};

/// How the area import shares the traffic kills of unknown class: about a third bulls, nearly
/// half females, the rest calves.
inline constexpr double UnknownTrafficBullShare = 0.35;
inline constexpr double UnknownTrafficFemaleShare = 0.46;

/// One calendar year of a management area's statistics: the harvest, the hunters'
/// observations, land use, mortality settings, predators, traffic kills, and the calibration
/// results stored for the year as a start year. Area files store it as 208 bytes.
struct TStatistics
{
    std::int32_t year = 0;
    std::int32_t tjur = 0;     // adult bulls shot
    std::int32_t ko = 0;       // adult cows shot
    std::int32_t vuxna = 0;    // adults shot
    std::int32_t tjurkalv = 0; // bull calves shot
    std::int32_t kvigkalv = 0; // heifer calves shot
    std::int32_t kalv = 0;     // calves shot
    std::int32_t totalt = 0;   // all shot
    std::int32_t ungskog = 0;  // young forest (ha)
    std::int32_t regarea = 0;  // registered hunting area (ha)
    std::int32_t CC = 0;       // carrying capacity of a stored calibration
    std::int32_t kalvmort = 0;
    std::int32_t tjurmort = 0;
    std::int32_t komort = 0;
    std::int32_t TrafikTjur = 0;
    std::int32_t TrafikHondjur = 0;
    std::int32_t TrafikKalv = 0;
    std::int32_t TrafikOkand = 0;
    double obs = 0;       // moose seen per hunter hour
    double tjurobs = 0;   // bull share of the adults seen
    double kalvandel = 0; // calf share of the harvest
    double reprod = 0;    // calves per cow seen
    double sexratio = 0;
    double tjurvikt = 0;
    double kovikt = 0;
    double tjurkalvvikt = 0;
    double kvigkalvvikt = 0;
    double varg = 0;      // wolf territories
    double bjorn = 0;     // bears
    double StartDens = 0; // start density of a stored calibration
    double R2 = 0;        // fit of a stored calibration
    double Ravikdens = 0; // density estimated by the start-year sweep
    double Stddens = 0;   // spread of Ravikdens
    double CCSlope = 0;   // stored yearly change of the carrying capacity
    double Error = 0;     // stored spread of the density estimate

    bool operator==(const TStatistics&) const = default;
};

/// Averages of year records in the records' layout: `totalt` and `ungskog` rounded at every
/// update, the reals as they come. `ObsScale` is set by the fit statistics.
struct AreaAverages : TStatistics
{
    double ObsScale = 0;
};

/// The chosen entry of the menu "Område": the county caption (with its "län" suffix once the
/// area is read), the area caption, and their positions in the menu.
struct TLanAFO
{
    std::string S_Lan;
    std::string S_Afo;
    std::int32_t I_Lan = 0;
    std::int32_t I_Afo = 0;
};

/// The loaded area: its header and the flags of the area path.
struct AreaState
{
    /// The yearly records, year Y at index Y - 2011 (index 0 is unused); empty without an area.
    std::vector<TStatistics> AreaYears;
    AreaHeaderRecord AreaHeader;
    std::int32_t HuntingAreaHa = 250000; // the hunting area the model uses (ha)
    std::int32_t StartYearIndex = 2;
    AreaAverages StartAverages;  // around the start year
    AreaAverages RecentAverages; // the last three years with a harvest
    TLanAFO CurrentArea;
    std::int32_t CountyMenuIndex = 0;
    std::int32_t AreaMenuIndex = 0;
    /// The entries of the start-year list, as the list shows them.
    std::vector<std::string> StartYears;
    /// The stored calibration of the current start year was put into the controls; the
    /// estimation reads and clears it.
    bool StoredCalibrationApplied = false;
    /// The loaded area came from an area file: no stored calibration is asked for.
    bool AreaFromFile = false;
    /// The start-year sweep is running.
    bool TrimmingMode = false;
    /// Start the estimation once the base estimation has finished.
    bool EstimateAfterBase = false;
    /// The mortality settings the area was imported with (the base estimation compares).
    std::int32_t MortalitySignature = 0;

    /// The yearly record of the start year, or none while the start year lies outside the records.
    TStatistics* startRecord()
    {
        const std::int64_t b = StartYearIndex;
        return b >= 0 && b < static_cast<std::int64_t>(AreaYears.size()) ? &AreaYears[static_cast<std::size_t>(b)] : nullptr;
    }
    const TStatistics* startRecord() const { return const_cast<AreaState*>(this)->startRecord(); }
};

} // namespace ravik
