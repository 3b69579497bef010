#include "storage/StoredRanges.h"

#include "areadata/AreaAnswer.h"
#include "model/Controls.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace ravik {

namespace {

// --- Bounds ----------------------------------------------------------------------------------
// A session never leaves these ranges; a file that does was not written by the program.

/// Any finite value: where the model or a person can give any number (fit statistics, trends,
/// values the data server sent and the program keeps unread), a file is refused only for NaN and
/// the infinities.
constexpr double AnyFinite = std::numeric_limits<double>::max();
constexpr double AnyFiniteFloat = std::numeric_limits<float>::max();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

/// Animals of one sex and age class. The hunt counts the females of a class as 32-bit whole
/// numbers (the calves at foot) and fails on more, so no season holds a larger class.
constexpr double MaxClassAnimals = static_cast<double>(Int32Max);
/// Sums over the classes, losses, harvests, densities (animals per 1000 ha) and carrying
/// capacities: 2 × 21 classes at their largest, with room for the predators' kills.
constexpr double MaxAnimals = 1e11;
/// Slaughter weight of one animal, kg. The weight curves of the heaviest settings an area's
/// statistics give stay below 1500 kg; the bar editor stops at 300.
constexpr double MaxWeight = 1e4;
/// Mean ages: the harvest tables run to age 21.
constexpr double MaxAge = HarvestAgeCount - 1;
/// Calves per female by age: the bar editor stops at 3.
constexpr double MaxFecundity = 3;
/// The weight factors are 1 in every session; a generous ceiling.
constexpr double MaxWeightFactor = 10;
/// Wolf territories and bears of a year. The year's kills, rate × value, are 32-bit whole
/// numbers; at the highest rates (140 per territory, 5 per bear) they still fit.
constexpr double MaxPredators = 1e7;
/// Years an area holds (year records, predator years, start years).
constexpr std::int64_t MaxAreaYears = 1000;
/// A year record's calendar year, or 0 in a record without a year (record 0 is never used).
constexpr std::int32_t FirstYear = 1900;
constexpr std::int32_t LastYear = 2200;
/// The largest hunting area in 1000 ha: the hunting area in hectares is a 32-bit whole number.
constexpr std::int64_t MaxHuntingAreaKha = (Int32Max + 500) / 1000;
/// Land use, per cent of the land. An area's land use comes in 32-bit numbers of hectares (the
/// open land in two) and is taken over the land area, which a person may since have set as
/// small as 2000 ha: a share may then exceed 100 many times over. The forest is what the other
/// shares leave of 100 and falls as far below zero; after a reset the open land is what the
/// built-up land leaves of 30, and the young forest what those two leave when its control asks
/// for more.
constexpr double MaxLandShare = 2 * static_cast<double>(Int32Max) * 100 / 2000;
constexpr std::int64_t MaxLandSharePercent = static_cast<std::int64_t>(MaxLandShare);
/// The site-quality adjustment: a per cent a press of its buttons, from 100, without a limit.
constexpr std::int64_t MaxSiteQualityPercent = 1000000;

// Collects the first value out of its range. A comparison with NaN is false, so NaN never
// passes; the bounds are finite, so neither do the infinities.
class RangeCheck
{
public:
    void real(const char* name, double v, double lo, double hi)
    {
        if (!failure && !(v >= lo && v <= hi))
            failure = name;
    }
    template <std::size_t N>
    void reals(const char* name, const std::array<double, N>& values, double lo, double hi)
    {
        for (double v : values)
            real(name, v, lo, hi);
    }
    void integer(const char* name, std::int64_t v, std::int64_t lo, std::int64_t hi)
    {
        if (!failure && !(v >= lo && v <= hi))
            failure = name;
    }
    template <std::size_t N>
    void integers(const char* name, const std::array<std::int32_t, N>& values, std::int64_t lo, std::int64_t hi)
    {
        for (std::int32_t v : values)
            integer(name, v, lo, hi);
    }
    void require(const char* name, bool ok)
    {
        if (!failure && !ok)
            failure = name;
    }
    // Amounts that cannot fall below zero.
    void amount(const char* name, double v, double hi = MaxAnimals) { real(name, v, 0, hi); }
    void share(const char* name, double v) { real(name, v, 0, 1); }
    void count(const char* name, std::int64_t v) { integer(name, v, 0, Int32Max); }

    std::string_view result() const { return failure ? std::string_view(failure) : std::string_view(); }

private:
    const char* failure = nullptr;
};

// The population block: the classes, their losses, the fecundity and the calves at foot.
void checkPopulation(RangeCheck& c, const ModelState& m, const HuntState& h)
{
    c.reals("WinterFemales", m.WinterFemales, 0, MaxClassAnimals);
    c.reals("WinterMales", m.WinterMales, 0, MaxClassAnimals);
    c.reals("SummerFemales", m.SummerFemales, 0, MaxClassAnimals);
    c.reals("SummerMales", m.SummerMales, 0, MaxClassAnimals);
    c.reals("WinterDeathsMales", m.WinterDeathsMales, 0, MaxAnimals);
    c.reals("WinterDeathsFemales", m.WinterDeathsFemales, 0, MaxAnimals);
    c.reals("SummerDeathsMales", m.SummerDeathsMales, 0, MaxAnimals);
    c.reals("SummerDeathsFemales", m.SummerDeathsFemales, 0, MaxAnimals);
    c.reals("Fecundity", m.Fecundity, 0, MaxFecundity);
    c.integers("CowsNoCalf", h.CowsNoCalf, 0, Int32Max);
    c.integers("CowsOneCalf", h.CowsOneCalf, 0, Int32Max);
    c.integers("CowsTwoCalves", h.CowsTwoCalves, 0, Int32Max);
}

// The harvest by age, the slaughter weights, the goals and targets, the fecundity state.
void checkRatesAndTargets(RangeCheck& c, const ModelState& m, const TargetSet& t)
{
    c.reals("HarvestMalesByAge", m.HarvestMalesByAge, 0, MaxAnimals);
    c.reals("HarvestFemalesByAge", m.HarvestFemalesByAge, 0, MaxAnimals);
    c.reals("SlaughterWeightMales", m.SlaughterWeightMales, 0, MaxWeight);
    c.reals("SlaughterWeightFemales", m.SlaughterWeightFemales, 0, MaxWeight);
    // The goals are what a person typed (digits and a decimal separator only): any number.
    for (auto [name, v] : {std::pair{"GoalReproduction", t.GoalReproduction}, {"GoalBullShare", t.GoalBullShare},
                           {"GoalCapitalBulls", t.GoalCapitalBulls}, {"GoalCalfShare", t.GoalCalfShare},
                           {"GoalCowMeanAge", t.GoalCowMeanAge}, {"GoalUtilisation", t.GoalUtilisation},
                           {"GoalBrowsing", t.GoalBrowsing}})
        c.real(name, v, 0, AnyFiniteFloat);
    // The target's bull share is raised a hundredth a press without a ceiling, and the season's
    // quotas follow from it: a share above one leaves the cows' quota below zero.
    c.real("BullShareTarget", t.BullShareTarget, 0, AnyFiniteFloat);
    c.real("QuotaPerKha", t.QuotaPerKha, 0, AnyFiniteFloat);
    for (auto [name, v] : {std::pair{"QuotaBulls", t.QuotaBulls}, {"QuotaCows", t.QuotaCows},
                           {"QuotaCalves", t.QuotaCalves}})
        c.real(name, v, -AnyFiniteFloat, AnyFiniteFloat);
    c.real("FecundityFactor", m.FecundityFactor, 0, 1);
    c.real("WeightFactorBull", m.WeightFactorBull, 0, MaxWeightFactor);
    c.real("WeightFactorCow", m.WeightFactorCow, 0, MaxWeightFactor);
    c.reals("FoodHistory", m.FoodHistory, 0, 1);
    c.integer("CalfShareTarget", m.CalfShareTarget, 0, 100);
}

// Ratios of the latest year. The calves per cow, the opportunities per animal and the realised
// summer mortality are over the animals there are, which may be nearly none: they have no
// ceiling the model sets. The realised winter mortality is over a class total the model run may
// have driven below zero.
void checkRatios(RangeCheck& c, const ModelState& m, const HuntState& h, const CalibrationState& calibration)
{
    for (auto [name, v] : {std::pair{"SummerMortalityCows", m.SummerMortalityCows},
                           {"SummerMortalityBulls", m.SummerMortalityBulls}, {"CalvesPerCow", m.CalvesPerCow},
                           {"ChancesPerAnimal", h.ChancesPerAnimal}, {"FitSimulatedSum", calibration.FitSimulatedSum}})
        c.amount(name, v, AnyFinite);
    c.real("WinterMortalityCows", m.WinterMortalityCows, -AnyFinite, AnyFinite);
    c.real("WinterMortalityBulls", m.WinterMortalityBulls, -AnyFinite, AnyFinite);
    // A harvest's mean age is a mean of the ages shot. The winter's are the age sums of the
    // classes over the class totals, and a shot lowers the total by a whole animal even where
    // its class held less (each class at most once a season): a mean is at most the oldest age
    // times (total + 21) / total.
    c.real("HarvestBullMeanAge", m.HarvestBullMeanAge, 0, MaxAge);
    c.real("HarvestCowMeanAge", m.HarvestCowMeanAge, 0, MaxAge);
    const auto winterMeanAge = [](double total) { return total > 0 ? MaxAge * (total + AgeCount) / total : AnyFinite; };
    c.real("WinterBullMeanAge", m.WinterBullMeanAge, 0, winterMeanAge(m.WinterBulls));
    c.real("WinterCowMeanAge", m.WinterCowMeanAge, 0, winterMeanAge(m.WinterCows));
}

// The summer, winter and harvest totals of the latest year and the single values between them.
void checkTotals(RangeCheck& c, const ModelState& m, const HuntState& h, const CalibrationState& calibration)
{
    for (auto [name, v] :
         {std::pair{"SummerBulls", m.SummerBulls}, {"SummerCows", m.SummerCows}, {"SummerCalves", m.SummerCalves},
          {"SummerAdults", m.SummerAdults}, {"SummerTotal", m.SummerTotal}, {"SummerDensity", m.SummerDensity},
          {"OtherDeathsSummerTotal", m.OtherDeathsSummerTotal}, {"OtherDeathsSummerCows", m.OtherDeathsSummerCows},
          {"OtherDeathsSummerBulls", m.OtherDeathsSummerBulls},
          {"OtherDeathsSummerCalves", m.OtherDeathsSummerCalves},
          {"NaturalDeathsSummerCows", m.NaturalDeathsSummerCows},
          {"NaturalDeathsSummerBulls", m.NaturalDeathsSummerBulls}, {"WinterBulls", m.WinterBulls},
          {"WinterCows", m.WinterCows}, {"WinterCalves", m.WinterCalves}, {"WinterAdults", m.WinterAdults},
          {"WinterTotal", m.WinterTotal}, {"WinterDensity", m.WinterDensity},
          {"OtherDeathsWinterAdults", m.OtherDeathsWinterAdults}, {"OtherDeathsWinterBulls", m.OtherDeathsWinterBulls},
          {"OtherDeathsWinterCows", m.OtherDeathsWinterCows}, {"OtherDeathsWinterCalves", m.OtherDeathsWinterCalves},
          {"NaturalDeathsWinterCows", m.NaturalDeathsWinterCows},
          {"NaturalDeathsWinterBulls", m.NaturalDeathsWinterBulls}, {"HarvestBulls", m.HarvestBulls},
          {"HarvestCows", m.HarvestCows}, {"HarvestCalves", m.HarvestCalves}, {"HarvestAdults", m.HarvestAdults},
          {"HarvestTotal", m.HarvestTotal}, {"HarvestPerKha", m.HarvestPerKha},
          {"HarvestCapitalBulls", m.HarvestCapitalBulls}, {"Week1HarvestBulls", h.Week1HarvestBulls},
          {"Week1HarvestCows", h.Week1HarvestCows}, {"Week1HarvestCalves", h.Week1HarvestCalves}})
        c.amount(name, v);
    checkRatios(c, m, h, calibration);
    for (auto [name, v] : {std::pair{"SummerBullShare", m.SummerBullShare},
                           {"Week1BullChanceShare", h.Week1BullChanceShare}, {"CowSparing", h.CowSparing},
                           {"FemaleCalfShare", m.FemaleCalfShare}, {"CalfSummerMortality", m.CalfSummerMortality},
                           {"CalfWinterMortality", m.CalfWinterMortality}})
        c.share(name, v);
    for (auto [name, v] : {std::pair{"LegalChancesBulls", h.LegalChancesBulls},
                           {"LegalChancesCows", h.LegalChancesCows}, {"LegalChancesCalves", h.LegalChancesCalves},
                           {"ChancesBulls", h.ChancesBulls}, {"ChancesCows", h.ChancesCows},
                           {"ChancesCalves", h.ChancesCalves}, {"ChanceNo", h.ChanceNo},
                           {"SeasonChances", h.SeasonChances}})
        c.count(name, v);
    for (auto [name, v] : {std::pair{"HarvestWeightBulls", m.HarvestWeightBulls},
                           {"HarvestWeightCows", m.HarvestWeightCows}, {"HarvestWeightCalves", m.HarvestWeightCalves}})
        c.amount(name, v, MaxAnimals * MaxWeight);
}

// Land use, site quality and the carrying capacities. The capacity follows the area's trend
// and the slope season by season, so it may fall below zero (the model then gives no calves).
void checkLandUse(RangeCheck& c, const ModelState& m, const CalibrationState& calibration, const HuntState& h)
{
    c.integer("UrbanShare", m.UrbanShare, 0, MaxLandSharePercent);
    c.integer("OpenLandShare", m.OpenLandShare, -100, MaxLandSharePercent);
    c.integer("ForestLandShare", m.ForestLandShare, -2 * MaxLandSharePercent, 100);
    c.integer("SiteQualityPercent", calibration.SiteQualityPercent, -MaxSiteQualityPercent, MaxSiteQualityPercent);
    const ControlInfo& constant = Controls::info(ControlId::Trk_ungskogskonstant);
    c.integer("YoungForestConstant", m.YoungForestConstant, constant.min, constant.max);
    c.real("YoungForestShare", m.YoungForestShare, -2 * MaxLandShare, MaxLandShare);
    for (auto [name, v] : {std::pair{"CurrentCarryingCapacity", m.CurrentCarryingCapacity},
                           {"HuntStartCurrentCapacity", h.HuntStartCurrentCapacity},
                           {"AreaCarryingCapacity", m.AreaCarryingCapacity},
                           {"HuntStartCapacityHistory", h.HuntStartCapacityHistory}})
        c.real(name, v, -MaxAnimals, MaxAnimals);
}

// The area's header. The fields the program never reads are kept as the server gave them: any
// whole number (HeaderField1, 2, 4 and 5) or any finite value (HeaderValue17 and 18). The names
// are texts of at most 20 characters, which is all the file can hold.
void checkHeader(RangeCheck& c, const AreaHeaderRecord& a)
{
    for (auto [name, v] : {std::pair{"AreaHuntingHa", a.AreaHuntingHa}, {"LandAreaHa", a.LandAreaHa},
                           {"OpenAreaBHa", a.OpenAreaBHa}, {"UrbanAreaHa", a.UrbanAreaHa},
                           {"OpenAreaAHa", a.OpenAreaAHa}, {"DefaultCapacity", a.DefaultCapacity}})
        c.count(name, v);
    c.integer("YearsWithHarvest", a.YearsWithHarvest, 0, MaxAreaYears);
    // No county before an area is loaded, otherwise one of the counties' codes.
    const auto& codes = CountyCodes();
    c.require("CountyCode", a.CountyCode == 0 || std::any_of(codes.begin(), codes.end(), [&a](const auto& county) {
                                return county.second == a.CountyCode;
                            }));
    c.integer("AreaNumber", a.AreaNumber, 0, 99);
    c.real("AreaCapacityTrend", a.AreaCapacityTrend, -MaxAnimals, MaxAnimals);
    c.real("HeaderValue18", a.HeaderValue18, -AnyFinite, AnyFinite);
    c.real("HeaderValue17", a.HeaderValue17, -AnyFinite, AnyFinite);
}

void checkSavedPositions(RangeCheck& c, const SavedControlArray& saved)
{
    for (std::size_t i = 0; i < SavedControlCount; ++i) {
        const ControlId id = SavedControlOrder[i];
        // The start-year list grows with the area's years; no entry is selected without an area.
        const ControlInfo& info = Controls::info(id);
        const std::int64_t max = id == ControlId::Combo_Startyear ? MaxAreaYears : info.max;
        c.integer("SavedControlPositions", saved[i], info.min, max);
    }
}

// Everything a year-data record and an area file both hold.
void checkSharedBlocks(RangeCheck& c, const ModelState& m, const HuntState& h, const TargetSet& t,
                       const CalibrationState& calibration, const AreaHeaderRecord& header,
                       const SavedControlArray& saved)
{
    checkPopulation(c, m, h);
    checkRatesAndTargets(c, m, t);
    checkTotals(c, m, h, calibration);
    checkLandUse(c, m, calibration, h);
    checkHeader(c, header);
    checkSavedPositions(c, saved);
}

void checkPredators(RangeCheck& c, const TRov& rov)
{
    // The kill rates are the positions of their controls.
    const ControlInfo& wolves = Controls::info(ControlId::Trk_vargmortalitet);
    const ControlInfo& bears = Controls::info(ControlId::Trk_bjornmortalitet);
    c.integer("Vargmortalitet", rov.Vargmortalitet, wolves.min, wolves.max);
    c.integer("Bjornmortalitet", rov.Bjornmortalitet, bears.min, bears.max);
    c.count("Vargdodade", rov.Vargdodade);
    c.count("Bjorndodade", rov.Bjorndodade);
    c.integer("PredatorYears", static_cast<std::int64_t>(rov.Vargrevir.size()), 0, MaxAreaYears);
    for (double v : rov.Vargrevir)
        c.amount("Vargrevir", v, MaxPredators);
    for (double v : rov.Bjornpop)
        c.amount("Bjornpop", v, MaxPredators);
}

// One of the area's year records: the statistics as the data server gave them (counts, shares
// and weights of the year) and the calibrations stored for the year as a start year.
void checkYearRecord(RangeCheck& c, const TStatistics& y)
{
    c.integer("year", y.year == 0 ? FirstYear : y.year, FirstYear, LastYear);
    for (auto [name, v] : {std::pair{"tjur", y.tjur}, {"ko", y.ko}, {"vuxna", y.vuxna}, {"tjurkalv", y.tjurkalv},
                           {"kvigkalv", y.kvigkalv}, {"kalv", y.kalv}, {"totalt", y.totalt}, {"ungskog", y.ungskog},
                           {"regarea", y.regarea}, {"CC", y.CC}, {"TrafikTjur", y.TrafikTjur},
                           {"TrafikHondjur", y.TrafikHondjur}, {"TrafikKalv", y.TrafikKalv},
                           {"TrafikOkand", y.TrafikOkand}})
        c.count(name, v);
    for (auto [name, v] : {std::pair{"kalvmort", y.kalvmort}, {"tjurmort", y.tjurmort}, {"komort", y.komort}})
        c.integer(name, v, 0, 100);
    c.share("tjurobs", y.tjurobs);
    c.share("sexratio", y.sexratio);
    // The calf share is the calves shot over the whole harvest, two numbers the server gives
    // separately; the others are ratios, weights and densities without a ceiling of their own.
    for (auto [name, v] : {std::pair{"obs", y.obs}, {"kalvandel", y.kalvandel}, {"reprod", y.reprod},
                           {"tjurvikt", y.tjurvikt}, {"kovikt", y.kovikt}, {"tjurkalvvikt", y.tjurkalvvikt},
                           {"kvigkalvvikt", y.kvigkalvvikt}, {"StartDens", y.StartDens},
                           {"Ravikdens", y.Ravikdens}, {"Stddens", y.Stddens}, {"Error", y.Error}})
        c.amount(name, v, AnyFinite);
    c.amount("varg", y.varg, MaxPredators);
    c.amount("bjorn", y.bjorn, MaxPredators);
    // A fit may be worse than none (R² below zero), and the capacity may fall or rise.
    c.real("R2", y.R2, -AnyFinite, AnyFinite);
    c.real("CCSlope", y.CCSlope, -AnyFinite, AnyFinite);
}

} // namespace

std::string_view yearDataOutOfRange(const YearDataState& s)
{
    RangeCheck c;
    checkSharedBlocks(c, s.model, s.hunt, s.targets, s.calibration, s.header, s.savedPositions);
    c.integer("HuntingAreaKha", s.model.HuntingAreaKha, 1, MaxHuntingAreaKha);
    // The traffic deaths are 16-bit whole numbers and the targets grid holds texts of at most 10
    // characters: every value the file can hold is one the program writes.
    return c.result();
}

std::string_view areaFileOutOfRange(const AreaFileState& s)
{
    RangeCheck c;
    checkSharedBlocks(c, s.model, s.hunt, s.targets, s.calibration, s.header, s.savedPositions);
    checkPredators(c, s.model.Rov);
    c.integer("YearRecords", static_cast<std::int64_t>(s.years.size()), 0, MaxAreaYears + 1);
    for (const TStatistics& y : s.years)
        checkYearRecord(c, y);
    return c.result();
}

} // namespace ravik
