// ravik-cli report: the same numbers as estimate --json and plan --json with the same seed, in
// the PDF and in the HTML, and bad input that writes nothing.
#include "cli/CliTestSupport.h"
#include "cli/FreshServer.h"
#include "support/TempDir.h"

#include "core/NumberFormat.h"
#include "shared/ExitStatus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ravik::cli;
using namespace ravik::cli::test;

namespace {

std::string fileText(const std::filesystem::path& path)
{
    // Binary mode keeps the PDF's bytes unchanged for the header and font checks below.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of a PDF as pdftotext reads it, or nothing when pdftotext is not installed.
std::optional<std::string> pdfText(const std::filesystem::path& pdf)
{
    const std::filesystem::path txt = pdf.string() + ".txt";
    // The text file lands beside the PDF with .txt added, and stderr is discarded. Any nonzero
    // exit of the command, including a missing pdftotext, gives nullopt.
    const std::string command = "pdftotext -enc UTF-8 '" + pdf.string() + "' '" + txt.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    return fileText(txt);
}

std::string oneDecimal(double x)
{
    // Formats with ravik::F4 to one decimal, so the expected strings follow that function's style
    // and not the stream's.
    return ravik::F4(x, 1);
}

} // namespace

TEST(CliReport, HoldsTheNumbersOfEstimateAndPlanInPdfAndHtml)
{
    ravik::test::TempDir dir;
    // Each command on a fresh server: an estimate stores its calibration, and the next import
    // of the area would start from it.
    FreshServer forEstimate, forPlan, forPdf, forHtml;
    // The estimate and the plan each get their own fresh server, as do the two report runs, so no
    // run starts from a calibration another one stored.
    const CliResult estimate = cli({"estimate", "--area", "5/7", "--server", forEstimate.url, "--json"});
    ASSERT_EQ(estimate.status, ExitOk) << estimate.err;
    const CliResult plan = cli({"plan", "--area", "5/7", "--server", forPlan.url, "--goal", "12-16", "--years", "2",
                                "--runs", "200", "--json"});
    ASSERT_EQ(plan.status, ExitOk) << plan.err;

    const auto pdf = dir.path() / "rapport.pdf";
    const auto html = dir.path() / "rapport.html";
    // Arguments shared by the PDF and HTML runs; each run adds its own server and output path.
    const std::vector<std::string> common{"report", "--area", "5/7", "--plan-goal", "12-16", "--plan-years", "2",
                                          "--runs", "200"};
    std::vector<std::string> args = common;
    args.insert(args.end(), {"--server", forPdf.url, "--out", pdf.string()});
    const CliResult r = cli(args);
    ASSERT_EQ(r.status, ExitOk) << r.err;
    args = common;
    args.insert(args.end(), {"--server", forHtml.url, "--format", "html", "--out", html.string()});
    ASSERT_EQ(cli(args).status, ExitOk);

    const std::string winter = oneDecimal(jsonValue(estimate.out, "WinterDensity"));
    const std::string spread = oneDecimal(jsonValue(estimate.out, "DensitySpread"));
    // Read after "best", so the probability is the best plan's and not a curve point's.
    const double pGoal = jsonValue(plan.out.substr(plan.out.find("\"best\"")), "p_goal");
    const std::string percent = ravik::F4(100 * pGoal, 1) + " %";
    const std::string htmlText = fileText(html);
    const std::optional<std::string> pdfWords = pdfText(pdf);
    ASSERT_TRUE(pdfWords) << "pdftotext (poppler-utils) is needed to read the PDF";
    // The same checks run on both formats; pdfWords is only dereferenced after the assert above.
    for (const std::string* text : {&htmlText, &*pdfWords}) {
        EXPECT_NE(text->find("Ydre, Östergötland"), std::string::npos);
        // The winter density and its ± on the row of the winter population.
        const std::size_t row = text->find("Efter jakt (vinterstam)");
        ASSERT_NE(row, std::string::npos);
        // Only the 200 characters after the row label are searched, so the numbers must be on that
        // row or just after it.
        const std::string near = text->substr(row, 200);
        EXPECT_NE(near.find(winter), std::string::npos) << winter << " in " << near;
        EXPECT_NE(near.find(spread), std::string::npos) << spread << " in " << near;
        EXPECT_NE(text->find(percent), std::string::npos) << percent;
    }
    EXPECT_NE(pdfWords->find("Sida 1 av"), std::string::npos);

    const std::string bytes = fileText(pdf);
    // rfind at position 0 checks only that the file begins with the PDF header.
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_LT(bytes.size(), 1000000u);
    EXPECT_NE(bytes.find("/FontFile2"), std::string::npos) << "the fonts are embedded";
    EXPECT_EQ(htmlText.find("<img"), std::string::npos) << "charts are inline SVG";
}

TEST(CliReport, BadInputSaysWhyInSwedishAndWritesNothing)
{
    ravik::test::TempDir dir;
    const std::string out = (dir.path() / "r.pdf").string();
    const std::string file = (dir.path() / "fil").string();
    std::ofstream(file) << "x";
    // Each case holds the arguments after report, the expected status and a phrase of the error.
    // Bad options give ExitUsage. Output paths whose folder is missing, that run through a plain
    // file, or that name a folder give ExitFailure.
    const struct
    {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--area", "5/7"}, ExitUsage, "Ange filen rapporten ska sparas i med --out"},
        {{"--area", "5/7", "--out", out, "--plan-goal", "åtta"}, ExitUsage, "LÅG-HÖG"},
        {{"--area", "5/7", "--out", out, "--plan-goal", "10-8"}, ExitUsage, "får inte vara större"},
        {{"--area", "5/7", "--out", out, "--plan-years", "3"}, ExitUsage, "--plan-goal"},
        {{"--area", "5/7", "--out", out, "--format", "docx"}, ExitUsage, "pdf eller html"},
        {{"--area", "5/7", "--out", out, "--alternative", "kvot=2"}, ExitUsage, "Okänd del av --alternative"},
        {{"--area", "5/7", "--out", out, "--method", "bayes"}, ExitUsage, "classic, likelihood eller both"},
        {{"--area", "5/7", "--out", (dir.path() / "saknas" / "r.pdf").string()}, ExitFailure, "mappen finns inte"},
        {{"--area", "5/7", "--out", file + "/r.pdf"}, ExitFailure, "mappen finns inte"},
        {{"--area", "5/7", "--out", dir.path().string()}, ExitFailure, "det är en mapp"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"report"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult r = cli(args);
        EXPECT_EQ(r.status, c.status) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // Only the file made above is left in the folder, so no case wrote a report, not even those
    // whose folder exists.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "only the file made above";
    // --help succeeds and shows the --plan-goal syntax on stdout.
    const CliResult help = cli({"report", "--help"});
    EXPECT_EQ(help.status, ExitOk);
    EXPECT_NE(help.out.find("--plan-goal LÅG-HÖG"), std::string::npos);
}
