#include "outlook/OutlookFields.h"

#include "app/estimation/LikelihoodHandlers.h"
#include "app/state/Workspace.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ravik {

namespace {

// The interval lists of the rule dialog: from 1 to 20, to at most 21.
constexpr int RuleFromMax = 20;
constexpr int RuleToMax = 21;

std::optional<int> readWhole(const std::string& text, int low, int high)
{
    const auto value = ReadOutlookNumber(text, low, high);
    if (!value || *value != std::floor(*value))
        return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace

const std::vector<std::string>& OutlookRuleChoices()
{
    static const std::vector<std::string> choices{"ingen regel", "enkelkalvar", "dubbelkalv", "ko och vuxen kviga",
                                                  "tjur (taggintervall)"};
    return choices;
}

std::string OutlookRuleIntervalLabel(int rule)
{
    if (rule >= 1 && rule <= 3)
        return "Jaktveckor";
    return rule == 4 ? "Taggar" : "Intervall";
}

bool OutlookRuleHasInterval(int rule)
{
    return rule >= 1 && rule <= 4;
}

std::optional<double> ReadOutlookNumber(std::string text, double low, double high)
{
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < low
        || value > high)
        return std::nullopt;
    return value;
}

bool OutlookFieldEmpty(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

std::variant<HuntChoice, std::string> OutlookChoiceOf(const OutlookAlternativeFields& f, int index)
{
    const std::string name = "Alternativ " + std::to_string(index + 1);
    const auto quota = ReadOutlookNumber(f.quota, 0, 100);
    const auto calves = ReadOutlookNumber(f.calves, 0, 100);
    const auto bulls = ReadOutlookNumber(f.bulls, 0, 100);
    if (!quota)
        return name + ": tilldelningen ska vara 0 till 100 djur per 1000 ha.";
    if (!calves)
        return name + ": andelen kalv ska vara 0 till 100 %.";
    if (!bulls)
        return name + ": andelen tjur ska vara 0 till 100 %.";
    HuntChoice choice;
    choice.quotaPerKha = static_cast<float>(*quota);
    choice.calfSharePct = static_cast<std::uint32_t>(std::lround(*calves));
    choice.bullShare = static_cast<float>(*bulls / 100.0);
    choice.kvotering = f.kvotering;
    if (!OutlookRuleHasInterval(f.rule))
        return choice;
    const auto from = readWhole(f.ruleFrom, 1, RuleFromMax);
    if (!from)
        return name + ": regelns intervall ska börja på ett heltal 1 till " + std::to_string(RuleFromMax) + ".";
    const auto to = readWhole(f.ruleTo, *from, RuleToMax);
    if (!to)
        return name + ": regelns intervall ska sluta på ett heltal " + std::to_string(*from) + " till "
               + std::to_string(RuleToMax) + ".";
    choice.rules.push_back({f.rule, *from, *to});
    return choice;
}

std::variant<std::optional<std::pair<double, double>>, std::string> OutlookGoalOf(const std::string& low,
                                                                                   const std::string& high)
{
    if (OutlookFieldEmpty(low) && OutlookFieldEmpty(high))
        return std::optional<std::pair<double, double>>{};
    if (OutlookFieldEmpty(low) || OutlookFieldEmpty(high))
        return std::string("Ange både lägsta och högsta vintertäthet för målet, eller lämna båda tomma.");
    const auto lo = ReadOutlookNumber(low, 0, 1000);
    const auto hi = ReadOutlookNumber(high, 0, 1000);
    if (!lo || !hi)
        return std::string("Målets vintertätheter ska vara 0 till 1000 älgar per 1000 ha.");
    if (*lo > *hi)
        return std::string("Målets lägsta vintertäthet får inte vara större än den högsta.");
    return std::optional<std::pair<double, double>>{std::pair{*lo, *hi}};
}

std::optional<double> OutlookEstimateSpread(const Workspace& ws)
{
    // The likelihood estimate, when it is the one the replay continues from and the controls
    // still hold its settings: its 95 % interval spans about four standard deviations, so two of
    // them (the ± the futures read) are the interval's width / 1.96.
    if (const std::optional<LikelihoodEstimate> l = ChosenLikelihoodEstimate(ws))
        if (ws.model.AreaLoaded && ws.model.HuntMode && l->densityPosition == ws.controls[ControlId::Trk_density]
            && l->capacityPosition == ws.controls[ControlId::Trk_barkraftovrig])
            return (l->fit.winter95.high - l->fit.winter95.low) / 1.96;
    const CalibrationState& c = ws.calibration;
    const EstimationState& e = c.estimation;
    // An estimation that has run and finished, whose best settings the controls still hold: a
    // later area or start year replaced them. Only the finish stamps the end time; "Avbryt"
    // leaves the end before the start, and its spread is whatever the loop last held.
    const bool finished = e.Evaluations > 0 && c.EstimationEnd >= c.EstimationStart;
    if (!ws.model.AreaLoaded || !ws.model.HuntMode || !finished || ws.estimationRuntime.active
        || ws.calibrationRunning() || ws.baseEstimationRunning()
        || e.BestDensityPosition != ws.controls[ControlId::Trk_density]
        || e.BestCapacityPosition != ws.controls[ControlId::Trk_barkraftovrig])
        return std::nullopt;
    return e.DensitySpread;
}

std::string OutlookAreaName(const Workspace& ws)
{
    if (!ws.model.AreaLoaded)
        return {};
    // The menu's captions are whole; the header keeps at most 20 characters of each name.
    const TLanAFO& chosen = ws.area.CurrentArea;
    if (!chosen.S_Lan.empty())
        return chosen.S_Afo.empty() || chosen.S_Afo == "Län" ? chosen.S_Lan : chosen.S_Afo + ", " + chosen.S_Lan;
    const AreaHeaderRecord& h = ws.area.AreaHeader;
    // The server names a whole county's entry "Län".
    if (h.AreaName.empty() || h.AreaName == "Län")
        return h.CountyName;
    return h.AreaName + ", " + h.CountyName;
}

int OutlookFirstYear(const Workspace& ws)
{
    // As the year chart places season n: from the start year's record (the start year itself is
    // the first season) while the history is shown for a loaded area, else from last year; with
    // the history shown the seasons count from the second on.
    const bool history = ws.controls[ControlId::chk_stats] != 0;
    int base = ws.CurrentYear - 1;
    const std::vector<TStatistics>& years = ws.area.AreaYears;
    const std::int64_t start = ws.area.StartYearIndex;
    if (history && ws.model.AreaLoaded && start >= 0 && start < static_cast<std::int64_t>(years.size())
        && years[static_cast<std::size_t>(start)].year > 0)
        base = years[static_cast<std::size_t>(start)].year;
    const int next = ws.hunt.SeasonIndex + 1;
    return base + (history ? std::max(next - 1, 0) : next);
}

void OutlookRuleFromPage(const Workspace& ws, OutlookAlternativeFields& fields)
{
    fields.rule = 0;
    fields.ruleFrom.clear();
    fields.ruleTo.clear();
    for (int row = 1; row <= 4; ++row) {
        const TRule& r = ws.rules.rule(row);
        if (r.Active && r.IntervalSet) {
            fields.rule = row;
            fields.ruleFrom = std::to_string(r.Low);
            fields.ruleTo = std::to_string(r.High);
            return;
        }
    }
}

} // namespace ravik
