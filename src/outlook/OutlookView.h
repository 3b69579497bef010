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

namespace ravik {

// The state of the window "Prognos med osäkerhet": up to four alternatives as the person types
// them, the settings, the progress of a run and its results as chart series and table cells.

inline constexpr std::size_t OutlookMaxAlternatives = 4;
/// The most seasons one alternative's futures may hold together ("Antal framtider" × "År framåt").
inline constexpr int OutlookMaxFutureSeasons = 200000;

/// The fan of one alternative: per year ahead the winter density's bands.
struct OutlookFan
{
    int alternative = 0; // 0-based index of the alternative
    std::vector<int> years;
    std::vector<OutlookBand> bands;
};

struct OutlookRiskRow
{
    std::string alternative, risk, harvest, meat;
    std::string withinGoal; // empty when the run had no goal
};

struct OutlookPage
{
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

    bool canStart() const { return !running; }
    bool canCancel() const { return running; }
};

/// What a run needs: the alternatives' choices (with the alternative each belongs to) and the
/// settings.
struct OutlookRequest
{
    std::vector<HuntChoice> choices;
    std::vector<int> alternatives;
    OutlookSettings settings;
};

/// The text of the box "Osäker starttäthet": with the estimate's ± when there is one.
std::string OutlookSpreadText(const OutlookPage& page);

/// The page with alternative 1 as the page "Jaga" holds it now and the others unused; with the
/// estimate's ± ticked when the workspace holds a finished estimate.
OutlookPage OutlookPageFrom(const Workspace& ws);

/// "Beräkna": checks the fields; on bad input puts a Swedish message in `status` and returns
/// nothing, else marks the page running and returns the run's request.
std::optional<OutlookRequest> OutlookBegin(OutlookPage& page);

/// "Avbryt": says so until the workers stop; returns whether a run was going.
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
