/*
 * Builds the items the view draws for the estimation and handles clicks on them.
 * ProgressPanelItems lays out the "Avbryt" box, a tip, a progress bar, the elapsed time and a 4 ×
 * 4 grid of statistics, or hands the panel to the likelihood items. InsideCancelBox repeats the
 * same box coordinates, so the two must change together. FitOverlayItems and EstimateBars read the
 * calibration and chart state to add the fit text and the estimate bars to the population chart.
 */
#include "app/estimation/EstimationView.h"

#include "app/estimation/LikelihoodView.h"
#include "app/state/Workspace.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"

#include <algorithm>

namespace ravik {

namespace {

PanelText courier(std::string text, int x, int y, int size = 15)
{
    return {std::move(text), x, y, size, PanelText::Font::Courier};
}

std::string value4(const Workspace& ws, double x)
{
    return formatFixed(x, 4, 15, 15, ws.view.decimalSeparator);
}

std::string value2(const Workspace& ws, double x)
{
    return formatFixed(x, 2, 15, 15, ws.view.decimalSeparator);
}

} // namespace

void ShowProgressPanel(Workspace& ws, bool front)
{
    ws.view.widget(WidgetId::ProgressPanel).visible = front;
}

ProgressPanelContent ProgressPanelItems(const Workspace& ws, int W, int H)
{
    const CalibrationState& c = ws.calibration;
    const FitResults& f = c.fit;
    const EstimationState& e = c.estimation;
    ProgressPanelContent p;
    p.cancelLeft = W - 150;
    p.cancelTop = 20;
    p.cancelRight = W - 20;
    p.cancelBottom = 70;
    p.texts.push_back({"Avbryt", W - 130, 25, 30, PanelText::Font::Arial});
    if (LikelihoodPanelShown(ws)) {
        AddLikelihoodPanelItems(ws, W, H, p);
        return p;
    }
    p.texts.push_back({"Beräknar älgstammens utveckling", W / 2 - 100, H / 2 - 45, 15, PanelText::Font::Default});
    // The tip depends on MaxStable: none up to 3, the predation reminder from 4 to 14, and the
    // saving tip from 15.
    if (e.MaxStable > 3 && e.MaxStable < 15)
        p.texts.push_back({"Glöm inte att komplettera med rovdjursdödlighet om varg eller björn förekommer i området.",
                           W / 2 - 250, H / 2 + 15, 15, PanelText::Font::Default});
    else if (e.MaxStable > 14)
        p.texts.push_back({"Du vet väl att du kan spara området till vald mapp under arkiv! Då sparas inställningar för "
                           "t.ex. predation.",
                           W / 2 - 300, H / 2 + 15, 15, PanelText::Font::Default});
    if (!ws.estimationRuntime.baseProgress.empty())
        p.texts.push_back({ws.estimationRuntime.baseProgress, W / 2 - 200, 65, 15, PanelText::Font::Default});
    p.barLeft = W / 3;
    p.barTop = H / 2 - 20;
    p.barRight = 2 * W / 3;
    p.barBottom = H / 2;
    // The fill is MaxStable's share of IterationLimit times a third of the width: W 900, MaxStable
    // 15 and a limit of 30 give 150 px. Taking the limit as at least 1 avoids a division by zero.
    p.barFill = static_cast<int>(
        Round(static_cast<double>(e.MaxStable) / std::max(1, e.IterationLimit) * (static_cast<double>(W) / 3)));
    const std::uint64_t started = ws.estimationRuntime.startedAtMs;
    const std::uint64_t nowMs = ws.clock.milliseconds();
    // A clock reading at or before the start shows 0 s. The seconds are rounded down to a multiple
    // of 5, so 17 s reads "Tid: 15 s".
    const auto seconds = static_cast<std::int64_t>(nowMs > started ? (nowMs - started) / 1000 : 0);
    p.texts.push_back(courier("Tid: " + I(seconds / 5 * 5) + " s", 50, 25));
    const int y0 = 2 * (H / 3);
    // The latest replay's fit, as the cells below: the estimation's nudges reset the hunt between
    // replays, which sets the session's Modelfit back to 0.
    p.texts.push_back(courier("Modelfit:   " + value4(ws, f.Modelfit), 50, y0 + 10));
    const int columns[] = {50, W / 4, W / 2, 3 * W / 4};
    // Each inner group of four is one column, with its entries stacked 15 px apart. CCSlopeRate is
    // the trend per hundred units of capacity position, with the position taken as at least 1:
    // trend 2 at position 400 gives 0.50.
    const std::string cells[4][4] = {
        {"ObsFit:     " + value4(ws, f.ObsFit), "ObsSlope:   " + value4(ws, f.ObsSlope), "ObsAVG:      --- ",
         "SlopeDiff:  " + value4(ws, f.SlopeDiff)},
        {"ReprodFit:   " + value4(ws, f.ReprodFit), "ReprodSlope: " + value4(ws, f.ReprodSlope),
         "ReprodAVG:   " + value4(ws, f.ReprodAVG), "ReprodDiff:  " + value4(ws, f.ReprodDiff)},
        {"SexratioFit: " + value4(ws, f.SexratioFit), "SexSlope:    " + value4(ws, f.SexSlope),
         "SexAVG:      " + value4(ws, f.SexAVG), "SexDiff:     " + value4(ws, f.SexDiff)},
        {"CC:          " + value2(ws, ws.model.AreaCarryingCapacity / 100),
         "CCSlope:     " + value2(ws, c.CapacityTrend),
         "CCSlopeRate: " + value2(ws, c.CapacityTrend * 100 / std::max(1, ws.controls[ControlId::Trk_barkraftovrig])),
         "Density:     " + value2(ws, ws.model.WinterDensity)}};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            p.texts.push_back(courier(cells[col][row], columns[col], y0 + 25 + 15 * row));
    return p;
}

bool InsideCancelBox(int W, int x, int y)
{
    return x >= W - 150 && x <= W - 20 && y >= 20 && y <= 70;
}

void ProgressPanelClick(Workspace& ws, int W, int x, int y)
{
    if (!InsideCancelBox(W, x, y))
        return;
    if (ws.hooks.cancelEstimation) {
        // The hook is copied before the call, so the call runs to its end even if the handler
        // reassigns cancelEstimation.
        const auto cancel = ws.hooks.cancelEstimation;
        cancel();
    }
}

void ProgressPanelDoubleClick(Workspace& ws)
{
    ShowProgressPanel(ws, false);
}

std::vector<PanelText> FitOverlayItems(const Workspace& ws, int width)
{
    std::vector<PanelText> items;
    // Empty also while LSqrrootVisible is set.
    if (!ws.view.ShowFitOnChart || ws.calibration.LSqrrootVisible)
        return items;
    const CalibrationState& c = ws.calibration;
    const FitResults& f = c.fit;
    items.push_back({"R2: " + formatFixed(c.Modelfit, 3, 15, 15, ws.view.decimalSeparator), width - 50, 10, 16,
                     PanelText::Font::Default});
    const int x = width - 120;
    // The CCSlope line adds the hidden adjuster in tenths to the trend: UD_Lutning 5 with trend
    // 1.2 shows 1.70.
    const std::pair<std::string, int> lines[] = {
        {"Obs:      " + value4(ws, f.ObsFit), 65},
        {"ObsSlope: " + value4(ws, f.ObsSlope), 80},
        {"ObsAVG:      ---", 95},
        {"SlopeDiff:" + value4(ws, f.SlopeDiff), 110},
        {"Reprod:   " + value4(ws, f.ReprodFit), 130},
        {"ReprSlope:" + value4(ws, f.ReprodSlope), 145},
        {"ReprAVG:  " + value4(ws, f.ReprodAVG), 160},
        {"ReprDiff: " + value4(ws, f.ReprodDiff), 175},
        {"Tjurandel:" + value4(ws, f.SexratioFit), 195},
        {"TjurAVG:  " + value4(ws, f.SexAVG), 210},
        {"CC:       " + formatFixed(ws.model.AreaCarryingCapacity, 0, 15, 15, ws.view.decimalSeparator), 230},
        {"CCSlope:  " + value2(ws, 0.1 * ws.controls[ControlId::UD_Lutning] + c.CapacityTrend), 245},
        {"Density:  " + value2(ws, ws.model.WinterDensity), 265},
        {"Counter:  " + value2(ws, c.estimation.StableCount), 280}};
    for (const auto& [text, y] : lines)
        items.push_back(courier(text, x, y, 12));
    return items;
}

std::vector<EstimateBar> EstimateBars(const Workspace& ws)
{
    std::vector<EstimateBar> bars;
    if (!ws.view.menuItem(MenuId::mnu_tathet).checked)
        return bars;
    const ChartState& chart = ws.view.chart(ChartId::Chart5);
    const ChartSeries* estimates = nullptr;
    // When more than one series is titled "Ravik", the last one is used.
    for (const ChartSeries& s : chart.series)
        if (s.title == "Ravik")
            estimates = &s;
    if (!estimates)
        return bars;
    // A point stands at the year of its record; start years without an estimate have none.
    const std::vector<TStatistics>& years = ws.area.AreaYears;
    double r = 0;
    for (const ChartPoint& p : estimates->points) {
        // A record matches a point only when its year equals the point's x exactly.
        const auto y = std::find_if(years.begin(), years.end(), [&p](const TStatistics& s) { return s.year == p.x; });
        if (y != years.end() && y->Ravikdens != 0)
            r = y->Stddens / y->Ravikdens;
        bars.push_back({p.x, p.y, r});
    }
    return bars;
}

} // namespace ravik
