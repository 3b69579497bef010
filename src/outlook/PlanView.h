#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "outlook/PlanSearch.h"

namespace ravik {

class Workspace;
struct OutlookPage;

// The planner in the window "Prognos med osäkerhet": the group "Mål" as typed, the search's
// progress and its answer as the window shows it (the sentence for the meeting, the harvest in
// animals per class and season, the trade-off curve), and the texts the command line shares.

/// The fields of the group "Mål" beside the goal interval (OutlookPage::goalLow, goalHigh).
struct PlanFields
{
    std::string minBullShare;    // % of the adults in the summer population; empty: no goal
    std::string minCalvesPerCow; // empty: no goal
    std::string floor;           // winter density never below; empty: no floor
    std::string level = "80";    // % the largest harvest must reach the goal with
    std::string years = "3";     // seasons of the plan
    std::string quotaLow = "0", quotaHigh = "6";
    std::string calvesLow = "30", calvesHigh = "70";
    std::string bullsLow = "30", bullsHigh = "70";
};

struct PlanPanel
{
    PlanFields fields;
    bool running = false;
    double share = 0; // progress 0..1
    std::string status;
    /// The sentence a manager can take to the meeting; empty before an answer.
    std::string sentence;
    /// The harvest in animals for the whole area: a header row and one row per season.
    std::vector<std::string> harvestHeaders;
    std::vector<std::vector<std::string>> harvestRows;
    /// The trade-off curve: quota per 1000 ha against the probability of meeting the goal (%).
    std::vector<std::pair<double, double>> curve;
    double curveLevel = 80; // the level, in %, drawn across the curve
    /// The answer as computed, with the settings and the calendar year of its first season.
    std::optional<PlanResult> answer;
    PlanSettings settingsUsed;
    int firstYear = 0;
};

struct PlanRequest
{
    PlanSettings settings;
    int firstYear = 1; // the calendar year of the plan's first season
};

/// "Kvotering" and every rule switched on with its interval, as the page "Jaga" holds them: what
/// every plan keeps.
HuntChoice PlanBaseFrom(const Workspace& ws);

/// The group "Mål" with the goals of the page "Mål och Regler" where it has them (the bull share
/// and the calves per cow).
PlanFields PlanFieldsFrom(const Workspace& ws);

/// "Med 2,1 älgar per 1000 ha, 55 % kalv och 45 % tjur av de vuxna når vinterstammen 2029 målet
/// 8–10 med 84 % sannolikhet." for the plan's last calendar year; when the best plan falls short
/// of the level, says which parts of the goal (interval, bull share, calves per cow, floor) no plan
/// reaches and what the closest plan reaches of each.
std::string PlanSentence(const PlanResult& result, const PlanSettings& settings, int lastYear);

/// "Föreslå avskjutning": reads the goal and the group "Mål"; on bad input puts a Swedish message
/// in the panel's status and returns nothing, else marks the panel running and returns the
/// request (without the start's ± and rules, which the window adds from the workspace).
std::optional<PlanRequest> PlanBegin(OutlookPage& page);

/// The workers' progress, applied on the thread that owns the page.
void PlanProgressUpdate(OutlookPage& page, double share);

/// The search's end: alternative 1 becomes the best plan, alternative 2 the largest harvest at the
/// level (unticked when there is none), the others unticked; the sentence, the harvest table and
/// the curve are filled. A best plan that meets the goal with 0 % fills no alternative and no
/// harvest table; the sentence says what no plan reaches. Returns whether there is an answer,
/// whose outlook the window then runs.
bool PlanFinish(OutlookPage& page, const PlanRequest& request, const std::optional<PlanResult>& result);

} // namespace ravik
