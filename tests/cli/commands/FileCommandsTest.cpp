/*
 * Exercises the CLI's file commands. An area fetched from a temporary data server is saved and
 * then reopened with no server running, and a saved estimate is checked to come back as controls
 * and calibration. Damaged or missing area files must be refused with their own messages. The CSV
 * export is checked to follow `--set` controls, and scenario files are saved after seasons and
 * loaded back. Each test works in its own temporary folder.
 */
#include "cli/CliTestSupport.h"
#include "support/FreePort.h"

#include "areadata/LocalDataServer.h"
#include "storage/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace ravik::cli;
using ravik::cli::test::CliResult;
using ravik::cli::test::cli;
using ravik::cli::test::jsonValue;
using ravik::test::readBytes;

TEST(CliFiles, AnAreaSavedFromTheServerOpensWithoutIt)
{
    ravik::test::TempDir data, dir;
    const std::string url = "http://127.0.0.1:" + std::to_string(ravik::test::FreeLoopbackPort()) + "/produktion/";
    const std::string saved = dir.folder() + "norra.omr", estimated = dir.folder() + "skattad.omr";
    // Declared outside the block so the estimate's output can still be compared after the server's
    // scope has ended.
    CliResult estimate;
    {
        ravik::LocalDataServer server;
        ASSERT_EQ(server.startIfNeeded(url, {RAVIK_DATASERVER_EXE}, data.path().string()),
                  ravik::LocalDataServer::Outcome::Started);
        const CliResult r = cli({"area", "--area", "1/1", "--server", url, "--save-area", saved});
        ASSERT_EQ(r.status, ExitOk) << r.err;
        estimate = cli({"estimate", "--area", "1/1", "--server", url, "--json", "--save-area", estimated});
        ASSERT_EQ(estimate.status, ExitOk) << estimate.err;
    }
    const std::vector<std::uint8_t> file = readBytes(saved);
    // The saved file must be at least 5293 + 208 × 2 = 5709 bytes, and whatever follows the first
    // 5293 bytes must be a whole multiple of 8 bytes.
    ASSERT_GE(file.size(), 5293u + 208 * 2);
    EXPECT_EQ((file.size() - 5293) % 8, 0u);

    // The server is gone; the file is all it takes.
    const std::string again1 = dir.folder() + "igen1.omr", again2 = dir.folder() + "igen2.omr";
    const CliResult opened = cli({"open-area", saved, "--json", "--save-area", again1});
    ASSERT_EQ(opened.status, ExitOk) << opened.err;
    EXPECT_NE(opened.out.find("\"AreaName\": \"Norrtälje Norra\""), std::string::npos);
    EXPECT_NE(opened.out.find("\"start_years\": [2013, "), std::string::npos);
    EXPECT_NE(opened.out.find("\"failure\": null"), std::string::npos);
    EXPECT_GE(jsonValue(opened.out, "HarvestCalves"), 0) << "the replay ran";
    // Saving a reopened area again must reproduce a file of the original's size.
    EXPECT_EQ(readBytes(again1).size(), file.size());

    const CliResult twice = cli({"open-area", saved, "--json", "--save-area", again2});
    ASSERT_EQ(twice.status, ExitOk) << twice.err;
    // Opening the same file twice must give identical JSON and byte-identical saves, so nothing in
    // open-area varies between runs.
    EXPECT_EQ(twice.out, opened.out);
    EXPECT_EQ(readBytes(again2), readBytes(again1));

    // The estimate comes back with the file: its density and capacity in the controls and as the
    // start year's calibration.
    const CliResult reopened = cli({"open-area", estimated, "--json"});
    ASSERT_EQ(reopened.status, ExitOk) << reopened.err;
    for (const char* control : {"Trk_density", "Trk_barkraftovrig"})
        EXPECT_EQ(jsonValue(reopened.out, control), jsonValue(estimate.out, control)) << control;
    // The JSON is searched from the 2013 record's position onward, so the `StartDens` and `CC`
    // read next are that record's own.
    const std::size_t record = reopened.out.find("\"year\": 2013");
    ASSERT_NE(record, std::string::npos);
    // The start density is stored at a tenth of the control: a `Trk_density` of 120 must come back
    // as 12.
    EXPECT_DOUBLE_EQ(jsonValue(reopened.out.substr(record), "StartDens"), jsonValue(estimate.out, "Trk_density") / 10);
    EXPECT_EQ(jsonValue(reopened.out.substr(record), "CC"), jsonValue(estimate.out, "Trk_barkraftovrig"));
}

TEST(CliFiles, ABrokenAreaFileIsRefused)
{
    ravik::test::TempDir dir;
    const std::string broken = dir.folder() + "trasig.omr";
    // 6000 bytes of a single repeated value. This must be reported as damaged, with a message
    // different from the one for a file that does not exist.
    ravik::test::writeBytes(broken, std::vector<std::uint8_t>(6000, 9));
    const std::string missing = dir.folder() + "saknas.omr";
    for (const auto& [path, told] : {std::pair{broken, "Områdesfilen " + broken + " är skadad och kan inte öppnas"},
                                     {missing, "Områdesfilen " + missing + " finns inte."}}) {
        const CliResult r = cli({"open-area", path, "--json"});
        EXPECT_EQ(r.status, ExitFailure) << path;
        EXPECT_NE(r.err.find(told), std::string::npos) << r.err;
        // A refused file prints nothing on standard output, even with `--json`.
        EXPECT_TRUE(r.out.empty());
    }
    // A missing path or an unknown option is a usage error, not a failure.
    EXPECT_EQ(cli({"open-area"}).status, ExitUsage);
    EXPECT_EQ(cli({"open-area", broken, "--okänt"}).status, ExitUsage);
}

TEST(CliFiles, TheExportFollowsTheControls)
{
    ravik::test::TempDir dir;
    const std::string plain = dir.folder() + "a.csv", denser = dir.folder() + "b.csv";
    ASSERT_EQ(cli({"export", "--out", plain}).status, ExitOk);
    // The only difference is one control, so any change in the exported bytes comes from `--set`.
    ASSERT_EQ(cli({"export", "--out", denser, "--set", "Trk_density=120"}).status, ExitOk);
    const std::vector<std::uint8_t> a = readBytes(plain), b = readBytes(denser);
    // The carriage returns and line feeds must both number 21.
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 21);
    EXPECT_EQ(std::count(a.begin(), a.end(), '\r'), 21);
    EXPECT_NE(a, b);

    // The target folder does not exist, so the write fails with `ExitFailure`. Leaving out `--out`
    // altogether is a usage error instead.
    const CliResult failed = cli({"export", "--out", dir.folder() + "saknas/a.csv"});
    EXPECT_EQ(failed.status, ExitFailure);
    EXPECT_NE(failed.err.find("Kan inte skriva till filen"), std::string::npos);
    EXPECT_EQ(cli({"export"}).status, ExitUsage);
}

TEST(CliFiles, ScenariosAreSavedAndLoadedAroundTheSeasons)
{
    ravik::test::TempDir dir;
    const std::string scenario = dir.folder() + "plan.scn";
    const CliResult saved = cli({"seasons", "--count", "3", "--seed", "7", "--save-scenario", scenario});
    ASSERT_EQ(saved.status, ExitOk) << saved.err;
    // The saved scenario has a fixed size of 5281 bytes.
    EXPECT_EQ(std::filesystem::file_size(scenario), 5281u);

    const CliResult loaded = cli({"seasons", "--count", "2", "--seed", "7", "--load-scenario", scenario});
    ASSERT_EQ(loaded.status, ExitOk) << loaded.err;
    EXPECT_EQ(std::count(loaded.out.begin(), loaded.out.end(), '\n'), 2) << "the load's season and one more";
    EXPECT_NE(loaded.out.find("Ett scenario har lästs in. "), std::string::npos);

    // A 10-byte file is too short to be a scenario. The load must fail with `ExitFailure`, not a
    // usage error.
    ravik::test::writeBytes(dir.folder() + "kort.scn", std::vector<std::uint8_t>(10, 1));
    const CliResult bad = cli({"seasons", "--count", "1", "--load-scenario", dir.folder() + "kort.scn"});
    EXPECT_EQ(bad.status, ExitFailure);
    EXPECT_NE(bad.err.find("Kunde inte läsa in scenario."), std::string::npos);
}
