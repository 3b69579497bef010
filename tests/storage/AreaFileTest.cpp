/*
 * Checks the area file format by building a live model with values that differ from the defaults,
 * composing it into bytes and parsing those bytes back. `Area` fills a `LiveState` and a list of
 * year records, and its `state()` joins them into the `AreaFileState` that `composeAreaFile` and
 * `parseAreaFile` both work on, so a parse writes straight into that `Area`. The tests pin the
 * byte offsets of several fields and the total size, and require a byte-for-byte round trip. They
 * require that cut, inconsistent or out-of-range files are refused with the live model left as it
 * was. They also check the messages `ReadAreaFile` and `SaveAreaFile` give the host.
 */
#include "storage/AreaFile.h"

#include "storage/FileBytes.h"
#include "storage/SavedPositions.h"
#include "support/LiveState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <tuple>

using namespace ravik;
using ravik::test::TempDir;

namespace {

// An area with `n` predator years and `withHarvest` years of statistics, every block holding
// values that differ from the defaults.
struct Area : ravik::test::LiveState
{
    // Element 0 is left at its defaults. Years with a harvest use elements 1 and up.
    std::vector<TStatistics> years;

    // Per-age values rise with the age index, so an element read into the wrong slot shows as a
    // wrong number.
    explicit Area(std::size_t n = 3, std::int32_t withHarvest = 4)
    {
        for (int a = 0; a < AgeCount; ++a) {
            model.WinterFemales[a] = 50.5 + a;
            model.SummerDeathsMales[a] = 0.25 * a;
            hunt.CowsTwoCalves[a] = 2 * a;
        }
        model.HarvestFemalesByAge[21] = 1.5;
        model.CurrentCarryingCapacity = 212.5;
        model.Rov.Vargmortalitet = 110;
        model.Rov.Bjornmortalitet = 5;
        model.Rov.Vargdodade = 17;
        model.Rov.Bjorndodade = 3;
        // Both predator series get n entries: the wolves 1.5, 2.5 and so on, the bears 20, 21 and
        // so on.
        for (std::size_t i = 0; i < n; ++i) {
            model.Rov.Vargrevir.push_back(1.5 + static_cast<double>(i));
            model.Rov.Bjornpop.push_back(20.0 + static_cast<double>(i));
        }
        hunt.ChanceNo = 77;
        targets.TargetsGrid[2][4] = "12";
        calibration.CapacityTrend = 0.75;
        header.AreaHuntingHa = 123456;
        header.YearsWithHarvest = withHarvest;
        header.CountyName = "Dalarna";
        header.AreaName = "Älvdalen";
        header.AreaCapacityTrend = 1.25;
        saved = ravik::test::savedPositionsInRange();
        // For withHarvest 4 there are five records: 1 to 4 hold the years 2012 to 2015, with
        // totals 101 to 104 and observations 0.5 to 2.
        years.resize(static_cast<std::size_t>(withHarvest) + 1);
        for (std::size_t i = 1; i < years.size(); ++i) {
            years[i].year = 2011 + static_cast<std::int32_t>(i);
            years[i].totalt = 100 + static_cast<std::int32_t>(i);
            years[i].obs = 0.5 * static_cast<double>(i);
        }
    }

    // Built anew on each call from the current members, so parsing into it fills this Area and
    // `bytes()` always shows the present values.
    AreaFileState state() { return areaState(years); }
    std::vector<std::uint8_t> bytes() { return composeAreaFile(state()); }
};

// Reads four bytes little-endian. The bytes 40 E2 01 00 give 0x1E240, which is 123456.
std::int32_t int32At(const std::vector<std::uint8_t>& b, std::size_t offset)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[offset]) | static_cast<std::uint32_t>(b[offset + 1]) << 8
                                     | static_cast<std::uint32_t>(b[offset + 2]) << 16
                                     | static_cast<std::uint32_t>(b[offset + 3]) << 24);
}

// The inverse of int32At. A negative value goes through uint32_t, so -1 is written as four 0xFF
// bytes.
void putInt32(std::vector<std::uint8_t>& b, std::size_t offset, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

} // namespace

TEST(AreaFile, LayoutIsExactAndRoundTripsByteForByte)
{
    // Covers empty predator series with a single harvest year, the defaults, and a long series
    // with many years.
    for (auto [n, withHarvest] : {std::pair<std::size_t, std::int32_t>{0, 1}, {3, 4}, {12, 12}}) {
        Area area(n, withHarvest);
        const std::vector<std::uint8_t> bytes = area.bytes();
        const std::size_t m = static_cast<std::size_t>(withHarvest) + 1;
        // Fixed part of 5293 bytes, plus 16 per series entry (a double for the wolves and one for
        // the bears), plus 208 per record. For n 3 and m 5 this is 6381.
        ASSERT_EQ(bytes.size(), 5293 + 16 * n + 208 * m);
        EXPECT_EQ(int32At(bytes, 0), 123456) << "AreaHuntingHa";
        EXPECT_EQ(int32At(bytes, 5261), 110) << "Vargmortalitet";
        EXPECT_EQ(int32At(bytes, 5273), 3) << "Bjorndodade";
        // The series block starts with the entry count at 5277 and the byte size of one series, 8
        // × n, at 5281. The doubles follow from 5285.
        EXPECT_EQ(int32At(bytes, 5277), static_cast<std::int32_t>(n));
        EXPECT_EQ(int32At(bytes, 5281), static_cast<std::int32_t>(8 * n));
        // The records block holds a count of m and a byte size of 208 × m. Then come the records,
        // starting with the unused record 0.
        const std::size_t records = 5285 + 16 * n;
        EXPECT_EQ(int32At(bytes, records), static_cast<std::int32_t>(m));
        EXPECT_EQ(int32At(bytes, records + 4), static_cast<std::int32_t>(208 * m));
        EXPECT_EQ(int32At(bytes, records + 8 + 208), 2012) << "record 1 follows the unused record 0";

        // Reading into an Area with nine wolves, seven bears and three records checks that the
        // parser sets the lengths from the file and does not keep the old ones.
        Area read(7, 2); // other lengths, other values
        read.model.Rov.Vargrevir.assign(9, 4.0);
        ASSERT_TRUE(parseAreaFile(bytes, read.state()));
        EXPECT_EQ(read.model.Rov.Vargrevir.size(), n);
        EXPECT_EQ(read.model.Rov.Bjornpop.size(), n);
        EXPECT_EQ(read.years.size(), m);
        EXPECT_EQ(read.header.AreaName, "Älvdalen");
        // Composing the state that was read gives the same bytes, which proves the round trip.
        EXPECT_EQ(read.bytes(), bytes);
    }
}

TEST(AreaFile, SeriesAndRecordsAreWrittenAtTheirStatedLengths)
{
    Area area(3, 4);
    // The file still holds three bears: both series are written at the wolves' length.
    area.model.Rov.Bjornpop.resize(1); // shorter than the wolves: padded with zeros
    // Five records are still written, as YearsWithHarvest is 4. Records 2 to 4 are filled with
    // zeros, as record 4's year shows.
    area.years.resize(2);               // fewer records than years with a harvest: padded
    const std::vector<std::uint8_t> bytes = area.bytes();
    EXPECT_EQ(bytes.size(), 5293 + 16 * 3 + 208 * 5u);
    Area read;
    ASSERT_TRUE(parseAreaFile(bytes, read.state()));
    EXPECT_EQ(read.model.Rov.Bjornpop, (std::vector<double>{20.0, 0.0, 0.0}));
    EXPECT_EQ(read.years[4].year, 0);
}

TEST(AreaFile, BrokenFilesAreRefusedAndChangeNothing)
{
    Area source(3, 4);
    const std::vector<std::uint8_t> good = source.bytes();
    // Where the series and the records start in a file with three predator entries.
    const std::size_t series = 5285, records = 5285 + 48;

    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases;
    cases.push_back({"empty", {}});
    // Cut at every block boundary, inside the series and at every record boundary.
    std::vector<std::size_t> cuts{128,  200,  288,  2896, 3600, 3648, 3752, 3756, 3916, 3924, 3932, 3940, 4076, 4084,
                                  4188, 4220, 4224, 4228, 4252, 4260, 5261, 5265, 5269, 5273, 5277, 5281, series,
                                  series + 8, series + 24, records, records + 4, records + 8};
    // Cuts one byte short of the end of each record. The last cut is one byte short of the whole
    // file.
    for (std::size_t r = 1; r <= 5; ++r)
        cuts.push_back(records + 8 + 208 * r - 1);
    for (std::size_t cut : cuts)
        cases.push_back({"cut at " + std::to_string(cut), {good.begin(), good.begin() + static_cast<long>(cut)}});
    // A copy of the good file with a single 32-bit field overwritten.
    auto changed = [&](const std::string& name, std::size_t offset, std::int32_t value) {
        std::vector<std::uint8_t> b = good;
        putInt32(b, offset, value);
        cases.push_back({name, b});
    };
    // With three entries, the byte size would have to be 24.
    changed("series byte size not 8 × n", 5281, 23);
    changed("series length one more than the file holds", 5277, 4);
    changed("negative series length", 5277, -1);
    changed("negative series byte size", 5281, -8);
    changed("huge series length", 5277, 0x7fffffff);
    changed("records byte size not 208 × m", records + 4, 208 * 5 + 1);
    changed("one record more than the file holds", records, 6);
    // YearsWithHarvest is 4 here, so five records are needed. 4 also disagrees with the stated
    // byte size of 1040.
    changed("record count not YearsWithHarvest + 1", records, 4);
    changed("negative record count", records, -5);
    {
        // A consistent file with a single record: no year to start from.
        Area single(3, 4);
        // Composes a file whose counts agree with one another but that holds only the unused
        // record 0.
        single.header.YearsWithHarvest = 0;
        single.years.resize(1);
        cases.push_back({"no year record", single.bytes()});
    }
    // A fixed seed makes the random cases the same on each run.
    std::mt19937 random(7);
    for (std::size_t size : {100u, 5293u, 6000u}) {
        std::vector<std::uint8_t> b(size);
        for (auto& x : b)
            x = static_cast<std::uint8_t>(random());
        cases.push_back({"random bytes " + std::to_string(size), b});
    }
    // Files of the right size whose values the model cannot hold. Random bytes over each block
    // of numbers (the targets grid holds only texts, any of which it can keep):
    const std::tuple<const char*, std::size_t, std::size_t> blocks[] = {
        {"header", 0, 128},          {"land use", 128, 200},       {"control positions", 200, 288},
        {"population", 288, 2896},   {"harvest by age", 2896, 3600}, {"goals and targets", 3600, 3648},
        {"fecundity", 3648, 3752},   {"summer", 3756, 3916},       {"winter", 3940, 4076},
        {"harvest", 4084, 4188},     {"chances", 4188, 4220},      {"predator rates and kills", 5261, 5277},
        {"wolves and bears", series, records}, {"year records", records + 8, good.size()}};
    // Only the listed ranges are overwritten. The bytes between them, such as 3752 to 3756 and
    // 4220 to 5261, are left as they are.
    for (const auto& [block, begin, end] : blocks) {
        std::vector<std::uint8_t> b = good;
        for (std::size_t i = begin; i < end; ++i)
            b[i] = static_cast<std::uint8_t>(random());
        cases.push_back({std::string("random bytes in the ") + block, b});
    }
    // and single values: NaN and the infinities, negative amounts, huge counts and ages, values
    // off their scale.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Each change is made on a fresh Area(3, 4) and composed, so the bad value reaches the file
    // through the writer and every other field stays sound.
    const std::pair<const char*, std::function<void(Area&)>> values[] = {
        {"NaN winter females", [&](Area& a) { a.model.WinterFemales[3] = nan; }},
        {"infinite summer total", [&](Area& a) { a.model.SummerTotal = inf; }},
        {"minus infinity as a goal", [&](Area& a) { a.targets.GoalBrowsing = -std::numeric_limits<float>::infinity(); }},
        {"NaN fecundity factor", [&](Area& a) { a.model.FecundityFactor = nan; }},
        {"infinite wolves", [&](Area& a) { a.model.Rov.Vargrevir[1] = inf; }},
        {"NaN observations of a year", [&](Area& a) { a.years[2].obs = nan; }},
        {"negative winter calves", [&](Area& a) { a.model.WinterMales[0] = -1; }},
        {"negative cows without a calf", [&](Area& a) { a.hunt.CowsNoCalf[5] = -3; }},
        {"negative harvest", [&](Area& a) { a.model.HarvestCows = -0.5; }},
        {"negative harvest of a year", [&](Area& a) { a.years[1].totalt = -1; }},
        {"negative wolf kills", [&](Area& a) { a.model.Rov.Vargdodade = -1; }},
        {"negative opportunities", [&](Area& a) { a.hunt.ChanceNo = -1; }},
        {"a class of 2,08E+259", [&](Area& a) { a.model.WinterFemales[2] = 2.08e259; }},
        {"a class larger than a season counts", [&](Area& a) { a.model.SummerFemales[4] = 3e9; }},
        {"a mean age past the oldest", [&](Area& a) {
             a.model.WinterCows = 300;
             a.model.WinterCowMeanAge = 25;
         }},
        {"a year of no calendar", [&](Area& a) { a.years[3].year = 99999; }},
        {"wolves past any kill count", [&](Area& a) { a.model.Rov.Vargrevir[0] = 1e12; }},
        {"fecundity past the bar editor", [&](Area& a) { a.model.Fecundity[5] = 10; }},
        {"calf share above 100 %", [&](Area& a) { a.model.CalfShareTarget = 101; }},
        {"a share above one", [&](Area& a) { a.model.FemaleCalfShare = 1.5; }},
        {"a control position off its control", [&](Area& a) { a.saved[0] = 0; }},
        {"a kill rate off its control", [&](Area& a) { a.model.Rov.Vargmortalitet = 500; }},
        {"no such county", [&](Area& a) { a.header.CountyCode = 27; }},
    };
    for (const auto& [name, change] : values) {
        Area a(3, 4);
        change(a);
        cases.push_back({name, a.bytes()});
    }
    // The unchanged file must parse, so each refusal below comes from what its case changed.
    ASSERT_TRUE(parseAreaFile(good, Area(2, 3).state())) << "the file the cases are made from is sound";

    // After each refused file the live model must compose to the same bytes and keep its two wolf
    // entries, so no part of the file may have been taken in.
    for (const auto& [name, bytes] : cases) {
        Area live(2, 3);
        const std::vector<std::uint8_t> before = live.bytes();
        EXPECT_FALSE(parseAreaFile(bytes, live.state())) << name;
        EXPECT_EQ(live.bytes(), before) << name;
        EXPECT_EQ(live.model.Rov.Vargrevir.size(), 2u) << name;
    }
}

TEST(AreaFile, ReadingAndWritingTellTheUser)
{
    TempDir dir;
    const std::string path = dir.folder() + "Älvdalen.omr";
    Area area;
    ScriptedHost host;

    // The path does not exist yet. The read fails and posts nothing.
    Area live(2, 3);
    EXPECT_FALSE(ReadAreaFile(path, live.state(), host));
    EXPECT_TRUE(host.messages().empty()) << "a missing file is no failure to tell";

    // A damaged file and one that cannot be read at all (a folder) are named, with a warning.
    ravik::test::writeBytes(path, std::vector<std::uint8_t>(100, 1));
    // A folder named like an area file, so that reading it fails outright.
    const std::string folder = dir.folder() + "Mapp.omr";
    std::filesystem::create_directory(folder);
    for (const auto& [file, told] :
         {std::pair{path, "Områdesfilen " + path + " är skadad och kan inte öppnas: den är inte en hel områdesfil från Ravik."},
          {folder, "Områdesfilen " + folder + " kan inte läsas."}}) {
        // Messages are cleared before each file so that each case is counted alone.
        host.clear();
        EXPECT_FALSE(ReadAreaFile(file, live.state(), host));
        ASSERT_EQ(host.messages().size(), 1u);
        EXPECT_EQ(host.messages()[0].text, told);
        EXPECT_TRUE(host.messages()[0].warning);
    }

    // A longer old file is replaced whole.
    ravik::test::writeBytes(path, std::vector<std::uint8_t>(20000, 1));
    EXPECT_TRUE(SaveAreaFile(path, area.state(), host));
    EXPECT_EQ(ravik::test::readBytes(path), area.bytes());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // Reading the saved file back gives the model that was saved.
    EXPECT_TRUE(ReadAreaFile(path, live.state(), host));
    EXPECT_EQ(live.bytes(), area.bytes());

    host.clear();
    // The folder "saknas" was never made, so the save fails with a single message.
    EXPECT_FALSE(SaveAreaFile(dir.folder() + "saknas/a.omr", area.state(), host));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, "Kan inte skriva till fil på disk som används för att spara in årsdata!");
}
