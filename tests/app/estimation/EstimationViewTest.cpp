/*
 * Checks what the estimation shows on screen. The ÄlgObs series must leave a gap for a year whose
 * survey fields are NULL, and the Ravik points must stand only at the start years the sweep
 * estimated, in a colour apart from the other series. The progress panel's Modelfit line must
 * match the latest replay's fit, and both resets must be withheld while the sweep, a base
 * estimation or an estimation runs. Small helpers find a Chart5 series by title, read the panel's
 * Modelfit line, and measure colours by relative luminance and RGB distance.
 */
#include "app/estimation/BaseEstimation.h"
#include "app/estimation/Estimation.h"
#include "app/estimation/EstimationView.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "core/NumberFormat.h"

#include "EstimationSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace ravik;
using ravik::test::AreaAnswerText;
using ravik::test::EstimationSession;

namespace {

const ChartSeries& populationSeries(const Workspace& ws, const std::string& title)
{
    const std::vector<ChartSeries>& all = ws.view.chart(ChartId::Chart5).series;
    const auto s = std::find_if(all.begin(), all.end(), [&](const ChartSeries& c) { return c.title == title; });
    EXPECT_NE(s, all.end()) << title;
    return *s;
}

// The text of the panel's line "Modelfit:".
std::string panelModelfit(const Workspace& ws)
{
    // Lays out the panel at 800 × 300 and returns the first text starting with "Modelfit:", or an
    // empty string when there is none.
    for (const PanelText& t : ProgressPanelItems(ws, 800, 300).texts)
        if (t.text.rfind("Modelfit:", 0) == 0)
            return t.text;
    return {};
}

// Relative luminance of a colour, for the contrast of two colours as the dark theme shows them.
double luminance(Rgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        // Linearises one 0–255 channel: 255 gives s = 1 and then exactly 1, 0 gives 0, so white
        // has luminance 1 and black has 0.
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double distance(Rgb a, Rgb b)
{
    // Straight-line distance in RGB space; black to white is about 441.7.
    return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b);
}

TEST(EstimationView, AYearWithoutASurveyIsAGapInAlgObs)
{
    EstimationSession s;
    Workspace& ws = s.ws;
    for (WidgetId id : {WidgetId::btn_nykalib, WidgetId::btn_berakna})
        ws.view.hooks.buttonActions[static_cast<std::size_t>(id)] = nullptr;
    // 2017 has no survey: the server sends NULL for its observations.
    AreaAnswerText a(12);
    for (std::size_t field : {6, 7, 8})
        a.years[5].f[field] = "NULL";
    s.server.statistics = a.text();
    s.choose();
    ASSERT_TRUE(s.runChain());
    ASSERT_EQ(ws.hunt.SeasonIndex, 11);

    const ChartSeries& obs = populationSeries(ws, "ÄlgObs");
    ASSERT_EQ(obs.points.size(), 11u);
    for (const ChartPoint& p : obs.points) {
        SCOPED_TRACE(p.x);
        // Only 2017 is a gap; every other year plots a positive value.
        EXPECT_EQ(p.gap, p.x == 2017);
        if (!p.gap) {
            EXPECT_GT(p.y, 0);
        }
    }
}

TEST(EstimationView, TheRavikPointsStandOnlyAtTheEstimatedStartYearsInAColourOfTheirOwn)
{
    EstimationSession s;
    Workspace& ws = s.ws;
    ws.controls.userSet(ControlId::chk_trimming, 1);
    s.choose();
    ASSERT_TRUE(s.runChain());
    ASSERT_FALSE(ws.area.TrimmingMode);
    // The estimation's replays draw the sweep's estimates.
    btn_nykalibClick(ws);
    ASSERT_TRUE(s.runChain());

    const ChartSeries& ravik = populationSeries(ws, "Ravik");
    std::vector<double> years;
    for (const ChartPoint& p : ravik.points) {
        years.push_back(p.x);
        EXPECT_GT(p.y, 0) << p.x;
    }
    EXPECT_EQ(years, (std::vector<double>{2013, 2014, 2015, 2016, 2017, 2018, 2019}))
        << "the start years the sweep estimated; the years after them have no estimate";

    // Its own colour, well apart from every other series, and readable on the chart's dark ground.
    const ChartState& chart = ws.view.chart(ChartId::Chart5);
    for (const ChartSeries& other : chart.series) {
        if (other.title != "Ravik") {
            // Every other series must lie more than 100 RGB units away from the Ravik colour.
            EXPECT_GT(distance(ravik.colour, other.colour), 100) << other.title;
        }
    }
    // The ratio (L1 + 0.05) / (L2 + 0.05) runs from 1 for equal colours to 21 for white on black;
    // Ravik needs more than 3 against the background.
    const double contrast = (luminance(ravik.colour) + 0.05) / (luminance(chart.background) + 0.05);
    EXPECT_GT(contrast, 3.0);
}

TEST(EstimationView, ThePanelShowsTheLatestReplaysModelfit)
{
    EstimationSession s;
    Workspace& ws = s.ws;
    s.choose();
    int shown = 0;
    std::vector<std::string> wrong;
    ASSERT_TRUE(s.runUntil([&] {
        // Checks only while a calibration runs and after its first evaluation, comparing the panel
        // with the fit formatted to 4 decimals with the view's decimal separator.
        if (ws.calibrationRunning() && ws.calibration.estimation.Evaluations > 0) {
            ++shown;
            const std::string expected =
                "Modelfit:   " + formatFixed(ws.calibration.fit.Modelfit, 4, 15, 15, ws.view.decimalSeparator);
            if (panelModelfit(ws) != expected || !(ws.calibration.fit.Modelfit > 0))
                wrong.push_back(panelModelfit(ws) + " / " + expected);
        }
        // Stops after 12 evaluations.
        return ws.calibration.estimation.Evaluations >= 12;
    }));
    EXPECT_GT(shown, 0);
    // wrong.front() is evaluated only on failure, when wrong has entries.
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << shown << ", first: " << wrong.front();
}

// The two resets while the estimation's work runs, and once it has ended.
struct ResetAvailability
{
    int whileWorking = 0;
    int offeredWhileWorking = 0;
    void look(const Workspace& ws, bool working)
    {
        if (!working)
            return;
        ++whileWorking;
        if (ButtonAvailable(ws, WidgetId::btn_rensa) || MenuItemAvailable(ws, MenuId::mnu_aterstall))
            ++offeredWhileWorking;
    }
};

bool resetsOffered(const Workspace& ws)
{
    return ButtonAvailable(ws, WidgetId::btn_rensa) && MenuItemAvailable(ws, MenuId::mnu_aterstall);
}

TEST(EstimationView, TheResetsRestWhileTheEstimationsWork)
{
    // The import's chain: the start-year sweep with its base estimations, then an estimation.
    {
        EstimationSession s;
        Workspace& ws = s.ws;
        ws.controls.userSet(ControlId::chk_trimming, 1);
        ASSERT_TRUE(resetsOffered(ws));
        s.choose();
        ResetAvailability seen;
        bool sweep = false;
        ASSERT_TRUE(s.runUntil([&] {
            // Remembers whether trimming mode was ever on, so the check below proves the sweep
            // really ran.
            sweep = sweep || ws.area.TrimmingMode;
            seen.look(ws, ws.area.TrimmingMode || BaseEstimationRunning(ws) || EstimationRunning(ws));
            return !EstimationChainBusy(ws);
        }));
        EXPECT_TRUE(sweep);
        EXPECT_GT(seen.whileWorking, 0);
        EXPECT_EQ(seen.offeredWhileWorking, 0);
        EXPECT_TRUE(resetsOffered(ws)) << "offered again when the sweep has ended";

        btn_nykalibClick(ws);
        ResetAvailability estimating;
        ASSERT_TRUE(s.runUntil([&] {
            estimating.look(ws, EstimationRunning(ws));
            return !EstimationChainBusy(ws);
        }));
        EXPECT_GT(estimating.whileWorking, 0);
        EXPECT_EQ(estimating.offeredWhileWorking, 0);
        EXPECT_TRUE(resetsOffered(ws)) << "offered again when the estimation has ended";
    }
    // An estimation cancelled on its panel.
    {
        EstimationSession s;
        Workspace& ws = s.ws;
        s.choose();
        // Waits until the estimation itself runs, past the base estimation that comes first.
        ASSERT_TRUE(s.runUntil([&] { return EstimationRunning(ws); }));
        EXPECT_FALSE(ButtonAvailable(ws, WidgetId::btn_rensa));
        EXPECT_FALSE(MenuItemAvailable(ws, MenuId::mnu_aterstall));
        const ProgressPanelContent panel = ProgressPanelItems(ws, 800, 300);
        ProgressPanelClick(ws, 800, panel.cancelLeft + 10, panel.cancelTop + 10);
        ASSERT_TRUE(s.runChain());
        EXPECT_TRUE(resetsOffered(ws));
    }
    // The base estimation "Beräkna älgstam" alone, without an area.
    {
        EstimationSession s;
        Workspace& ws = s.ws;
        // Clicks the base estimation without choosing an area first.
        ButtonClick(ws, WidgetId::btn_berakna);
        ASSERT_TRUE(BaseEstimationRunning(ws));
        EXPECT_FALSE(ButtonAvailable(ws, WidgetId::btn_rensa));
        EXPECT_FALSE(MenuItemAvailable(ws, MenuId::mnu_aterstall));
        ASSERT_TRUE(s.runUntil([&] { return !BaseEstimationRunning(ws); }));
        EXPECT_TRUE(resetsOffered(ws));
    }
}

} // namespace
