/*
 * Checks that each state block writes a fixed number of bytes, puts its fields at known offsets
 * and reads back exactly what it wrote. filledStates gives every stored field a value of its own,
 * and blockCases pairs each block's writer and reader with its expected size and its reserved byte
 * ranges. The table-driven test sends each case through three steps: writing, reading into default
 * state over dirtied reserved bytes, and rewriting. The other tests pin single field offsets, the
 * column layout and ten-character cut of the targets grid, and the order of the twelve goal
 * floats.
 */
#include "storage/StateBlocks.h"

#include "support/LiveState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace ravik {
namespace {

/// Every state struct a block touches.
using States = test::LiveState;

/// States in which every stored field holds a value of its own, different from its default,
/// so that a field read into the wrong place or not read at all shows up on rewriting.
States filledStates()
{
    States s;
    // real and whole share one counter, so no call repeats an earlier value. real gives 1.25, 2.5,
    // 3.75 and so on. A whole call after 3.75 moves the counter to 4.75 and returns 4.
    double next = 0;
    auto real = [&next] { next += 1.25; return next; };
    auto whole = [&next] { next += 1; return static_cast<std::int32_t>(next); };
    ModelState& m = s.model;
    // Every element of each per-age array gets its own value, so a reader that swaps two arrays or
    // two ages changes the rewritten bytes.
    for (auto* a : {&m.WinterFemales, &m.SummerFemales, &m.WinterMales, &m.SummerMales, &m.WinterDeathsMales,
                    &m.WinterDeathsFemales, &m.SummerDeathsMales, &m.SummerDeathsFemales, &m.Fecundity})
        for (double& v : *a)
            v = real();
    for (auto* a : {&m.HarvestMalesByAge, &m.HarvestFemalesByAge, &m.SlaughterWeightMales, &m.SlaughterWeightFemales})
        for (double& v : *a)
            v = real();
    for (double& v : m.FoodHistory)
        v = real();
    // Each scalar double takes the next counter value, so a reader that drops or moves one field
    // shows up as a byte difference on rewriting.
    for (double* v : {&m.FecundityFactor, &m.WeightFactorBull, &m.WeightFactorCow, &m.SummerBulls, &m.SummerCows,
                      &m.SummerCalves, &m.SummerAdults, &m.SummerTotal, &m.SummerDensity, &m.OtherDeathsSummerTotal,
                      &m.OtherDeathsSummerCows, &m.OtherDeathsSummerBulls, &m.OtherDeathsSummerCalves,
                      &m.NaturalDeathsSummerCows, &m.NaturalDeathsSummerBulls, &m.SummerMortalityCows,
                      &m.SummerMortalityBulls, &m.SummerBullShare, &m.WinterBulls, &m.WinterCows, &m.WinterCalves,
                      &m.WinterAdults, &m.WinterTotal, &m.WinterBullMeanAge, &m.WinterCowMeanAge, &m.WinterDensity,
                      &m.OtherDeathsWinterAdults, &m.OtherDeathsWinterBulls, &m.OtherDeathsWinterCows,
                      &m.NaturalDeathsWinterCows, &m.NaturalDeathsWinterBulls, &m.WinterMortalityCows,
                      &m.WinterMortalityBulls, &m.OtherDeathsWinterCalves, &m.HarvestBulls, &m.HarvestCows,
                      &m.HarvestCalves, &m.HarvestAdults, &m.HarvestTotal, &m.HarvestBullMeanAge,
                      &m.HarvestCowMeanAge, &m.HarvestPerKha, &m.HarvestCapitalBulls, &m.CurrentCarryingCapacity,
                      &m.YoungForestShare, &m.AreaCarryingCapacity, &m.FemaleCalfShare, &m.CalfSummerMortality,
                      &m.CalfWinterMortality, &m.CalvesPerCow, &m.HarvestWeightBulls, &m.HarvestWeightCows,
                      &m.HarvestWeightCalves})
        *v = real();
    // whole adds at least 1 to the counter each time, so successive integer fields still get
    // different values.
    for (std::int32_t* v : {&m.UrbanShare, &m.ForestLandShare, &m.OpenLandShare, &m.YoungForestConstant,
                            &m.HuntingAreaKha})
        *v = whole();
    m.CalfShareTarget = 4000000000u; // above the int32 range: stays unsigned in the file

    HuntState& h = s.hunt;
    for (auto* a : {&h.CowsNoCalf, &h.CowsOneCalf, &h.CowsTwoCalves})
        for (std::int32_t& v : *a)
            v = whole();
    for (double* v : {&h.Week1HarvestBulls, &h.Week1HarvestCows, &h.Week1HarvestCalves, &h.Week1BullChanceShare,
                      &h.CowSparing, &h.ChancesPerAnimal, &h.HuntStartCurrentCapacity, &h.HuntStartCapacityHistory})
        *v = real();
    for (std::int32_t* v : {&h.LegalChancesBulls, &h.LegalChancesCows, &h.LegalChancesCalves, &h.ChancesBulls,
                            &h.ChancesCows, &h.ChancesCalves, &h.ChanceNo, &h.SeasonChances})
        *v = whole();
    h.TrafficBulls = 65535;
    h.TrafficCows = 7;
    h.TrafficCalves = 9;

    TargetSet& t = s.targets;
    for (float* v : {&t.GoalReproduction, &t.GoalBullShare, &t.BullShareTarget, &t.GoalCapitalBulls,
                     &t.GoalCalfShare, &t.GoalCowMeanAge, &t.GoalUtilisation, &t.GoalBrowsing, &t.QuotaPerKha,
                     &t.QuotaBulls, &t.QuotaCows, &t.QuotaCalves})
        *v = static_cast<float>(real());
    // Cells are named after their column and row, with an "ö" added on every third row. For
    // example, column 2, row 3 becomes "k2r3ö", so non-ASCII characters go through the grid's
    // encoding too.
    for (int c = 0; c < TargetsGridColumns; ++c)
        for (int r = 0; r < TargetsGridRows; ++r)
            t.TargetsGrid[c][r] = "k" + std::to_string(c) + "r" + std::to_string(r) + (r % 3 == 0 ? "ö" : "");

    s.calibration.SiteQualityPercent = -whole(); // signed in the file
    s.calibration.FitSimulatedSum = real();

    AreaHeaderRecord& a = s.header;
    for (std::int32_t* v : {&a.AreaHuntingHa, &a.HeaderField1, &a.HeaderField2, &a.LandAreaHa, &a.HeaderField5,
                            &a.HeaderField4, &a.OpenAreaBHa, &a.UrbanAreaHa, &a.OpenAreaAHa, &a.DefaultCapacity,
                            &a.YearsWithHarvest, &a.CountyCode, &a.AreaNumber})
        *v = whole();
    a.CountyName = "Västra Götalands län";
    a.AreaName = "Älvdalens södra ÄFO";
    for (double* v : {&a.AreaCapacityTrend, &a.HeaderValue18, &a.HeaderValue17})
        *v = real();

    // The saved control positions are filled from the same counter as the other integers.
    for (std::int32_t& v : s.saved)
        v = whole();
    return s;
}

using Range = std::pair<std::size_t, std::size_t>; // offset, size

// One block under test: its trace name, its expected byte count, writer and reader lambdas bound
// to the matching state structs, and its reserved ranges.
struct BlockCase
{
    const char* name;
    std::size_t size;
    std::function<void(ByteWriter&, const States&)> write;
    std::function<void(ByteReader&, States&)> read;
    // (offset, size) pairs that the writer must fill with zeros and the reader must ignore. For
    // example, {672, 336} covers bytes 672 to 1007.
    std::vector<Range> reserved;
};

std::vector<BlockCase> blockCases()
{
    // The PopulationBlock ranges follow from 21-double arrays of 168 bytes each. Bytes 672 to 1007
    // are two arrays' worth left between SummerMales and WinterDeathsMales, and 2604 to 2607
    // follow CowsTwoCalves. The single-value cases use literal sizes: 8 for a double and 4 for a
    // 32-bit value.
    return {
        {"PopulationBlock", PopulationBlockSize,
         [](ByteWriter& w, const States& s) { writePopulationBlock(w, s.model, s.hunt); },
         [](ByteReader& r, States& s) { readPopulationBlock(r, s.model, s.hunt); },
         {{672, 336}, {1680, 504}, {2604, 4}}},
        {"AgeHarvestBlock", AgeHarvestBlockSize,
         [](ByteWriter& w, const States& s) { writeAgeHarvestBlock(w, s.model); },
         [](ByteReader& r, States& s) { readAgeHarvestBlock(r, s.model); }, {}},
        {"GoalsAndTargetsBlock", GoalsAndTargetsBlockSize,
         [](ByteWriter& w, const States& s) { writeGoalsAndTargetsBlock(w, s.targets); },
         [](ByteReader& r, States& s) { readGoalsAndTargetsBlock(r, s.targets); }, {}},
        {"FecundityStateBlock", FecundityStateBlockSize,
         [](ByteWriter& w, const States& s) { writeFecundityStateBlock(w, s.model); },
         [](ByteReader& r, States& s) { readFecundityStateBlock(r, s.model); }, {}},
        {"SummerBlock", SummerBlockSize,
         [](ByteWriter& w, const States& s) { writeSummerBlock(w, s.model, s.calibration); },
         [](ByteReader& r, States& s) { readSummerBlock(r, s.model, s.calibration); },
         {{40, 24}, {144, 8}}},
        {"WinterBlock", WinterBlockSize, [](ByteWriter& w, const States& s) { writeWinterBlock(w, s.model); },
         [](ByteReader& r, States& s) { readWinterBlock(r, s.model); }, {{56, 8}}},
        {"HarvestBlock", HarvestBlockSize,
         [](ByteWriter& w, const States& s) { writeHarvestBlock(w, s.model, s.hunt); },
         [](ByteReader& r, States& s) { readHarvestBlock(r, s.model, s.hunt); }, {}},
        {"ChancesBlock", ChancesBlockSize, [](ByteWriter& w, const States& s) { writeChancesBlock(w, s.hunt); },
         [](ByteReader& r, States& s) { readChancesBlock(r, s.hunt); }, {}},
        {"LandUseBlock", LandUseBlockSize,
         [](ByteWriter& w, const States& s) { writeLandUseBlock(w, s.model, s.calibration, s.hunt); },
         [](ByteReader& r, States& s) { readLandUseBlock(r, s.model, s.calibration, s.hunt); }, {{20, 12}}},
        {"AreaHeaderBlock", AreaHeaderBlockSize,
         [](ByteWriter& w, const States& s) { writeAreaHeaderBlock(w, s.header); },
         [](ByteReader& r, States& s) { readAreaHeaderBlock(r, s.header); }, {{24, 4}, {48, 4}, {102, 2}}},
        {"TrafficBlock", TrafficBlockSize, [](ByteWriter& w, const States& s) { writeTrafficBlock(w, s.hunt); },
         [](ByteReader& r, States& s) { readTrafficBlock(r, s.hunt); }, {{6, 10}}},
        {"SavedControlPositions", SavedControlPositionsSize,
         [](ByteWriter& w, const States& s) { writeSavedControlPositions(w, s.saved); },
         [](ByteReader& r, States& s) { readSavedControlPositions(r, s.saved); }, {}},
        {"TargetsGridBlock", TargetsGridBlockSize,
         [](ByteWriter& w, const States& s) { writeTargetsGridBlock(w, s.targets); },
         [](ByteReader& r, States& s) { readTargetsGridBlock(r, s.targets); }, {}},
        {"CalfShareTarget", 4, [](ByteWriter& w, const States& s) { writeCalfShareTarget(w, s.model); },
         [](ByteReader& r, States& s) { readCalfShareTarget(r, s.model); }, {}},
        {"FemaleCalfShare", 8, [](ByteWriter& w, const States& s) { writeFemaleCalfShare(w, s.model); },
         [](ByteReader& r, States& s) { readFemaleCalfShare(r, s.model); }, {}},
        {"CalfSummerMortality", 8, [](ByteWriter& w, const States& s) { writeCalfSummerMortality(w, s.model); },
         [](ByteReader& r, States& s) { readCalfSummerMortality(r, s.model); }, {}},
        {"CalfWinterMortality", 8, [](ByteWriter& w, const States& s) { writeCalfWinterMortality(w, s.model); },
         [](ByteReader& r, States& s) { readCalfWinterMortality(r, s.model); }, {}},
        {"CalvesPerCow", 8, [](ByteWriter& w, const States& s) { writeCalvesPerCow(w, s.model); },
         [](ByteReader& r, States& s) { readCalvesPerCow(r, s.model); }, {}},
        {"HuntingAreaKha", 4, [](ByteWriter& w, const States& s) { writeHuntingAreaKha(w, s.model); },
         [](ByteReader& r, States& s) { readHuntingAreaKha(r, s.model); }, {}},
        {"ChancesPerAnimal", 8, [](ByteWriter& w, const States& s) { writeChancesPerAnimal(w, s.hunt); },
         [](ByteReader& r, States& s) { readChancesPerAnimal(r, s.hunt); }, {}},
        {"ChanceNo", 4, [](ByteWriter& w, const States& s) { writeChanceNo(w, s.hunt); },
         [](ByteReader& r, States& s) { readChanceNo(r, s.hunt); }, {}},
        {"SeasonChances", 4, [](ByteWriter& w, const States& s) { writeSeasonChances(w, s.hunt); },
         [](ByteReader& r, States& s) { readSeasonChances(r, s.hunt); }, {}},
        {"HarvestWeights", HarvestWeightsSize, [](ByteWriter& w, const States& s) { writeHarvestWeights(w, s.model); },
         [](ByteReader& r, States& s) { readHarvestWeights(r, s.model); }, {}},
    };
}

// Writes one block into a new writer and returns its bytes, so each call starts at position zero.
std::vector<std::uint8_t> written(const BlockCase& block, const States& states)
{
    ByteWriter w;
    block.write(w, states);
    return w.data();
}

// Each block has its fixed size, writes its reserved bytes as zero, and reads back into fresh
// state so that writing again gives the same bytes, whatever the reserved bytes held. A block cut
// short by one byte is reported as unreadable.
TEST(StateBlocksTest, EveryBlockHasItsSizeAndRoundTripsByteForByte)
{
    // Filled once and shared by every case, because the writers take the states by const
    // reference.
    const States filled = filledStates();
    for (const BlockCase& block : blockCases()) {
        SCOPED_TRACE(block.name);
        // ASSERT ends the whole test on a wrong size, because the reserved-range loops below index
        // by fixed offsets.
        const std::vector<std::uint8_t> bytes = written(block, filled);
        ASSERT_EQ(bytes.size(), block.size);

        for (auto [offset, size] : block.reserved)
            for (std::size_t i = offset; i < offset + size; ++i)
                EXPECT_EQ(bytes[i], 0u) << "reserved byte " << i;

        // 0xAB in every reserved byte checks that the reader skips them. The rewrite must still
        // produce zeros there and match the original bytes.
        std::vector<std::uint8_t> dirty = bytes;
        for (auto [offset, size] : block.reserved)
            std::memset(dirty.data() + offset, 0xAB, size);
        // Default state, so any field the reader skips keeps its default and the rewrite differs
        // from the filled bytes.
        States fresh;
        ByteReader r(dirty);
        block.read(r, fresh);
        EXPECT_TRUE(r.ok());
        // The reader must consume the whole block, no more and no less.
        EXPECT_EQ(r.position(), block.size);
        EXPECT_EQ(written(block, fresh), bytes);

        // Dropping the last byte must make the reader report failure instead of reading past the
        // end.
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 1);
        States scratch;
        ByteReader shortReader(cut);
        block.read(shortReader, scratch);
        EXPECT_FALSE(shortReader.ok());
    }
}

// Starts a reader at the given offset and decodes one little-endian double there; i32At below does
// the same for a 32-bit integer.
double f64At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    ByteReader r(bytes, offset);
    return r.f64();
}

std::int32_t i32At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    ByteReader r(bytes, offset);
    return r.i32();
}

TEST(StateBlocksTest, FieldsLieAtTheirOffsets)
{
    const States s = filledStates();
    ByteWriter pop;
    writePopulationBlock(pop, s.model, s.hunt);
    // Each 21-age double array spans 168 bytes, so SummerMales[20] lies at 504 + 160 and Fecundity
    // starts at 2184. The int32 cow arrays take 84 bytes each, which puts CowsTwoCalves[20] at
    // 2520 + 80 = 2600.
    EXPECT_EQ(f64At(pop.data(), 0), s.model.WinterFemales[0]);
    EXPECT_EQ(f64At(pop.data(), 168), s.model.SummerFemales[0]);
    EXPECT_EQ(f64At(pop.data(), 504 + 20 * 8), s.model.SummerMales[20]);
    EXPECT_EQ(f64At(pop.data(), 1008), s.model.WinterDeathsMales[0]);
    EXPECT_EQ(f64At(pop.data(), 1512), s.model.SummerDeathsFemales[0]);
    EXPECT_EQ(f64At(pop.data(), 2184), s.model.Fecundity[0]);
    EXPECT_EQ(i32At(pop.data(), 2352), s.hunt.CowsNoCalf[0]);
    EXPECT_EQ(i32At(pop.data(), 2352 + 84), s.hunt.CowsOneCalf[0]);
    EXPECT_EQ(i32At(pop.data(), 2600), s.hunt.CowsTwoCalves[20]);

    ByteWriter summer;
    writeSummerBlock(summer, s.model, s.calibration);
    // The density follows the 24 reserved bytes at 40, and FitSimulatedSum follows the 8 reserved
    // bytes at 144.
    EXPECT_EQ(f64At(summer.data(), 64), s.model.SummerDensity);
    EXPECT_EQ(f64At(summer.data(), 152), s.calibration.FitSimulatedSum);

    ByteWriter winter;
    writeWinterBlock(winter, s.model);
    EXPECT_EQ(f64At(winter.data(), 64), s.model.WinterDensity);
    EXPECT_EQ(f64At(winter.data(), 128), s.model.OtherDeathsWinterCalves);

    ByteWriter landUse;
    writeLandUseBlock(landUse, s.model, s.calibration, s.hunt);
    // The int32 site quality sits at 12, and the reserved bytes 20 to 31 come before the carrying
    // capacity double at 32.
    EXPECT_EQ(i32At(landUse.data(), 12), s.calibration.SiteQualityPercent);
    EXPECT_EQ(f64At(landUse.data(), 32), s.model.CurrentCarryingCapacity);
    EXPECT_EQ(f64At(landUse.data(), 64), s.hunt.HuntStartCapacityHistory);

    ByteWriter header;
    writeAreaHeaderBlock(header, s.header);
    const auto& h = header.data();
    // The header integers are 4 bytes apart in filledStates order. Byte 24 is reserved between
    // HeaderField4 and OpenAreaBHa, and byte 48 between YearsWithHarvest and CountyCode.
    EXPECT_EQ(i32At(h, 12), s.header.LandAreaHa);
    EXPECT_EQ(i32At(h, 28), s.header.OpenAreaBHa);
    EXPECT_EQ(i32At(h, 56), s.header.AreaNumber);
    // Each name field is a length byte and 20 characters. The county name fills its field exactly,
    // so the area name starts at 60 + 21 = 81.
    EXPECT_EQ(h[60], 20u); // "Västra Götalands län", one byte per character
    EXPECT_EQ(h[61], 'V');
    EXPECT_EQ(h[62], 0xE4); // 'ä' in Windows-1252
    EXPECT_EQ(h[81], 19u);  // "Älvdalens södra ÄFO"
    EXPECT_EQ(h[82], 0xC4); // 'Ä'
    // After the two reserved bytes at 102, three doubles follow from 104. HeaderValue17 is the
    // third of them, at 120.
    EXPECT_EQ(f64At(h, 104), s.header.AreaCapacityTrend);
    EXPECT_EQ(f64At(h, 120), s.header.HeaderValue17);
}

TEST(StateBlocksTest, TargetsGridIsStoredColumnByColumnAndCutToTenCharacters)
{
    TargetSet t;
    t.TargetsGrid[0][0] = "not stored";
    t.TargetsGrid[1][0] = "Avskjutning";  // eleven characters
    t.TargetsGrid[2][1] = "Tjur";
    t.TargetsGrid[7][12] = "Kalvår";
    ByteWriter w;
    writeTargetsGridBlock(w, t);
    const auto& bytes = w.data();
    ASSERT_EQ(bytes.size(), TargetsGridBlockSize);
    EXPECT_EQ(bytes[0], 10u);
    EXPECT_EQ(bytes[10], 'n'); // the 10th character of "Avskjutning"
    // A cell is a length byte and ten characters, and column 0 is not stored. Cell (c, r)
    // therefore starts at ((c - 1) * 13 + r) * 11, which gives (13 + 1) * 11 = 154 for column 2,
    // row 1.
    EXPECT_EQ(bytes[(13 + 1) * 11], 4u); // column 2, row 1
    // "Kalvår" has six characters but seven UTF-8 bytes; the length byte counts characters, one
    // stored byte each.
    EXPECT_EQ(bytes[90 * 11], 6u);       // column 7, row 12
    EXPECT_EQ(bytes[90 * 11 + 5], 0xE5); // 'å', the 5th character

    TargetSet back;
    // Cell [0][0] is neither written nor read, so its value must survive the read.
    back.TargetsGrid[0][0] = "kept";
    ByteReader r(bytes);
    readTargetsGridBlock(r, back);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(back.TargetsGrid[0][0], "kept");
    // The eleven-character text comes back cut to its first ten characters.
    EXPECT_EQ(back.TargetsGrid[1][0], "Avskjutnin");
    EXPECT_EQ(back.TargetsGrid[2][1], "Tjur");
    EXPECT_EQ(back.TargetsGrid[7][12], "Kalvår");
}

TEST(StateBlocksTest, GoalsAndTargetsKeepTheirOrder)
{
    TargetSet t;
    float v = 1;
    for (float* f : {&t.GoalReproduction, &t.GoalBullShare, &t.BullShareTarget, &t.GoalCapitalBulls,
                     &t.GoalCalfShare, &t.GoalCowMeanAge, &t.GoalUtilisation, &t.GoalBrowsing, &t.QuotaPerKha,
                     &t.QuotaBulls, &t.QuotaCows, &t.QuotaCalves})
        *f = v++;
    ByteWriter w;
    writeGoalsAndTargetsBlock(w, t);
    ByteReader r(w.data());
    // The values 1 to 12 were set in the listed order. Reading twelve floats back in sequence
    // proves that the block writes them in that order, each as a 4-byte float.
    for (float expected = 1; expected <= 12; ++expected)
        EXPECT_EQ(r.f32(), expected);
}

} // namespace
} // namespace ravik
