/*
 * Labels runs one `Refresh` over the workspace. Its steps run in a fixed order: each reads the
 * model, hunt and target state and writes texts into the view's labels, grids and charts, the
 * goals table and the targets grid. Later steps read what earlier ones wrote; for example
 * `targetLabels` copies cell (c, 5) that `targetsGrid` filled. Any `std::exception` thrown by a
 * step ends the refresh, and `Labels` reports it with one message. `CellNotAnInteger` is among
 * these, since it derives from `std::exception`.
 */
#include "app/view/Labels.h"
#include "app/state/Workspace.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "hunt/GridNumbers.h"
#include "model/Rates.h"

#include <algorithm>
#include <exception>

namespace ravik {

namespace {

/// A grid cell the refresh reads as an integer held something else.
struct CellNotAnInteger : std::exception
{
};

// `targetsGrid` compares the "Område" label with this exact text to tell that no area is chosen.
const char* const NoAreaCaption = "Område: Inget område är valt";

// Used as a divisor floor: any count below 1, 0 included, divides as 1. For example, 3 bulls shot
// against a bull quota of 0 gives 300, which the callers then cap at 100 %.
double max1(double x)
{
    return x >= 1 ? x : 1;
}

/// The count n, or 1 when n is 0.
double orOne(double n)
{
    // Unlike `max1`, only an exact 0 is replaced, so fractional counts of chances divide as they
    // are.
    return n != 0 ? n : 1;
}

/// The steps of one refresh, with the formats bound to the window's decimal separator.
class Refresh
{
public:
    // The separator and the trial-replay flag are read once, so every text of one refresh uses the
    // same format.
    explicit Refresh(Workspace& ws)
        : ws(ws), m(ws.model), h(ws.hunt), t(ws.targets), v(ws.view), sep(ws.view.decimalSeparator),
          shownUnread(ws.trialReplay)
    {
    }

    void run()
    {
        // The meat yield is computed before any step writes. If this division fails (the header
        // names division by zero), no text of this refresh has changed yet.
        const double meat = checkedDiv(m.HarvestWeightBulls + m.HarvestWeightCows + m.HarvestWeightCalves,
                                       m.HuntingAreaKha);
        weights();
        strategy();
        landUse();
        mortality();
        theory();
        summaryGrid(meat);
        // Clamping keeps c and c + 1 inside the grid's season columns. A `SeasonIndex` of 0 uses
        // column 1, and one of 9 uses column 6.
        const int c = std::clamp(h.SeasonIndex, 1, 6);
        // While calibration runs the targets grid is left untouched, and `targetLabels` below
        // reads the cell it already held.
        if (!ws.calibrationRunning())
            targetsGrid(c);
        if (m.HuntMode)
            evaluationTable();
        targetLabels(c);
        goalsColumn();
        chartFeet();
    }

private:
    // The numbers of texts that are only shown; in a trial replay nobody reads them, and they
    // stay empty (every figure is still computed, so a failing division fails as before).
    std::string f4(double x, int d) const { return shownUnread ? std::string() : F4(x, d, sep); }
    std::string f6(double x, int d) const { return shownUnread ? std::string() : F6(x, d, sep); }
    // The targets grid's cells, which the next season's targets are read from.
    std::string cell6(double x, int d) const { return F6(x, d, sep); }
    // A whole percentage followed by " %". In a trial replay the number is empty and only " %"
    // remains.
    std::string pct(double x) const { return f6(x, 0) + " %"; }
    // The raw value of a control, which for a track bar is its position.
    int pos(ControlId id) const { return ws.controls[id]; }
    bool checked(ControlId id) const { return ws.controls[id] != 0; }
    std::string& label(LabelId id) { return v.label(id); }
    std::string& target(int column, int row)
    {
        return t.TargetsGrid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    }
    // An empty cell or a non-integer cell throws, which ends the refresh with the failure message.
    int targetInt(int column, int row)
    {
        const auto n = parseGridInteger(target(column, row));
        if (!n)
            throw CellNotAnInteger{};
        return *n;
    }

    // Steps 2 to 6: slaughter-weight maxima and the strategy labels.
    void weights()
    {
        // The shown maximum is the weight setting times the sex's weight factor.
        label(LabelId::LSlaktviktkonsttjur) =
            "Slaktvikt tjur (max):" + f4(m.BullWeightSetting * m.WeightFactorBull, 0) + " kg";
        label(LabelId::LSlaktviktkonstko) =
            "Slaktvikt hondjur (max):" + f4(m.CowWeightSetting * m.WeightFactorCow, 0) + " kg";
    }

    void strategy()
    {
        label(LabelId::LKalvandel) = "Andel kalv i avskjutning: " + I(m.CalfShareTarget) + " %";
        // With no adults in summer the bull-share label keeps its previous text.
        if (m.SummerAdults > 0)
            label(LabelId::LTjurandel) =
                "Andel tjur (simulerad tjurobs): " + f4(100 * m.SummerBulls / m.SummerAdults, 0) + " %";
        label(LabelId::LDensityset) = "Vinterstam: " + f4(m.TargetWinterDensity, 1) + " per 1000 ha";
        label(LabelId::LDensityreal) = f4(m.SimulatedDensity, 3);
    }

    // Steps 7 to 12: area quality, predators and the land-use pie.
    void landUse()
    {
        v.labelState(LabelId::LAlgbonitetChange).visible = m.AreaLoaded;
        label(LabelId::LVargmortalitet) = I(pos(ControlId::Trk_vargmortalitet));
        label(LabelId::LBjornmortalitet) = I(pos(ControlId::Trk_bjornmortalitet));
        // Shows the deviation of site quality from 100 %. A value of 115 gives (1.15 - 1) × 100 =
        // 15, and 90 gives -10.
        label(LabelId::LAlgbonitet) = I(Round((ws.calibration.SiteQualityPercent / 100.0 - 1) * 100));
        const int p = pos(ControlId::Trk_barkraftovrig);
        // The track bar counts tenths, so a position of 37 reads "3,7 älgar per kHa" with a comma
        // separator.
        label(LabelId::LBarkraftovrigmark) = f4(p / 10.0, 1) + " älgar per kHa";

        ChartState& pie = v.chart(ChartId::Chart3);
        pie.subFoot = "Aktuell älgbonitet: " + f4(m.CurrentCarryingCapacity, 1) + " per kHa";
        pie.title = {"Områdets älgbonitet: " + f4(m.AreaCarryingCapacity / 10, 1) + " per kHa"};
        // With the track bar at 0 the trend foot keeps its old text, and no division by zero takes
        // place.
        if (p > 0)
            pie.foot = "Årlig förändring: " + f4(100 * ws.area.AreaHeader.AreaCapacityTrend / p, 1) + " %";
        label(LabelId::LUnskogskonstant) = "Ungskogskonstanten: " + I(m.YoungForestConstant) + ":1";
    }

    // Steps 13 to 17: the mortality page shows the set rate while the model realises it and
    // the realised rate, capped at 10 %, when density dependence raises it.
    void mortalityLabel(LabelId id, const char* prefix, double summer, ControlId control, double realised)
    {
        // With no animals of that sex in summer the label is not touched.
        if (summer <= 0)
            return;
        const int set = pos(control);
        label(id) = prefix + I(set) + " %";
        const double rate = 100 * realised;
        // The set value stays shown unless the realised rate rounds to something else or is not
        // finite. With 5 set, a realised 0.052 rounds to 5 and shows "5 %". A realised 0.13 shows
        // min(13, 10), which is "10 %".
        if (!std::isfinite(rate) || Round(rate) != set)
            label(id) = prefix + f4(std::min(rate, 10.0), 0) + " %";
    }

    void mortality()
    {
        mortalityLabel(LabelId::LTjurdodlighet, "Tjur\r\n", m.SummerBulls, ControlId::trk_tjurdodlighet,
                       m.WinterMortalityBulls + m.SummerMortalityBulls);
        mortalityLabel(LabelId::LKododlighet, "Hondjur\r", m.SummerCows, ControlId::trk_kododlighet,
                       m.WinterMortalityCows + m.SummerMortalityCows);
        label(LabelId::LKalvdodlighet) =
            I(pos(ControlId::Trk_kalvdodlighetsommar)) + "%     " + I(pos(ControlId::Trk_Kalvdodlighetvinter)) + "%";
        label(LabelId::LKorisk) = "Korisk " + I(pos(ControlId::trk_korisk)) + " %";
        const int p = pos(ControlId::trk_sexratio);
        // The slider gives the heifer-calf part, and the bull-calf part is the rest of 100. A
        // position of 52 reads "52:48".
        label(LabelId::LSexratio) = "Kalvkvot kvigkalv:tjurkalv " + I(p) + ":" + I(100 - p);
    }

    // Steps 18 and 19.
    void theory()
    {
        label(LabelId::LHarvest) = "Avskjutning: " + f4(m.TheoryHarvest, 1) + " per 1000 ha";
        label(LabelId::Lreprod) = "Reproduktion: " + f4(m.TheoryReproduction, 2) + " kalv/hondjur";
        // The density adjustment is shown only outside hunt mode; while hunting the label keeps
        // its text.
        if (!m.HuntMode)
            label(LabelId::Lwinterdensity) = I(ws.calibration.DensityAdjust);
    }

    // Step 20: the summary grid; rows 5 to 7 are the winter population per 1000 ha of hunting
    // area, of productive land and of young forest.
    void summaryGrid(double meat)
    {
        TextGrid& g = v.summaryGrid;
        const double kha = m.HuntingAreaKha;
        g.setCell(1, 0, "");
        g.setCell(1, 0, "Fällda Totalt: " + f4(checkedDiv(m.HarvestAdults + m.HarvestCalves, kha), 1) + " per 1000 ha");
        g.setCell(1, 1, "- Ko: " + f4(checkedDiv(m.HarvestCows, kha), 2) + " / Tjur: " +
                            f4(checkedDiv(m.HarvestBulls, kha), 2) + " (kapitala: " +
                            f4(100 * m.HarvestCapitalBulls / max1(m.HarvestBulls), 0) + " %)");
        g.setCell(1, 2, "- Kalvar: " + f4(checkedDiv(m.HarvestCalves, kha), 2));
        g.setCell(1, 4, "Täthetsmått (antal per 1000 ha)");
        g.setCell(1, 5, "Jaktareal (" + I(m.HuntingAreaKha) + " kHa): " + f4(checkedDiv(m.WinterTotal, kha), 1));
        // Converts hectares to thousands of hectares and divides by 100, so that multiplying by a
        // share in per cent gives thousands of hectares. For example, 50000 ha with 10 % built-up
        // land gives 0.5 × 90 = 45.
        const double landKha = m.LandAreaHa * 0.001 * 0.01;
        g.setCell(1, 6, "Produktiv mark: " + f4(checkedDiv(m.WinterTotal, landKha * (100 - m.UrbanShare)), 1));
        // The young-forest density is shown only when the three land shares leave room below 100
        // and the young-forest share is positive; otherwise "--" is shown.
        if (m.UrbanShare + m.OpenLandShare + m.ForestLandShare < 100 && m.YoungForestShare > 0)
            g.setCell(1, 7, "Ungskog: " + f4(checkedDiv(m.WinterTotal, m.YoungForestShare * landKha), 0));
        else
            g.setCell(1, 7, "Ungskog: --");
        g.setCell(3, 0, "Kvalitet (simul. älgobs):");
        g.setCell(3, 1, "Kalv/hondjur: " + f4(m.CalvesPerCow, 2));
        if (m.SummerAdults > 0)
            g.setCell(3, 2, "Tjurandel: " + f4(100 * m.SummerBulls / m.SummerAdults, 0) + " %");
        g.setCell(3, 4, "Medelålder vinterstam/tandsnitt");
        g.setCell(3, 5, "Tjur: " + f4(m.WinterBullMeanAge, 1) + "/" + f4(m.HarvestBullMeanAge, 1) + " år");
        g.setCell(3, 6, "Hondjur: " + f4(m.WinterCowMeanAge, 1) + "/" + f4(m.HarvestCowMeanAge, 1) + " år");
        g.setCell(3, 7, "Köttutbyte: " + f4(meat, 0) + " (kg/kHa)");
    }

    // Step 21: the column of the current season and the next one of the targets grid.
    void targetsGrid(int c)
    {
        // Selects the next season's column, the one the person edits.
        v.targetsSelection = {c + 1, 0};
        // In the first season, column 1 takes the harvest of the start year when an area is
        // chosen, statistics is ticked and the hook returns a record. Otherwise it takes the
        // current year and the quotas.
        if (c == 1) {
            std::optional<YearHarvest> record;
            if (label(LabelId::LOmrade) != NoAreaCaption && checked(ControlId::chk_stats) &&
                v.hooks.startYearHarvest)
                record = v.hooks.startYearHarvest();
            if (record) {
                target(1, 0) = I(record->year);
                target(1, 1) = I(record->bulls);
                target(1, 2) = I(record->cows);
                target(1, 3) = I(record->calves);
            } else {
                target(1, 0) = I(ws.CurrentYear);
                target(1, 1) = cell6(t.QuotaBulls, 0);
                target(1, 2) = cell6(t.QuotaCows, 0);
                target(1, 3) = cell6(t.QuotaCalves, 0);
            }
        }
        if (m.HuntMode) {
            // Past season 6, columns 2 onward move one step left and the last column is emptied.
            // This way the clamped c of 6 keeps pointing at the newest season.
            if (h.SeasonIndex > 6) {
                for (int col = 1; col < TargetsGridColumns - 1; ++col)
                    t.TargetsGrid[static_cast<std::size_t>(col)] = t.TargetsGrid[static_cast<std::size_t>(col + 1)];
                t.TargetsGrid[TargetsGridColumns - 1] = {};
            }
            // The next season starts with the target of this one unless the person changed it.
            for (int row = 1; row <= 3; ++row)
                if (target(c + 1, row).empty())
                    target(c + 1, row) = target(c, row);
            if (target(c + 1, 4).empty())
                target(c + 1, 4) = I(std::int64_t{targetInt(c, 1)} + targetInt(c, 2) + targetInt(c, 3));
            if (target(c + 1, 5).empty())
                target(c + 1, 5) = cell6(checkedDiv(targetInt(c + 1, 4), m.HuntingAreaKha), 1);
        }
        // The next column's year is always this column's year plus 1, even outside hunt mode. This
        // needs cell (c, 0) to hold an integer.
        target(c + 1, 0) = I(std::int64_t{targetInt(c, 0)} + 1);
        // Row 4 is the harvest total and row 5 the harvest per kHa. Rows 8 to 12 record the
        // resulting winter population and density of this season.
        target(c, 4) = I(std::int64_t{targetInt(c, 1)} + targetInt(c, 2) + targetInt(c, 3));
        target(c, 5) = cell6(checkedDiv(targetInt(c, 4), m.HuntingAreaKha), 1);
        target(c, 8) = cell6(m.WinterBulls, 0);
        target(c, 9) = cell6(m.WinterCows, 0);
        target(c, 10) = cell6(m.WinterCalves, 0);
        target(c, 11) = cell6(m.WinterTotal, 0);
        target(c, 12) = cell6(m.WinterDensity, 1);
    }

    // Step 22: the evaluation table of the season just hunted.
    void evaluationTable()
    {
        TextGrid& g = v.evaluationGrid;
        // The quota box decides whether the bull and cow percentages of the quota columns are
        // shown. Calves and the total are shown in either case.
        const bool quota = checked(ControlId::chk_kvotering);
        const double HB = m.HarvestBulls, HC = m.HarvestCows, HK = m.HarvestCalves, HT = m.HarvestTotal;
        const double QB = t.QuotaBulls, QC = t.QuotaCows, QK = t.QuotaCalves;

        g.setCell(1, 1, R(HB));
        g.setCell(2, 1, R(HC));
        g.setCell(3, 1, R(HK));
        g.setCell(4, 1, R(HT));

        // Row 2 is the harvest per chance to shoot, and row 3 is the harvest per legal chance. A
        // count of 0 chances divides as 1.
        g.setCell(1, 2, pct(100 * HB / orOne(h.ChancesBulls)));
        g.setCell(2, 2, pct(100 * HC / orOne(h.ChancesCows)));
        g.setCell(3, 2, pct(100 * HK / orOne(h.ChancesCalves)));
        g.setCell(4, 2, pct(100 * HT / orOne(double(h.ChancesBulls) + h.ChancesCows + h.ChancesCalves)));

        g.setCell(1, 3, pct(100 * HB / orOne(h.LegalChancesBulls)));
        g.setCell(2, 3, pct(100 * HC / orOne(h.LegalChancesCows)));
        g.setCell(3, 3, pct(100 * HK / orOne(h.LegalChancesCalves)));
        g.setCell(4, 3,
                  pct(100 * HT / orOne(double(h.LegalChancesBulls) + h.LegalChancesCows + h.LegalChancesCalves)));

        // Quota fulfilment is capped at 100 %. Row 5 is the share of the quota shot in week 1 and
        // is not capped.
        g.setCell(1, 4, quota ? pct(std::min(100 * HB / max1(QB), 100.0)) : "-");
        g.setCell(2, 4, quota ? pct(std::min(100 * HC / max1(QC), 100.0)) : "-");
        g.setCell(3, 4, pct(std::min(100 * HK / max1(QK), 100.0)));
        g.setCell(4, 4, pct(std::min(100 * HT / max1(double(QB) + QC + QK), 100.0)));

        g.setCell(1, 5, quota ? pct(100 * h.Week1HarvestBulls / max1(QB)) : "-");
        g.setCell(2, 5, quota ? pct(100 * h.Week1HarvestCows / max1(QC)) : "-");
        g.setCell(3, 5, pct(100 * h.Week1HarvestCalves / max1(QK)));
        g.setCell(4, 5, pct(100 * (h.Week1HarvestBulls + h.Week1HarvestCows + h.Week1HarvestCalves) /
                            max1(double(QB) + QC + QK)));

        // The mean carcass weight per animal shot, or "-" when none of that kind was shot.
        auto weight = [](double kg, double n) { return n > 0 ? I(Round(kg / n)) + " kg" : std::string("-"); };
        g.setCell(1, 6, weight(m.HarvestWeightBulls, HB));
        g.setCell(2, 6, weight(m.HarvestWeightCows, HC));
        g.setCell(3, 6, weight(m.HarvestWeightCalves, HK));
        // With nothing shot at all the total keeps what it held.
        if (HT > 0)
            g.setCell(4, 6, weight(m.HarvestWeightBulls + m.HarvestWeightCows + m.HarvestWeightCalves, HT));

        g.setCell(1, 7, f4(m.HarvestBullMeanAge, 1) + " år");
        g.setCell(2, 7, f4(m.HarvestCowMeanAge, 1) + " år");
        g.setCell(1, 8, f4(m.WinterBullMeanAge, 1) + " år");
        g.setCell(2, 8, f4(m.WinterCowMeanAge, 1) + " år");

        const double otherB = m.OtherDeathsWinterBulls + m.OtherDeathsSummerBulls;
        const double otherC = m.OtherDeathsWinterCows + m.OtherDeathsSummerCows;
        const double otherK = m.OtherDeathsWinterCalves + m.OtherDeathsSummerCalves;
        // The total of other deaths adds the winter deaths of adults to the summer total.
        const double otherT = m.OtherDeathsWinterAdults + m.OtherDeathsSummerTotal;
        g.setCell(1, 9, f6(RoundReal(otherB), 0));
        g.setCell(2, 9, f6(RoundReal(otherC), 0));
        g.setCell(3, 9, f6(RoundReal(otherK), 0));
        g.setCell(4, 9, f6(RoundReal(otherT), 0));

        // Row 10 is the hunting share of all deaths of each kind. For example, 8 shot and 2 other
        // deaths give 80 %.
        g.setCell(1, 10, pct(100 * HB / max1(otherB + HB)));
        g.setCell(2, 10, pct(100 * HC / max1(otherC + HC)));
        g.setCell(3, 10, pct(100 * HK / max1(otherK + HK)));
        g.setCell(4, 10, pct(100 * HT / max1(otherT + HT)));
    }

    // Steps 23 to 25: the labels of the target spin buttons and the bull-share target, which
    // follows the simulated harvest until the first season.
    void targetLabels(int c)
    {
        label(LabelId::LSpinn_Avskjutning) = target(c, 5);
        label(LabelId::LSpinn_Kalvandel) = I(m.CalfShareTarget) + " %";
        // Before the first season, with adults in the harvest, the target follows the simulated
        // bull share. For example, 6 bulls out of 10 adults gives 0.6.
        if (m.HarvestTotal > 0 && h.SeasonIndex == 0 && m.HarvestAdults > 0)
            t.BullShareTarget = static_cast<float>(m.HarvestBulls / m.HarvestAdults);
        if (checked(ControlId::chk_kvotering))
            label(LabelId::LSpinn_Tjurandel) = f4(100.0 * t.BullShareTarget, h.SeasonIndex == 0 ? 1 : 0) + " %";
        else
            label(LabelId::LSpinn_Tjurandel) = "---";
    }

    // Step 26: the "Nuläge" column of the goals table.
    void goalsColumn()
    {
        // Column 2 of the goals grid is the "Nuläge" column, and rows 1 to 7 are filled in order.
        auto& now = ws.goals.GoalsGrid[2];
        now[1] = f4(m.CalvesPerCow, 2);
        now[2] = m.SummerAdults > 0 ? f4(100 * m.SummerBulls / m.SummerAdults, 0) : "0";
        now[3] = m.HarvestBulls > 0 ? f4(100 * m.HarvestCapitalBulls / m.HarvestBulls, 0) : "0";
        now[4] = m.HarvestTotal > 0 ? f4(100 * m.HarvestCalves / m.HarvestTotal, 0) : "0";
        now[5] = f4(m.HarvestCowMeanAge, 1);
        now[6] = I(h.TargetUtilisation);
        // The young-forest share is floored at 0.001, so the density divisor is never 0 from this
        // share.
        const double y = m.YoungForestShare >= 0.001 ? m.YoungForestShare : 0.001;
        now[7] = f4(checkedDiv(m.WinterTotal, m.LandAreaHa * 0.001 * 0.01 * y), 0);
    }

    // Step 27: the foot lines of the age charts, females on the left and bulls on the right.
    void chartFeet()
    {
        ChartState& winter = v.chart(ChartId::Chart1);
        ChartState& harvest = v.chart(ChartId::Chart2);
        // Both age charts get the window's font size and white foot text before their foot lines
        // are set.
        for (ChartState* c : {&winter, &harvest}) {
            c->footPixelSize = v.fonts.window;
            c->footColour = colours::White;
        }
        winter.foot = f4(m.WinterCowMeanAge, 1) + "   medelålder vinter   " + f4(m.WinterBullMeanAge, 1);
        harvest.foot = f4(m.HarvestCowMeanAge, 1) + "   medelålder avskjutning   " + f4(m.HarvestBullMeanAge, 1);
    }

    Workspace& ws;
    ModelState& m;
    HuntState& h;
    TargetSet& t;
    MainWindowState& v;
    char sep;
    bool shownUnread;
};

} // namespace

void Labels(Workspace& ws)
{
    try {
        // A temporary `Refresh` is made for each call, so no state is carried from one refresh to
        // the next.
        Refresh(ws).run();
    } catch (const std::exception&) {
        // Texts written before the failure stay as they are; only the message is added.
        ws.host.showMessage(LabelsFailureMessage, "Ravik");
    }
}

} // namespace ravik
