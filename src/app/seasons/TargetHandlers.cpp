/*
 * Keeps the coming season's harvest target in step with its column of the targets grid; the target
 * is held as floats in TargetSet and as CalfShareTarget in the model. Two paths write the edit
 * column chosen by TargetsEditColumn. Adjusttarget splits the quota per 1000 ha by the calf and
 * bull shares, and Nyamal re-splits the column's existing total. The reverse path,
 * takeColumnAsTarget, derives the quota and both shares from three whole-number cells; typed
 * targets and the historical years loaded by Runstats both take it. The spin buttons move a share
 * or the quota and then call a splitter, or before the first season move the strategy bars
 * instead.
 */
#include "app/seasons/TargetHandlers.h"
#include "app/state/Workspace.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "hunt/GridNumbers.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace ravik {

namespace {

// The last season column: once later seasons pass it, they keep writing into it.
constexpr int LastSeasonColumn = TargetsGridColumns - 1;
// Columns 0 and 1 never take a selection.
constexpr int FixedColumns = 2;

std::string& cell(Workspace& ws, int column, int row)
{
    // Indices are used as they are, so callers must pass a column and row inside the grid.
    return ws.targets.TargetsGrid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

char separator(const Workspace& ws)
{
    return ws.view.decimalSeparator;
}

// Animals per 1000 ha of hunting area; an area below 500 ha counts as no area.
double perKha(const Workspace& ws, double animals)
{
    return ws.model.HuntingAreaKha > 0 ? animals / ws.model.HuntingAreaKha : 0.0;
}

// The three target cells of a column as whole numbers, or nothing when one of them is not.
std::optional<std::array<std::int32_t, 3>> targetCells(Workspace& ws, int column)
{
    // Rows 1 to 3 hold bulls, adult females and calves, and the first cell that does not parse
    // ends the read.
    std::array<std::int32_t, 3> values{};
    for (int row = 1; row <= 3; ++row) {
        const auto v = parseGridInteger(cell(ws, column, row));
        if (!v)
            return std::nullopt;
        values[static_cast<std::size_t>(row - 1)] = *v;
    }
    return values;
}

// The bull share of the target in per cent, or "---" when the adults share one quota.
std::string bullShareText(const Workspace& ws, int decimals)
{
    // With chk_kvotering clear, the bull share is not shown.
    if (ws.controls[ControlId::chk_kvotering] == 0)
        return "---";
    // BullShareTarget is a fraction, so it is scaled by 100 for the label.
    return F4(100.0 * ws.targets.BullShareTarget, decimals, separator(ws)) + " %";
}

void showShareLabels(Workspace& ws)
{
    ws.view.label(LabelId::LSpinn_Kalvandel) = I(ws.model.CalfShareTarget) + " %";
    ws.view.label(LabelId::LSpinn_Tjurandel) = bullShareText(ws, 0);
}

// b bulls, f adult females and k calves of a column become the season's target: the quota per
// 1000 ha, the bull share of the adults and the calf share of the whole; then the column's total
// and density are rewritten. A target of no adults keeps the bull share, one of no animals both
// shares.
void takeColumnAsTarget(Workspace& ws, int column, std::int64_t b, std::int64_t f, std::int64_t k)
{
    TargetSet& t = ws.targets;
    t.QuotaBulls = static_cast<float>(b);
    t.QuotaCows = static_cast<float>(f);
    t.QuotaCalves = static_cast<float>(k);
    const std::int64_t total = b + f + k;
    // Example: 12 animals on 8.0 thousand ha give a quota of 1.5 per 1000 ha.
    t.QuotaPerKha = static_cast<float>(perKha(ws, static_cast<double>(total)));
    // With no adults, the previous bull share stays and 0/0 is never formed.
    if (b + f > 0)
        t.BullShareTarget = static_cast<float>(static_cast<double>(b) / static_cast<double>(b + f));
    // The calf share changes only when the quota is above zero, which needs both a positive total
    // and a positive area. Example: 3 calves of 12 animals give 25 per cent.
    if (t.QuotaPerKha > 0)
        ws.model.CalfShareTarget = static_cast<std::uint32_t>(Round(k * 100.0 / static_cast<double>(total)));
    // Rows 4 and 5 hold the column's total and its density per 1000 ha.
    cell(ws, column, 4) = I(total);
    cell(ws, column, 5) = F6(perKha(ws, static_cast<double>(total)), 1, separator(ws));
}

bool hunting(const Workspace& ws)
{
    return ws.model.HuntMode;
}

} // namespace

int TargetsEditColumn(const Workspace& ws)
{
    // SeasonIndex 0 edits column 1. Once SeasonIndex + 1 passes LastSeasonColumn, the last column
    // is reused.
    return std::min(ws.hunt.SeasonIndex + 1, LastSeasonColumn);
}

void Adjusttarget(Workspace& ws)
{
    ModelState& m = ws.model;
    TargetSet& t = ws.targets;
    const int col = TargetsEditColumn(ws);
    const char sep = separator(ws);

    // The model's harvest follows the quota: the total animals are the area in 1000 ha times the
    // quota.
    m.HarvestPerKha = t.QuotaPerKha;
    m.HarvestTotal = m.HuntingAreaKha * m.HarvestPerKha;
    // Calves take the share c of the total, bulls take the bull share of the rest, and cows take
    // what is left. Example: 20 animals with c = 0.25 and a bull share of 0.4 give 6 bulls, 9 cows
    // and 5 calves.
    const double c = m.CalfShareTarget * 0.01;
    t.QuotaBulls = static_cast<float>((1 - c) * m.HarvestTotal * t.BullShareTarget);
    t.QuotaCows = static_cast<float>((1 - c) * m.HarvestTotal - t.QuotaBulls);
    t.QuotaCalves = static_cast<float>(m.HarvestTotal - t.QuotaBulls - t.QuotaCows);

    // The grid shows each part rounded to whole animals while TargetSet keeps the unrounded
    // floats, so rows 1 to 3 need not add up to row 4.
    cell(ws, col, 1) = F6(t.QuotaBulls, 0, sep);
    cell(ws, col, 2) = F6(t.QuotaCows, 0, sep);
    cell(ws, col, 3) = F6(t.QuotaCalves, 0, sep);
    cell(ws, col, 4) = F6(m.HuntingAreaKha * static_cast<double>(t.QuotaPerKha), 0, sep);
    cell(ws, col, 5) = F6(t.QuotaPerKha, 1, sep);
    ws.view.label(LabelId::LSpinn_Avskjutning) = F6(t.QuotaPerKha, 1, sep);
}

void Nyamal(Workspace& ws)
{
    const int col = TargetsEditColumn(ws);
    // The shares changed already; the labels follow them even when the column cannot be re-split.
    showShareLabels(ws);
    const auto cells = targetCells(ws, col);
    if (!cells) {
        ws.host.showMessage(TargetsCellsMessage, "Ravik");
        return;
    }
    // The sum is taken in 64 bits, so three 32-bit cells cannot overflow.
    const std::int64_t total = static_cast<std::int64_t>((*cells)[0]) + (*cells)[1] + (*cells)[2];
    // Calves and bulls are rounded and cows take the remainder, so the parts always add back to
    // the total. Example: 17 animals with 30 per cent calves and a bull share of 0.4 give 5
    // calves, 5 bulls and 7 cows.
    const std::int64_t calves = Round(ws.model.CalfShareTarget * 0.01 * static_cast<double>(total));
    const std::int64_t bulls = Round(static_cast<double>(total - calves) * ws.targets.BullShareTarget);
    const std::int64_t cows = total - calves - bulls;
    cell(ws, col, 1) = I(bulls);
    cell(ws, col, 2) = I(cows);
    cell(ws, col, 3) = I(calves);
    cell(ws, col, 4) = I(bulls + cows + calves);
    cell(ws, col, 5) = F6(perKha(ws, static_cast<double>(bulls + cows + calves)), 1, separator(ws));
}

void SpinButton1Click(Workspace& ws, SpinDirection direction)
{
    if (!ws.view.widget(WidgetId::SpinButton1).enabled)
        return;
    float& q = ws.targets.QuotaPerKha;
    // The quota moves in steps of 0.1 per 1000 ha, and a step down stops at 0.
    if (direction == SpinDirection::Up)
        q = static_cast<float>(q + 0.1);
    else
        q = static_cast<float>(std::max(0.0, q - 0.1));
    Adjusttarget(ws);
}

void SpinButton2Click(Workspace& ws, SpinDirection direction)
{
    if (!ws.view.widget(WidgetId::SpinButton2).enabled)
        return;
    if (ws.hunt.SeasonIndex == 0) {
        // Before hunting the button steers the model's wanted bull share; up lowers it.
        const int p = ws.controls[ControlId::Trk_tjurandel];
        // The bar is kept within 15 to 60. Up lowers it by one and Down raises it, and the target
        // shares are not touched.
        const int moved = direction == SpinDirection::Up ? std::max(15, p - 1) : std::min(60, p + 1);
        ws.controls.set(ControlId::Trk_tjurandel, moved);
        return;
    }
    float& share = ws.targets.BullShareTarget;
    // After the share moves by 0.01, Nyamal re-splits the edit column's total with it.
    share = static_cast<float>(std::max(0.0, share + (direction == SpinDirection::Up ? 0.01 : -0.01)));
    Nyamal(ws);
}

void SpinButton3Click(Workspace& ws, SpinDirection direction)
{
    if (!ws.view.widget(WidgetId::SpinButton3).enabled)
        return;
    if (ws.hunt.SeasonIndex == 0) {
        const int p = ws.controls[ControlId::Trk_Kalvskytte];
        // The calf bar is clamped to 0 to 99, and the target's calf share is left alone.
        ws.controls.set(ControlId::Trk_Kalvskytte, std::clamp(p + (direction == SpinDirection::Up ? 1 : -1), 0, 99));
        return;
    }
    std::uint32_t& share = ws.model.CalfShareTarget;
    // A step past either end leaves the share as it is, but the column is still re-split.
    if (direction == SpinDirection::Up && share < 99)
        share += 1;
    else if (direction == SpinDirection::Down && share > 0)
        share -= 1;
    Nyamal(ws);
}

bool StringGrid2KeyAllowed(char32_t key)
{
    // Codes 8 and 13 are backspace and Enter, so a minus sign or a decimal separator never reaches
    // a cell.
    return (key >= U'0' && key <= U'9') || key == 8 || key == 13;
}

bool StringGrid2SelectCell(const Workspace& ws, int column, int row)
{
    if (column < FixedColumns || column >= TargetsGridColumns || row < 0 || row >= TargetsGridRows)
        return false;
    // Row 0, which holds the year, can be selected only in the edit column.
    return row > 0 || (column == TargetsEditColumn(ws) && row < 4);
}

bool StringGrid2CellEditable(const Workspace& ws, int column, int row)
{
    return hunting(ws) && column == TargetsEditColumn(ws) && row >= 1 && row <= 3;
}

void StringGrid2Click(Workspace& ws, int column, int row)
{
    // A fixed or out-of-range cell leaves targetsSelection where it was.
    if (ws.view.widget(WidgetId::StringGrid2).enabled && StringGrid2SelectCell(ws, column, row))
        ws.view.targetsSelection = {column, row};
}

void StringGrid2SetEditText(Workspace& ws, int column, int row, const std::string& text)
{
    // Typing elsewhere would make a past season's numbers the coming target.
    if (!StringGrid2CellEditable(ws, column, row))
        return;
    // The text is stored before it is checked, so a partial entry stays visible. An empty text
    // stops here and leaves the target as it was.
    cell(ws, column, row) = text;
    if (text.empty())
        return;
    const auto cells = targetCells(ws, column);
    if (!cells) {
        ws.host.showMessage(TargetsCellsMessage, "Ravik");
        return;
    }
    takeColumnAsTarget(ws, column, (*cells)[0], (*cells)[1], (*cells)[2]);
    // The label copies row 5, the density that takeColumnAsTarget just wrote.
    ws.view.label(LabelId::LSpinn_Avskjutning) = cell(ws, column, 5);
    showShareLabels(ws);
}

void chk_kvoteringClick(Workspace& ws)
{
    // SpinButton2 and trk_korisk are always set to opposite enabled states.
    const bool quotas = ws.controls[ControlId::chk_kvotering] != 0;
    ws.view.widget(WidgetId::SpinButton2).enabled = quotas;
    ws.view.control(ControlId::trk_korisk).enabled = !quotas;
    // As the indicator refresh shows it: one decimal while the share follows the model.
    ws.view.label(LabelId::LSpinn_Tjurandel) = bullShareText(ws, ws.hunt.SeasonIndex == 0 ? 1 : 0);
}

void Runstats(Workspace& ws, std::uint32_t yearIndex, std::span<const HistoricalYear> AreaYears)
{
    // A year past YearsWithHarvest, or outside AreaYears, is ignored.
    if (static_cast<std::int64_t>(yearIndex) > ws.area.AreaHeader.YearsWithHarvest || yearIndex >= AreaYears.size())
        return;
    // Columns count from the start year: StartYearIndex gives column 1 and the next year column 2.
    // Earlier years are skipped, and years past the last column land in it.
    const std::int64_t column = static_cast<std::int64_t>(yearIndex) - ws.area.StartYearIndex + 1;
    if (column < 1)
        return;
    const int col = static_cast<int>(std::min<std::int64_t>(column, LastSeasonColumn));
    const HistoricalYear& y = AreaYears[yearIndex];

    cell(ws, col, 0) = I(y.year);
    cell(ws, col, 1) = I(y.tjur);
    cell(ws, col, 2) = I(y.ko);
    cell(ws, col, 3) = I(y.kalv);

    // Traffic counts are clamped into the 16-bit HuntState fields: −3 becomes 0 and 70000 becomes
    // 65535.
    const auto count16 = [](std::int32_t n) {
        return static_cast<std::uint16_t>(std::clamp<std::int32_t>(n, 0, std::numeric_limits<std::uint16_t>::max()));
    };
    ws.hunt.TrafficBulls = count16(y.TrafikTjur);
    ws.hunt.TrafficCows = count16(y.TrafikHondjur);
    ws.hunt.TrafficCalves = count16(y.TrafikKalv);
    // The predator series are indexed one below yearIndex and padded with zeros as needed, so year
    // 0 sets neither of them.
    if (yearIndex >= 1) {
        TRov& rov = ws.model.Rov;
        if (rov.Vargrevir.size() < yearIndex)
            rov.Vargrevir.resize(yearIndex, 0.0);
        if (rov.Bjornpop.size() < yearIndex)
            rov.Bjornpop.resize(yearIndex, 0.0);
        rov.Vargrevir[yearIndex - 1] = y.varg;
        rov.Bjornpop[yearIndex - 1] = y.bjorn;
    }

    takeColumnAsTarget(ws, col, y.tjur, y.ko, y.kalv);
    ws.view.label(LabelId::LSpinn_Avskjutning) = cell(ws, col, 5);
    ws.view.label(LabelId::LSpinn_Kalvandel) = I(ws.model.CalfShareTarget) + " %";
    // Young forest is given in per cent of the land area; with no land area, the old value stays.
    if (ws.model.LandAreaHa > 0)
        ws.model.YoungForestShare = y.ungskog * 100.0 / ws.model.LandAreaHa;
    ws.view.label(LabelId::LSpinn_Tjurandel) = bullShareText(ws, 0);
}

} // namespace ravik
