#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/state/Workspace.h"
#include "core/Clock.h"
#include "core/Host.h"
#include "outlook/OutlookEngine.h"
#include "outlook/OutlookFields.h"
#include "outlook/PlanView.h"

namespace ravik {

// The state of the window "Prognos med osäkerhet": up to four alternatives as the person types
// them, the settings, the progress of a run and its results as chart series and table cells.

inline constexpr std::size_t OutlookMaxAlternatives = 4;
/// The most seasons one alternative's futures may hold together ("Antal framtider" × "År framåt").
inline constexpr int OutlookMaxFutureSeasons = 200000;

/// The fan of one alternative: per season the winter density's bands.
struct OutlookFan
{
    int alternative = 0; // 0-based index of the alternative
    std::vector<int> years; // calendar years, the first future season's onward
    std::vector<OutlookBand> bands;
    /// The alternative's hunt options, and per season the harvest's bands (animals) and the mean
    /// harvested weight (kg): what a report of the run shows beside the fan.
    HuntChoice choice;
    std::vector<OutlookBand> harvest;
    std::vector<double> meatKg;
};

struct OutlookRiskRow
{
    std::string alternative, risk, harvest, meat;
    std::string withinGoal; // empty when the run had no goal
};

struct OutlookPage
{
    /// The loaded area's name ("Ydre, Östergötland"); empty without an area.
    std::string areaName;
    /// The calendar year of the first future season.
    int firstYear = 1;
    std::array<OutlookAlternativeFields, OutlookMaxAlternatives> alternatives{};
    std::string runs = "200";
    std::string years = "10";
    std::string threshold; // empty: half the starting density
    /// The ± of the loaded area's finished estimate, when there is one; "Osäker starttäthet"
    /// is offered and ticked only then.
    std::optional<double> estimateSpread;
    bool useSpread = false;
    std::string goalLow, goalHigh; // the goal interval of the winter density; both empty: none

    bool running = false;
    int done = 0;
    int total = 0;
    std::string status;
    double thresholdUsed = 0;
    /// The goal interval the results were computed with, when there was one.
    std::optional<std::pair<double, double>> goalUsed;
    std::vector<OutlookFan> fans;
    std::vector<OutlookRiskRow> risks;
    /// The settings the results were computed with (runs, seasons, seed, starting ±).
    OutlookSettings settingsUsed;
    /// The planner: the group "Mål" and its answer.
    PlanPanel plan;

    bool canStart() const { return !running && !plan.running; }
    bool canCancel() const { return running || plan.running; }
};

/// What a run needs: the alternatives' choices (with the alternative each belongs to) and the
/// settings.
struct OutlookRequest
{
    std::vector<HuntChoice> choices;
    std::vector<int> alternatives;
    OutlookSettings settings;
    int firstYear = 1; // the calendar year of the first future season
};

/// The window's title, with the area it looks ahead from: "Prognos med osäkerhet – Ydre,
/// Östergötland", or "… – Inget område".
std::string OutlookTitle(const OutlookPage& page);

/// The text of the box "Osäker starttäthet": with the estimate's ± when there is one.
std::string OutlookSpreadText(const OutlookPage& page);

/// The page as the workspace stands now: its area and the year of the coming season, alternative
/// 1 as the page "Jaga" holds it (quota, calf share, bull share, "Kvotering", the first rule
/// switched on) and the others unused copies of it; with the estimate's ± ticked when the
/// workspace holds a finished estimate. Nothing of an earlier page is kept.
OutlookPage OutlookPageFrom(const Workspace& ws);

/// Whether the page was taken from another area, estimate or season than the workspace holds
/// now: a run from the workspace would not start where the page says.
bool OutlookPageOutdated(const OutlookPage& page, const Workspace& ws);

/// Whether the page belongs to another area than the workspace holds now (or to none).
bool OutlookAreaChanged(const OutlookPage& page, const Workspace& ws);

/// The page taken afresh from the workspace, keeping what the person typed that still applies.
/// Over the same area: the number of futures, the years, the goal and the group "Mål". Over
/// another area only the number of futures, which suits any area; everything else (its
/// alternatives, goal, threshold, results and plan) belonged to the old area, and `status` says
/// so.
OutlookPage OutlookPageRefreshed(const OutlookPage& old, const Workspace& ws);

/// "Beräkna": checks the fields; on bad input puts a Swedish message in `status` and returns
/// nothing, else marks the page running, clears the results of the run before and returns the
/// run's request.
std::optional<OutlookRequest> OutlookBegin(OutlookPage& page);

/// "Avbryt": says so until the workers stop; returns whether a run was going. The results of
/// the run before are gone already (the start cleared them), and the stop clears the progress.
bool OutlookCancel(OutlookPage& page);

/// The workers' progress, applied on the thread that owns the page.
void OutlookProgressUpdate(OutlookPage& page, int done, int total);

/// The run's end: fans and risk rows from the result, or a message when it was cancelled or failed.
void OutlookFinish(OutlookPage& page, const OutlookRequest& request, const std::optional<OutlookResult>& result);

/// The headers of the risk table.
std::vector<std::string> OutlookRiskHeaders(const OutlookPage& page);

/// A copy of a workspace's state taken on its own thread, from which the outlook's workers start
/// while the original goes on being used.
class OutlookSnapshot
{
public:
    explicit OutlookSnapshot(const Workspace& from);
    bool ok() const { return m_ok; }
    /// A start that copies this snapshot; the snapshot must outlive the run.
    OutlookStart start() const;

private:
    ScriptedHost m_host;
    SystemClock m_clock;
    Workspace m_ws;
    bool m_ok;
};

} // namespace ravik
