/*
 * Tests saving and loading a scenario file that holds one year-data record. LiveState bundles the
 * model, hunt, targets, header and saved control positions into the state the file functions take.
 * SaveScenarioFile writes composeYearData's YearDataSize bytes over the start of the file and
 * keeps any longer tail. LoadScenarioFile reads the record back; a short record or a value the
 * model cannot hold is reported with one message and leaves the live state untouched. The last
 * test damages a good record block by block, or sets one impossible value, and expects each to be
 * refused like a short file.
 */
#include "storage/ScenarioFile.h"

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
using Live = ravik::test::LiveState;

TEST(ScenarioFile, SavingOverALongerFileKeepsItsTailAndLoadingReadsTheRecord)
{
    TempDir dir;
    const std::string path = dir.folder() + "plan.scn";
    ScriptedHost host;
    Live saved;
    saved.model.WinterFemales[3] = 42.5;
    saved.targets.TargetsGrid[1][2] = "7";
    // Control positions must lie in each control's range, or loading this record would be refused.
    saved.saved = ravik::test::savedPositionsInRange();

    ASSERT_TRUE(SaveScenarioFile(path, saved.state(), host));
    // With no earlier file, the file is exactly one record long.
    EXPECT_EQ(std::filesystem::file_size(path), YearDataSize);

    // 300 extra bytes past the record, which the second save must leave as they are.
    std::vector<std::uint8_t> old(YearDataSize + 300, 0xAB);
    ravik::test::writeBytes(path, old);
    ASSERT_TRUE(SaveScenarioFile(path, saved.state(), host));
    const std::vector<std::uint8_t> bytes = ravik::test::readBytes(path);
    ASSERT_EQ(bytes.size(), old.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + YearDataSize), composeYearData(saved.state()));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + YearDataSize, bytes.end()), std::vector<std::uint8_t>(300, 0xAB));

    Live loaded;
    ASSERT_TRUE(LoadScenarioFile(path, loaded.state(), host));
    EXPECT_EQ(loaded.model.WinterFemales[3], 42.5);
    EXPECT_EQ(loaded.targets.TargetsGrid[1][2], "7");
    EXPECT_TRUE(host.messages().empty());
}

TEST(ScenarioFile, AMissingFileIsSilentAndAShortOneTellsAndChangesNothing)
{
    TempDir dir;
    ScriptedHost host;
    Live live;
    live.model.WinterMales[1] = 9;
    // A missing file only returns false and shows no message.
    EXPECT_FALSE(LoadScenarioFile(dir.folder() + "saknas.scn", live.state(), host));
    EXPECT_TRUE(host.messages().empty());

    const std::string shortFile = dir.folder() + "kort.scn";
    // One byte short of a record is refused with a message, and the live state keeps its 9.
    ravik::test::writeBytes(shortFile, std::vector<std::uint8_t>(YearDataSize - 1, 1));
    EXPECT_FALSE(LoadScenarioFile(shortFile, live.state(), host));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, "Kan inte öppna fil på disk som används för att ladda in årsdata!");
    EXPECT_EQ(live.model.WinterMales[1], 9);

    host.clear();
    // The missing folder is not created, and saving reports one message.
    EXPECT_FALSE(SaveScenarioFile(dir.folder() + "saknas/plan.scn", live.state(), host));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, "Kan inte skriva till fil på disk som används för att spara in årsdata!");
}

TEST(ScenarioFile, ValuesTheModelCannotHoldAreRefusedAsAShortFileIsAndChangeNothing)
{
    TempDir dir;
    const std::string path = dir.folder() + "trasig.scn";
    Live source;
    source.saved = ravik::test::savedPositionsInRange();
    // Distinct values, all in range, so that the record built from them loads.
    for (int a = 0; a < AgeCount; ++a) {
        source.model.WinterFemales[a] = 40.5 + a;
        source.model.SummerMales[a] = 30.25 + a;
        source.hunt.CowsOneCalf[a] = a;
    }
    source.model.WinterBulls = 400;
    source.model.WinterBullMeanAge = 4.5;
    const std::vector<std::uint8_t> good = composeYearData(source.state());

    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases;
    // Random bytes over each block of numbers of the record (the targets grid holds only texts
    // and the traffic deaths 16-bit counts: any of those is a value the program writes).
    const std::tuple<const char*, std::size_t, std::size_t> blocks[] = {
        {"population", 0, 2608},   {"harvest by age", 2608, 3312}, {"goals and targets", 3312, 3360},
        {"fecundity", 3360, 3464}, {"summer", 3468, 3628},         {"winter", 3652, 3788},
        {"harvest", 3796, 3900},   {"chances", 3900, 3932},        {"land use", 3932, 4004},
        {"header", 4004, 4132},    {"control positions", 5189, 5277}};
    // A fixed seed gives the same scrambled bytes on every run, so a failing case can be repeated.
    std::mt19937 random(11);
    for (const auto& [block, begin, end] : blocks) {
        std::vector<std::uint8_t> b = good;
        for (std::size_t i = begin; i < end; ++i)
            b[i] = static_cast<std::uint8_t>(random());
        cases.push_back({std::string("random bytes in the ") + block, b});
    }
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // composeYearData writes each of these values as it is, and the loader must reject every one:
    // NaN, infinities, negative counts, shares over 100 % or under zero, a zero hunting area and a
    // control position far outside its range.
    const std::pair<const char*, std::function<void(Live&)>> values[] = {
        {"NaN winter females", [&](Live& l) { l.model.WinterFemales[7] = nan; }},
        {"infinite harvest", [&](Live& l) { l.model.HarvestTotal = inf; }},
        {"minus infinity as a goal", [&](Live& l) { l.targets.GoalReproduction = -std::numeric_limits<float>::infinity(); }},
        {"NaN calf mortality", [&](Live& l) { l.model.CalfSummerMortality = nan; }},
        {"negative summer males", [&](Live& l) { l.model.SummerMales[2] = -4; }},
        {"negative cows with twins", [&](Live& l) { l.hunt.CowsTwoCalves[6] = -1; }},
        {"negative summer calves", [&](Live& l) { l.model.SummerCalves = -10; }},
        {"a class of 1E+300", [&](Live& l) { l.model.WinterMales[1] = 1e300; }},
        {"a mean age of a million years", [&](Live& l) { l.model.WinterBullMeanAge = 1e6; }},
        {"calf share of 250 %", [&](Live& l) { l.model.CalfShareTarget = 250; }},
        {"a negative share", [&](Live& l) { l.hunt.CowSparing = -0.1; }},
        {"no hunting area", [&](Live& l) { l.model.HuntingAreaKha = 0; }},
        {"negative years with a harvest", [&](Live& l) { l.header.YearsWithHarvest = -1; }},
        {"negative built-up land", [&](Live& l) { l.model.UrbanShare = -5; }},
        {"forest on 150 % of the land", [&](Live& l) { l.model.ForestLandShare = 150; }},
        {"a control position off its control", [&](Live& l) { l.saved[14] = 5000; }},
    };
    for (const auto& [name, change] : values) {
        Live l = source;
        change(l);
        cases.push_back({name, composeYearData(l.state())});
    }

    ScriptedHost host;
    ravik::test::writeBytes(path, good);
    Live sound;
    // Shows that the base record loads, so any refusal below comes from the damage alone.
    ASSERT_TRUE(LoadScenarioFile(path, sound.state(), host)) << "the file the cases are made from is sound";
    for (const auto& [name, bytes] : cases) {
        ravik::test::writeBytes(path, bytes);
        Live live;
        // A value that is not the default, and the whole record composed before loading, so that
        // any partial change is caught.
        live.model.WinterMales[1] = 9;
        const std::vector<std::uint8_t> before = composeYearData(live.state());
        // Cleared for each case, so the check for exactly one message applies to that case alone.
        host.clear();
        EXPECT_FALSE(LoadScenarioFile(path, live.state(), host)) << name;
        ASSERT_EQ(host.messages().size(), 1u) << name;
        EXPECT_EQ(host.messages()[0].text, "Kan inte öppna fil på disk som används för att ladda in årsdata!") << name;
        EXPECT_EQ(composeYearData(live.state()), before) << name;
    }
}
