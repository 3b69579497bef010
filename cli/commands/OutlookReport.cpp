/*
 * Builds the output of the outlook command. Small helpers turn hunt options, quantile bands,
 * seasons and the area start into nested JSON objects, and outlookJson puts them together per
 * alternative with the run settings and timings. writeOutlookText prints a plain table per
 * alternative with the winter density band, the harvest median and the risk below the threshold.
 */
#include "commands/OutlookReport.h"

#include "app/state/Workspace.h"
#include "area/AreaEstimate.h"
#include "core/NumberFormat.h"
#include "shared/JsonWriter.h"

#include <ostream>

namespace ravik::cli {

namespace {

// A nested object: the writer's text without its closing line break.
std::string nested(const JsonObject& o)
{
    // finish ends with a line break; removing it lets the text be embedded inside another object.
    // This relies on finish returning non-empty text.
    std::string text = o.finish();
    text.pop_back();
    return text;
}

// An empty optional becomes null; a set value is converted to double for jsonNumber.
std::string optionalNumber(const auto& value)
{
    return value ? jsonNumber(static_cast<double>(*value)) : "null";
}

} // namespace

std::string outlookOptionsJson(const HuntChoice& choice)
{
    // Index 0 is empty, and a rule's row selects its name. Example: row 2 with its low and high
    // printed by std::to_string gives "twin=LOW-HIGH".
    static const char* const RuleNames[] = {"", "single", "twin", "cow", "antler"};
    JsonObject o(true);
    o.raw("quota", optionalNumber(choice.quotaPerKha));
    o.raw("calves", optionalNumber(choice.calfSharePct));
    o.raw("bulls", optionalNumber(choice.bullShare));
    o.raw("kvotering", choice.kvotering ? "true" : "false");
    std::string rules = "[";
    for (std::size_t i = 0; i < choice.rules.size(); ++i) {
        const HuntChoice::Rule& r = choice.rules[i];
        // Entries after the first are preceded by ", ".
        rules += (i ? ", " : "")
                 + jsonString(std::string(RuleNames[r.row]) + "=" + std::to_string(r.low) + "-" + std::to_string(r.high));
    }
    o.raw("rules", rules + "]");
    return nested(o);
}

std::string outlookBandJson(const OutlookBand& b)
{
    JsonObject band(true);
    band.number("p2.5", b.p2_5);
    band.number("p10", b.p10);
    band.number("p50", b.p50);
    band.number("p90", b.p90);
    band.number("p97.5", b.p97_5);
    return nested(band);
}

namespace {

std::string seasonJson(const OutlookSeason& season)
{
    JsonObject o(true);
    o.number("year", season.year);
    // One band per quantity, keyed by its name, in enumeration order.
    for (std::size_t q = 0; q < OutlookQuantityCount; ++q) {
        o.raw(OutlookQuantityName(static_cast<OutlookQuantity>(q)), outlookBandJson(season.bands[q]));
    }
    o.number("p_below_threshold", season.pBelowThreshold);
    // No goal gives null here, rather than a number.
    o.raw("p_within_goal", season.pWithinGoal ? jsonNumber(*season.pWithinGoal) : "null");
    o.number("expected_meat_kg", season.expectedMeatKg);
    return nested(o);
}

} // namespace

std::string outlookStartJson(const Workspace& ws, double spread, bool likelihood)
{
    JsonObject o(true);
    o.raw("name", jsonString(ws.area.AreaHeader.AreaName));
    // An empty start-year text becomes null; otherwise the text is inserted as is, without quotes.
    o.raw("start_year", StartYearText(ws).empty() ? "null" : StartYearText(ws));
    o.raw("method", likelihood ? "\"likelihood\"" : "\"classic\"");
    o.number("WinterDensity", ws.model.WinterDensity);
    o.number("DensitySpread", spread);
    return nested(o);
}

std::string outlookJson(const OutlookResult& result, const OutlookSettings& settings, const std::string& start,
                        double wall, double cpu)
{
    JsonObject o(false);
    std::string alternatives = "[";
    for (std::size_t a = 0; a < result.alternatives.size(); ++a) {
        const OutlookAlternativeResult& alt = result.alternatives[a];
        JsonObject j(true);
        j.raw("options", outlookOptionsJson(alt.choice));
        j.number("stopped_futures", alt.stoppedFutures);
        j.raw("p_goal", alt.pGoal ? jsonNumber(*alt.pGoal) : "null");
        std::string years = "[";
        for (std::size_t y = 0; y < alt.seasons.size(); ++y)
            years += (y ? ",\n      " : "\n      ") + seasonJson(alt.seasons[y]);
        j.raw("years", years + "]");
        alternatives += (a ? ",\n    " : "\n    ") + nested(j);
    }
    o.raw("alternatives", alternatives + "]");
    o.number("runs", settings.runs);
    o.number("years", settings.years);
    o.number("seed", static_cast<double>(settings.seed));
    // Without an area start the "start" key is left out entirely.
    if (!start.empty())
        o.raw("start", start);
    o.number("start_density", result.startDensity);
    o.number("threshold", result.threshold);
    o.number("wall_s", wall);
    o.number("cpu_s", cpu);
    return o.finish();
}

void writeOutlookText(std::ostream& out, const OutlookResult& result, double densitySpread, double wall)
{
    const auto winter = static_cast<std::size_t>(OutlookQuantity::WinterDensity);
    // The ± part appears only when the spread is positive.
    out << "Starttäthet " << F4(result.startDensity, 2)
        << (densitySpread > 0 ? " ± " + F4(densitySpread, 2) : std::string()) << " per 1000 ha, tröskel "
        << F4(result.threshold, 2) << "\n";
    for (std::size_t a = 0; a < result.alternatives.size(); ++a) {
        out << "Alternativ " << a + 1 << ":\n";
        out << "  År  Vintertäthet (10-90 %)         Avskjutning  Risk under tröskel\n";
        for (const OutlookSeason& s : result.alternatives[a].seasons) {
            const OutlookBand& b = s.bands[winter];
            const OutlookBand& h = s.bands[static_cast<std::size_t>(OutlookQuantity::HarvestTotal)];
            // The harvest median has no decimals, and the risk is shown as a percentage. Example:
            // 0.125 prints as 12.5 %.
            out << "  " << s.year << "   " << F4(b.p50, 2) << " (" << F4(b.p10, 2) << "-" << F4(b.p90, 2) << ")   "
                << F4(h.p50, 0) << "   " << F4(100 * s.pBelowThreshold, 1) << " %\n";
        }
    }
    out << "Tid: " << F4(wall, 2) << " s\n";
}

} // namespace ravik::cli
