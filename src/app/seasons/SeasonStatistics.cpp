/*
 * Builds the semicolon-joined statistics line of the season just run and hands it to
 * updateStatisticsFile through savetofile2. The line draws on the model, the hunt state and the
 * targets grid, plus the area's year record when "Historiska data" is ticked. The check-box
 * handlers all read and write the Workspace's control values. chk_saveClick and chk_biodataClick
 * test whether the chosen output file can be opened, then either announce the folder or clear the
 * box. chk_statsPress runs the warnings of chk_statsMouseDown before it toggles the box, and
 * chk_statsClick then shows or hides the area's series in the population chart.
 */
#include "app/seasons/SeasonStatistics.h"

#include "app/state/Workspace.h"
#include "app/view/InfoWindow.h"
#include "app/view/YearCharts.h"
#include "core/NumberFormat.h"
#include "hunt/HuntRules.h"
#include "storage/BiodataFile.h"

#include <filesystem>
#include <fstream>

namespace ravik {

namespace {

// Any non-zero control value counts as ticked, not only 1.
bool ticked(const Workspace& ws, ControlId id)
{
    return ws.controls[id] != 0;
}

// The area's year record of the season just run, when "Historiska data" is ticked and the
// record exists.
const TStatistics* seasonRecord(const Workspace& ws)
{
    if (!ticked(ws, ControlId::chk_stats))
        return nullptr;
    // seasonRecordIndex maps the start year and season to a position in AreaYears. A negative or
    // past-the-end position means there is no record, and StatisticsLine then writes "0" in the
    // four record fields.
    const std::int64_t i = seasonRecordIndex(ws.area.StartYearIndex, ws.hunt.SeasonIndex);
    if (i < 0 || i >= static_cast<std::int64_t>(ws.area.AreaYears.size()))
        return nullptr;
    return &ws.area.AreaYears[static_cast<std::size_t>(i)];
}

// Opening a file for reading and closing it again: whether another program holds it.
bool canOpen(const std::string& path)
{
    // The stream closes when it leaves scope, so the check keeps no handle open afterwards.
    std::ifstream in(path, std::ios::binary);
    return in.is_open();
}

// Acts only on a ticked box whose file already exists, so a file not yet created is not announced.
// A file that cannot be opened clears the box again through controls.set.
void announceOutputFile(Workspace& ws, ControlId box, const char* fileName, const std::string& path)
{
    if (!ticked(ws, box))
        return;
    std::error_code ec;
    // The error_code overload keeps a failing existence check from throwing, and such a failure
    // counts as a missing file.
    if (!std::filesystem::exists(path, ec))
        return;
    if (canOpen(path)) {
        Visainfo(ws, std::string(fileName) + " kommer att sparas i mappen: " + ws.paths.MyDocs, "OK", 0);
    } else {
        ws.host.showMessage("Filen kan inte öppnas! Kontrollera om den är öppen i annat program", "Ravik");
        ws.controls.set(box, 0);
    }
}

} // namespace

std::string StatisticsLine(const Workspace& ws)
{
    const ModelState& m = ws.model;
    const HuntState& h = ws.hunt;
    const char sep = ws.view.decimalSeparator;
    // Decimal numbers use the view's decimal separator, while the fields themselves are joined by
    // ';'.
    auto f = [sep](double x, int decimals) { return F4(x, decimals, sep); };
    const TStatistics* record = seasonRecord(ws);
    // SeasonIndex picks the targets-grid column whose row 0 holds the year written by Runstats.
    // Clamping keeps a bad index inside the grid: a SeasonIndex of 9 reads column 6.
    const std::size_t column = static_cast<std::size_t>(std::clamp(h.SeasonIndex, 0, 6));

    std::vector<std::string> fields;
    fields.push_back(ws.targets.TargetsGrid[column][0]);
    fields.push_back(ws.area.AreaHeader.CountyName);
    fields.push_back(ws.area.AreaHeader.AreaName);
    fields.push_back(R(m.SummerBulls));
    fields.push_back(R(m.SummerCows));
    // Summer calves are derived as the total less the adults.
    fields.push_back(R(m.SummerTotal - m.SummerAdults));
    fields.push_back(f(m.SummerDensity, 1));
    fields.push_back(R(m.WinterBulls));
    fields.push_back(R(m.WinterCows));
    fields.push_back(R(m.WinterCalves));
    fields.push_back(f(m.WinterDensity, 1));
    fields.push_back(R(m.HarvestBulls));
    fields.push_back(R(m.HarvestCows));
    fields.push_back(R(m.HarvestCalves));
    fields.push_back(f(m.HarvestPerKha, 1));
    // The bull-to-adult ratio is 0.0 when there are no adults, so nothing is divided by zero.
    fields.push_back(f(m.SummerAdults != 0 ? m.SummerBulls / m.SummerAdults : 0.0, 2));
    fields.push_back(f(m.CalvesPerCow, 2));
    // Without a record, each historical field holds a literal "0", so the line keeps its field
    // count.
    fields.push_back(record ? f(record->obs, 3) : "0");
    fields.push_back(record ? f(record->tjurobs, 2) : "0");
    fields.push_back(record ? f(record->reprod, 2) : "0");
    // The record's three traffic counts are summed in 64 bits.
    fields.push_back(record ? I(std::int64_t{record->TrafikTjur} + record->TrafikHondjur + record->TrafikKalv) : "0");
    fields.push_back(I(m.Rov.Vargdodade));
    fields.push_back(I(m.Rov.Bjorndodade));
    // The known deaths are the season's traffic kills plus the wolf and bear kills. The last field
    // is the other deaths less these: 30 other deaths with traffic 5+2+1 and predators 4+3 give 30
    // − 15 = 15.
    const double known = static_cast<double>(h.TrafficBulls) + h.TrafficCows + h.TrafficCalves + m.Rov.Vargdodade + m.Rov.Bjorndodade;
    fields.push_back(R(m.OtherDeathsWinterAdults + m.OtherDeathsSummerTotal - known));

    std::string line;
    // A ';' goes before every field but the first, so there is no trailing separator.
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? ";" : "") + fields[i];
    return line;
}

void savetofile2(Workspace& ws, StatisticsDirection direction)
{
    // An empty statisticsFile falls back to StatisticsFileName in MyDocs, the same rule
    // chk_saveClick uses.
    const std::string path = ws.statisticsFile.empty() ? ws.paths.MyDocs + StatisticsFileName : ws.statisticsFile;
    // A backward step sends an empty line, since it only removes the last line.
    const std::string line = direction == StatisticsDirection::Forward ? StatisticsLine(ws) : std::string();
    // SeasonIndex 1 marks the first season, which starts the file anew.
    if (!updateStatisticsFile(path, direction, ws.hunt.SeasonIndex == 1, line))
        ws.host.showMessage(StatisticsWriteMessage, "Ravik");
}

void chk_saveClick(Workspace& ws)
{
    announceOutputFile(ws, ControlId::chk_save, StatisticsFileName,
                       ws.statisticsFile.empty() ? ws.paths.MyDocs + StatisticsFileName : ws.statisticsFile);
}

void chk_biodataClick(Workspace& ws)
{
    announceOutputFile(ws, ControlId::chk_biodata, BiodataFileName,
                       ws.biodataFile.empty() ? ws.paths.MyDocs + BiodataFileName : ws.biodataFile);
}

// Shows at most one message and never changes the box here. The branches are tried in order, so a
// missing area is reported before any hunting state.
void chk_statsMouseDown(Workspace& ws)
{
    const bool isTicked = ticked(ws, ControlId::chk_stats);
    const bool hunting = ws.model.HuntMode;
    const char* text = nullptr;
    if (!ws.model.AreaLoaded && !isTicked)
        text = "Du måste först läsa in historiska data!";
    else if (hunting && isTicked)
        text = "Återställ innan du avaktiverar historiska data!";
    else if (ws.model.AreaLoaded && !isTicked && hunting)
        text = "Återställ innan du aktiverar historiska data!";
    if (text)
        ws.host.showMessage(text, "Ravik");
}

void chk_statsPress(Workspace& ws)
{
    chk_statsMouseDown(ws);
    // The box is flipped even after a warning: 0 becomes 1 and any non-zero value becomes 0.
    ws.controls.userSet(ControlId::chk_stats, ticked(ws, ControlId::chk_stats) ? 0 : 1);
}

void chk_statsClick(Workspace& ws)
{
    // Without a loaded area, only the graph is cleared.
    if (ws.model.AreaLoaded) {
        // The area's own series of the population chart shows with its history.
        const bool history = ticked(ws, ControlId::chk_stats);
        ChartState& years = ws.view.chart(ChartId::Chart5);
        // Series 3 is the area's own. A chart with fewer series is left as it is, and revision is
        // bumped only when the series changes.
        if (years.series.size() > 3) {
            years.series[3].active = history;
            ++years.revision;
        }
        // btn_jaktareal is disabled while the history shows.
        ws.view.widget(WidgetId::btn_jaktareal).enabled = !history;
    }
    Cleargraph(ws);
}

} // namespace ravik
