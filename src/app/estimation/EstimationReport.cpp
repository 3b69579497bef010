/*
 * Builds the estimation's report and shows it. EstimationReportText formats the totals and
 * densities before and after the hunt with the estimate's spread, and adds a warning for each poor
 * fit. ShowEstimationReport keeps the text for "Visa senaste skattning" and restores the panel,
 * indicators and chart.
 */
#include "app/estimation/EstimationReport.h"

#include "app/estimation/EstimationAdjusters.h"
#include "app/estimation/EstimationView.h"
#include "app/state/Workspace.h"
#include "app/view/Guidance.h"
#include "app/view/InfoWindow.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"

#include <cmath>
#include <cstdlib>

namespace ravik {

namespace {

// Report lines end in CR LF.
const std::string Line = "\r\n";
constexpr int HistoryEndGuidance = 6;

// Rounds to a whole number and groups the digits in threes from the right. With a point as decimal
// separator, 1234567 becomes "1,234,567"; with a comma, the groups are split by no-break spaces.
// The sign comes from the rounded value, so -0.4 prints as "0".
std::string groupedThousands(double x, char decimalSeparator)
{
    std::string digits = I(std::llabs(Round(x)));
    const std::string group = decimalSeparator == ',' ? "\u00a0" : ",";
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), group);
    return (Round(x) < 0 ? "-" : "") + digits;
}

} // namespace

std::string EstimationReportText(const Workspace& ws)
{
    const ModelState& m = ws.model;
    const CalibrationState& c = ws.calibration;
    const char sep = ws.view.decimalSeparator;
    const std::string spread = F6(c.estimation.DensitySpread, 1, sep);
    std::string t = "Älgstammen har beräknats till:" + Line + Line;
    t += "Före jakt: " + groupedThousands(m.SummerTotal, sep) + " st. Täthet: " + F6(m.SummerDensity, 1, sep) + " +- "
         + spread + " per 1000 hektar" + Line + Line;
    t += "Efter jakt: " + groupedThousands(m.WinterTotal, sep) + " st. Täthet: " + F6(m.WinterDensity, 1, sep) + " +- "
         + spread + " per 1000 hektar" + Line + Line;
    // Each fit below its threshold adds one warning. The sex ratio also warns when its average is
    // off by more than 0.2 in either direction.
    if (c.fit.ObsFit < 0.6)
        t += "Passning mellan Älgobs per mantimma och älgtäthet är bristfällig" + Line + Line;
    if (c.fit.ReprodFit < 0.6)
        t += "Passning mellan reproduktion enligt älgobs och simulerad reproduktion är bristfällig" + Line + Line;
    if (c.fit.SexratioFit < 0.75 || std::abs(c.fit.SexAVG) > 0.2)
        t += "Passning mellan tjurandel enligt älgobs och simulerad tjurandel är bristfällig. Justera dödlighet för tjur "
             "och hondjur för en bättre passning. Detta kommer att påverka vinterstammens numerär."
             + Line + Line;
    t += "Kontrollera annan dödlighet vilken har inverkan på resultatet.";
    return t;
}

void ShowEstimationReport(Workspace& ws, const std::string& text)
{
    ws.estimationRuntime.lastReport = text;
    ws.view.menuItem(MenuId::mnu_visaskattning).enabled = true;
    ShowProgressPanel(ws, false);
    ws.host.setBusy(false);
    ShowIndicatorLabels(ws, true);
    Visainfo(ws, text, "OK", 0);
    ShowGuidance(ws, HistoryEndGuidance);
    ws.view.chart(ChartId::Chart10).enabled = true;
}

void VisaSenasteSkattningClick(Workspace& ws)
{
    // Before any report the text is empty and nothing opens.
    if (!ws.estimationRuntime.lastReport.empty())
        Visainfo(ws, ws.estimationRuntime.lastReport, "OK", 0);
}

} // namespace ravik
