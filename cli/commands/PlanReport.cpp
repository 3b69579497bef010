/*
 * Turns a plan result into the JSON and the Swedish text that the plan command prints. Small
 * helpers build each part as a string: the goal, each answer with its seasons, and the trade-off
 * curve. planJson then joins these parts as raw values of one outer object. Nested objects are
 * finished on their own and embedded in a parent by dropping their last character. writePlanText
 * prints the same result as text, one table per answer.
 */
#include "commands/PlanReport.h"

#include "commands/OutlookReport.h"
#include "core/NumberFormat.h"
#include "shared/JsonWriter.h"

#include <cmath>
#include <ostream>

namespace ravik::cli {

namespace {

// Finishes an object and drops its last character, so the text can sit as a value inside a parent
// object.
std::string nested(const JsonObject& o)
{
    std::string text = o.finish();
    text.pop_back();
    return text;
}

// An unset goal limit is written as JSON null rather than as a number.
std::string optional(const std::optional<double>& v)
{
    return v ? jsonNumber(*v) : "null";
}

// Seasons are numbered from 1 and also carry their calendar year; with firstYear 2025 the third
// season has year 3 and calendar_year 2027.
std::string answerJson(const PlanAnswer& a, int firstYear)
{
    JsonObject o(false);
    o.raw("options", outlookOptionsJson(a.estimate.choice));
    o.number("p_goal", a.estimate.pGoal);
    o.number("expected_harvest", a.estimate.expectedHarvest);
    o.number("stopped_futures", a.stoppedFutures);
    std::string years = "[";
    // Every harvest season is written, while its winter-density band appears only when the winter
    // list reaches that season.
    for (std::size_t y = 0; y < a.harvest.size(); ++y) {
        JsonObject season(true);
        season.number("year", static_cast<double>(y + 1));
        season.number("calendar_year", firstYear + static_cast<int>(y));
        JsonObject harvest(true);
        harvest.number("bulls", a.harvest[y].bulls);
        harvest.number("cows", a.harvest[y].cows);
        harvest.number("calves", a.harvest[y].calves);
        harvest.number("total", a.harvest[y].total);
        season.raw("expected_harvest", nested(harvest));
        if (y < a.winter.size())
            season.raw("WinterDensity", outlookBandJson(a.winter[y]));
        // The first season starts on a new line without a comma; each later one is preceded by a
        // comma.
        years += (y ? ",\n      " : "\n      ") + nested(season);
    }
    o.raw("years", years + "]");
    std::string text = nested(o);
    // Nested one level deeper than the writer's own indentation.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        text.insert(at + 1, "  ");
    return text;
}

std::string goalJson(const PlanSettings& s)
{
    JsonObject o(true);
    o.number("low", s.goal.low);
    o.number("high", s.goal.high);
    o.raw("min_bull_share", optional(s.goal.minBullShare));
    o.raw("min_calves_per_cow", optional(s.goal.minCalvesPerCow));
    o.raw("floor", optional(s.goal.floor));
    o.number("level", s.level);
    return nested(o);
}

// Each curve point is written with its quota, its probability of reaching the goal and its
// expected harvest. A choice without a quota is written as 0.
std::string curveJson(const PlanResult& result)
{
    std::string curve = "[";
    for (std::size_t i = 0; i < result.curve.size(); ++i) {
        JsonObject point(true);
        point.number("quota", result.curve[i].choice.quotaPerKha.value_or(0));
        point.number("p_goal", result.curve[i].pGoal);
        point.number("expected_harvest", result.curve[i].expectedHarvest);
        curve += (i ? ",\n    " : "\n    ") + nested(point);
    }
    return curve + "]";
}

// Prints one answer: its hunt choice and goal probability, then one row per season. Missing choice
// parts print as 0; a bull share of 0.55 prints as 55 %.
void writeAnswer(std::ostream& out, const char* title, const PlanAnswer& a, int firstYear)
{
    const HuntChoice& c = a.estimate.choice;
    out << title << ": " << F4(c.quotaPerKha.value_or(0), 1) << " per 1000 ha, " << c.calfSharePct.value_or(0)
        << " % kalv, " << std::lround(100 * c.bullShare.value_or(0)) << " % tjur av de vuxna; målet nås med "
        << F4(100 * a.estimate.pGoal, 1) << " %\n";
    out << "  År    Tjurar  Kor  Kalvar  Totalt  Vintertäthet (10-90 %)\n";
    // Rows stop at the shorter of the harvest and winter lists, because each row needs both.
    for (std::size_t y = 0; y < a.harvest.size() && y < a.winter.size(); ++y) {
        const PlanHarvest& h = a.harvest[y];
        out << "  " << firstYear + static_cast<int>(y) << "  " << F4(h.bulls, 0) << "  " << F4(h.cows, 0) << "  "
            << F4(h.calves, 0) << "  " << F4(h.total, 0) << "  " << F4(a.winter[y].p50, 2) << " ("
            << F4(a.winter[y].p10, 2) << "-" << F4(a.winter[y].p90, 2) << ")\n";
    }
}

} // namespace

std::string planJson(const PlanResult& result, const PlanSettings& settings, const std::string& sentence,
                     int firstYear, const std::string& start, double wall, double cpu)
{
    JsonObject o(false);
    o.raw("goal", goalJson(settings));
    o.raw("best", answerJson(result.best, firstYear));
    // "reachable" and "largest_at_level" both follow the same optional, so reachable is true
    // exactly when that answer is an object and not null.
    o.raw("largest_at_level", result.largestAtLevel ? answerJson(*result.largestAtLevel, firstYear) : "null");
    o.raw("reachable", result.largestAtLevel ? "true" : "false");
    o.raw("sentence", jsonString(sentence));
    o.raw("curve", curveJson(result));
    o.number("evaluations", result.evaluations);
    o.number("futures", static_cast<double>(result.futures));
    o.number("runs", settings.runs);
    o.number("years", settings.years);
    o.number("seed", static_cast<double>(settings.seed));
    // An empty start string means there was no area estimate, and the key is left out.
    if (!start.empty())
        o.raw("start", start);
    o.number("start_density", result.startDensity);
    o.number("wall_s", wall);
    o.number("cpu_s", cpu);
    return o.finish();
}

void writePlanText(std::ostream& out, const PlanResult& result, const std::string& sentence, int firstYear,
                   double wall)
{
    out << sentence << "\n";
    writeAnswer(out, "Bästa plan", result.best, firstYear);
    if (result.largestAtLevel)
        writeAnswer(out, "Största avskjutning på nivån", *result.largestAtLevel, firstYear);
    // The curve is printed on one line, each point as quota and percent, for example " 2.5: 63
    // %;".
    out << "Avvägning (tilldelning per 1000 ha: sannolikhet att nå målet):";
    for (const PlanEstimate& e : result.curve)
        out << " " << F4(e.choice.quotaPerKha.value_or(0), 1) << ": " << F4(100 * e.pGoal, 0) << " %;";
    out << "\nTid: " << F4(wall, 2) << " s, " << result.evaluations << " planer\n";
}

} // namespace ravik::cli
