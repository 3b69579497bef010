/*
 * Tests WriteDataFile, which writes the population block, the age-harvest block, four mortality
 * settings and a fixed signature into Data.vrd in the working folder. The fixture fills the model
 * and hunt state with a different value at each age, so a shifted or swapped field changes the
 * bytes the tests compare. Each call gets the fixture's `reported` flag, which WriteDataFile sets
 * after it shows a failure, so later failing calls in the same session stay silent. The tests
 * check the file's bytes and the messages the ScriptedHost collected.
 */
#include "storage/DataFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "storage/StateBlocks.h"
#include "storage/FileBytes.h"
#include "support/TempDir.h"

namespace ravik {
namespace {

using test::TempDir;

// The host must receive exactly this text when Data.vrd cannot be written, so any change to the
// wording in the writer has to be made here as well.
const char* const WriteFailure =
    "Kan inte skriva till filen data.vrd som används för att att spara ner lokala inställningar!";

struct DataFileTest : ::testing::Test
{
    DataFileTest()
    {
        // dataPath appends "Data.vrd" straight onto this string, so it relies on folder() ending
        // with a separator.
        paths.Appdata = folder.folder();
        // Each age gets its own value, so a field written at the wrong age changes the bytes; at
        // age 3, for example, summer females are 13, winter males 1.5 and fecundity 0.03.
        for (int a = 0; a < AgeCount; ++a) {
            model.SummerFemales[a] = 10.0 + a;
            model.WinterMales[a] = 0.5 * a;
            model.Fecundity[a] = 0.01 * a;
            hunt.CowsTwoCalves[a] = a;
        }
        // One non-zero entry means the age-harvest block is not all zeros, so the byte comparison
        // also exercises it.
        model.HarvestFemalesByAge[21] = 3.5;
        // These four settings follow the two blocks in the file: two doubles and then two 32-bit
        // integers, read back from offset 3312.
        model.CalfSummerMortality = 0.07;
        model.CalfWinterMortality = 0.04;
        model.CowMortalityPct = 3;
        model.BullMortalityPct = 5;
    }
    std::string dataPath() const { return paths.Appdata + "Data.vrd"; }

    TempDir folder;
    TPaths paths;
    ModelState model;
    HuntState hunt;
    ScriptedHost host;
    // Shared by every call in a test, so the second failing write in the last test sees the flag
    // the first failing write set.
    bool reported = false;
};

TEST_F(DataFileTest, WritesTheBlocksSettingsAndSignature)
{
    // The old file is longer than the new one, so the size check that follows only passes if
    // writing truncates the file instead of overwriting its start.
    test::writeBytes(dataPath(), std::vector<std::uint8_t>(5000, 0xFF)); // an old, longer file

    ASSERT_TRUE(WriteDataFile(paths, model, hunt, host, reported));
    EXPECT_TRUE(host.messages().empty());

    const std::vector<std::uint8_t> bytes = test::readBytes(dataPath());
    ASSERT_EQ(bytes.size(), DataFileSize);

    // The file's first 3312 bytes must match what the block writers produce on their own, which
    // ties the file layout to those writers.
    ByteWriter blocks;
    writePopulationBlock(blocks, model, hunt);
    writeAgeHarvestBlock(blocks, model);
    ASSERT_EQ(blocks.size(), 3312u);
    EXPECT_TRUE(std::equal(blocks.data().begin(), blocks.data().end(), bytes.begin()));

    // The settings start right after the blocks, and 3312 + 8 + 8 + 4 + 4 = 3336 must equal the
    // signature offset.
    ByteReader r(bytes, 3312);
    EXPECT_EQ(r.f64(), 0.07);
    EXPECT_EQ(r.f64(), 0.04);
    EXPECT_EQ(r.i32(), 3);
    EXPECT_EQ(r.i32(), 5);
    ASSERT_EQ(r.position(), DataFileSignatureOffset);

    // Length byte 17, the 17 letters, two zero bytes.
    const std::string signature = std::string(1, '\x11') + "Tjillllllevipppen" + std::string(2, '\0');
    ASSERT_EQ(signature.size(), 20u);
    // The signature runs to the end of the file, so the file is exactly the signature offset plus
    // 20 bytes.
    EXPECT_EQ(std::string(bytes.begin() + DataFileSignatureOffset, bytes.end()), signature);
}

// A population whose females do not sum above zero is not written, and the old file stays.
TEST_F(DataFileTest, EmptyPopulationLeavesTheOldFile)
{
    const std::vector<std::uint8_t> old{1, 2, 3};
    // Each case makes the summer females sum to zero or less; a NaN makes the sum NaN, and that
    // does not compare above zero either.
    struct Case
    {
        const char* name;
        std::function<void(AgeArray&)> females;
    };
    const Case cases[] = {
        {"all zero", [](AgeArray& f) { f.fill(0); }},
        {"summing to zero", [](AgeArray& f) { f.fill(0); f[3] = 2; f[4] = -2; }},
        {"negative", [](AgeArray& f) { f.fill(-1); }},
        {"not a number", [](AgeArray& f) { f.fill(0); f[0] = std::nan(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeBytes(dataPath(), old);
        // Each case changes a copy, so every case starts from the fixture's valid model.
        ModelState empty = model;
        c.females(empty.SummerFemales);
        EXPECT_FALSE(WriteDataFile(paths, empty, hunt, host, reported));
        // The old file keeps its three bytes, so the population is checked before anything is
        // written.
        EXPECT_EQ(test::readBytes(dataPath()), old);
        // Turning down an empty population is silent, unlike a failure to write.
        EXPECT_TRUE(host.messages().empty());
    }
}

TEST_F(DataFileTest, UnwritableWorkingFolderIsReportedWithoutEndingTheSession)
{
    // The folder does not exist, and WriteDataFile does not create it, so opening the file fails.
    paths.Appdata = folder.folder() + "missing/";
    EXPECT_FALSE(WriteDataFile(paths, model, hunt, host, reported));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, WriteFailure);
    EXPECT_EQ(host.messages()[0].caption, "Ravik");
    // A write failure is only a message; the host stays open.
    EXPECT_FALSE(host.closed());
    EXPECT_FALSE(std::filesystem::exists(paths.Appdata + "Data.vrd"));

    // Every edit writes the file again: the session is told only once.
    EXPECT_FALSE(WriteDataFile(paths, model, hunt, host, reported));
    EXPECT_EQ(host.messages().size(), 1u);
}

} // namespace
} // namespace ravik
