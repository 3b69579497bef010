#include "app/seasons/SeasonResume.h"

#include "app/state/Workspace.h"
#include "app/view/Labels.h"
#include "app/view/YearCharts.h"
#include "hunt/GridNumbers.h"

#include <algorithm>
#include <cstdint>

namespace ravik {

namespace {

// The season columns of the targets grid: column c holds season c until season 6; from then on
// the seasons move left and column 6 holds the current one.
constexpr int LastSeasonColumn = TargetsGridColumns - 2;
constexpr std::int64_t MaxLaterSeasons = 100;

const std::string& cell(const Workspace& ws, int column, int row)
{
    return ws.targets.TargetsGrid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

// Hunting as its first season leaves it: the controls of the targets and the marks the year
// charts count changes from. The record's own targets grid stays.
void takeUpHunting(Workspace& ws)
{
    ModelState& m = ws.model;
    HuntState& h = ws.hunt;
    m.HuntMode = true;
    m.TickCount = 0;
    h.ManualSeasons = !(m.AreaLoaded && ws.controls[ControlId::chk_stats] != 0);
    h.HuntStartCapacity = m.AreaCarryingCapacity;
    h.HuntStartYoungForest = m.YoungForestShare;
    ws.yearCharts.MaxSummerDensity = 0;
    for (WidgetId id : {WidgetId::SpinButton1, WidgetId::SpinButton2, WidgetId::SpinButton3, WidgetId::StringGrid2})
        ws.view.widget(id).enabled = true;
}

} // namespace

int RecordedSeason(const Workspace& ws)
{
    // Before hunting the next season's column holds its year and no target.
    if (cell(ws, 2, 1).empty())
        return 0;
    int last = 1;
    for (int c = 2; c < TargetsGridColumns; ++c)
        if (!cell(ws, c, 0).empty())
            last = c;
    // The column after the current season holds the next season's target.
    if (last <= LastSeasonColumn)
        return std::max(1, last - 1);
    // Past season 6 the grid's years tell how many seasons it moved on. A grid whose years lie
    // before the session's seasons, or more than a century after them, stays at season 6.
    const std::optional<std::int32_t> year = parseGridInteger(cell(ws, LastSeasonColumn, 0));
    const std::int64_t later = year ? std::int64_t{*year} - SeasonYear(ws, LastSeasonColumn) : 0;
    return later > 0 && later <= MaxLaterSeasons ? LastSeasonColumn + static_cast<int>(later) : LastSeasonColumn;
}

void ResumeSeasonsAt(Workspace& ws, int season)
{
    HuntState& h = ws.hunt;
    DropSeasonsAfter(ws, season);
    if (season <= 0) {
        ws.model.HuntMode = false;
        h.SeasonIndex = 0;
        Labels(ws);
        return;
    }
    if (!ws.model.HuntMode)
        takeUpHunting(ws);
    h.SeasonIndex = season;
    PopGraph(ws, season);
    // A refresh past the sixth season moves the grid's columns on to the next season; the
    // record's grid already stands at its season, so it is refreshed in its last season column.
    h.SeasonIndex = std::min(season, LastSeasonColumn);
    Labels(ws);
    h.SeasonIndex = season;
}

} // namespace ravik
