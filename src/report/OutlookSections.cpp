/*
 * Turns the outlook page into two report sections. OutlookSection describes the simulation
 * settings and shows the alternatives, the fan chart, the risk table and one yearly table per fan.
 * PlanSection states the goal, sets the best plan against the largest harvest at the chosen level,
 * and shows the harvest table and the trade-off curve. Both accept a null page and fall back to a
 * single note when nothing has been computed. choiceCells supplies the hunt-choice columns shared
 * by the alternatives table and the plan table.
 */
#include "outlook/OutlookView.h"
#include "outlook/PlanGoal.h"
#include "report/ReportCharts.h"
#include "report/ReportSections.h"

#include <algorithm>
#include <cmath>

namespace ravik {

namespace {

std::string optionText(const std::optional<float>& v, int decimals)
{
    // An unset option prints as an en dash.
    return v ? ReportNumber(*v, decimals) : "–";
}

std::vector<std::string> choiceCells(const HuntChoice& c)
{
    // Cells come in the order quota, calf share, bull share, kvotering flag; answerRow relies on
    // the flag coming last. The bull share is a fraction shown as a rounded percentage, so 0.4
    // gives 40 %.
    return {optionText(c.quotaPerKha, 1), c.calfSharePct ? std::to_string(*c.calfSharePct) + " %" : "–",
            c.bullShare ? std::to_string(std::lround(100 * *c.bullShare)) + " %" : "–", c.kvotering ? "ja" : "nej"};
}

void alternativesTable(ReportSection& s, const OutlookPage& page)
{
    ReportTable t{"Alternativen", {"Alternativ", "Tilldelning per 1000 ha", "Andel kalv", "Andel tjur av vuxna",
                                   "Kvotering"}, {}};
    for (const OutlookFan& fan : page.fans) {
        // The report numbers alternatives from 1, while fan.alternative counts from 0.
        std::vector<std::string> row{"Alternativ " + std::to_string(fan.alternative + 1)};
        for (std::string& cell : choiceCells(fan.choice))
            row.push_back(std::move(cell));
        t.rows.push_back(std::move(row));
    }
    s.table(std::move(t));
    // The note explaining the dash is added only when some alternative leaves the quota, the calf
    // share or the bull share unset.
    const bool asJaga = std::any_of(page.fans.begin(), page.fans.end(), [](const OutlookFan& f) {
        return !f.choice.quotaPerKha || !f.choice.calfSharePct || !f.choice.bullShare;
    });
    if (asJaga)
        s.note("–: som målet på sidan \"Jaga\" när prognosen började (efter en skattning områdets senaste "
               "avskjutning).");
}

void riskTable(ReportSection& s, const OutlookPage& page)
{
    ReportTable t{"Risk, avskjutning och kött", OutlookRiskHeaders(page), {}};
    for (const OutlookRiskRow& r : page.risks) {
        t.rows.push_back({r.alternative, r.risk, r.harvest, r.meat});
        // A fifth cell is added to a row only when a goal was used.
        if (page.goalUsed)
            t.rows.back().push_back(r.withinGoal);
    }
    s.table(std::move(t));
}

void yearTable(ReportSection& s, const OutlookFan& fan)
{
    ReportTable t{"Alternativ " + std::to_string(fan.alternative + 1) + " per år",
                  {"År", "Vinterstam (median)", "10–90 %", "2,5–97,5 %", "Avskjutning (median)", "Kött (ton)"},
                  {}};
    // Rows stop at the shorter of years and bands; harvest and meat may be shorter still, and
    // their cells then show a dash.
    for (std::size_t k = 0; k < fan.years.size() && k < fan.bands.size(); ++k) {
        const OutlookBand& b = fan.bands[k];
        t.rows.push_back({std::to_string(fan.years[k]), ReportNumber(b.p50, 1),
                          ReportNumber(b.p10, 1) + "–" + ReportNumber(b.p90, 1),
                          ReportNumber(b.p2_5, 1) + "–" + ReportNumber(b.p97_5, 1),
                          k < fan.harvest.size() ? ReportNumber(fan.harvest[k].p50, 0) : "–",
                          k < fan.meatKg.size() ? ReportNumber(fan.meatKg[k] / 1000, 1) : "–"});
    }
    s.table(std::move(t));
}

std::vector<std::string> answerRow(const char* name, const PlanAnswer& a)
{
    std::vector<std::string> row{name};
    for (std::string& cell : choiceCells(a.estimate.choice))
        row.push_back(std::move(cell));
    row.pop_back(); // "Kvotering" is the same for every plan
    // After the flag is dropped, the goal probability and the expected harvest bring the row to
    // six cells, matching the plan table's headers.
    row.push_back(ReportPercent(a.estimate.pGoal));
    row.push_back(ReportNumber(a.estimate.expectedHarvest, 0));
    return row;
}

} // namespace

ReportSection OutlookSection(const OutlookPage* page)
{
    ReportSection s{"Prognosen", {}};
    // A null page, or one without fans, gives a section holding only a note.
    if (!page || page->fans.empty()) {
        s.note("Prognosen har inte beräknats i den här sessionen och ingår inte.");
        return s;
    }
    const OutlookSettings& set = page->settingsUsed;
    // The clause about the starting-density spread is included only when the spread is positive.
    s.paragraph(std::to_string(set.runs) + " möjliga framtider per alternativ om " + std::to_string(set.years)
                + " säsonger, var och en med sin egen slumpmässiga jakt"
                + (set.densitySpread > 0 ? ", och med en starttäthet dragen ur skattningens ± "
                                               + ReportNumber(set.densitySpread, 1) + " älgar per 1000 ha"
                                         : std::string())
                + ". Tröskeln är " + ReportNumber(page->thresholdUsed, 2) + " älgar per 1000 ha i vinterstam.");
    alternativesTable(s, *page);
    s.chart(OutlookFanChart(*page), "Vinterstammen per år: medianen som linje och 80 % av framtiderna (10–90 %) "
                                    "som stapel, för varje alternativ.");
    riskTable(s, *page);
    for (const OutlookFan& fan : page->fans)
        yearTable(s, fan);
    s.note("Risken är andelen framtider vars vinterstam det sista året ligger under tröskeln. Medianen är det "
           "mittersta utfallet: hälften av framtiderna ligger över, hälften under.");
    return s;
}

ReportSection PlanSection(const OutlookPage* page)
{
    ReportSection s{"Avskjutningsplanen", {}};
    // Without a plan answer, the section holds only the note.
    if (!page || !page->plan.answer) {
        s.note("Ingen avskjutningsplan har tagits fram i den här sessionen; avsnittet ingår inte.");
        return s;
    }
    const PlanPanel& plan = page->plan;
    const PlanResult& r = *plan.answer;
    const PlanSettings& set = plan.settingsUsed;
    s.paragraph("Målet: vinterstammen " + GoalIntervalText(set.goal) + " älgar per 1000 ha år "
                + std::to_string(plan.firstYear + set.years - 1) + ", efter en plan om " + std::to_string(set.years)
                + " säsonger med samma tilldelning varje år. Den största avskjutningen ska nå målet med minst "
                + ReportPercent(set.level) + " sannolikhet.");
    s.paragraph(plan.sentence);
    ReportTable t{"Planerna", {"", "Per 1000 ha", "Kalv", "Tjur av vuxna", "Når målet", "Avskjutning, alla år"}, {}};
    t.rows.push_back(answerRow("Bästa plan", r.best));
    // The second row appears only when some tried plan reached the level; otherwise a note says
    // that none did.
    if (r.largestAtLevel)
        t.rows.push_back(answerRow("Största avskjutning på nivån", *r.largestAtLevel));
    s.table(std::move(t));
    if (!r.largestAtLevel)
        s.note("Ingen prövad plan når målet med den valda sannolikheten.");
    // The per-category harvest table comes from the panel already formatted, as headers and rows.
    s.table({"Avskjutning per kategori och år", plan.harvestHeaders, plan.harvestRows});
    // The note names Alt. 2 only when the second plan row exists.
    s.note("Antal djur i hela området, medel över framtiderna. Alt. 1 är bästa plan" + std::string(
               r.largestAtLevel ? ", Alt. 2 största avskjutning på nivån." : "."));
    s.chart(PlanCurveChart(plan), "Avvägningen: sannolikheten att nå målet mot tilldelningen, med bästa planens "
                                  "andelar kalv och tjur; den röda linjen är den valda nivån.");
    s.note("Sannolikheterna är mätta på " + std::to_string(set.runs) + " framtider för varje svar, andra än "
           "dem sökningen valde planen på, så att det inte är en lycklig dragning som syns.");
    return s;
}

} // namespace ravik
