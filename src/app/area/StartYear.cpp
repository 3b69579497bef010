/*
 * Sets up a loaded area for a chosen start year: the start-year list is filled from the year
 * records, and the list's change handler averages the statistics around the chosen year, reads a
 * calibration stored on the data server when the area was not opened from a file, sets the
 * controls and then picks what runs next. The start year's record is the shared state:
 * LoadStoredCalibration writes its fit, capacity, start density and slope, and the change handler
 * reads them back to decide whether to replay, re-estimate or run a base estimation first.
 * FillStartYearList must run before the handler, which reads the list through the control's index.
 */
#include "app/area/StartYear.h"

#include "app/area/AreaStatistics.h"
#include "app/model/ParameterControls.h"
#include "app/seasons/SeasonDriver.h"
#include "app/state/Workspace.h"
#include "areadata/AreaAnswer.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"

#include <stdexcept>

namespace ravik {

namespace {

// The start year 2015, for example, is record 4.
constexpr std::int32_t FirstRecordYear = 2011; // the record of year Y is at index Y − 2011

// The chosen entry of the list as a year, or nothing when no entry is chosen.
std::optional<std::int32_t> selectedYear(const Workspace& ws)
{
    // The control holds an index into StartYears, which is -1 when the list is empty.
    const int i = ws.controls[ControlId::Combo_Startyear];
    if (i < 0 || static_cast<std::size_t>(i) >= ws.area.StartYears.size())
        return std::nullopt;
    return ParseAnswerInteger(ws.area.StartYears[static_cast<std::size_t>(i)]);
}

std::int32_t recordYear(const Workspace& ws, std::int64_t index)
{
    if (index < 0 || index >= static_cast<std::int64_t>(ws.area.AreaYears.size()))
        return 0;
    return ws.area.AreaYears[static_cast<std::size_t>(index)].year;
}

// What follows the choice of a start year. The estimation and the base estimation are started
// through their buttons once they are there; until then the replay of the history is what runs.
void scheduleFollowUp(Workspace& ws, double storedFit)
{
    const WindowHooks& hooks = ws.view.hooks;
    const auto& estimation = hooks.buttonActions[static_cast<std::size_t>(WidgetId::btn_nykalib)];
    const auto& baseEstimation = hooks.buttonActions[static_cast<std::size_t>(WidgetId::btn_berakna)];
    // A good fit such as 0.8 is replayed, and so is any case whose follow-up button is missing. A
    // fit of 0.5 with the estimation button present starts the estimation timer, and no stored fit
    // starts the base estimation.
    if (storedFit > GoodStoredFit || (storedFit != 0 && !estimation) || (storedFit == 0 && !baseEstimation)) {
        ws.host.setBusy(true);
        ws.timers.setEnabled(ws.replayTimer, true);
    } else if (storedFit != 0) {
        ws.host.setBusy(true);
        ws.timers.setEnabled(ws.estimationStartTimer, true);
    } else {
        // Set before the call so that the end of the base estimation hands over to the estimation.
        ws.area.EstimateAfterBase = true;
        // Called through a copy, so the function stays alive if the call replaces the hook entry.
        const auto start = baseEstimation;
        start();
    }
}

} // namespace

void FillStartYearList(Workspace& ws)
{
    AreaState& a = ws.area;
    a.StartYears.clear();
    for (std::int32_t year : StartYearsOf(a.AreaYears, a.AreaHeader.YearsWithHarvest))
        a.StartYears.push_back(I(year));
    ws.view.areaPage.startYears = a.StartYears;
    const int count = static_cast<int>(a.StartYears.size());
    // An empty list gets the range -1…-1, which leaves no entry selected.
    ws.controls.setRange(ControlId::Combo_Startyear, count > 0 ? 0 : -1, count - 1);
    ws.view.control(ControlId::Combo_Startyear).enabled = true;
}

void ShowCapacityTrend(Workspace& ws)
{
    const int capacity = ws.controls[ControlId::Trk_barkraftovrig];
    // The trend as a share of the current capacity setting: a trend of 0.5 with capacity 50 gives
    // 1 % per year.
    ws.view.label(LabelId::LAlgbonitetChange) =
        "Förändring älgbonitet: "
        + formatFixed(ws.calibration.CapacityTrend * 100 / capacity, 2, 15, 15, ws.view.decimalSeparator) + " % per år";
}

bool LoadStoredCalibration(Workspace& ws, std::int32_t countyCode, std::int32_t areaNumber, std::int32_t year,
                           const MortalitySettings& m)
{
    if (!ws.serverGet)
        return false;
    std::string answer;
    try {
        answer = ws.serverGet(StoredCalibrationScript, StoredCalibrationQuery(countyCode, areaNumber, year, m));
    } catch (const std::exception&) {
        return false;
    }
    const std::optional<StoredCalibration> c = ParseStoredCalibration(answer);
    // Computed in 64 bits so that no year can wrap. A year before 2011 or past the records is
    // refused only after the query.
    const std::int64_t index = std::int64_t{year} - FirstRecordYear;
    if (!c || index < 0 || index >= static_cast<std::int64_t>(ws.area.AreaYears.size()))
        return false;
    TStatistics& y = ws.area.AreaYears[static_cast<std::size_t>(index)];
    y.R2 = c->R2;
    y.CC = c->CC;
    y.StartDens = c->StartDens;
    y.CCSlope = c->CCSlope;
    y.Error = c->Error;
    return true;
}

void Combo_StartyearChange(Workspace& ws, StartYearSender sender)
{
    AreaState& a = ws.area;
    if (ws.model.HuntMode)
        btn_rensaClick(ws);
    // Cleared before the selection is read, so a request from an earlier choice never carries
    // over, even when no entry is selected.
    a.EstimateAfterBase = false;

    const std::optional<std::int32_t> year = selectedYear(ws);
    if (!year)
        return;
    ws.calibration.DensityAdjust = 0;
    const std::int32_t b = *year - FirstRecordYear;
    a.StartYearIndex = b;

    const std::int32_t withHarvest = a.AreaHeader.YearsWithHarvest;
    // The averages start at the year of the record before the start year and cover three years, or
    // two when the start year's record is the last one with a harvest. For index 0 that first year
    // is 0.
    AverageAroundYear(ws, recordYear(ws, b - 1), b == withHarvest ? 2 : 3);
    AverageRecentYears(ws, withHarvest);

    if (!a.AreaFromFile
        && !LoadStoredCalibration(ws, a.AreaHeader.CountyCode, a.AreaHeader.AreaNumber, *year,
                                  CurrentMortalitySettings(ws)))
        ws.calibration.CapacityTrend = a.AreaHeader.AreaCapacityTrend;

    // The mortality settings are kept, since the stored calibration was asked for with them.
    SetModelFromStatistics(ws, true);
    ws.view.areaGrid.setCell(3, 5, I(a.AreaHeader.AreaHuntingHa / 1000));

    ws.model.TickCount = 0;
    ws.controls.set(ControlId::chk_stats, 1);
    ws.model.AreaLoaded = true;

    const TStatistics* record =
        b >= 0 && static_cast<std::size_t>(b) < a.AreaYears.size() ? &a.AreaYears[static_cast<std::size_t>(b)] : nullptr;
    const double storedFit = record ? record->R2 : 0;
    // Applied only for a past year and never during the sweep. The density control counts tenths,
    // so a start density of 4.3 sets 43.
    if (record && storedFit != 0 && *year < ws.CurrentYear && !a.TrimmingMode) {
        a.AreaHeader.HeaderValue17 = 0;
        a.StoredCalibrationApplied = true;
        ws.controls.set(ControlId::Trk_density, static_cast<int>(Round(10 * record->StartDens)));
        ws.controls.set(ControlId::Trk_barkraftovrig, record->CC);
        ws.calibration.CapacityTrend = record->CCSlope;
    }

    ShowCapacityTrend(ws);

    trk_ungskogChange(ws);
    ws.calibration.SiteQualityPercent = 100;

    if (sender != StartYearSender::OpenAreaFile)
        scheduleFollowUp(ws, storedFit);
}

} // namespace ravik
