/*
 * Connects the workspace with the outlook window's page state. OutlookPageFrom fills a page from
 * the workspace, and OutlookPageOutdated and OutlookPageRefreshed detect and rebuild a page whose
 * area, first year or spread has moved. OutlookBegin checks the typed fields into a request and
 * marks the page running, progress reports raise its counter, and OutlookFinish turns the
 * summarised result into the chart's fans and the risk table's rows. OutlookSnapshot keeps a copy
 * of the workspace state for the workers to start from.
 */
#include "outlook/OutlookView.h"
#include "app/state/Workspace.h"
#include "core/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>

namespace ravik {

namespace {

// A number with one decimal and a decimal comma, however large (no exponent form).
std::string oneDecimal(double x)
{
    char text[64];
    // %.1f writes fixed notation, so large values never take exponent form; the point then becomes
    // a decimal comma, e.g. 1234.56 gives 1234,6.
    std::snprintf(text, sizeof text, "%.1f", x);
    std::string s = text;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

std::string alternativeName(int index)
{
    return "Alternativ " + std::to_string(index + 1);
}

} // namespace

OutlookPage OutlookPageFrom(const Workspace& ws)
{
    OutlookPage page;
    page.areaName = OutlookAreaName(ws);
    page.firstYear = OutlookFirstYear(ws);
    OutlookAlternativeFields first;
    // The first alternative mirrors the page's current targets: the quota with one decimal, and
    // the bull share turned from a fraction into whole percent.
    first.quota = F4(ws.targets.QuotaPerKha, 1);
    first.calves = std::to_string(ws.model.CalfShareTarget);
    first.bulls = F4(100.0 * ws.targets.BullShareTarget, 0);
    first.kvotering = ws.controls[ControlId::chk_kvotering] != 0;
    OutlookRuleFromPage(ws, first);
    // The other alternatives start as the page too, ready to be varied once ticked.
    page.alternatives.fill(first);
    page.alternatives[0].used = true;
    page.estimateSpread = OutlookEstimateSpread(ws);
    // The spread box starts ticked only when the workspace has a finished estimate to take the
    // spread from.
    page.useSpread = page.estimateSpread.has_value();
    page.plan.fields = PlanFieldsFrom(ws);
    return page;
}

bool OutlookPageOutdated(const OutlookPage& page, const Workspace& ws)
{
    return page.areaName != OutlookAreaName(ws) || page.firstYear != OutlookFirstYear(ws)
           || page.estimateSpread != OutlookEstimateSpread(ws);
}

bool OutlookAreaChanged(const OutlookPage& page, const Workspace& ws)
{
    return page.areaName != OutlookAreaName(ws);
}

OutlookPage OutlookPageRefreshed(const OutlookPage& old, const Workspace& ws)
{
    // Everything is rebuilt from the workspace; the number of futures survives in every case,
    // while the years, goal and plan fields survive only while the area is the same.
    OutlookPage page = OutlookPageFrom(ws);
    page.runs = old.runs;
    if (!OutlookAreaChanged(old, ws)) {
        page.years = old.years;
        page.goalLow = old.goalLow;
        page.goalHigh = old.goalHigh;
        page.plan.fields = old.plan.fields;
        return page;
    }
    page.status = (page.areaName.empty() ? std::string("Inget område är inläst") : "Nytt område: " + page.areaName)
                  + ". Fälten, målet och resultaten hörde till förra området och är hämtade på nytt; bara "
                    "Antal framtider ("
                  + old.runs + ") är kvar.";
    return page;
}

std::string OutlookTitle(const OutlookPage& page)
{
    return "Prognos med osäkerhet – " + (page.areaName.empty() ? std::string("Inget område") : page.areaName);
}

std::string OutlookSpreadText(const OutlookPage& page)
{
    if (!page.estimateSpread)
        return "Osäker starttäthet (kräver en skattning av området)";
    return "Osäker starttäthet (± " + F4(*page.estimateSpread, 1) + " älgar per 1000 ha från skattningen)";
}

std::optional<OutlookRequest> OutlookBegin(OutlookPage& page)
{
    // No new run starts while this outlook or the page's plan is computing.
    if (page.running || page.plan.running)
        return std::nullopt;
    OutlookRequest request;
    // Sets the status to the message and returns an empty request; the lambda's nullopt converts
    // to the function's optional.
    auto fail = [&page](const std::string& message) {
        page.status = message;
        return std::nullopt;
    };
    for (std::size_t a = 0; a < page.alternatives.size(); ++a) {
        const OutlookAlternativeFields& f = page.alternatives[a];
        if (!f.used)
            continue;
        auto choice = OutlookChoiceOf(f, static_cast<int>(a));
        if (const auto* message = std::get_if<std::string>(&choice))
            return fail(*message);
        request.choices.push_back(std::get<HuntChoice>(choice));
        // The field index is kept beside each choice so results are named by the alternative's
        // place in the window: with only the second and fourth ticked, the rows read Alternativ 2
        // and Alternativ 4.
        request.alternatives.push_back(static_cast<int>(a));
    }
    if (request.choices.empty())
        return fail("Välj minst ett alternativ.");
    const auto runs = ReadOutlookNumber(page.runs, 1, 100000);
    const auto years = ReadOutlookNumber(page.years, 1, 100);
    // Both counts are read as numbers and must then be whole, so 2,5 is refused while 10,0 passes
    // as 10.
    if (!runs || *runs != std::floor(*runs))
        return fail("Antal framtider ska vara ett heltal 1 till 100000.");
    if (!years || *years != std::floor(*years))
        return fail("År framåt ska vara ett heltal 1 till 100.");
    // Every future keeps its seasons until the run is summarised: the product bounds the memory
    // (a few tens of MB with four alternatives) and the time of one run.
    if (*runs * *years > OutlookMaxFutureSeasons)
        return fail("Antal framtider gånger år framåt får vara högst " + std::to_string(OutlookMaxFutureSeasons)
                    + ".");
    request.settings.runs = static_cast<int>(*runs);
    request.settings.years = static_cast<int>(*years);
    if (!OutlookFieldEmpty(page.threshold)) {
        const auto threshold = ReadOutlookNumber(page.threshold, 0, 1000);
        if (!threshold)
            return fail("Tröskeln ska vara 0 till 1000 älgar per 1000 ha, eller tom för halva starttätheten.");
        request.settings.threshold = *threshold;
    }
    auto goal = OutlookGoalOf(page.goalLow, page.goalHigh);
    if (const auto* message = std::get_if<std::string>(&goal))
        return fail(*message);
    request.settings.goalInterval = std::get<0>(goal);
    // The spread enters the settings only when ticked and an estimate gives one; otherwise it
    // stays 0 and every future starts from the state as it is.
    if (page.useSpread && page.estimateSpread)
        request.settings.densitySpread = *page.estimateSpread;
    request.firstYear = page.firstYear;
    // The results on show belong to the fields before; a run that is stopped leaves none.
    page.fans.clear();
    page.risks.clear();
    page.goalUsed.reset();
    page.thresholdUsed = 0;
    page.running = true;
    page.done = 0;
    // Each alternative runs every future, so the total is runs times ticked alternatives, e.g. 500
    // futures and three alternatives give 1500.
    page.total = request.settings.runs * static_cast<int>(request.choices.size());
    page.status = "Beräknar …";
    return request;
}

bool OutlookCancel(OutlookPage& page)
{
    if (!page.running)
        return false;
    page.status = "Avbryter …";
    return true;
}

void OutlookProgressUpdate(OutlookPage& page, int done, int total)
{
    if (!page.running)
        return;
    // Ignored once the run has ended; max keeps the counter from moving back when a smaller count
    // arrives after a larger one.
    page.done = std::max(page.done, done);
    page.total = total;
}

void OutlookFinish(OutlookPage& page, const OutlookRequest& request, const std::optional<OutlookResult>& result)
{
    page.running = false;
    // Results were cleared when the run began, so a failed or cancelled run leaves the page empty
    // apart from its status.
    if (!result || result->cancelled) {
        page.done = 0;
        page.total = 0;
        page.status = result ? "Beräkningen avbröts." : "Modellen blev inte klar; prognosen kunde inte beräknas.";
        return;
    }
    page.fans.clear();
    page.risks.clear();
    page.thresholdUsed = result->threshold;
    page.goalUsed = request.settings.goalInterval;
    constexpr auto winter = static_cast<std::size_t>(OutlookQuantity::WinterDensity);
    constexpr auto harvest = static_cast<std::size_t>(OutlookQuantity::HarvestTotal);
    page.settingsUsed = request.settings;
    // Bounded by both lists, since the result's alternatives pair with the request's field indices
    // by position.
    for (std::size_t a = 0; a < result->alternatives.size() && a < request.alternatives.size(); ++a) {
        const OutlookAlternativeResult& alt = result->alternatives[a];
        OutlookFan fan;
        fan.alternative = request.alternatives[a];
        fan.choice = alt.choice;
        double harvestSum = 0, meat = 0;
        for (const OutlookSeason& s : alt.seasons) {
            // Season numbers start at 1, so season s falls in firstYear + s - 1: with firstYear
            // 2025 the third season is 2027.
            fan.years.push_back(request.firstYear + s.year - 1);
            fan.bands.push_back(s.bands[winter]);
            fan.harvest.push_back(s.bands[harvest]);
            fan.meatKg.push_back(s.expectedMeatKg);
            harvestSum += s.bands[harvest].p50;
            meat += s.expectedMeatKg;
        }
        // The risk and goal columns show the last season only; the harvest column is the mean of
        // the season medians rounded to whole animals, and the meat column sums the seasons'
        // expected kilograms and shows them in tonnes.
        const std::size_t n = alt.seasons.size();
        OutlookRiskRow row;
        row.alternative = alternativeName(fan.alternative);
        row.risk = n ? F4(100.0 * alt.seasons.back().pBelowThreshold, 1) + " %" : "-";
        row.harvest = n ? std::to_string(std::llround(harvestSum / static_cast<double>(n))) : "-";
        row.meat = oneDecimal(meat / 1000);
        if (page.goalUsed)
            row.withinGoal = n && alt.seasons.back().pWithinGoal
                                 ? F4(100.0 * *alt.seasons.back().pWithinGoal, 1) + " %"
                                 : "-";
        page.fans.push_back(std::move(fan));
        page.risks.push_back(std::move(row));
    }
    page.status = "Klar: " + std::to_string(request.settings.runs) + " framtider per alternativ, tröskel "
                  + F4(result->threshold, 2) + " älgar per 1000 ha"
                  + (request.settings.densitySpread > 0
                         ? ", starttäthet " + F4(result->startDensity, 1) + " ± " + F4(request.settings.densitySpread, 1)
                         : std::string())
                  + ".";
}

std::vector<std::string> OutlookRiskHeaders(const OutlookPage& page)
{
    // Short enough that the table fits the window; the chart's legend names the threshold and goal.
    const bool shown = !page.fans.empty() && !page.fans.front().years.empty();
    // The years come from the first fan, so the headers name them only after a run has produced
    // seasons.
    const int first = shown ? page.fans.front().years.front() : 0;
    const int last = shown ? page.fans.front().years.back() : 0;
    std::vector<std::string> headers{"Alternativ",
                                     "Risk att understiga tröskeln" + (shown ? " år " + std::to_string(last) : ""),
                                     "Avskjutning per år (median)", "Förväntat kött (ton, alla år)"};
    if (page.goalUsed)
        headers.push_back("Chans att hålla målet"
                          + (shown ? " år " + std::to_string(first) + "–" + std::to_string(last) : ""));
    return headers;
}

// The snapshot builds its own workspace on its own host and clock with the source's seed and
// copies the state once; m_ok records whether that copy succeeded.
OutlookSnapshot::OutlookSnapshot(const Workspace& from)
    : m_ws(m_host, m_clock, from.seedValue), m_ok(m_ws.copyStateFrom(from))
{
}

OutlookStart OutlookSnapshot::start() const
{
    // The returned function holds this pointer, so the snapshot must outlive every call to it; the
    // folder is ignored, and every call fails when the snapshot's own copy failed.
    return [this](Workspace& ws, const std::string&) { return m_ok && ws.copyStateFrom(m_ws); };
}

} // namespace ravik
