/*
 * Serialises the model, hunt, target and calibration state into fixed binary blocks through
 * ByteWriter and reads them back through ByteReader. Each writer and its reader walk the same
 * fields in the same order, so the two lists must change together, and every zeros(n) in a writer
 * needs a skip(n) of the same n in its reader. The two functions at the end chain blocks and
 * single values into the runs several file formats share. Nothing here checks values or sizes; the
 * block-size constants match the byte counts these sequences produce.
 */
#include "storage/StateBlocks.h"

namespace ravik {

namespace {

// Writes the elements in index order as 64-bit reals with no count in front, so an array of N
// entries takes 8 × N bytes.
template <std::size_t N>
void writeReals(ByteWriter& w, const std::array<double, N>& values)
{
    for (double v : values)
        w.f64(v);
}

// Fills entries 0 to N-1 in the writer's order; N comes from the array type, so the caller's array
// length fixes how many bytes are read.
template <std::size_t N>
void readReals(ByteReader& r, std::array<double, N>& values)
{
    for (double& v : values)
        v = r.f64();
}

// 32-bit integer counterpart of writeReals: 4 × N bytes and no length prefix.
template <std::size_t N>
void writeInts(ByteWriter& w, const std::array<std::int32_t, N>& values)
{
    for (std::int32_t v : values)
        w.i32(v);
}

template <std::size_t N>
void readInts(ByteReader& r, std::array<std::int32_t, N>& values)
{
    for (std::int32_t& v : values)
        v = r.i32();
}

// Width of one f64, used to size the reserved gaps in units of reals.
constexpr std::size_t RealSize = 8;

} // namespace

// --- PopulationBlock -------------------------------------------------------------------------

void writePopulationBlock(ByteWriter& w, const ModelState& model, const HuntState& hunt)
{
    // Four population arrays, then a reserved gap as wide as two age arrays, which the reader
    // skips with the same 2 × AgeCount × 8.
    writeReals(w, model.WinterFemales);
    writeReals(w, model.SummerFemales);
    writeReals(w, model.WinterMales);
    writeReals(w, model.SummerMales);
    w.zeros(2 * AgeCount * RealSize);
    writeReals(w, model.WinterDeathsMales);
    writeReals(w, model.WinterDeathsFemales);
    writeReals(w, model.SummerDeathsMales);
    writeReals(w, model.SummerDeathsFemales);
    // A reserved gap three age arrays wide follows the four death arrays.
    w.zeros(3 * AgeCount * RealSize);
    writeReals(w, model.Fecundity);
    // The calves-at-foot counts are int32 arrays held in HuntState, which is why this block needs
    // both the model and the hunt.
    writeInts(w, hunt.CowsNoCalf);
    writeInts(w, hunt.CowsOneCalf);
    writeInts(w, hunt.CowsTwoCalves);
    w.zeros(4);
}

// Must consume exactly what writePopulationBlock produced, or every later block in the stream is
// read from a shifted offset.
void readPopulationBlock(ByteReader& r, ModelState& model, HuntState& hunt)
{
    readReals(r, model.WinterFemales);
    readReals(r, model.SummerFemales);
    readReals(r, model.WinterMales);
    readReals(r, model.SummerMales);
    r.skip(2 * AgeCount * RealSize);
    readReals(r, model.WinterDeathsMales);
    readReals(r, model.WinterDeathsFemales);
    readReals(r, model.SummerDeathsMales);
    readReals(r, model.SummerDeathsFemales);
    r.skip(3 * AgeCount * RealSize);
    readReals(r, model.Fecundity);
    readInts(r, hunt.CowsNoCalf);
    readInts(r, hunt.CowsOneCalf);
    readInts(r, hunt.CowsTwoCalves);
    r.skip(4);
}

// --- AgeHarvestBlock -------------------------------------------------------------------------

void writeAgeHarvestBlock(ByteWriter& w, const ModelState& model)
{
    // Four arrays of reals; at 22 entries each that is 4 × 22 × 8 = 704 bytes,
    // AgeHarvestBlockSize.
    writeReals(w, model.HarvestMalesByAge);
    writeReals(w, model.HarvestFemalesByAge);
    writeReals(w, model.SlaughterWeightMales);
    writeReals(w, model.SlaughterWeightFemales);
}

void readAgeHarvestBlock(ByteReader& r, ModelState& model)
{
    readReals(r, model.HarvestMalesByAge);
    readReals(r, model.HarvestFemalesByAge);
    readReals(r, model.SlaughterWeightMales);
    readReals(r, model.SlaughterWeightFemales);
}

// --- GoalsAndTargetsBlock --------------------------------------------------------------------

void writeGoalsAndTargetsBlock(ByteWriter& w, const TargetSet& t)
{
    // Twelve 32-bit reals, 48 bytes; BullShareTarget sits between GoalBullShare and
    // GoalCapitalBulls and the quotas come last, and the list order is the file order.
    for (float v : {t.GoalReproduction, t.GoalBullShare, t.BullShareTarget, t.GoalCapitalBulls, t.GoalCalfShare,
                    t.GoalCowMeanAge, t.GoalUtilisation, t.GoalBrowsing, t.QuotaPerKha, t.QuotaBulls, t.QuotaCows,
                    t.QuotaCalves})
        w.f32(v);
}

void readGoalsAndTargetsBlock(ByteReader& r, TargetSet& t)
{
    // Pointers let one list drive the reads; it must name the same twelve fields in the same order
    // as the writer's list.
    for (float* v : {&t.GoalReproduction, &t.GoalBullShare, &t.BullShareTarget, &t.GoalCapitalBulls,
                     &t.GoalCalfShare, &t.GoalCowMeanAge, &t.GoalUtilisation, &t.GoalBrowsing, &t.QuotaPerKha,
                     &t.QuotaBulls, &t.QuotaCows, &t.QuotaCalves})
        *v = r.f32();
}

// --- FecundityStateBlock ---------------------------------------------------------------------

void writeFecundityStateBlock(ByteWriter& w, const ModelState& model)
{
    // Three factors take 24 bytes, leaving 80 of the 104-byte FecundityStateBlockSize for the food
    // history.
    w.f64(model.FecundityFactor);
    w.f64(model.WeightFactorBull);
    w.f64(model.WeightFactorCow);
    writeReals(w, model.FoodHistory);
}

void readFecundityStateBlock(ByteReader& r, ModelState& model)
{
    model.FecundityFactor = r.f64();
    model.WeightFactorBull = r.f64();
    model.WeightFactorCow = r.f64();
    readReals(r, model.FoodHistory);
}

// --- SummerBlock -----------------------------------------------------------------------------

void writeSummerBlock(ByteWriter& w, const ModelState& m, const CalibrationState& calibration)
{
    // Five totals, three reserved reals, ten density and death values, one reserved real and the
    // fit sum: 5 + 3 + 10 + 1 + 1 = 20 reals, 160 bytes.
    for (double v : {m.SummerBulls, m.SummerCows, m.SummerCalves, m.SummerAdults, m.SummerTotal})
        w.f64(v);
    w.zeros(3 * RealSize);
    for (double v : {m.SummerDensity, m.OtherDeathsSummerTotal, m.OtherDeathsSummerCows, m.OtherDeathsSummerBulls,
                     m.OtherDeathsSummerCalves, m.NaturalDeathsSummerCows, m.NaturalDeathsSummerBulls,
                     m.SummerMortalityCows, m.SummerMortalityBulls, m.SummerBullShare})
        w.f64(v);
    w.zeros(RealSize);
    // The fit sum lives in CalibrationState, so this block takes both states.
    w.f64(calibration.FitSimulatedSum);
}

void readSummerBlock(ByteReader& r, ModelState& m, CalibrationState& calibration)
{
    // The two skips must match the writer's gaps of three reals and one real.
    for (double* v : {&m.SummerBulls, &m.SummerCows, &m.SummerCalves, &m.SummerAdults, &m.SummerTotal})
        *v = r.f64();
    r.skip(3 * RealSize);
    for (double* v : {&m.SummerDensity, &m.OtherDeathsSummerTotal, &m.OtherDeathsSummerCows,
                      &m.OtherDeathsSummerBulls, &m.OtherDeathsSummerCalves, &m.NaturalDeathsSummerCows,
                      &m.NaturalDeathsSummerBulls, &m.SummerMortalityCows, &m.SummerMortalityBulls,
                      &m.SummerBullShare})
        *v = r.f64();
    r.skip(RealSize);
    calibration.FitSimulatedSum = r.f64();
}

// --- WinterBlock -----------------------------------------------------------------------------

void writeWinterBlock(ByteWriter& w, const ModelState& m)
{
    // Seven totals and mean ages, one reserved real, then nine density and death values: 17 reals,
    // 136 bytes.
    for (double v : {m.WinterBulls, m.WinterCows, m.WinterCalves, m.WinterAdults, m.WinterTotal,
                     m.WinterBullMeanAge, m.WinterCowMeanAge})
        w.f64(v);
    w.zeros(RealSize);
    for (double v : {m.WinterDensity, m.OtherDeathsWinterAdults, m.OtherDeathsWinterBulls, m.OtherDeathsWinterCows,
                     m.NaturalDeathsWinterCows, m.NaturalDeathsWinterBulls, m.WinterMortalityCows,
                     m.WinterMortalityBulls, m.OtherDeathsWinterCalves})
        w.f64(v);
}

void readWinterBlock(ByteReader& r, ModelState& m)
{
    for (double* v : {&m.WinterBulls, &m.WinterCows, &m.WinterCalves, &m.WinterAdults, &m.WinterTotal,
                      &m.WinterBullMeanAge, &m.WinterCowMeanAge})
        *v = r.f64();
    r.skip(RealSize);
    for (double* v : {&m.WinterDensity, &m.OtherDeathsWinterAdults, &m.OtherDeathsWinterBulls,
                      &m.OtherDeathsWinterCows, &m.NaturalDeathsWinterCows, &m.NaturalDeathsWinterBulls,
                      &m.WinterMortalityCows, &m.WinterMortalityBulls, &m.OtherDeathsWinterCalves})
        *v = r.f64();
}

// --- HarvestBlock ----------------------------------------------------------------------------

void writeHarvestBlock(ByteWriter& w, const ModelState& m, const HuntState& h)
{
    // One run of 13 reals, 104 bytes, interleaving ModelState totals with HuntState's first-week
    // fields; a field's position in the list is its offset in the block.
    for (double v : {m.HarvestBulls, m.HarvestCows, m.HarvestCalves, m.HarvestAdults, m.HarvestTotal,
                     m.HarvestBullMeanAge, m.HarvestCowMeanAge, m.HarvestPerKha, h.Week1HarvestBulls,
                     h.Week1HarvestCows, h.Week1HarvestCalves, m.HarvestCapitalBulls, h.Week1BullChanceShare})
        w.f64(v);
}

void readHarvestBlock(ByteReader& r, ModelState& m, HuntState& h)
{
    for (double* v : {&m.HarvestBulls, &m.HarvestCows, &m.HarvestCalves, &m.HarvestAdults, &m.HarvestTotal,
                      &m.HarvestBullMeanAge, &m.HarvestCowMeanAge, &m.HarvestPerKha, &h.Week1HarvestBulls,
                      &h.Week1HarvestCows, &h.Week1HarvestCalves, &m.HarvestCapitalBulls, &h.Week1BullChanceShare})
        *v = r.f64();
}

// --- ChancesBlock ----------------------------------------------------------------------------

void writeChancesBlock(ByteWriter& w, const HuntState& h)
{
    // Six int32 counters followed by one real: 6 × 4 + 8 = 32 bytes.
    for (std::int32_t v : {h.LegalChancesBulls, h.LegalChancesCows, h.LegalChancesCalves, h.ChancesBulls,
                           h.ChancesCows, h.ChancesCalves})
        w.i32(v);
    w.f64(h.CowSparing);
}

void readChancesBlock(ByteReader& r, HuntState& h)
{
    for (std::int32_t* v : {&h.LegalChancesBulls, &h.LegalChancesCows, &h.LegalChancesCalves, &h.ChancesBulls,
                            &h.ChancesCows, &h.ChancesCalves})
        *v = r.i32();
    h.CowSparing = r.f64();
}

// --- LandUseBlock ----------------------------------------------------------------------------

void writeLandUseBlock(ByteWriter& w, const ModelState& m, const CalibrationState& calibration, const HuntState& h)
{
    // The three shares are kept as unsigned integers in the file.
    w.u32(static_cast<std::uint32_t>(m.UrbanShare));
    // A negative share survives the round trip: -5 is stored as 4294967291, and the reader's cast
    // back to int32 gives -5 under C++20's modular conversion.
    w.u32(static_cast<std::uint32_t>(m.ForestLandShare));
    w.u32(static_cast<std::uint32_t>(m.OpenLandShare));
    // Two int32 values, 12 reserved bytes and five reals follow the shares: 3 × 4 + 2 × 4 + 12 + 5
    // × 8 = 72 bytes.
    w.i32(calibration.SiteQualityPercent);
    w.i32(m.YoungForestConstant);
    w.zeros(12);
    w.f64(m.CurrentCarryingCapacity);
    // The capacities alternate between ModelState and HuntState, and the reader must keep the same
    // interleaving.
    w.f64(h.HuntStartCurrentCapacity);
    w.f64(m.YoungForestShare);
    w.f64(m.AreaCarryingCapacity);
    w.f64(h.HuntStartCapacityHistory);
}

void readLandUseBlock(ByteReader& r, ModelState& m, CalibrationState& calibration, HuntState& h)
{
    m.UrbanShare = static_cast<std::int32_t>(r.u32());
    m.ForestLandShare = static_cast<std::int32_t>(r.u32());
    m.OpenLandShare = static_cast<std::int32_t>(r.u32());
    calibration.SiteQualityPercent = r.i32();
    m.YoungForestConstant = r.i32();
    r.skip(12);
    m.CurrentCarryingCapacity = r.f64();
    h.HuntStartCurrentCapacity = r.f64();
    m.YoungForestShare = r.f64();
    m.AreaCarryingCapacity = r.f64();
    h.HuntStartCapacityHistory = r.f64();
}

// --- AreaHeaderBlock -------------------------------------------------------------------------

void writeAreaHeaderBlock(ByteWriter& w, const AreaHeaderRecord& a)
{
    // In file order HeaderField5 comes before HeaderField4, and the reader lists them the same
    // way.
    for (std::int32_t v : {a.AreaHuntingHa, a.HeaderField1, a.HeaderField2, a.LandAreaHa, a.HeaderField5,
                           a.HeaderField4})
        w.i32(v);
    // Four zero bytes separate the two integer runs and two more follow the names, so the reader
    // skips 4, 4 and 2.
    w.zeros(4);
    for (std::int32_t v : {a.OpenAreaBHa, a.UrbanAreaHa, a.OpenAreaAHa, a.DefaultCapacity, a.YearsWithHarvest})
        w.i32(v);
    w.zeros(4);
    w.i32(a.CountyCode);
    w.i32(a.AreaNumber);
    // The fixed fields and gaps come to 86 bytes, so the 128-byte block leaves 42 bytes for the
    // two names.
    w.shortString(a.CountyName, AreaNameLength);
    w.shortString(a.AreaName, AreaNameLength);
    w.zeros(2);
    w.f64(a.AreaCapacityTrend);
    // HeaderValue18 is written before HeaderValue17, and the reader keeps that order.
    w.f64(a.HeaderValue18);
    w.f64(a.HeaderValue17);
}

void readAreaHeaderBlock(ByteReader& r, AreaHeaderRecord& a)
{
    for (std::int32_t* v : {&a.AreaHuntingHa, &a.HeaderField1, &a.HeaderField2, &a.LandAreaHa, &a.HeaderField5,
                            &a.HeaderField4})
        *v = r.i32();
    r.skip(4);
    for (std::int32_t* v : {&a.OpenAreaBHa, &a.UrbanAreaHa, &a.OpenAreaAHa, &a.DefaultCapacity,
                            &a.YearsWithHarvest})
        *v = r.i32();
    r.skip(4);
    a.CountyCode = r.i32();
    a.AreaNumber = r.i32();
    a.CountyName = r.shortString(AreaNameLength);
    a.AreaName = r.shortString(AreaNameLength);
    r.skip(2);
    a.AreaCapacityTrend = r.f64();
    a.HeaderValue18 = r.f64();
    a.HeaderValue17 = r.f64();
}

// --- TrafficBlock ----------------------------------------------------------------------------

void writeTrafficBlock(ByteWriter& w, const HuntState& h)
{
    // Three 16-bit counts, 6 bytes, padded with 10 zero bytes to the 16-byte block.
    w.u16(h.TrafficBulls);
    w.u16(h.TrafficCows);
    w.u16(h.TrafficCalves);
    w.zeros(10);
}

void readTrafficBlock(ByteReader& r, HuntState& h)
{
    h.TrafficBulls = r.u16();
    h.TrafficCows = r.u16();
    h.TrafficCalves = r.u16();
    r.skip(10);
}

// --- SavedControlPositions -------------------------------------------------------------------

void writeSavedControlPositions(ByteWriter& w, const SavedControlArray& positions)
{
    // 22 int32 positions, 88 bytes; the file holds positions only, so SavedControlOrder is what
    // ties each slot to its control.
    writeInts(w, positions);
}

void readSavedControlPositions(ByteReader& r, SavedControlArray& positions)
{
    readInts(r, positions);
}

// --- TargetsGridBlock ------------------------------------------------------------------------

void writeTargetsGridBlock(ByteWriter& w, const TargetSet& t)
{
    // Column 0 is never written. Seven columns of thirteen cells at 11 bytes each give 7 × 13 × 11
    // = 1001 bytes.
    for (int column = 1; column < TargetsGridColumns; ++column)
        for (const std::string& cell : t.TargetsGrid[column])
            w.shortString(cell, TargetsCellLength);
}

void readTargetsGridBlock(ByteReader& r, TargetSet& t)
{
    // Starting at column 1 like the writer leaves column 0 holding whatever the TargetSet had
    // before the read.
    for (int column = 1; column < TargetsGridColumns; ++column)
        for (std::string& cell : t.TargetsGrid[column])
            cell = r.shortString(TargetsCellLength);
}

// --- Single values ---------------------------------------------------------------------------

void writeCalfShareTarget(ByteWriter& w, const ModelState& model) { w.u32(model.CalfShareTarget); }
// Each single value is written at its own width with no padding, so its reader must run at the
// same point in the stream.
void readCalfShareTarget(ByteReader& r, ModelState& model) { model.CalfShareTarget = r.u32(); }
void writeFemaleCalfShare(ByteWriter& w, const ModelState& model) { w.f64(model.FemaleCalfShare); }
void readFemaleCalfShare(ByteReader& r, ModelState& model) { model.FemaleCalfShare = r.f64(); }
void writeCalfSummerMortality(ByteWriter& w, const ModelState& model) { w.f64(model.CalfSummerMortality); }
void readCalfSummerMortality(ByteReader& r, ModelState& model) { model.CalfSummerMortality = r.f64(); }
void writeCalfWinterMortality(ByteWriter& w, const ModelState& model) { w.f64(model.CalfWinterMortality); }
void readCalfWinterMortality(ByteReader& r, ModelState& model) { model.CalfWinterMortality = r.f64(); }
void writeCalvesPerCow(ByteWriter& w, const ModelState& model) { w.f64(model.CalvesPerCow); }
void readCalvesPerCow(ByteReader& r, ModelState& model) { model.CalvesPerCow = r.f64(); }
void writeHuntingAreaKha(ByteWriter& w, const ModelState& model) { w.i32(model.HuntingAreaKha); }
void readHuntingAreaKha(ByteReader& r, ModelState& model) { model.HuntingAreaKha = r.i32(); }
void writeChancesPerAnimal(ByteWriter& w, const HuntState& hunt) { w.f64(hunt.ChancesPerAnimal); }
void readChancesPerAnimal(ByteReader& r, HuntState& hunt) { hunt.ChancesPerAnimal = r.f64(); }
void writeChanceNo(ByteWriter& w, const HuntState& hunt) { w.i32(hunt.ChanceNo); }
void readChanceNo(ByteReader& r, HuntState& hunt) { hunt.ChanceNo = r.i32(); }
void writeSeasonChances(ByteWriter& w, const HuntState& hunt) { w.i32(hunt.SeasonChances); }
void readSeasonChances(ByteReader& r, HuntState& hunt) { hunt.SeasonChances = r.i32(); }

// Three reals, 24 bytes, HarvestWeightsSize.
void writeHarvestWeights(ByteWriter& w, const ModelState& model)
{
    w.f64(model.HarvestWeightBulls);
    w.f64(model.HarvestWeightCows);
    w.f64(model.HarvestWeightCalves);
}

void readHarvestWeights(ByteReader& r, ModelState& model)
{
    model.HarvestWeightBulls = r.f64();
    model.HarvestWeightCows = r.f64();
    model.HarvestWeightCalves = r.f64();
}

// In bytes: 2608 + 704 + 48 + 104 + 4 + 160 + 3 × 8 + 136 + 8 + 104 + 32 = 3932. Adding or moving
// a call shifts every later field.
void writeSeasonStateBlocks(ByteWriter& w, const ModelState& model, const HuntState& hunt, const TargetSet& targets,
                            const CalibrationState& calibration)
{
    writePopulationBlock(w, model, hunt);
    writeAgeHarvestBlock(w, model);
    writeGoalsAndTargetsBlock(w, targets);
    writeFecundityStateBlock(w, model);
    writeCalfShareTarget(w, model);
    writeSummerBlock(w, model, calibration);
    writeFemaleCalfShare(w, model);
    writeCalfSummerMortality(w, model);
    writeCalfWinterMortality(w, model);
    writeWinterBlock(w, model);
    writeCalvesPerCow(w, model);
    writeHarvestBlock(w, model, hunt);
    writeChancesBlock(w, hunt);
}

// Calls the readers in exactly the writer's sequence; a missing or extra call shifts every later
// read.
void readSeasonStateBlocks(ByteReader& r, ModelState& model, HuntState& hunt, TargetSet& targets,
                           CalibrationState& calibration)
{
    readPopulationBlock(r, model, hunt);
    readAgeHarvestBlock(r, model);
    readGoalsAndTargetsBlock(r, targets);
    readFecundityStateBlock(r, model);
    readCalfShareTarget(r, model);
    readSummerBlock(r, model, calibration);
    readFemaleCalfShare(r, model);
    readCalfSummerMortality(r, model);
    readCalfWinterMortality(r, model);
    readWinterBlock(r, model);
    readCalvesPerCow(r, model);
    readHarvestBlock(r, model, hunt);
    readChancesBlock(r, hunt);
}

// ChanceNo and SeasonChances take 4 bytes each, then the 24-byte weights, the 8-byte chances per
// animal and the 1001-byte grid: 1041 bytes.
void writeChanceAndTargetsBlocks(ByteWriter& w, const ModelState& model, const HuntState& hunt,
                                 const TargetSet& targets)
{
    writeChanceNo(w, hunt);
    writeSeasonChances(w, hunt);
    writeHarvestWeights(w, model);
    writeChancesPerAnimal(w, hunt);
    writeTargetsGridBlock(w, targets);
}

void readChanceAndTargetsBlocks(ByteReader& r, ModelState& model, HuntState& hunt, TargetSet& targets)
{
    readChanceNo(r, hunt);
    readSeasonChances(r, hunt);
    readHarvestWeights(r, model);
    readChancesPerAnimal(r, hunt);
    readTargetsGridBlock(r, targets);
}

} // namespace ravik
