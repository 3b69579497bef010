/*
 * Tests the year-data record and the season store that holds one record per slot. Live fills every
 * block with values away from the defaults. composeYearData and parseYearData must round-trip it
 * byte for byte. SaveYearData and LoadYearData read and write a record at a given file offset,
 * leaving the rest of the file alone. Every failed load or save reports exactly one message to the
 * host, and a failed load changes no field of the target state.
 */
#include "storage/YearData.h"

#include "storage/BinaryFile.h"
#include "storage/SavedPositions.h"
#include "support/LiveState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ravik;
using ravik::test::TempDir;

namespace {

// Live state with values that differ from the defaults in every block.
struct Live : ravik::test::LiveState
{
    // Scattered fields from each state struct get values that differ from their defaults, so a
    // block that is not parsed shows up as different bytes when the state is composed again.
    Live()
    {
        for (int a = 0; a < AgeCount; ++a) {
            model.WinterFemales[a] = 100.5 + a;
            model.SummerMales[a] = 7.25 * a;
            model.Fecundity[a] = 0.01 * a;
            hunt.CowsOneCalf[a] = a;
        }
        model.HarvestMalesByAge[21] = 3.5;
        model.FoodHistory[9] = 0.125;
        model.CalfShareTarget = 44;
        model.WinterTotal = 1234.5;
        model.HarvestTotal = 321.25;
        model.HuntingAreaKha = 37;
        model.FemaleCalfShare = 0.51;
        model.HarvestWeightCalves = 9876.5;
        model.UrbanShare = 7;
        hunt.ChanceNo = 1900;
        hunt.SeasonChances = 2000;
        hunt.ChancesPerAnimal = 2.5;
        hunt.TrafficCows = 12;
        targets.QuotaPerKha = 2.7f;
        targets.TargetsGrid[3][5] = "4,5";
        calibration.FitSimulatedSum = 42.0;
        header.AreaName = "Älvdalen";
        saved = ravik::test::savedPositionsInRange();
    }
};

} // namespace

TEST(YearData, RecordIsExactSizeAndRoundTripsBitForBit)
{
    Live live;
    const auto bytes = composeYearData(live.state());
    ASSERT_EQ(bytes.size(), YearDataSize);

    // Model, hunt and saved are reset to defaults so that parsing must restore them.
    Live other;
    other.model = ModelState{};
    other.hunt = HuntState{};
    other.saved = {};
    ASSERT_TRUE(parseYearData(bytes, 0, other.state()));
    EXPECT_EQ(composeYearData(other.state()), bytes);
    EXPECT_EQ(other.model.HuntingAreaKha, 37);
    EXPECT_EQ(other.header.AreaName, "Älvdalen");
    EXPECT_EQ(other.saved, live.saved);
}

TEST(YearData, SeasonSlotsKeepTheRestOfTheFile)
{
    TempDir dir;
    const std::string path = (dir.path() / SeasonStoreName).string();
    Live live;
    ScriptedHost host;
    for (int season = 1; season <= 3; ++season) {
        live.hunt.ChanceNo = season;
        // Season n goes to offset SeasonSlotSize * (n - 1), with ChanceNo marking which season
        // each slot holds.
        ASSERT_TRUE(SaveYearData(path, SeasonSlotSize * (season - 1), live.state(), host));
    }
    // The file ends right after the third record instead of filling a whole third slot.
    EXPECT_EQ(std::filesystem::file_size(path), 2 * SeasonSlotSize + YearDataSize);

    // Rewriting slot 0 changes only its bytes.
    const auto before = *readFileBytes(path);
    live.hunt.ChanceNo = 99;
    ASSERT_TRUE(SaveYearData(path, 0, live.state(), host));
    const auto after = *readFileBytes(path);
    ASSERT_EQ(after.size(), before.size());
    // Every byte after the first record is unchanged.
    EXPECT_TRUE(std::equal(before.begin() + YearDataSize, before.end(), after.begin() + YearDataSize));

    Live loaded;
    ASSERT_TRUE(LoadYearData(path, SeasonSlotSize, loaded.state(), host));
    // The slot at SeasonSlotSize holds season 2, and a successful load reports no message.
    EXPECT_EQ(loaded.hunt.ChanceNo, 2);
    EXPECT_TRUE(host.messages().empty());
}

TEST(YearData, FailedLoadsLeaveTheLiveStateAsItWas)
{
    TempDir dir;
    const std::string path = (dir.path() / SeasonStoreName).string();
    ScriptedHost host;
    Live live;

    // No file: false, and the message (a step back must not fail silently).
    EXPECT_FALSE(LoadYearData(path, 0, live.state(), host));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, "Kan inte öppna fil på disk som används för att ladda in årsdata!");
    host.clear();

    // A slot past the end and a truncated record: the message, and no field changes.
    auto bytes = composeYearData(live.state());
    // The record is one byte short of YearDataSize.
    bytes.resize(YearDataSize - 1);
    ASSERT_TRUE(replaceFile(path, bytes));
    Live target;
    target.hunt.ChanceNo = 5;
    const auto untouched = composeYearData(target.state());
    // Offset 0 reaches a truncated record, and SeasonSlotSize lies past the end of the file; both
    // must fail the same way.
    for (std::uint64_t position : {std::uint64_t{0}, std::uint64_t{SeasonSlotSize}}) {
        host.clear();
        EXPECT_FALSE(LoadYearData(path, position, target.state(), host));
        ASSERT_EQ(host.messages().size(), 1u);
        EXPECT_EQ(host.messages()[0].text, "Kan inte öppna fil på disk som används för att ladda in årsdata!");
        EXPECT_EQ(composeYearData(target.state()), untouched);
    }
}

TEST(YearData, UnwritableStoreIsReported)
{
    TempDir dir;
    ScriptedHost host;
    Live live;
    // The folder does not exist, so the store cannot be written.
    EXPECT_FALSE(SaveYearData((dir.path() / "missing" / SeasonStoreName).string(), 0, live.state(), host));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, "Kan inte skriva till fil på disk som används för att spara in årsdata!");
}
