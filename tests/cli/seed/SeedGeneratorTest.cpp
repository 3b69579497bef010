/*
 * Checks the seed-data generator against the committed files in the server data directory. It
 * reads the source area list, regenerates the areas, statistics and ground-truth CSV texts for
 * seed 2012 and compares them byte for byte. It then parses the committed files into rows keyed by
 * column name and checks that areas, harvests, weights and densities fall in plausible ranges.
 * Another test turns on the realistic option and checks the spread of mortality and the per-area
 * observation model, and the last feeds malformed source text to ReadSourceAreas and expects the
 * error to name the bad line.
 */
#include "seed/SeedGenerator.h"
#include "core/DelimitedText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace ravik::cli;

namespace {

// RAVIK_SERVER_DATA_DIR is a macro supplied by the build; every file path in these tests is built
// on it.
const std::string DataDir = RAVIK_SERVER_DATA_DIR;

std::string readFile(const std::string& path)
{
    // Binary mode keeps line endings untranslated, so the byte comparison with generated text is
    // not disturbed by platform newline conversion.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    // splitQuoted is used for both line and field splitting, so a quoted field that contains the
    // separator stays in one piece.
    ravik::splitQuoted(s, sep, out);
    return out;
}

/// The rows of a generated file as column name -> text.
std::vector<std::map<std::string, std::string>> rows(const std::string& text)
{
    std::vector<std::string> lines = split(text, '\n');
    // A file ending in a newline gives an empty final entry; dropping it keeps it from being read
    // as a row. The first remaining line is taken as the header of column names.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    const std::vector<std::string> names = split(lines.front(), ';');
    std::vector<std::map<std::string, std::string>> out;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = split(lines[i], ';');
        // A row with the wrong field count is reported but still kept; the bound on k then fills
        // only the columns both the header and the row have.
        EXPECT_EQ(f.size(), names.size()) << lines[i];
        std::map<std::string, std::string> row;
        for (std::size_t k = 0; k < names.size() && k < f.size(); ++k)
            row[names[k]] = f[k];
        out.push_back(row);
    }
    return out;
}

double number(const std::string& s)
{
    std::string t = s;
    // The generated files use a decimal comma, as in "0,45"; swapping it for a point lets
    // std::stod read the value, and stod throws if the text is not a number.
    for (char& c : t)
        if (c == ',')
            c = '.';
    return std::stod(t);
}

std::vector<SourceArea> sourceAreas()
{
    std::ifstream in(DataDir + "/source/afo_2022_areas.csv", std::ios::binary);
    std::vector<SourceArea> areas;
    std::string error;
    // A failed read is reported with its message, but the test goes on with whatever areas were
    // read.
    EXPECT_TRUE(ReadSourceAreas(in, areas, error)) << error;
    return areas;
}

} // namespace

TEST(SeedGenerator, TheCommittedSeedDataIsWhatTheGeneratorMakes)
{
    // The same source and seed give the same bytes; a difference means the model or the
    // generator changed and the seed data must be generated again (see server/data/README.md).
    const std::vector<SourceArea> all = sourceAreas();
    const SeedFiles files = GenerateSeedData(all, 2012);
    EXPECT_TRUE(files.areas == readFile(DataDir + "/areas.csv")) << "areas.csv is stale";
    EXPECT_TRUE(files.statistics == readFile(DataDir + "/statistics.csv")) << "statistics.csv is stale";
    EXPECT_TRUE(files.groundTruth == readFile(DataDir + "/ground_truth.csv")) << "ground_truth.csv is stale";
    const std::vector<SourceArea> some(all.begin(), all.begin() + 20);
    // A set of 20 areas is enough to show that a different seed gives different statistics, so the
    // byte match above does depend on the seed.
    EXPECT_NE(GenerateSeedData(some, 7).statistics, GenerateSeedData(some, 2012).statistics);
}

TEST(SeedGenerator, TheSeedDataArePlausible)
{
    const std::vector<SourceArea> source = sourceAreas();
    // The expected row counts below are all built on this count of 131 source areas.
    ASSERT_EQ(source.size(), 131u);
    const auto areas = rows(readFile(DataDir + "/areas.csv"));
    const auto stats = rows(readFile(DataDir + "/statistics.csv"));
    const auto truth = rows(readFile(DataDir + "/ground_truth.csv"));

    // Every source area with its real name and land area, a whole-county entry per county and
    // the whole country.
    std::map<std::pair<std::string, std::string>, std::map<std::string, std::string>> byKey;
    // Rows are keyed by lan and afo; afo "0" marks a whole-county row, and lan "26" with afo "0"
    // is the national row, as the checks below expect.
    for (const auto& a : areas)
        byKey[{a.at("lan"), a.at("afo")}] = a;
    // 131 areas, plus 20 county rows, plus one national row.
    EXPECT_EQ(areas.size(), 131u + 20u + 1u);
    for (const SourceArea& s : source) {
        const auto it = byKey.find({std::to_string(s.county), std::to_string(s.number)});
        ASSERT_NE(it, byKey.end()) << s.name;
        EXPECT_EQ(it->second.at("namn"), s.name);
        // Areas whose source land area is zero or negative are not checked for land area.
        if (s.landHa > 0) {
            EXPECT_NEAR(number(it->second.at("landareal_ha")), s.landHa, 0.5) << s.name;
        }
        EXPECT_EQ(byKey.count({std::to_string(s.county), "0"}), 1u);
        EXPECT_EQ(byKey.at({std::to_string(s.county), "0"}).at("namn"), "Län");
    }
    EXPECT_EQ(byKey.at({"26", "0"}).at("namn"), "Hela landet");

    // The national harvest follows the trend; about 45 % calves; weights as in the country.
    for (const auto& r : stats) {
        if (r.at("lan") != "26")
            continue;
        const int year = std::stoi(r.at("ar"));
        const double total = number(r.at("totalt"));
        // The tolerance is 1 % of the target, so a target of 80000 accepts totals from 79200 to
        // 80800.
        EXPECT_NEAR(total, NationalHarvestTarget(year), 0.01 * NationalHarvestTarget(year)) << year;
        const double calves = number(r.at("tjurkalv")) + number(r.at("kvigkalv"));
        EXPECT_NEAR(calves / total, 0.45, 0.02) << year;
        EXPECT_NEAR(number(r.at("slaktvikt_tjur")), 192, 12) << year;
        EXPECT_NEAR(number(r.at("slaktvikt_ko")), 160, 8) << year;
        EXPECT_NEAR(number(r.at("slaktvikt_tjurkalv")), 64, 5) << year;
        EXPECT_NEAR(number(r.at("obs")), 0.4, 0.15) << year;
        EXPECT_NEAR(number(r.at("reprod")), 0.5, 0.15) << year;
        EXPECT_NEAR(number(r.at("tjurobs")), 0.35, 0.08) << year;
    }
    // This relies on the national row of SeedLastYear being the last row of the statistics file,
    // and it uses an absolute tolerance of 600.
    EXPECT_NEAR(number(stats.back().at("totalt")), NationalHarvestTarget(SeedLastYear), 600);

    // Winter densities mostly 5-17 moose per 1000 ha; the north heavier in weight.
    int inRange = 0, areaYears = 0;
    for (const auto& t : truth) {
        // County and national rows (afo "0") and 2011 are skipped; the count below then expects
        // exactly one row per area and year from SeedFirstYear to SeedLastYear.
        if (t.at("afo") == "0" || t.at("ar") == "2011")
            continue;
        ++areaYears;
        const double d = number(t.at("vintertathet"));
        // The bool adds 1 when the density lies in 5..17 inclusive; at least 80 % of area-years
        // must do so, while every one must exceed 2.
        inRange += d >= 5 && d <= 17;
        EXPECT_GT(d, 2) << t.at("lan") << "-" << t.at("afo") << " " << t.at("ar");
    }
    EXPECT_EQ(areaYears, 131 * (SeedLastYear - SeedFirstYear + 1));
    EXPECT_GE(inRange, 0.8 * areaYears);
    double north = 0, south = 0;
    for (const auto& r : stats) {
        // The 2020 county rows of lan 25 and 12 are compared by bull weight. If the lan 25 row is
        // missing, north stays 0 and the check fails.
        if (r.at("afo") == "0" && r.at("ar") == "2020") {
            if (r.at("lan") == "25")
                north = number(r.at("slaktvikt_tjur"));
            if (r.at("lan") == "12")
                south = number(r.at("slaktvikt_tjur"));
        }
    }
    EXPECT_GT(north, south + 10);
}

TEST(SeedGenerator, TheRealisticSetVariesWhatTheImportAssumesAndRecordsItsObservationModel)
{
    const std::vector<SourceArea> all = sourceAreas();
    SeedOptions realistic;
    realistic.realistic = true;
    const SeedFiles files = GenerateSeedData(all, 2012, realistic);
    // The default options leave the observation model empty; only the realistic set writes one.
    EXPECT_TRUE(GenerateSeedData(all, 2012).observationModel.empty());
    // The mortality departs from the import's 2 % (and the bundled 2-3 %) in most areas.
    int areaRows = 0, cowsNotAtTwo = 0, highBulls = 0;
    for (const auto& t : rows(files.groundTruth)) {
        // Only area rows of 2025 outside lan 26 are counted, which gives one row per source area,
        // 131 in all.
        if (t.at("afo") == "0" || t.at("lan") == "26" || t.at("ar") != "2025")
            continue;
        ++areaRows;
        // The comparison with 2 is exact, so only a mortality that reads back as exactly 2 counts
        // as unchanged. By integer division more than 65 areas must differ, and more than 43 must
        // have a bull mortality of 4 or more.
        cowsNotAtTwo += number(t.at("kododlighet")) != 2;
        highBulls += number(t.at("tjurdodlighet")) >= 4;
        EXPECT_GT(number(t.at("vintertathet")), 2) << t.at("lan") << "-" << t.at("afo");
    }
    EXPECT_EQ(areaRows, 131);
    EXPECT_GT(cowsNotAtTwo, 131 / 2);
    EXPECT_GT(highBulls, 131 / 3);
    // One line per area: a share saturate, every noise level of moose seen per hour 10-20 %.
    const auto model = rows(files.observationModel);
    ASSERT_EQ(model.size(), 131u);
    int saturating = 0;
    for (const auto& m : model) {
        // An area counts as saturating when halvmattnad is positive. With integer division, 131 /
        // 4 = 32 and 131 * 3 / 4 = 98, so between 33 and 97 areas must saturate.
        saturating += number(m.at("halvmattnad")) > 0;
        EXPECT_GE(number(m.at("obs_brus")), 0.1);
        EXPECT_LE(number(m.at("obs_brus")), 0.2);
    }
    EXPECT_GT(saturating, 131 / 4);
    EXPECT_LT(saturating, 131 * 3 / 4);
}

TEST(SeedGenerator, ASourceRowThatCannotBeReadIsNamedByItsLine)
{
    // Each case pairs source text that must be refused with a piece of text its error message must
    // contain.
    const struct
    {
        const char* text;
        const char* line;
    } cases[] = {
        {"afo_id,county_code,name,land_area_ha,valid_to\n01-001,01,Norrtälje,143354.2,2022\n01-002,01,Sigtuna,abc,2022\n",
         "Rad 3"},
        {"afo_id,county_code,name,land_area_ha,valid_to\n09-001,09,Gotland,1000,2022\n", "Rad 2"},
        {"afo_id,county_code,name,land_area_ha,valid_to\n01001,01,X,1000,2022\n", "Rad 2"},
        {"afo_id,county_code,name,land_area_ha,valid_to\n", "tom"},
    };
    // The cases are a non-numeric land area on the third line, a row of county 09, an id with no
    // dash, and a header with no rows at all.
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        std::vector<SourceArea> areas;
        std::string error;
        EXPECT_FALSE(ReadSourceAreas(in, areas, error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
    }
}
