/*
 * Drives whole estimations through EstimationSession and checks what they leave behind. The tests
 * cover the slider positions and the start year's record, the single upload and its query, the
 * report window, cancelling from the progress panel, shot-out replays, the as-written mode, and
 * the upload's answers and its send that does not wait. They also cover the start-year sweep with
 * its bars, replay restarts from controls, the observation scale and the menu item that shows the
 * last report again. Each test builds its own session, may replace the server's statistics before
 * choose, and then runs the timers until the chain ends.
 */
#include "app/area/AreaImport.h"
#include "app/estimation/CalibrationUploadHandler.h"
#include "app/estimation/Estimation.h"
#include "app/estimation/EstimationView.h"
#include "app/session/WindowHandlers.h"
#include "app/seasons/SeasonDriver.h"
#include "app/state/Workspace.h"
#include "areadata/CalibrationUpload.h"
#include "areadata/ServerClient.h"
#include "core/NumberFormat.h"
#include "support/AreaAnswers.h"
#include "support/TestWorkspace.h"

#include "EstimationSession.h"

#include <gtest/gtest.h>

using namespace ravik;
using ravik::test::AreaAnswerText;
using ravik::test::EstimationSession;
using ravik::test::TestWorkspace;

namespace {

// The value of parameter `name` of a query.
std::string parameter(const std::string& query, char name)
{
    // The name must occur in the query. For "a=x&c=0,813&d=1" and 'c', rfind of "&c=" gives 3, so
    // at becomes 4, end becomes 11, and substr(6, 5) returns "0,813".
    const std::string key = std::string(1, name) + "=";
    std::size_t at = query.rfind("&" + key);
    // A key at the very start of the query has no ampersand before it; otherwise at + 1 steps past
    // the ampersand.
    at = query.rfind(key, 0) == 0 ? 0 : at + 1;
    const std::size_t end = query.find('&', at);
    return query.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
}

TEST(Estimation, ChoosingAnAreaRunsTheWholeChain)
{
    EstimationSession s;
    Workspace& ws = s.ws;
    s.choose();
    // With no stored calibration, choose either flags an estimate to follow the base estimation or
    // has already enabled the base timer.
    EXPECT_TRUE(ws.area.EstimateAfterBase || ws.timers.enabled(ws.estimationRuntime.baseTimer))
        << "no stored calibration: the base estimation comes first";
    ASSERT_TRUE(s.runChain());

    // gtest evaluates the streamed front() only when the expectation fails, that is when at least
    // one message exists.
    EXPECT_TRUE(s.t.host.messages().empty()) << s.t.host.messages().front().text;
    EXPECT_TRUE(ws.model.AreaLoaded);
    EXPECT_TRUE(s.t.host.questions().empty());
    const EstimationState& e = ws.calibration.estimation;
    EXPECT_GE(e.Evaluations, 31);
    EXPECT_GT(e.BestFit, 0);
    EXPECT_GE(e.DensitySpread, 0.2);
    EXPECT_FALSE(ws.view.widget(WidgetId::ProgressPanel).visible);
    EXPECT_FALSE(s.t.host.busy());

    // The best settings are kept, stored in the start year's record and replayed.
    const TStatistics& y = ws.area.AreaYears[static_cast<std::size_t>(ws.area.StartYearIndex)];
    // Both sliders end at the best positions, and the start year's record keeps the capacity
    // position as CC and the best fit as R2.
    EXPECT_EQ(ws.controls[ControlId::Trk_density], static_cast<int>(e.BestDensityPosition));
    EXPECT_EQ(ws.controls[ControlId::Trk_barkraftovrig], static_cast<int>(e.BestCapacityPosition));
    EXPECT_EQ(y.CC, ws.controls[ControlId::Trk_barkraftovrig]);
    EXPECT_DOUBLE_EQ(y.R2, e.BestFit);
    EXPECT_GT(ws.calibration.Modelfit, 0) << "the final replay has its fit";
    EXPECT_EQ(ws.hunt.SeasonIndex, 11);

    // The last upload is the best result, with the settings of its replay and the spread.
    ASSERT_FALSE(s.server.uploads.empty());
    const std::string last = s.server.uploads.back();
    // Each field is compared as the string ServerReal makes; e carries the best density position
    // divided by 10.
    EXPECT_EQ(parameter(last, 'c'), ServerReal(e.BestFit));
    EXPECT_EQ(parameter(last, 'e'), ServerReal(e.BestDensityPosition / 10)) << last;
    EXPECT_EQ(parameter(last, 'l'), ServerReal(e.DensitySpread));
    EXPECT_EQ(parameter(last, 'f'), "1072013") << "county 1, area 7, start year 2013";
    EXPECT_EQ(parameter(last, 'g'), "tkwjooqio");
    // m carries the year count, here the 12 of the session's answer; UploadQueryAndAnswers
    // likewise sends years 11 as m=11.
    EXPECT_EQ(parameter(last, 'm'), "12");
    // One estimate, one upload: the calibration it ends with, not each better step.
    EXPECT_EQ(s.server.uploads.size(), 1u);

    const std::string report = s.report();
    ASSERT_FALSE(report.empty());
    // The report gives the density before and after the hunt, separated by a blank CRLF line, and
    // the spread after "+- " with one decimal as F6 formats it.
    EXPECT_NE(report.find("Före jakt: "), std::string::npos);
    EXPECT_NE(report.find(" per 1000 hektar\r\n\r\nEfter jakt: "), std::string::npos);
    EXPECT_NE(report.find("+- " + F6(e.DensitySpread, 1)), std::string::npos);
    EXPECT_TRUE(report.ends_with("Kontrollera annan dödlighet vilken har inverkan på resultatet."));
    EXPECT_FALSE(EstimationReportText(ws).empty());
}

TEST(Estimation, AvbrytRestoresTheBestSettingsAndUploadsNothing)
{
    EstimationSession s;
    Workspace& ws = s.ws;
    s.choose();
    // Six evaluations give a best result to restore and leave the progress panel showing.
    ASSERT_TRUE(s.runUntil([&] { return ws.calibration.estimation.Evaluations >= 6; }));
    const EstimationState best = ws.calibration.estimation;
    const TStatistics before = ws.area.AreaYears[static_cast<std::size_t>(ws.area.StartYearIndex)];
    const std::size_t uploads = s.server.uploads.size();
    ASSERT_TRUE(ws.view.widget(WidgetId::ProgressPanel).visible);

    // Lays out the panel at 800 × 300 and clicks 10 px inside the top-left corner of its cancel
    // button, using the same width 800 for the click.
    const ProgressPanelContent panel = ProgressPanelItems(ws, 800, 300);
    ProgressPanelClick(ws, 800, panel.cancelLeft + 10, panel.cancelTop + 10);
    // Cancelling stops the estimation and hides the panel at once; runChain then lets the replay
    // of the best settings finish.
    EXPECT_FALSE(EstimationRunning(ws));
    EXPECT_FALSE(ws.view.widget(WidgetId::ProgressPanel).visible);
    ASSERT_TRUE(s.runChain());

    EXPECT_EQ(ws.controls[ControlId::Trk_density], static_cast<int>(best.BestDensityPosition));
    EXPECT_EQ(ws.controls[ControlId::Trk_barkraftovrig], static_cast<int>(best.BestCapacityPosition));
    EXPECT_DOUBLE_EQ(ws.calibration.CapacityTrend, best.BestCapacityTrend);
    // A cancelled estimation uploads nothing, leaves the start year's record as it was and shows
    // no report.
    EXPECT_EQ(s.server.uploads.size(), uploads);
    EXPECT_EQ(ws.area.AreaYears[static_cast<std::size_t>(ws.area.StartYearIndex)], before);
    EXPECT_TRUE(s.report().empty());
    EXPECT_TRUE(ws.model.AreaLoaded);
    EXPECT_EQ(ws.hunt.SeasonIndex, 11) << "the best settings are replayed";
}

// Wolves arrive in numbers in the last four years: more than any population the controls
// allow could feed.
AreaAnswerText overshotArea()
{
    // Field 19 is the one TheImportGivesTheModelTheAreasPredators shows feeding Vargrevir; records
    // 8 to 11 get 400.
    AreaAnswerText a(12);
    for (std::size_t i = 8; i < 12; ++i)
        a.years[i].f[19] = "400";
    return a;
}

TEST(Estimation, AShotOutReplayIsAnEvaluationAndTheAreaStays)
{
    EstimationSession s;
    Workspace& ws = s.ws;
    s.server.statistics = overshotArea().text();
    s.choose();
    ASSERT_TRUE(s.runChain());
    // The streamed front() is evaluated only on failure, when a question exists.
    EXPECT_TRUE(s.t.host.questions().empty()) << s.t.host.questions().front().text;
    EXPECT_TRUE(ws.model.AreaLoaded);
    const EstimationState& e = ws.calibration.estimation;
    EXPECT_GE(e.Evaluations, 30);
    // With every replay shot out, no fit exceeds 0, and the spread stays at 0.2, the same value an
    // upload without a best fit sends.
    EXPECT_EQ(e.BestFit, 0);
    EXPECT_DOUBLE_EQ(e.DensitySpread, 0.2);
    EXPECT_LE(ws.calibration.DensityAdjust, -29) << "each shot-out replay starts larger";
    EXPECT_FALSE(s.report().empty());
}

TEST(Estimation, AsWrittenAPopulationThatDiesOutResetsTheSession)
{
    EstimationSession s(true);
    Workspace& ws = s.ws;
    s.server.statistics = overshotArea().text();
    s.choose();
    // The result of runUntil is not checked: a message or a question ends the wait, and the checks
    // below accept either one.
    s.runUntil([&] { return !s.t.host.messages().empty() || !s.t.host.questions().empty(); });
    const bool recovery = !s.t.host.messages().empty()
                          && s.t.host.messages().front().text
                                 == "Något blev fel. Försöker återställa till \"fabriksinställningar\".";
    const bool shotOut = !s.t.host.questions().empty()
                         && s.t.host.questions().front().text.rfind("Vinterstammen är bortskjuten.", 0) == 0;
    EXPECT_TRUE(recovery || shotOut) << "as first written the session is reset";
    // The check passes on a zero best fit, on an unloaded area, or after the recovery message.
    EXPECT_TRUE(ws.calibration.estimation.BestFit == 0 || !ws.model.AreaLoaded || recovery);
}

TEST(Estimation, TheImportGivesTheModelTheAreasPredators)
{
    EstimationSession s;
    Workspace& ws = s.ws;
    AreaAnswerText a(12);
    a.years[0].f[19] = "3";
    // The decimal comma in "2,5" imports as 2.5.
    a.years[1].f[19] = "2,5";
    s.server.statistics = a.text();
    s.choose();
    const TRov& rov = ws.model.Rov;
    ASSERT_EQ(rov.Vargrevir.size(), 12u);
    EXPECT_EQ(rov.Vargrevir[0], 3);
    EXPECT_EQ(rov.Vargrevir[1], 2.5);
    // Years not set keep AreaAnswerText's own values, which give 1.5 wolf territories in year 2
    // and 4 bears in year 0.
    EXPECT_EQ(rov.Vargrevir[2], 1.5);
    EXPECT_EQ(rov.Bjornpop[0], 4);
    EXPECT_FALSE(rov.Changed) << "the person has not edited the series";

    // A second session in as-written mode imports the same answer.
    EstimationSession written(true);
    written.server.statistics = a.text();
    written.choose();
    EXPECT_EQ(written.ws.model.Rov.Vargrevir[0], 0) << "as first written the model sees no predators";
}

TEST(Estimation, UploadQueryAndAnswers)
{
    CalibrationUploadValues v;
    v.identity = {"anna", "0123456789abcdef"};
    v.fit = 0.8125;
    v.huntStartCapacity = 240.4;
    v.huntStartTargetDensity = 6.5;
    v.countyCode = 14;
    v.areaNumber = 5;
    v.startYear = "2013";
    v.capacityTrend = -1.25;
    v.mortality = {8, 2, 3};
    v.densitySpread = 0.2;
    v.years = 11;
    // Traced: fit 0.8125 gives "0,813" (three decimals, comma), capacity 240.4 gives "240", and
    // county 14, area 5 and start year 2013 give "14052013", with the area padded to two digits
    // just as county 1, area 7 gives "1072013".
    EXPECT_EQ(CalibrationUploadQuery(v), "a=anna&b=0123456789abcdef&c=0,813&d=240&e=6,500&f=14052013&g=tkwjooqio&"
                                         "h=-1,250&i=8&j=2&k=3&l=0,200&m=11");
    v.fit = 0;
    // A zero fit sends e as a bare "0" rather than the target density.
    EXPECT_EQ(parameter(CalibrationUploadQuery(v), 'e'), "0");
    EXPECT_EQ(parameter(CalibrationUploadQuery(v), 'c'), "0,000");
    const InstallationIdentity id = LocalInstallationIdentity();
    // The local identity has a non-empty first part of at most 36 characters and a second part of
    // exactly 16.
    EXPECT_FALSE(id.first.empty());
    EXPECT_LE(id.first.size(), 9u * 4);
    EXPECT_EQ(id.second.size(), 16u);

    EstimationSession s;
    Workspace& ws = s.ws;
    s.choose();
    TStatistics& y = ws.area.AreaYears[static_cast<std::size_t>(ws.area.StartYearIndex)];
    ws.calibration.Modelfit = 0.61;
    s.server.uploadAnswer = "Registrerat\n";
    s.t.host.clear();
    // The answer with a trailing newline is not accepted.
    EXPECT_FALSE(UploadCalibration(ws, 0)) << "only the exact answer counts";
    EXPECT_DOUBLE_EQ(y.R2, 0.61) << "the record takes the latest fit all the same";
    // An answer the server gives to an upload it did not keep (a limit, a ban) is told.
    for (const auto& [answer, told] :
         {std::pair<std::string, std::string>{"Registrerat\n", "Dataservern tog inte emot kalibreringen (Registrerat)."},
          {"HTTP/1.1 429 Too Many Requests", "Dataservern tog inte emot kalibreringen (HTTP/1.1 429 Too Many Requests)."},
          {"", "Dataservern tog inte emot kalibreringen (tomt svar)."}}) {
        // Each rejected answer adds exactly one message that quotes it; an empty answer is
        // described in words instead.
        s.server.uploadAnswer = answer;
        s.t.host.clear();
        EXPECT_FALSE(UploadCalibration(ws, 0));
        ASSERT_EQ(s.t.host.messages().size(), 1u) << answer;
        EXPECT_EQ(s.t.host.messages()[0].text, told);
    }
    EXPECT_EQ(parameter(s.server.uploads.back(), 'l'), "0,200") << "no best fit: the smallest spread";
    s.server.uploadAnswer = "Registrerat";
    EXPECT_TRUE(UploadCalibration(ws, 0));
    // A thrown ServerError gives a different message from a rejected answer and leaves R2 at its
    // earlier value.
    s.server.uploadFails = true;
    ws.calibration.Modelfit = 0.7;
    s.t.host.clear();
    EXPECT_FALSE(UploadCalibration(ws, 0.7));
    ASSERT_EQ(s.t.host.messages().size(), 1u);
    EXPECT_EQ(s.t.host.messages()[0].text, "Något gick fel R2 värde skulle uppdateras.");
    EXPECT_DOUBLE_EQ(y.R2, 0.61) << "a failed request leaves the record";
    // Ctrl+R sends the fit 0.
    s.server.uploadFails = false;
    ws.view.hooks.uploadCalibration();
    EXPECT_EQ(parameter(s.server.uploads.back(), 'c'), "0,000");
}

TEST(Estimation, AnUploadSentWithoutWaitingTellsOfAFailureWhenItComes)
{
    EstimationSession s;
    Workspace& ws = s.ws;
    s.choose();
    TStatistics& y = ws.area.AreaYears[static_cast<std::size_t>(ws.area.StartYearIndex)];
    std::vector<std::pair<std::string, ServerAnswerHandler>> sent;
    // Catches the query and the answer handler without replying, so the test can answer later and
    // more than once by hand.
    ws.serverSend = [&sent](std::string script, std::string query, ServerAnswerHandler done) {
        EXPECT_EQ(script, "hr2sql.php");
        sent.emplace_back(std::move(query), std::move(done));
    };
    const std::size_t waitedFor = s.server.uploads.size();
    ws.calibration.Modelfit = 0.66;
    s.t.host.clear();

    EXPECT_TRUE(UploadCalibration(ws, 0.66));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(s.server.uploads.size(), waitedFor) << "nothing is asked and waited for";
    EXPECT_EQ(parameter(sent[0].first, 'c'), "0,660");
    EXPECT_DOUBLE_EQ(y.R2, 0.66) << "the record takes the fit as it is sent";
    // The fit counts as uploaded as soon as it is sent, before any answer arrives.
    EXPECT_DOUBLE_EQ(ws.calibration.BestUploadedFit, 0.66) << "a fit no better is not sent after it";

    // Calling the stored handler: the accepted answer adds no message, no answer (nullopt) adds
    // the failure message, and any other text adds the rejection message that quotes it.
    sent[0].second(std::string(CalibrationUploadAccepted));
    EXPECT_TRUE(s.t.host.messages().empty());
    sent[0].second(std::nullopt);
    ASSERT_EQ(s.t.host.messages().size(), 1u);
    EXPECT_EQ(s.t.host.messages()[0].text, "Något gick fel R2 värde skulle uppdateras.");
    sent[0].second(std::string("HTTP/1.1 429 Too Many Requests"));
    ASSERT_EQ(s.t.host.messages().size(), 2u);
    EXPECT_EQ(s.t.host.messages()[1].text, "Dataservern tog inte emot kalibreringen (HTTP/1.1 429 Too Many Requests).");
}

} // namespace

namespace {

TEST(Estimation, TheStartYearSweepThenTheEstimationWithItsBars)
{
    EstimationSession s;
    Workspace& ws = s.ws;
    // With trimming checked, choose starts the start-year sweep before the estimation.
    ws.controls.userSet(ControlId::chk_trimming, 1);
    s.choose();
    EXPECT_EQ(ws.controls[ControlId::Combo_Startyear], 6) << "the sweep starts at the last start year";
    ASSERT_TRUE(s.runChain());
    EXPECT_FALSE(ws.area.TrimmingMode);
    EXPECT_EQ(ws.controls[ControlId::Combo_Startyear], 0) << "and ends at the first";
    // Records 2 to 8, the seven the sweep estimated, each hold a density and a capacity.
    for (int b = 2; b <= 8; ++b) {
        EXPECT_GT(ws.area.AreaYears[static_cast<std::size_t>(b)].Ravikdens, 0) << b;
        EXPECT_GT(ws.area.AreaYears[static_cast<std::size_t>(b)].CC, 0) << b;
    }
    EXPECT_GE(ws.area.AreaHeader.AreaCapacityTrend, -10);
    EXPECT_LE(ws.area.AreaHeader.AreaCapacityTrend, 10);
    EXPECT_TRUE(ws.model.AreaLoaded);

    btn_nykalibClick(ws);
    ASSERT_TRUE(s.runChain());
    EXPECT_GE(ws.calibration.estimation.Evaluations, 31);
    EXPECT_FALSE(s.report().empty());
    // One bar for each start year the sweep estimated (2013 to 2019), none for the years after.
    const std::vector<EstimateBar> bars = EstimateBars(ws);
    ASSERT_EQ(bars.size(), 7u) << "one per start year with an estimate";
    // Bar k stands for record k + 2; its half height is relative, Stddens over Ravikdens.
    for (std::size_t k = 0; k < bars.size(); ++k) {
        const TStatistics& y = ws.area.AreaYears[k + 2];
        EXPECT_EQ(bars[k].x, y.year);
        EXPECT_DOUBLE_EQ(bars[k].y, y.Ravikdens);
        EXPECT_DOUBLE_EQ(bars[k].relativeHalfHeight, y.Stddens / y.Ravikdens);
    }
}

} // namespace

namespace {

TEST(Estimation, TheExtraSlopeAndTheAdjustersRestartTheReplay)
{
    EstimationSession s;
    Workspace& ws = s.ws;
    for (WidgetId id : {WidgetId::btn_nykalib, WidgetId::btn_berakna})
        ws.view.hooks.buttonActions[static_cast<std::size_t>(id)] = nullptr;
    s.choose();
    ASSERT_TRUE(s.runChain());
    ASSERT_EQ(ws.hunt.SeasonIndex, 11);

    // A person's click on the hidden slope control: a reset, a new run, the replay 400 ms later.
    ws.controls.userSet(ControlId::UD_Lutning, 2);
    EXPECT_FALSE(ws.model.HuntMode);
    EXPECT_TRUE(ws.timers.enabled(ws.replayTimer));
    ASSERT_TRUE(s.runChain());
    EXPECT_EQ(ws.hunt.SeasonIndex, 11);

    // The density adjuster's up half lowers the target density by a tenth; the site-quality
    // adjuster raises the capacity by one.
    const int density = ws.controls[ControlId::Trk_density];
    const int capacity = ws.controls[ControlId::Trk_barkraftovrig];
    // The +1 half of Spin_density moves Trk_density down one step and sets DensityAdjust to 1.
    ws.view.hooks.spinButtons(WidgetId::Spin_density, +1);
    EXPECT_EQ(ws.controls[ControlId::Trk_density], density - 1);
    EXPECT_EQ(ws.calibration.DensityAdjust, 1);
    ASSERT_TRUE(s.runChain());
    // The +1 half of Spin_algbonitet moves the capacity up one step and SiteQualityPercent from
    // 100 to 101.
    ws.view.hooks.spinButtons(WidgetId::Spin_algbonitet, +1);
    EXPECT_EQ(ws.controls[ControlId::Trk_barkraftovrig], capacity + 1);
    EXPECT_EQ(ws.calibration.SiteQualityPercent, 101);
    ASSERT_TRUE(s.runChain());
    EXPECT_EQ(ws.hunt.SeasonIndex, 11);
    EXPECT_TRUE(s.t.host.messages().empty());
}

} // namespace

namespace {

TEST(Estimation, TheFitOfAReplayScalesTheObservations)
{
    for (const bool observed : {true, false}) {
        EstimationSession s;
        Workspace& ws = s.ws;
        for (WidgetId id : {WidgetId::btn_nykalib, WidgetId::btn_berakna})
            ws.view.hooks.buttonActions[static_cast<std::size_t>(id)] = nullptr;
        AreaAnswerText a(12);
        // Setting field 8 to "0" in every year leaves the area with no observations.
        if (!observed)
            for (auto& y : a.years)
                y.f[8] = "0";
        s.server.statistics = a.text();
        s.choose();
        // A preset scale shows whether the replay replaces it.
        ws.area.StartAverages.ObsScale = 0.123;
        ASSERT_TRUE(s.runChain());
        ASSERT_EQ(ws.hunt.SeasonIndex, 11);
        const CalibrationState& c = ws.calibration;
        ASSERT_EQ(c.series.S.size(), 11u) << "one value per replayed year";
        double Ss = 0;
        for (double v : c.series.S)
            Ss += v;
        EXPECT_DOUBLE_EQ(c.FitSimulatedSum, Ss);
        const ChartSeries* obs = nullptr;
        for (const ChartSeries& series : ws.view.chart(ChartId::Chart5).series)
            if (series.title == "ÄlgObs")
                obs = &series;
        ASSERT_NE(obs, nullptr);
        ASSERT_EQ(obs->points.size(), 11u);
        EXPECT_EQ(obs->points[0].x, 2013);
        if (observed) {
            // The scale is Ss / (11 × 1.2), so each plotted point, scale × 1.2, equals the mean
            // simulated value; for example Ss = 66 gives a scale of 5 and points at 6.
            EXPECT_DOUBLE_EQ(ws.area.StartAverages.ObsScale, Ss / (11 * 1.2));
            EXPECT_DOUBLE_EQ(obs->points[4].y, ws.area.StartAverages.ObsScale * 1.2);
        } else {
            EXPECT_DOUBLE_EQ(ws.area.StartAverages.ObsScale, 0.123) << "no observations: the scale stays";
            for (const ChartPoint& p : obs->points)
                EXPECT_TRUE(p.gap) << "a year without a survey is a gap, not 0";
        }
        EXPECT_FALSE(c.LSqrrootVisible);
        EXPECT_DOUBLE_EQ(c.Modelfit, c.fit.Modelfit);
        // The points of the charts and the fit's series are the same numbers.
        EXPECT_DOUBLE_EQ(ws.view.chart(ChartId::Chart5).series[0].points[3].y, c.series.S[3]);
    }
}

} // namespace

TEST(Estimation, VisaSenasteSkattningShowsTheLastReportAgain)
{
    EstimationSession s;
    // The menu item stays unavailable until a report exists.
    EXPECT_FALSE(MenuItemAvailable(s.ws, MenuId::mnu_visaskattning)) << "no report yet";
    s.choose();
    ASSERT_TRUE(s.runChain());
    const std::string report = s.report();
    ASSERT_FALSE(report.empty());
    ASSERT_TRUE(MenuItemAvailable(s.ws, MenuId::mnu_visaskattning));
    s.t.host.clear();
    MenuClick(s.ws, MenuId::mnu_visaskattning);
    ASSERT_EQ(s.t.host.infoWindows().size(), 1u);
    EXPECT_EQ(s.t.host.infoWindows()[0].text, report);
}
