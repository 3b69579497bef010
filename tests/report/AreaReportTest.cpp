// The report's content: when a report can be made, which parts a session has computed, and the
// outlook's and planner's answers as the window holds them.
#include "app/estimation/EstimationSession.h"
#include "support/AreaSession.h"
#include "support/TestWorkspace.h"

#include "app/session/WindowHandlers.h"
#include "outlook/OutlookView.h"
#include "report/AreaReport.h"
#include "core/NumberFormat.h"
#include "report/ReportMenu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace ravik {
namespace {

// Every text of a section, one after the other: paragraphs, captions, headers and cells.
std::string sectionText(const ReportDocument& doc, const std::string& title)
{
    // Blocks are joined in order. Each table cell ends in "|", so a row reads as "2026|9,0|…|" and
    // tests can search for whole runs of cells. A chart appears only as "[diagram]" and its
    // caption. Sections sharing a title are all included.
    std::string text;
    for (const ReportSection& s : doc.sections) {
        if (s.title != title)
            continue;
        for (const ReportBlock& b : s.blocks) {
            if (const auto* p = std::get_if<ReportParagraph>(&b))
                text += p->text + "\n";
            else if (const auto* h = std::get_if<ReportSubheading>(&b))
                text += h->text + "\n";
            else if (const auto* c = std::get_if<ReportChart>(&b))
                text += "[diagram] " + c->caption + "\n";
            else if (const auto* t = std::get_if<ReportTable>(&b)) {
                text += t->caption + "\n";
                for (const auto& row : t->rows)
                    for (const std::string& cell : row)
                        text += cell + "|";
                text += "\n";
            }
        }
    }
    return text;
}

OutlookSeason season(int year, double median)
{
    OutlookSeason s;
    s.year = year;
    // Five density values at median −2, −1, median, +1 and +2. With a median of 9 the report shows
    // 9,0, then 8,0–10,0 and 7,0–11,0.
    s.bands[static_cast<std::size_t>(OutlookQuantity::WinterDensity)] = {median - 2, median - 1, median, median + 1,
                                                                         median + 2};
    s.bands[static_cast<std::size_t>(OutlookQuantity::HarvestTotal)].p50 = 40;
    // 0.125 is expected in the report as "12,5 %".
    s.pBelowThreshold = 0.125;
    s.expectedMeatKg = 5000;
    return s;
}

// The window's outlook page after a run of one alternative and a plan.
OutlookPage ranPage()
{
    OutlookPage page;
    // One used alternative, typed as text with a decimal comma as the window holds it.
    page.alternatives[0] = {true, "2,5", "50", "55", true, 0, "", ""};
    page.runs = "20";
    page.years = "2";
    page.firstYear = 2026;
    // The outlook is begun and then finished with a made-up result, the same begin/finish pairing
    // the planner uses below.
    const auto request = OutlookBegin(page);
    EXPECT_TRUE(request);
    OutlookResult result;
    result.threshold = 4;
    result.alternatives.resize(1);
    // The result's choice is taken from the request, so the finish matches it to the alternative.
    result.alternatives[0].choice = request->choices[0];
    result.alternatives[0].seasons = {season(1, 9), season(2, 8)};
    OutlookFinish(page, *request, result);
    page.goalLow = "8";
    page.goalHigh = "10";
    const auto plan = PlanBegin(page);
    EXPECT_TRUE(plan);
    PlanResult answer;
    // 0.8437 must print as "84,4 %" and 300.4 as "300" in the plan table.
    answer.best.estimate = {PlanChoice({}, 2.1, 55, 45), 0.8437, 300.4};
    answer.best.harvest = {{30, 20, 50, 100}, {31, 20, 49, 100}, {29, 21, 50, 100}};
    answer.curve = {{PlanChoice({}, 2, 55, 45), 0.8, 280}};
    EXPECT_TRUE(PlanFinish(page, *plan, answer));
    return page;
}

TEST(AreaReport, IsRefusedWithoutAnAreaOrItsEstimateAndAsksForNoFile)
{
    test::TestWorkspace fresh;
    fresh.firstStart();
    test::AreaSession loaded;
    loaded.choose();
    loaded.runTimers();
    ASSERT_TRUE(loaded.ws().model.AreaLoaded);
    // Each case is a workspace, its scripted host and the text its problem must start with.
    const std::tuple<Workspace*, ScriptedHost*, const char*> cases[] = {
        {&fresh.ws, &fresh.host, "Inget område är valt"}, {&loaded.ws(), &loaded.t.host, "Området är inte skattat"}};
    for (const auto& [ws, hostOf, says] : cases) {
        const std::optional<std::string> problem = ReportProblem(*ws);
        ASSERT_TRUE(problem) << says;
        // rfind at position 0 checks that the problem begins with the expected text.
        EXPECT_EQ(problem->rfind(says, 0), 0u) << *problem;
        ScriptedHost& host = *hostOf;
        host.clear();
        // An empty inputs provider is installed: the refused click must show the problem as its
        // only message and open no file dialog.
        InstallReportMenu(*ws, {});
        MenuClick(*ws, MenuId::mnu_skaparapport);
        ASSERT_EQ(host.messages().size(), 1u) << says;
        EXPECT_EQ(host.messages()[0].text, *problem);
        EXPECT_TRUE(host.fileDialogs().empty());
    }
}

TEST(AreaReport, LeavesOutWhatTheSessionHasNotComputedWithALineSayingSo)
{
    test::AreaSession session;
    session.choose();
    session.runTimers();
    // No page is passed, so the outlook and plan sections keep their titles but only say that
    // nothing was computed.
    const ReportDocument bare = AreaReport(session.ws(), ReportInputs{"1.0.0.1", "2026-03-01", "", "", {}, nullptr});
    std::vector<std::string> titles;
    for (const ReportSection& s : bare.sections)
        titles.push_back(s.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Området", "Underlaget", "Skattningen", "Prognosen",
                                                "Avskjutningsplanen", "Förutsättningar"}));
    EXPECT_EQ(bare.areaName, "Testområdet, Stockholms län");
    EXPECT_NE(sectionText(bare, "Prognosen").find("har inte beräknats"), std::string::npos);
    EXPECT_NE(sectionText(bare, "Avskjutningsplanen").find("Ingen avskjutningsplan"), std::string::npos);
    EXPECT_NE(sectionText(bare, "Skattningen").find("Sannolikhetsskattningen har inte körts"), std::string::npos);

    const OutlookPage page = ranPage();
    const ReportDocument full = AreaReport(session.ws(), ReportInputs{"1.0.0.1", "2026-03-01", "", "", {}, &page});
    const std::string outlook = sectionText(full, "Prognosen");
    for (const char* part : {"[diagram]", "12,5 %", "2026|9,0|8,0–10,0|7,0–11,0|40|5,0|", "2,5|50 %|55 %|ja|"})
        EXPECT_NE(outlook.find(part), std::string::npos) << part << "\n" << outlook;
    const std::string plan = sectionText(full, "Avskjutningsplanen");
    for (const char* part : {"Bästa plan|2,1|55 %|45 %|84,4 %|300|", "2026|30|20|50|100|", "[diagram]", "8–10"})
        EXPECT_NE(plan.find(part), std::string::npos) << part << "\n" << plan;
    EXPECT_NE(sectionText(full, "Förutsättningar").find("5489"), std::string::npos) << "the outlook's seed";
}

} // namespace
} // namespace ravik

namespace ravik {
namespace {

TEST(ReportMenu, WritesTheEstimatedAreaWhereThePersonChoseAndSaysSo)
{
    test::EstimationSession s;
    s.choose();
    ASSERT_TRUE(s.runChain());
    ASSERT_FALSE(ReportProblem(s.ws)) << *ReportProblem(s.ws);
    InstallReportMenu(s.ws, [] { return ReportInputs{"1.0.0.1", "", "", "", {}, nullptr}; });
    const std::string path = s.t.dir.folder() + "rapport.html";
    s.t.host.clear();
    // The queued text answers the save dialog with this path.
    s.t.host.queueText(path);
    MenuClick(s.ws, MenuId::mnu_skaparapport);
    ASSERT_EQ(s.t.host.fileDialogs().size(), 1u);
    EXPECT_TRUE(s.t.host.fileDialogs()[0].request.askOverwrite);
    ASSERT_EQ(s.t.host.messages().size(), 1u);
    EXPECT_EQ(s.t.host.messages()[0].text, "Rapporten sparades som " + path + ".");
    std::ifstream in(path);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("Testområdet"), std::string::npos);
    EXPECT_NE(html.find("2026-03-01"), std::string::npos) << "the date of the session's clock";
    // The density formatted with one decimal must appear as a whole element text between tags.
    EXPECT_NE(html.find(">" + F4(s.ws.model.WinterDensity, 1) + "<"), std::string::npos);
    EXPECT_FALSE(s.t.host.busy());

    // Cancelled: nothing written, nothing said.
    s.t.host.clear();
    // A dialog answered with nothing counts as cancelled, so no message may follow.
    s.t.host.queueText(std::nullopt);
    MenuClick(s.ws, MenuId::mnu_skaparapport);
    EXPECT_TRUE(s.t.host.messages().empty());
}

} // namespace
} // namespace ravik
