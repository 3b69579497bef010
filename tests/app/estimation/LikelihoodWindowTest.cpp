/*
 * Tests the window side of the likelihood estimate: the report section for each run outcome, the
 * progress panel and its cancel button, the band on the chart, and the menu choice between the
 * classic and the likelihood settings. LikelihoodSession keeps every job handed to the
 * runLikelihood hook instead of starting a thread. Each test then drives a job itself, through run
 * or cancel, or by passing its serial to LikelihoodFinished. The order is always the same: choose
 * an area, run the classic chain, then finish or cancel the job that was kept.
 */
#include "app/estimation/Estimation.h"
#include "app/estimation/EstimationView.h"
#include "app/estimation/LikelihoodHandlers.h"
#include "app/estimation/LikelihoodJob.h"
#include "app/estimation/LikelihoodView.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"

#include "EstimationSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ravik;
using ravik::test::EstimationSession;

namespace {

using Outcome = LikelihoodRun::Outcome;

// Every report section except the empty one for Outcome::None opens with these blank lines and
// this heading, using the CRLF line endings the report uses.
const std::string Head = "\r\n\r\nRavik:s sannolikhetsskattning\r\n\r\n";

// A finished estimate with fixed numbers, so the expected report text and chart points can be
// written out literally. A summerDensity of 8.44 shows the rounding to one decimal (8,4), and the
// single warning exercises the warning line.
LikelihoodEstimate fakeEstimate(int lastYear)
{
    LikelihoodEstimate e;
    e.ok = true;
    e.lastYear = lastYear;
    e.winterDensity = 6.1;
    e.summerDensity = 8.44;
    e.fit.winter80 = {5.2, 7.0};
    e.fit.winter95 = {4.6, 7.9};
    e.fit.summer80 = {7.3, 9.6};
    e.fit.summer95 = {6.5, 10.8};
    e.warnings = {"Färre än sex år med älgobservationer: skattningen vilar på för lite data."};
    e.densityPosition = 93;
    e.capacityPosition = 41;
    e.capacityTrend = 0.8;
    return e;
}

// An estimation session whose window runs no thread: the jobs handed over are kept for the test
// to finish.
struct LikelihoodSession : EstimationSession
{
    // Jobs in the order the window started them. A test finishes one by calling run on the test
    // thread, or by passing its serial to LikelihoodFinished.
    std::vector<std::shared_ptr<LikelihoodJob>> jobs;

    LikelihoodSession()
    {
        // Replaces the hook that would start the job on a thread, so no estimate is computed until
        // the test asks for it.
        ws.view.hooks.runLikelihood = [this](std::shared_ptr<LikelihoodJob> job) { jobs.push_back(std::move(job)); };
    }
    int lastYear() const
    {
        // The year of the record at index YearsWithHarvest, used as the area's last year with
        // data. A fake estimate built with it names the same last year as a real one would.
        return ws.area.AreaYears[static_cast<std::size_t>(ws.area.AreaHeader.YearsWithHarvest)].year;
    }
    std::vector<std::string> panelTexts(int W = 900, int H = 300) const
    {
        std::vector<std::string> texts;
        // Keeps only the strings of the panel laid out at the given size, so a test can look for
        // one line with contains.
        for (const PanelText& t : ProgressPanelItems(ws, W, H).texts)
            texts.push_back(t.text);
        return texts;
    }
    const ChartSeries& series(const std::string& title) const
    {
        // Looks the series up by title in Chart5, where the band is drawn. Throwing makes a
        // missing series fail the test, instead of passing a check for empty points.
        for (const ChartSeries& s : ws.view.chart(ChartId::Chart5).series)
            if (s.title == title)
                return s;
        throw std::runtime_error("no series " + title);
    }
};

bool contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

// LikelihoodSectionText alone, without a session. None gives nothing. A cancel needs no estimate
// (nullptr). A finished run whose estimate is not ok says that no replay reached the last year. A
// full estimate lists the density before the hunt, then after it, each with its intervals,
// followed by its warnings and a closing note.
TEST(LikelihoodWindow, TheReportSectionOfEachOutcome)
{
    const LikelihoodEstimate e = fakeEstimate(2023);
    LikelihoodEstimate failed;
    LikelihoodEstimate open = e;
    // A NaN bound stands for an interval that has no value on one side. The text then shows okänt
    // for the whole interval, as the check below expects.
    open.fit.winter95 = {std::numeric_limits<double>::quiet_NaN(), 7.9};
    open.warnings.clear();
    const struct
    {
        Outcome outcome;
        const LikelihoodEstimate* estimate;
        char separator;
        std::string text;
    } cases[] = {
        {Outcome::None, &e, ',', ""},
        {Outcome::Cancelled, nullptr, ',', Head + "Skattningen avbröts innan den blev klar."},
        {Outcome::Finished, &failed, ',',
         Head + "Ingen skattning: ingen återspelning av historiken nådde sista året med data."},
        {Outcome::Finished, &e, ',',
         Head + "Före jakt 2023: 8,4 per 1000 hektar\r\nIntervall: 7,3–9,6 (80 %) och 6,5–10,8 (95 %)\r\n\r\n"
                "Efter jakt 2023: 6,1 per 1000 hektar\r\nIntervall: 5,2–7,0 (80 %) och 4,6–7,9 (95 %)\r\n\r\n"
                "Varning: Färre än sex år med älgobservationer: skattningen vilar på för lite data.\r\n\r\n"
                "Med 80 % respektive 95 % sannolikhet ligger tätheten inom intervallen, om modellen beskriver "
                "området väl. Under Funktioner väljer du vilken skattning simuleringen fortsätter från."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LikelihoodSectionText(c.outcome, c.estimate, c.separator), c.text);

    // The separator is the decimal mark, so with '.' the density 6,1 is written as 6.1. Since the
    // warnings were cleared, no Varning line appears.
    const std::string dot = LikelihoodSectionText(Outcome::Finished, &open, '.');
    EXPECT_NE(dot.find("Efter jakt 2023: 6.1 per 1000 hektar\r\nIntervall: 5.2–7.0 (80 %) och okänt (95 %)"), std::string::npos) << dot;
    EXPECT_EQ(dot.find("Varning"), std::string::npos);
}

// With the likelihood menu item off, the classic chain hands over no job. The report is the
// classic one alone, the panel stays hidden and the band's series has no points.
TEST(LikelihoodWindow, OffTheEstimationAndItsReportAreAsBefore)
{
    LikelihoodSession s;
    s.choose();
    ASSERT_TRUE(s.runChain());
    EXPECT_TRUE(s.jobs.empty());
    EXPECT_EQ(s.report(), EstimationReportText(s.ws));
    EXPECT_FALSE(s.ws.view.widget(WidgetId::ProgressPanel).visible);
    EXPECT_FALSE(MenuItemAvailable(s.ws, MenuId::mnu_fortsattsannolikhet)) << "no estimate to continue from";
    EXPECT_TRUE(s.series("Sannolikhetsskattning").points.empty());
}

// The whole life of one estimate. With mnu_sannolikhet checked, the classic chain ends by handing
// over one job, and the classic report is held back until that job's result arrives.
TEST(LikelihoodWindow, OnTheReportWaitsForTheEstimateThenTheChoiceSwitchesTheSettings)
{
    LikelihoodSession s;
    Workspace& ws = s.ws;
    MenuClick(ws, MenuId::mnu_sannolikhet);
    EXPECT_TRUE(MenuItemChecked(ws, MenuId::mnu_sannolikhet));
    s.choose();
    ASSERT_TRUE(s.runChain());

    // The classic estimation has finished; its report waits behind the panel for the estimate.
    ASSERT_EQ(s.jobs.size(), 1u);
    EXPECT_TRUE(LikelihoodRunning(ws));
    EXPECT_TRUE(s.report().empty());
    EXPECT_TRUE(ws.view.widget(WidgetId::ProgressPanel).visible);
    EXPECT_TRUE(contains(s.panelTexts(), "Beräknar Ravik:s sannolikhetsskattning"));
    const int serial = s.jobs[0]->serial();
    // Progress is addressed by the job's serial. Here 30 evaluations are done of about 120
    // expected.
    LikelihoodProgressUpdate(ws, serial, 30, 120);
    EXPECT_TRUE(contains(s.panelTexts(), "Utvärderingar: 30 av cirka 120"));
    EXPECT_EQ(ProgressPanelItems(ws, 900, 300).barFill, 75);
    EXPECT_FALSE(MenuItemAvailable(ws, MenuId::mnu_fortsattsannolikhet)) << "not while it runs";

    const std::string classic = EstimationReportText(ws);
    const LikelihoodEstimate e = fakeEstimate(s.lastYear());
    // Finishing appends the section to the classic report, which is unchanged, hides the panel and
    // leaves the host no longer busy.
    LikelihoodFinished(ws, serial, e);
    EXPECT_EQ(s.report(), classic + LikelihoodSectionText(Outcome::Finished, &e, ','));
    EXPECT_FALSE(ws.view.widget(WidgetId::ProgressPanel).visible);
    EXPECT_FALSE(s.t.host.busy());

    // The band stands beside the last year's classic bar.
    const double x = s.lastYear() + 0.35;
    // The band sits 0.35 to the right of the last year, beside that year's classic bar. Each
    // interval is two points at the same x, low first, then high.
    EXPECT_EQ(s.series("Sannolikhetsskattning").points, (std::vector<ChartPoint>{{x, 6.1}}));
    EXPECT_EQ(s.series("80 %").points, (std::vector<ChartPoint>{{x, 5.2}, {x, 7.0}}));
    EXPECT_EQ(s.series("95 %").points, (std::vector<ChartPoint>{{x, 4.6}, {x, 7.9}}));
    // The left axis grows to take in the top of the 95 % interval.
    EXPECT_GE(ws.view.chart(ChartId::Chart5).left.max, 7.9);

    // Continuing from the likelihood estimate replays with its settings; the band stays.
    const EstimationState best = ws.calibration.estimation;
    // The classic estimate is still the chosen one. The EstimationState copied above keeps its
    // best settings for the switch back below.
    EXPECT_FALSE(ChosenLikelihoodEstimate(ws));
    ASSERT_TRUE(MenuItemAvailable(ws, MenuId::mnu_fortsattsannolikhet));
    // Choosing the likelihood estimate writes its density and capacity positions to the two
    // sliders. It writes its trend to both the calibration and the area header.
    MenuClick(ws, MenuId::mnu_fortsattsannolikhet);
    EXPECT_TRUE(MenuItemChecked(ws, MenuId::mnu_fortsattsannolikhet));
    EXPECT_EQ(ws.controls[ControlId::Trk_density], 93);
    EXPECT_EQ(ws.controls[ControlId::Trk_barkraftovrig], 41);
    EXPECT_DOUBLE_EQ(ws.calibration.CapacityTrend, 0.8);
    EXPECT_DOUBLE_EQ(ws.area.AreaHeader.AreaCapacityTrend, 0.8);
    ASSERT_TRUE(ChosenLikelihoodEstimate(ws));
    EXPECT_EQ(ChosenLikelihoodEstimate(ws)->densityPosition, 93);
    // Running the chain again replays the history from the chosen settings up to season 11, and
    // the 80 % band is still drawn.
    ASSERT_TRUE(s.runChain());
    EXPECT_EQ(ws.hunt.SeasonIndex, 11) << "the history is replayed";
    EXPECT_EQ(s.series("80 %").points.size(), 2u);

    // And back to the classic estimate's best settings.
    MenuClick(ws, MenuId::mnu_fortsattklassisk);
    // The classic best positions are doubles, so each is rounded to the nearest slider step before
    // it is compared.
    EXPECT_EQ(ws.controls[ControlId::Trk_density], static_cast<int>(std::lround(best.BestDensityPosition)));
    EXPECT_EQ(ws.controls[ControlId::Trk_barkraftovrig], static_cast<int>(std::lround(best.BestCapacityPosition)));
    EXPECT_DOUBLE_EQ(ws.calibration.CapacityTrend, best.BestCapacityTrend);
    EXPECT_FALSE(ChosenLikelihoodEstimate(ws));

    // An estimate belongs to its area and start year.
    ws.area.StartYearIndex += 1;
    // The estimate is tied to an owner made of the area and its start year. Moving the start year
    // hides both the menu item and the band, and moving it back brings the band back, so the
    // estimate was kept rather than discarded.
    EXPECT_FALSE(MenuItemAvailable(ws, MenuId::mnu_fortsattsannolikhet));
    EXPECT_FALSE(LikelihoodBand(ws));
    ws.area.StartYearIndex -= 1;
    EXPECT_TRUE(LikelihoodBand(ws));
}

// Covers cancelling from the panel's button, and the two cases in which a result is dropped: a
// newer estimation has started, or the area has changed.
TEST(LikelihoodWindow, AvbrytStopsTheEstimateAndANewEstimationDropsTheOneOnItsWay)
{
    LikelihoodSession s;
    Workspace& ws = s.ws;
    MenuClick(ws, MenuId::mnu_sannolikhet);
    s.choose();
    ASSERT_TRUE(s.runChain());
    ASSERT_EQ(s.jobs.size(), 1u);

    const ProgressPanelContent panel = ProgressPanelItems(ws, 900, 300);
    // Clicks five pixels inside the cancel button's top-left corner, as the panel lays it out at
    // width 900.
    ProgressPanelClick(ws, 900, panel.cancelLeft + 5, panel.cancelTop + 5);
    EXPECT_TRUE(s.jobs[0]->cancelled());
    EXPECT_TRUE(contains(s.panelTexts(), "Avbryter Ravik:s sannolikhetsskattning …"));
    LikelihoodEstimate stopped;
    stopped.fit.cancelled = true;
    // A cancelled job still reports back. The fit's cancelled flag turns the section into the
    // cancelled text, and nothing is left to continue from.
    LikelihoodFinished(ws, s.jobs[0]->serial(), stopped);
    EXPECT_TRUE(s.report().ends_with(Head + "Skattningen avbröts innan den blev klar.")) << s.report();
    EXPECT_FALSE(MenuItemAvailable(ws, MenuId::mnu_fortsattsannolikhet));
    EXPECT_FALSE(ws.view.widget(WidgetId::ProgressPanel).visible);

    // A second estimation: its likelihood estimate is dropped when a third one starts.
    s.t.host.clear();
    ButtonClick(ws, WidgetId::btn_nykalib);
    ASSERT_TRUE(s.runChain());
    ASSERT_EQ(s.jobs.size(), 2u);
    // Starting another estimation while job 1 is pending cancels job 1. Its late result then adds
    // nothing to the report.
    ButtonClick(ws, WidgetId::btn_nykalib);
    EXPECT_TRUE(s.jobs[1]->cancelled());
    LikelihoodFinished(ws, s.jobs[1]->serial(), fakeEstimate(s.lastYear()));
    EXPECT_TRUE(s.report().empty()) << "the dropped estimate shows nothing";
    ASSERT_TRUE(s.runChain());
    ASSERT_EQ(s.jobs.size(), 3u);
    // Each new job gets a larger serial than the one before, so results from older jobs carry
    // smaller serials.
    EXPECT_GT(s.jobs[2]->serial(), s.jobs[1]->serial());

    // The area changed while the third one ran: its report is not shown, its panel goes.
    ws.area.StartYearIndex += 1;
    // The serial matches, but the start year moved after the job began. The result is therefore
    // discarded, the panel is hidden and there is no current estimate.
    LikelihoodFinished(ws, s.jobs[2]->serial(), fakeEstimate(s.lastYear()));
    EXPECT_TRUE(s.report().empty());
    EXPECT_FALSE(ws.view.widget(WidgetId::ProgressPanel).visible);
    EXPECT_FALSE(CurrentLikelihoodEstimate(ws));
}

// The job estimates from a copy taken when the classic chain finished, so moving a slider
// afterwards does not change what run computes.
TEST(LikelihoodWindow, TheJobEstimatesFromTheCopyTakenAtTheClassicFinish)
{
    LikelihoodSession s;
    Workspace& ws = s.ws;
    MenuClick(ws, MenuId::mnu_sannolikhet);
    s.choose();
    ASSERT_TRUE(s.runChain());
    ASSERT_EQ(s.jobs.size(), 1u);
    // The session moves on meanwhile; the job has its own copy.
    ws.controls.set(ControlId::Trk_density, 5);
    int calls = 0;
    // run is called directly on the test thread. Its callback receives (done, expected) progress
    // and must be called at least once.
    const LikelihoodEstimate e = s.jobs[0]->run([&calls](int, int) { ++calls; });
    ASSERT_TRUE(e.ok);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(e.lastYear, s.lastYear());
    // The intervals nest around the point estimate: the 95 % low is at most the 80 % low, which is
    // at most the estimate, which is at most the 80 % high, which is at most the 95 % high.
    EXPECT_LE(e.fit.winter95.low, e.fit.winter80.low);
    EXPECT_LE(e.fit.winter80.low, e.winterDensity);
    EXPECT_LE(e.winterDensity, e.fit.winter80.high);
    EXPECT_LE(e.fit.winter80.high, e.fit.winter95.high);
    LikelihoodFinished(ws, s.jobs[0]->serial(), e);
    EXPECT_NE(s.report().find(Head + "Före jakt " + std::to_string(s.lastYear())), std::string::npos) << s.report();

    // A job asked to stop returns soon, without an estimate.
    LikelihoodJob stopped(ws, 99);
    int evaluations = 0;
    const LikelihoodEstimate none = stopped.run([&](int done, int) {
        evaluations = std::max(evaluations, done);
        // Cancelling from inside the progress callback once five evaluations are done must stop
        // the search before 40, leaving an estimate that is not ok.
        if (done >= 5)
            stopped.cancel();
    });
    EXPECT_FALSE(none.ok);
    EXPECT_LT(evaluations, 40);
}

// Each survey line gives its year, method, density and CV as a percentage. A used survey adds the
// replay's density and the residual to two decimals, so 0.8345 is shown as 0,83. An unused survey
// says it lies outside the replayed years.
TEST(LikelihoodWindow, TheReportListsEachSurveyWithTheReplaysDensityAndResidual)
{
    LikelihoodEstimate e = fakeEstimate(2023);
    e.warnings.clear();
    e.surveys = {{{2019, 9.5, 0.2, SurveyMethod::Aerial}, true, 8.04, 0.8345},
                 {{2008, 7, 0.3, SurveyMethod::PelletGroup}, false, 0, 0}};
    const std::string t = LikelihoodSectionText(Outcome::Finished, &e, ',');
    EXPECT_NE(t.find("(95 %)\r\n\r\nInventeringar (täthet efter jakt, älgar per 1000 hektar):\r\n"
                     "2019 flyginventering: 9,5 (CV 20 %), återspelningen 8,0, residual 0,83\r\n"
                     "2008 spillningsinventering: 7,0 (CV 30 %), användes inte (utanför de återspelade åren)\r\n"
                     "Residualen är log(inventering / återspelning) i inventeringens standardavvikelser.\r\n\r\n"
                     "Med 80 %"),
              std::string::npos)
        << t;
}

// The server's survey answer has one line per survey, giving year, density, CV and method
// separated by semicolons. Both surveys reach the area page and the job. In the estimate the 1990
// survey comes first although it is listed second, and only the 2016 survey falls inside the
// replay.
TEST(LikelihoodWindow, TheTablesSurveysGoIntoTheEstimateAndItsReport)
{
    LikelihoodSession s;
    Workspace& ws = s.ws;
    s.server.surveys = "2016;9;0.2;flyginventering\n1990;9;0.2;annan\n";
    MenuClick(ws, MenuId::mnu_sannolikhet);
    s.choose();
    ASSERT_EQ(ws.view.areaPage.surveys.size(), 2u);
    ASSERT_TRUE(s.runChain());
    ASSERT_EQ(s.jobs.size(), 1u);
    const LikelihoodEstimate e = s.jobs[0]->run([](int, int) {});
    ASSERT_TRUE(e.ok);
    ASSERT_EQ(e.surveys.size(), 2u);
    EXPECT_EQ(e.surveys[0].survey.year, 1990);
    EXPECT_FALSE(e.surveys[0].used);
    EXPECT_TRUE(e.surveys[1].used);
    EXPECT_GT(e.surveys[1].replayDensity, 0);
    LikelihoodFinished(ws, s.jobs[0]->serial(), e);
    EXPECT_NE(s.report().find("2016 flyginventering: 9,0 (CV 20 %), återspelningen "), std::string::npos) << s.report();
}
