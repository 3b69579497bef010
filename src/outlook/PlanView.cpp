/*
 * Turns the planner's typed form into a search request and the search's result back into what the
 * window shows. PlanBegin reads and checks the goal, the level, the years and the bounds, keeps
 * the first problem as a Swedish status message, and otherwise clears the last answer and marks
 * the panel running. While the search runs, PlanProgressUpdate moves the progress share forward.
 * PlanFinish clears the running state, writes the sentence, the curve and the harvest table, and
 * copies the best plan and the largest harvest at the level into the first two alternatives.
 * PlanFinish reads its settings from the request that PlanBegin built.
 */
#include "outlook/PlanView.h"

#include "app/state/Workspace.h"
#include "core/NumberFormat.h"
#include "outlook/OutlookFields.h"
#include "outlook/OutlookView.h"

#include <algorithm>
#include <cmath>

namespace ravik {

namespace {

// Rounds to whole per cents, so a share of 0.837 shows as "84 %".
std::string percent(double share)
{
    return std::to_string(std::lround(100 * share)) + " %";
}

// The plan's options as the sentence names them: "2,1 älgar per 1000 ha, 55 % kalv och 45 % tjur
// av de vuxna".
std::string optionsText(const HuntChoice& c)
{
    // The calf share is already whole per cents, but the bull share is held as a fraction and is
    // scaled and rounded here: 0.45 gives "45". Missing values show as 0.
    return F4(c.quotaPerKha.value_or(0), 1) + " älgar per 1000 ha, " + std::to_string(c.calfSharePct.value_or(0))
           + " % kalv och " + std::to_string(std::lround(100 * c.bullShare.value_or(0))) + " % tjur av de vuxna";
}

// The goal's further parts, as a second sentence; empty when there are none.
std::string furtherGoals(const PlanGoal& g)
{
    // Only the parts the goal has are named, in a fixed order: bull share, calves per cow, floor.
    std::vector<std::string> parts;
    if (g.minBullShare)
        parts.push_back("tjurandel minst " + percent(*g.minBullShare));
    if (g.minCalvesPerCow)
        parts.push_back("minst " + F4(*g.minCalvesPerCow, 2) + " kalvar per ko");
    if (g.floor)
        parts.push_back("vinterstammen aldrig under " + F4(*g.floor, 1) + " per 1000 ha");
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? " Målet omfattar också " : i + 1 == parts.size() ? " och " : ", ") + parts[i];
    return text.empty() ? text : text + ".";
}

// One part of the goal as the sentence names it, and a value of it as the futures reach it.
std::string partText(GoalPart part, const PlanGoal& g, const std::string& year)
{
    // Only the interval part carries the year, which is the plan's last calendar year.
    switch (part) {
    case GoalPart::Interval:
        return "vinterstammen " + year + " inom " + GoalIntervalText(g);
    case GoalPart::BullShare:
        return "tjurandel minst " + percent(g.minBullShare.value_or(0));
    case GoalPart::CalvesPerCow:
        return "minst " + F4(g.minCalvesPerCow.value_or(0), 2) + " kalvar per ko";
    case GoalPart::Floor:
        return "vinterstammen aldrig under " + F4(g.floor.value_or(0), 1) + " per 1000 ha";
    }
    // Reached only for a GoalPart value outside the cases above.
    return {};
}

// A bull share comes as a fraction and shows as a per cent with one decimal, calves per cow keep
// two decimals, and the interval and floor are densities with one decimal.
std::string partValue(GoalPart part, double v)
{
    switch (part) {
    case GoalPart::BullShare:
        return F4(100 * v, 1) + " %";
    case GoalPart::CalvesPerCow:
        return F4(v, 2);
    default:
        return F4(v, 1);
    }
}

// Joins in the same way as furtherGoals but without a lead-in. An empty list gives an empty text.
std::string listed(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " och " : ", ") + items[i];
    return text;
}

// When no plan reaches the level: the parts of the goal no plan reaches (with the most any plan
// reached of each), then what the closest plan reaches of every part.
std::string shortfall(const PlanResult& result, const PlanSettings& settings, const std::string& year)
{
    // Walks the closest plan's own parts. For each part it says whether any plan reached it at the
    // level and what this plan reached.
    const std::vector<GoalPartReach>& parts = result.best.parts;
    std::vector<std::string> missed, reached;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const GoalPartReach& p = parts[i];
        const std::string name = partText(p.part, settings.goal, year);
        // partsMostReached follows the same order as the parts. When it is shorter, the closest
        // plan's own share is used.
        const double most = i < result.partsMostReached.size() ? result.partsMostReached[i] : p.share;
        // With level 0.8 and a most-reached share of 0.62, the part is listed as missed with
        // "högst 62 %".
        if (most < settings.level)
            missed.push_back(name + " (högst " + percent(most) + " av framtiderna)");
        reached.push_back(name + " i " + percent(p.share) + " (median " + partValue(p.part, p.median) + ")");
    }
    // When every part is reached by some plan on its own, what fails is reaching them all
    // together.
    std::string text = missed.empty() ? " Varje del av målet nås för sig, men ingen plan når alla på en gång."
                                       : " Ingen plan når " + listed(missed) + ".";
    text += " Närmast kommer " + optionsText(result.best.estimate.choice) + ", som når hela målet med "
            + percent(result.best.estimate.pGoal) + ".";
    if (!reached.empty())
        text += " Var för sig når den " + listed(reached) + ".";
    return text;
}

// A field as a number within [low, high], or a message naming the field.
std::optional<double> readField(const std::string& text, double low, double high, const std::string& name,
                                std::string& message)
{
    // Only the first bad field writes the message, so the user sees the earliest problem in
    // reading order. Later bad fields still return nothing.
    const std::optional<double> value = ReadOutlookNumber(text, low, high);
    if (!value && message.empty())
        message = name + " ska vara " + F4(low, 0) + " till " + F4(high, 0) + ".";
    return value;
}

// One bound pair of the decision; a message when a field is bad or the pair out of order.
std::pair<double, double> readBounds(const std::string& low, const std::string& high, double most,
                                     const std::string& name, std::string& message)
{
    // Both ends are checked against 0..most. The order check runs only when both ends were read
    // and no message is set yet. A bad end becomes 0, but the pair is used only when the message
    // stays empty.
    const auto lo = readField(low, 0, most, name, message);
    const auto hi = readField(high, 0, most, name, message);
    if (lo && hi && *lo > *hi && message.empty())
        message = name + ": den lägsta gränsen får inte vara större än den högsta.";
    return {lo.value_or(0), hi.value_or(0)};
}

std::string whole(double x)
{
    // A season's mean harvest shown in whole animals.
    return std::to_string(std::llround(x));
}

void fillHarvestTable(PlanPanel& panel, const PlanResult& result, int firstYear)
{
    // The Alt. 2 columns exist only when a plan reaches the level. The rows follow the best plan's
    // seasons, and an answer with fewer seasons adds no cells for the missing ones.
    panel.harvestHeaders = {"År", "Alt. 1 tjurar", "kor och kvigor", "kalvar", "totalt"};
    if (result.largestAtLevel)
        for (const char* h : {"Alt. 2 tjurar", "kor och kvigor", "kalvar", "totalt"})
            panel.harvestHeaders.push_back(h);
    panel.harvestRows.clear();
    for (std::size_t y = 0; y < result.best.harvest.size(); ++y) {
        std::vector<std::string> row{std::to_string(firstYear + static_cast<int>(y))};
        // A missing second answer is passed as null, which the check below skips.
        for (const PlanAnswer* a : {&result.best, result.largestAtLevel ? &*result.largestAtLevel : nullptr}) {
            if (!a || y >= a->harvest.size())
                continue;
            const PlanHarvest& h = a->harvest[y];
            for (double n : {h.bulls, h.cows, h.calves, h.total})
                row.push_back(whole(n));
        }
        panel.harvestRows.push_back(std::move(row));
    }
}

// Starts from `like`, so every field not set here keeps the template's value. It then writes the
// plan's numbers in the text form the fields take and ticks the alternative.
OutlookAlternativeFields fieldsOf(const HuntChoice& c, const OutlookAlternativeFields& like)
{
    OutlookAlternativeFields f = like;
    f.used = true;
    f.quota = F4(c.quotaPerKha.value_or(0), 1);
    f.calves = std::to_string(c.calfSharePct.value_or(0));
    f.bulls = std::to_string(std::lround(100 * c.bullShare.value_or(0)));
    return f;
}

} // namespace

HuntChoice PlanBaseFrom(const Workspace& ws)
{
    HuntChoice base;
    // Only rows 1 to 4 that are both active and have an interval set are kept for every plan.
    base.kvotering = ws.controls[ControlId::chk_kvotering] != 0;
    for (int row = 1; row <= 4; ++row) {
        const TRule& r = ws.rules.rule(row);
        if (r.Active && r.IntervalSet)
            base.rules.push_back({row, r.Low, r.High});
    }
    return base;
}

PlanFields PlanFieldsFrom(const Workspace& ws)
{
    PlanFields f;
    // The page's goals become the form's default texts: the bull share with no decimals, the
    // reproduction with two.
    f.minBullShare = F4(ws.targets.GoalBullShare, 0);
    f.minCalvesPerCow = F4(ws.targets.GoalReproduction, 2);
    return f;
}

std::string PlanSentence(const PlanResult& result, const PlanSettings& settings, int lastYear)
{
    const PlanEstimate& best = result.best.estimate;
    const std::string goal = "målet " + GoalIntervalText(settings.goal);
    const std::string year = std::to_string(lastYear);
    // The shortfall wording is used only when no plan reaches the level, neither the
    // largest-at-level nor the best. Otherwise the best plan's probability is reported, even if
    // that is below the level.
    if (!result.largestAtLevel && best.pGoal < settings.level)
        return "Ingen plan inom gränserna når " + goal + " år " + year
               + " med minst " + percent(settings.level) + " sannolikhet." + shortfall(result, settings, year);
    return "Med " + optionsText(best.choice) + " når vinterstammen " + year + " " + goal + " med "
           + percent(best.pGoal) + " sannolikhet." + furtherGoals(settings.goal);
}

std::optional<PlanRequest> PlanBegin(OutlookPage& page)
{
    PlanPanel& panel = page.plan;
    const PlanFields& f = panel.fields;
    // A running plan or outlook refuses a new start without touching the status.
    if (panel.running || page.running)
        return std::nullopt;
    PlanRequest request;
    PlanSettings& s = request.settings;
    std::string message;
    // The empty-goal message is set first, so it wins over the read errors the same empty fields
    // cause below.
    if (OutlookFieldEmpty(page.goalLow) || OutlookFieldEmpty(page.goalHigh))
        message = "Ange målet för vinterstammen: lägsta och högsta antal älgar per 1000 ha.";
    s.goal.low = readField(page.goalLow, 0, PlanGoalMaxDensity, "Målets vintertätheter", message).value_or(0);
    s.goal.high = readField(page.goalHigh, 0, PlanGoalMaxDensity, "Målets vintertätheter", message).value_or(0);
    if (!OutlookFieldEmpty(f.minBullShare))
        s.goal.minBullShare = readField(f.minBullShare, 0, 100, "Lägsta tjurandel (%)", message).value_or(0) / 100;
    if (!OutlookFieldEmpty(f.minCalvesPerCow))
        s.goal.minCalvesPerCow = readField(f.minCalvesPerCow, 0, 2, "Lägsta antal kalvar per ko", message);
    if (!OutlookFieldEmpty(f.floor))
        s.goal.floor = readField(f.floor, 0, PlanGoalMaxDensity, "Golvet för vinterstammen", message);
    // 1..99 % becomes 0.01..0.99. The fallback of 80 matters only when a message already stops the
    // search.
    s.level = readField(f.level, 1, 99, "Sannolikheten för största avskjutning (%)", message).value_or(80) / 100;
    const auto years = readField(f.years, 1, 20, "Planens år", message);
    // A value such as 2.5 passes the range but is refused here, so the cast below never truncates
    // a value the user typed.
    if (years && *years != std::floor(*years) && message.empty())
        message = "Planens år ska vara ett heltal 1 till 20.";
    s.years = static_cast<int>(years.value_or(3));
    s.bounds.quota = readBounds(f.quotaLow, f.quotaHigh, 100, "Tilldelning per 1000 ha", message);
    s.bounds.calves = readBounds(f.calvesLow, f.calvesHigh, 100, "Andel kalv (%)", message);
    s.bounds.bulls = readBounds(f.bullsLow, f.bullsHigh, 100, "Andel tjur (%)", message);
    // The goal's own consistency is checked only once every field has been read without a problem.
    if (message.empty())
        if (const std::optional<std::string> problem = PlanGoalProblem(s.goal))
            message = *problem;
    if (!message.empty()) {
        panel.status = message;
        return std::nullopt;
    }
    // On success, the last answer's outputs are cleared, so nothing stale shows while the search
    // runs.
    request.firstYear = page.firstYear;
    panel.running = true;
    panel.share = 0;
    panel.status = "Söker avskjutning …";
    panel.sentence.clear();
    panel.harvestHeaders.clear();
    panel.harvestRows.clear();
    panel.curve.clear();
    panel.answer.reset();
    return request;
}

void PlanProgressUpdate(OutlookPage& page, double share)
{
    // Workers may report out of order, so max keeps the bar from moving back. Reports after
    // running has been cleared are dropped.
    if (page.plan.running)
        page.plan.share = std::max(page.plan.share, share);
}

bool PlanFinish(OutlookPage& page, const PlanRequest& request, const std::optional<PlanResult>& result)
{
    PlanPanel& panel = page.plan;
    // Running is cleared before anything else, so late progress no longer moves the bar.
    panel.running = false;
    panel.share = 0;
    // No result means the model did not finish, and cancelled means the user stopped the search.
    // In both cases the alternatives keep what they held.
    if (!result || result->cancelled) {
        panel.status = result ? "Sökningen avbröts." : "Modellen blev inte klar; ingen avskjutning kunde föreslås.";
        return false;
    }
    const PlanSettings& s = request.settings;
    // A first year of 2027 with 3 seasons gives 2029.
    const int lastYear = request.firstYear + s.years - 1;
    panel.sentence = PlanSentence(*result, s, lastYear);
    for (const PlanEstimate& e : result->curve)
        panel.curve.emplace_back(e.choice.quotaPerKha.value_or(0), 100 * e.pGoal);
    panel.curveLevel = 100 * s.level;
    // The answer and its settings are kept before the 0 % check, so the sentence and curve still
    // show when no alternative is filled.
    panel.answer = *result;
    panel.settingsUsed = s;
    panel.firstYear = request.firstYear;
    const std::string tried = "Klar: " + std::to_string(result->evaluations) + " planer prövade på "
                              + std::to_string(result->futures) + " framtider.";
    // A plan that meets the goal in no future (0 % as shown) is no plan to run or take to a
    // meeting: the alternatives keep what they held.
    if (std::lround(100 * result->best.estimate.pGoal) == 0) {
        panel.status = tried + " Ingen plan når målet, så inget alternativ är ifyllt.";
        return false;
    }
    fillHarvestTable(panel, *result, request.firstYear);
    // A copy of alternative 1 is taken before it is overwritten, so both alternatives start from
    // its previous fields.
    const OutlookAlternativeFields like = page.alternatives[0];
    page.alternatives[0] = fieldsOf(result->best.estimate.choice, like);
    page.alternatives[1] = fieldsOf(result->largestAtLevel ? result->largestAtLevel->estimate.choice
                                                           : result->best.estimate.choice,
                                    like);
    // Without a plan at the level, alternative 2 holds the best plan's numbers but stays unticked.
    page.alternatives[1].used = result->largestAtLevel.has_value();
    for (std::size_t a = 2; a < page.alternatives.size(); ++a)
        page.alternatives[a].used = false;
    // The outlook's year field takes the plan's length, so the outlook the window runs next covers
    // the plan's seasons.
    page.years = std::to_string(s.years);
    panel.status = tried;
    return true;
}

} // namespace ravik
