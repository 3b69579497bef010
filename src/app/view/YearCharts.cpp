#include "app/view/YearCharts.h"

#include "app/state/Workspace.h"
#include "app/view/LandUsePie.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace ravik {

namespace {

// The series of the population chart (upper right) and of the reproduction chart.
enum PopulationSeries : std::size_t {
    Sommarstam,
    Vinterstam,
    Avskjutning,
    AlgObs,
    RavikEstimate,
    Algbonitet,
    Foderprod,
    AnnanDodlighet,
    Trafikdoda,
    Vargpredation,
    Bjornpredation,
    // The likelihood estimate of the last replayed year (view "Älgtäthet och Avskjutning").
    Band95,
    Band80,
    BandEstimate,
    // The area's population surveys: their 95 % intervals and their densities.
    SurveyInterval,
    SurveyMarker,
    PopulationSeriesCount
};
enum ReproductionSeries : std::size_t { KalvSim, KalvObs, TjurandelSim, TjurandelObs };
// The bar chart: mean ages in the first two series, the harvest in the other four.
enum MeanAgeSeries : std::size_t { AgeFemales, AgeBulls, HarvestAll, HarvestBullsBar, HarvestCowsBar, HarvestCalvesBar };

constexpr const char* NoAreaCaption = "Område: Inget område är valt";

bool historicalData(const Workspace& ws)
{
    return ws.controls[ControlId::chk_stats] != 0;
}

bool areaChosen(const Workspace& ws)
{
    const std::string& caption = ws.view.label(LabelId::LOmrade);
    return !caption.empty() && caption != NoAreaCaption;
}

// The loaded area's record AreaYears[index], or none.
const TStatistics* areaYear(const Workspace& ws, std::int64_t index)
{
    const std::vector<TStatistics>& years = ws.area.AreaYears;
    if (index < 0 || index >= static_cast<std::int64_t>(years.size()))
        return nullptr;
    return &years[static_cast<std::size_t>(index)];
}

// The calendar year of the start year's record; without such a record the seasons count from
// last year, as they do without an area.
int startYear(const Workspace& ws)
{
    if (const TStatistics* y = areaYear(ws, ws.area.StartYearIndex); y && y->year > 0)
        return y->year;
    return ws.CurrentYear - 1;
}

// Years are labelled every year while they fit, then every second, fifth or tenth.
double yearTick(double span)
{
    if (span <= 12)
        return 1;
    if (span <= 24)
        return 2;
    if (span <= 60)
        return 5;
    return 10;
}

void setYearAxis(ChartAxis& a, double min, double max)
{
    a.min = min;
    a.max = max;
    a.tickInterval = yearTick(max - min);
    a.tickAnchor = min;
    a.decimals = 0;
}

// A season's value at year x: it replaces a point drawn before for the same year.
void setPoint(ChartSeries& s, double x, double y)
{
    for (ChartPoint& p : s.points)
        if (p.x == x) {
            p.y = y;
            return;
        }
    s.points.push_back({x, y});
}

// An observation of year x: a year without one (0 in the records) is a gap, never a 0.
void setObservedPoint(ChartSeries& s, double x, double y)
{
    if (y > 0 && std::isfinite(y)) {
        setPoint(s, x, y);
        return;
    }
    for (ChartPoint& p : s.points)
        if (p.x == x) {
            p = ChartPoint::Gap(x);
            return;
        }
    s.points.push_back(ChartPoint::Gap(x));
}

// The year the year charts count the seasons from: in a replay of the history the first season
// is the start year itself.
int chartBase(const Workspace& ws)
{
    return historicalData(ws) && areaChosen(ws) ? startYear(ws) : ws.CurrentYear - 1;
}

// The series of the population chart that PopGraph draws season by season.
constexpr std::size_t SeasonSeries[] = {Sommarstam,     Vinterstam, Avskjutning,   Algbonitet,    Foderprod,
                                        AnnanDodlighet, Trafikdoda, Vargpredation, Bjornpredation};

bool checked(const Workspace& ws, MenuId id)
{
    return ws.view.menuItem(id).checked;
}

// The left axis of the population chart for the view of the second group of "Visa".
void scalePopulationAxis(Workspace& ws)
{
    ChartState& c = ws.view.chart(ChartId::Chart5);
    if (checked(ws, MenuId::mnu_foder)) {
        c.left = {"Förändring (%)", -100, 100, 10, 0, 0};
    } else if (checked(ws, MenuId::mnu_dodlighet)) {
        // The largest of the four mortality series, to the next ten above it.
        double largest = 0;
        bool any = false;
        for (std::size_t s : {AnnanDodlighet, Trafikdoda, Vargpredation, Bjornpredation})
            for (const ChartPoint& p : c.series[s].points) {
                largest = any ? std::max(largest, p.y) : p.y;
                any = true;
            }
        const auto G = static_cast<std::int64_t>(Round(largest));
        const double top = std::max<double>(10, static_cast<double>((G / 10) * 10 + 10));
        c.left = {"Antal älgar", 0, top, 10, 0, 0};
    } else {
        double top = std::max(6.0, 1.2 * ws.yearCharts.MaxSummerDensity);
        // A likelihood band reaches its top inside the chart.
        for (std::size_t s : {Band95, Band80, BandEstimate})
            for (const ChartPoint& p : c.series[s].points)
                top = std::max(top, std::ceil(1.05 * p.y));
        // So does a survey; its interval as far as twice the rest (the bar is cut there), so
        // that one vague survey does not flatten the population.
        const double rest = top;
        for (const ChartPoint& p : c.series[SurveyMarker].points)
            top = std::max(top, std::ceil(1.05 * p.y));
        const double reach = std::max(top, 2 * rest);
        for (const ChartPoint& p : c.series[SurveyInterval].points)
            if (!p.gap)
                top = std::max(top, std::ceil(std::min(1.05 * p.y, reach)));
        c.left = {"Älgar per 1000 ha", 0, top, 1, 0, 0};
    }
}

// An axis from 0 to a round number above `largest`, with about five labelled ticks.
ChartAxis valueAxis(const std::string& title, double largest, double least, int decimals)
{
    const double top = std::max(least, largest * 1.15);
    const double raw = top / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * magnitude >= raw) {
            step = f * magnitude;
            break;
        }
    return {title, 0, std::ceil(top / step) * step, step, 0, decimals};
}

void scaleMeanAgeAxis(Workspace& ws)
{
    ChartState& c = ws.view.chart(ChartId::Chart9);
    const bool ages = checked(ws, MenuId::mnu_medelalder);
    double largest = 0;
    for (std::size_t i = 0; i < c.series.size(); ++i)
        if (c.series[i].active)
            for (const ChartPoint& p : c.series[i].points)
                largest = std::max(largest, p.y);
    c.left = ages ? valueAxis("Medelålder (år)", largest, 5, 0) : valueAxis("Antal fällda djur", largest, 10, 0);
}

ChartSeries line(const char* title, Rgb colour, int width = 3)
{
    ChartSeries s;
    s.title = title;
    s.colour = colour;
    s.kind = SeriesKind::Line;
    s.lineWidth = width;
    s.markers = true;
    return s;
}

// A vertical bar from a lower to an upper value, kept out of the legend.
ChartSeries range(const char* title, Rgb colour)
{
    ChartSeries s;
    s.title = title;
    s.colour = colour;
    s.kind = SeriesKind::Range;
    s.lineWidth = 12;
    s.inLegend = false;
    return s;
}

// The surveys of the loaded area: each at its year (beside the others of the same year), its
// density a marker and its 95 % interval a thin bar.
void setSurveyPoints(const Workspace& ws, ChartState& c)
{
    std::vector<ChartPoint>& intervals = c.series[SurveyInterval].points;
    std::vector<ChartPoint>& markers = c.series[SurveyMarker].points;
    intervals.clear();
    markers.clear();
    const std::vector<PopulationSurvey> surveys = TableSurveys(ws.surveys);
    for (std::size_t i = 0; i < surveys.size(); ++i) {
        const PopulationSurvey& s = surveys[i];
        const auto sameYear = [&s](const PopulationSurvey& o) { return o.year == s.year; };
        const auto before = std::count_if(surveys.begin(), surveys.begin() + static_cast<std::ptrdiff_t>(i), sameYear);
        const auto all = std::count_if(surveys.begin(), surveys.end(), sameYear);
        const double x = s.year + 0.2 * (static_cast<double>(before) - static_cast<double>(all - 1) / 2);
        const auto [low, high] = SurveyInterval95(s);
        if (!intervals.empty())
            intervals.push_back(ChartPoint::Gap(x));
        intervals.push_back({x, low});
        intervals.push_back({x, high});
        markers.push_back({x, s.density});
    }
}

// The likelihood band's points at band.x.
void setBandPoints(ChartState& c, const DensityBand& band)
{
    const std::pair<std::size_t, const std::optional<std::pair<double, double>>*> ranges[] = {
        {Band95, &band.interval95}, {Band80, &band.interval80}};
    for (const auto& [series, interval] : ranges)
        if (*interval)
            c.series[series].points = {{band.x, (*interval)->first}, {band.x, (*interval)->second}};
    c.series[BandEstimate].points = {{band.x, band.estimate}};
}

ChartSeries bars(const char* title, Rgb colour, int decimals)
{
    ChartSeries s;
    s.title = title;
    s.colour = colour;
    s.markDecimals = decimals;
    return s;
}

// Keeps the values of replayed year `index` that the fit reads, as the charts draw them: the fit
// reads them from arrays of its own, one per replayed year.
void recordFitYear(Workspace& ws, std::size_t index, bool observed)
{
    const ModelState& m = ws.model;
    FitSeries& s = ws.calibration.series;
    s.setSimulated(index, m.SummerDensity, m.CalvesPerCow);
    if (m.SummerAdults > 0)
        s.setBullShare(index, m.SummerBulls / m.SummerAdults);
    if (observed)
        if (const TStatistics* y = areaYear(ws, std::int64_t{ws.area.StartYearIndex} + static_cast<std::int64_t>(index)))
            s.setObserved(index, y->reprod, y->tjurobs);
}

} // namespace

void SetUpYearCharts(MainWindowState& v)
{
    ChartState& years = v.chart(ChartId::Chart5);
    years.series = {line("Sommarstam", colours::Lime),
                    line("Vinterstam", colours::Gold),
                    line("Avskjutning", colours::Aqua),
                    line("ÄlgObs", colours::Maroon, 2),
                    line("Ravik", colours::DodgerBlue),
                    line("Älgbonitet", colours::Red),
                    line("Foderprod. ungskog", colours::Lime),
                    line("Annan dödlighet", colours::Gold),
                    line("Trafikdöda", colours::Lime),
                    line("Vargpredation", colours::Red),
                    line("Björnpredation (kalv)", colours::Aqua),
                    range("95 %", colours::DarkOrchid),
                    range("80 %", colours::Orchid),
                    line("Sannolikhetsskattning", colours::Plum),
                    range("Inventering 95 %", colours::HotPink),
                    line("Inventering", colours::HotPink)};
    years.series[SurveyInterval].lineWidth = 3;
    years.series[SurveyMarker].kind = SeriesKind::Points;
    years.series[RavikEstimate].kind = SeriesKind::Points;
    years.series[BandEstimate].kind = SeriesKind::Points;
    // The view "Älgtäthet och Avskjutning" is the one checked at start.
    for (std::size_t s = Algbonitet; s <= Bjornpredation; ++s)
        years.series[s].active = false;
    years.legendColumns = 4;
    setYearAxis(years.bottom, 0, 10);
    years.left = {"Älgar per 1000 ha", 0, 6, 1, 0, 0};

    ChartState& reproduction = v.chart(ChartId::Chart8);
    reproduction.series = {line("Kalv/hondjur (sim.)", colours::Lime), line("Kalv/hondjur (enl. obs)", colours::Maroon),
                           line("Tjurandel (sim.)", colours::Aqua), line("Tjurandel (enl. obs)", colours::Gold)};
    reproduction.legendColumns = 2;
    reproduction.legendCheckBoxes = true;
    setYearAxis(reproduction.bottom, 0, 10);
    reproduction.left = {"", 0, 1, 0.1, 0, 1};
    // The pyramids take the upper left at start, whatever "Visa" shows checked; the first
    // choice in "Visa" applies its view.
    reproduction.visible = false;

    ChartState& means = v.chart(ChartId::Chart9);
    means.series = {bars("Hondjur", colours::MediumGrey, 1),       bars("Tjur", colours::SkyBlue, 1),
                    bars("Total avskjutning", colours::Gold, 0),    bars("Tjur", colours::SkyBlue, 0),
                    bars("Hondjur", colours::MediumGrey, 0),        bars("Kalv", colours::YellowGreen, 0)};
    means.legendColumns = 4;
    means.left = valueAxis("Medelålder (år)", 0, 5, 0);
    means.visible = false;
}

void MeanAgeGraph(Workspace& ws)
{
    const ModelState& m = ws.model;
    ChartState& c = ws.view.chart(ChartId::Chart9);
    for (ChartSeries& s : c.series)
        s.points.clear();
    c.series[AgeFemales].points = {{0.5, m.WinterCowMeanAge, "Vinterstam"}, {1.5, m.HarvestCowMeanAge, "Avskjutning"}};
    c.series[AgeBulls].points = {{0.5, m.WinterBullMeanAge, "Vinterstam"}, {1.5, m.HarvestBullMeanAge, "Avskjutning"}};
    c.series[HarvestAll].points = {{-10, m.HarvestTotal, "Total avskjutning"}};
    c.series[HarvestBullsBar].points = {{-5, m.HarvestBulls, "Tjur"}};
    c.series[HarvestCowsBar].points = {{5, m.HarvestCows, "Hondjur"}};
    c.series[HarvestCalvesBar].points = {{10, m.HarvestCalves, "Kalv"}};
    scaleMeanAgeAxis(ws);
    touch(c);
}

int SeasonYear(const Workspace& ws, int n)
{
    return chartBase(ws) + (historicalData(ws) ? std::max(n - 1, 0) : n);
}

void DropSeasonsAfter(Workspace& ws, int n)
{
    const double last = SeasonYear(ws, n);
    auto drop = [last](ChartSeries& s) {
        std::erase_if(s.points, [last](const ChartPoint& p) { return p.x > last; });
    };
    ChartState& years = ws.view.chart(ChartId::Chart5);
    for (std::size_t s : SeasonSeries)
        drop(years.series[s]);
    ChartState& reproduction = ws.view.chart(ChartId::Chart8);
    for (ChartSeries& s : reproduction.series)
        drop(s);
    touch(years);
    touch(reproduction);
}

void PopGraph(Workspace& ws, int n)
{
    ModelState& m = ws.model;
    MainWindowState& v = ws.view;
    const HuntState& h = ws.hunt;
    ws.yearCharts.MaxSummerDensity =
        std::max(ws.yearCharts.MaxSummerDensity, static_cast<std::int32_t>(Round(m.SummerDensity)));

    const bool history = historicalData(ws);
    const bool area = areaChosen(ws);
    const int c = chartBase(ws);
    const int N = history ? std::max(n - 1, 0) : n;
    const int d = c + N;
    const double x = d;

    ChartState& years = v.chart(ChartId::Chart5);
    std::vector<ChartSeries>& s = years.series;
    setPoint(s[Sommarstam], x, m.SummerDensity);
    setPoint(s[Vinterstam], x, m.WinterDensity);
    setPoint(s[Avskjutning], x, m.HarvestPerKha);
    if (h.HuntStartCapacity > 0)
        setPoint(s[Algbonitet], x, 100 * (m.AreaCarryingCapacity / h.HuntStartCapacity - 1));
    if (h.HuntStartYoungForest > 0)
        setPoint(s[Foderprod], x, 100 * (m.YoungForestShare / h.HuntStartYoungForest - 1));
    const double traffic = static_cast<double>(h.TrafficBulls) + h.TrafficCows + h.TrafficCalves;
    // The other causes: every loss outside the hunt, less the traffic and the predators.
    setPoint(s[AnnanDodlighet], x,
             m.OtherDeathsWinterAdults + m.OtherDeathsSummerTotal - (traffic + m.Rov.Vargdodade + m.Rov.Bjorndodade));
    setPoint(s[Trafikdoda], x, traffic);
    setPoint(s[Vargpredation], x, m.Rov.Vargdodade);
    setPoint(s[Bjornpredation], x, m.Rov.Bjorndodade);
    // The axes are scaled after the points are in, so the newest point is never off the chart.
    scalePopulationAxis(ws);
    setYearAxis(years.bottom, c, std::max(d + 2, c + 10));
    touch(years);

    // While hunting the predator series run one year ahead of the seasons: the last year's
    // numbers carry over to the next season.
    ChartState& predators = v.chart(ChartId::Chart10);
    if (m.HuntMode && predators.series.size() == 2 && predators.series[0].points.size() == static_cast<std::size_t>(N) + 1 &&
        predators.series[1].points.size() == static_cast<std::size_t>(N) + 1) {
        std::vector<double>& wolves = m.Rov.Vargrevir;
        std::vector<double>& bears = m.Rov.Bjornpop;
        // The arrays may be shorter than the chart (they take its length only when the person
        // draws on it); they grow to hold the new year.
        const std::size_t length = std::max(wolves.size() + 1, static_cast<std::size_t>(N) + 2);
        wolves.resize(length, 0.0);
        bears.resize(length, 0.0);
        const double wolf = predators.series[0].points[static_cast<std::size_t>(N)].y;
        const double bear = predators.series[1].points[static_cast<std::size_t>(N)].y;
        predators.series[0].points.push_back({static_cast<double>(d + 1), wolf});
        predators.series[1].points.push_back({static_cast<double>(d + 1), bear});
        wolves[static_cast<std::size_t>(N) + 1] = wolf;
        bears[static_cast<std::size_t>(N) + 1] = bear;
        predators.bottom.max = static_cast<double>(length) + c + 2;
        predators.bottom.tickInterval = yearTick(predators.bottom.max - predators.bottom.min);
        touch(predators);
    }

    ChartState& reproduction = v.chart(ChartId::Chart8);
    reproduction.left.max = 1;
    setYearAxis(reproduction.bottom, c, std::max(d + 2, c + 10));
    setPoint(reproduction.series[KalvSim], x, m.CalvesPerCow);
    if (m.SummerAdults > 0)
        setPoint(reproduction.series[TjurandelSim], x, m.SummerBulls / m.SummerAdults);
    bool observedDrawn = false;
    if (history && area) {
        const TStatistics* last = areaYear(ws, ws.area.AreaHeader.YearsWithHarvest);
        if (last && d <= last->year)
            if (const TStatistics* observed = areaYear(ws, static_cast<std::int64_t>(N) + ws.area.StartYearIndex)) {
                setObservedPoint(reproduction.series[KalvObs], x, observed->reprod);
                setObservedPoint(reproduction.series[TjurandelObs], x, observed->tjurobs);
                observedDrawn = true;
            }
    }
    touch(reproduction);
    recordFitYear(ws, static_cast<std::size_t>(N), observedDrawn);

    PieGraph(ws);
}

void Cleargraph(Workspace& ws)
{
    try {
        const int c = historicalData(ws) ? startYear(ws) : ws.CurrentYear - 1;
        MainWindowState& v = ws.view;
        ChartState& years = v.chart(ChartId::Chart5);
        setYearAxis(years.bottom, c, c + 10);
        ChartState& predators = v.chart(ChartId::Chart10);
        const auto n = static_cast<int>(ws.model.Rov.Vargrevir.size());
        setYearAxis(predators.bottom, c, c + std::max(n + 2, 10));
        ChartState& reproduction = v.chart(ChartId::Chart8);
        setYearAxis(reproduction.bottom, c, c + 10);
        for (ChartSeries& s : years.series)
            s.points.clear();
        for (ChartSeries& s : reproduction.series)
            s.points.clear();
        // A likelihood estimate of the area stays on the chart through its replays.
        if (const std::optional<DensityBand> band = ws.hooks.densityBand ? ws.hooks.densityBand() : std::nullopt)
            setBandPoints(years, *band);
        // So do its surveys.
        setSurveyPoints(ws, years);
        ws.calibration.series.clear();
        touch(years);
        touch(predators);
        touch(reproduction);
    } catch (const std::exception&) {
        ws.host.showMessage(CleargraphFailureMessage, "Ravik");
    }
}

void ApplyFirstGroupView(Workspace& ws)
{
    MainWindowState& v = ws.view;
    const bool pyramids = checked(ws, MenuId::mnu_demografi);
    const bool ages = checked(ws, MenuId::mnu_medelalder);
    const bool harvest = checked(ws, MenuId::mnu_avskjutning);
    v.chart(ChartId::Chart1).visible = pyramids;
    v.chart(ChartId::Chart2).visible = pyramids;
    v.chart(ChartId::Chart8).visible = checked(ws, MenuId::mnu_reproduktion);
    ChartState& means = v.chart(ChartId::Chart9);
    means.visible = ages || harvest;
    means.series[AgeFemales].active = ages;
    means.series[AgeBulls].active = ages;
    for (std::size_t s = HarvestAll; s <= HarvestCalvesBar; ++s)
        means.series[s].active = harvest;
    means.bottom.visible = ages;
    // The four harvest bars each stand alone in their category: stacked, each takes the whole
    // width of its place instead of a quarter of it.
    means.barLayout = ages ? BarLayout::Grouped : BarLayout::Stacked;
    scaleMeanAgeAxis(ws);
    touch(means);
}

namespace {

// Redraws the population chart for the current season: while hunting the season's point is
// drawn again (it replaces itself); before hunting only the axes follow the view, as no
// season has been drawn.
void redrawYearCharts(Workspace& ws)
{
    if (ws.model.HuntMode) {
        PopGraph(ws, ws.hunt.SeasonIndex);
    } else {
        scalePopulationAxis(ws);
        touch(ws.view.chart(ChartId::Chart5));
    }
}

} // namespace

void ApplySecondGroupView(Workspace& ws)
{
    ChartState& years = ws.view.chart(ChartId::Chart5);
    const bool density = checked(ws, MenuId::mnu_tathet);
    const bool food = checked(ws, MenuId::mnu_foder);
    const bool mortality = checked(ws, MenuId::mnu_dodlighet);
    for (std::size_t s : {Sommarstam, Vinterstam, Avskjutning, AlgObs, Band95, Band80, BandEstimate, SurveyInterval,
                          SurveyMarker})
        years.series[s].active = density;
    for (std::size_t s : {Algbonitet, Foderprod})
        years.series[s].active = food;
    for (std::size_t s : {AnnanDodlighet, Trafikdoda, Vargpredation, Bjornpredation})
        years.series[s].active = mortality;
    touch(years);
    redrawYearCharts(ws);
}

void DrawDensityBand(Workspace& ws, const std::optional<DensityBand>& band)
{
    ChartState& c = ws.view.chart(ChartId::Chart5);
    for (std::size_t s : {Band95, Band80, BandEstimate})
        c.series[s].points.clear();
    if (band)
        setBandPoints(c, *band);
    scalePopulationAxis(ws);
    touch(c);
}

void DrawSurveyMarkers(Workspace& ws)
{
    ChartState& c = ws.view.chart(ChartId::Chart5);
    // An area without surveys leaves the chart exactly as it was.
    if (c.series[SurveyMarker].points.empty() && ws.surveys.own.empty() && ws.surveys.server.empty())
        return;
    setSurveyPoints(ws, c);
    scalePopulationAxis(ws);
    touch(c);
}

std::optional<std::pair<double, double>> ShownDensityBand(const Workspace& ws)
{
    const ChartState& c = ws.view.chart(ChartId::Chart5);
    std::optional<std::pair<double, double>> top;
    for (std::size_t s : {Band95, Band80, BandEstimate})
        if (c.series[s].active)
            for (const ChartPoint& p : c.series[s].points)
                if (!top || p.y > top->second)
                    top = std::pair{p.x, p.y};
    return top;
}

void YearChartLegendClick(Workspace& ws, int series, bool shown)
{
    ChartState& c = ws.view.chart(ChartId::Chart8);
    if (series < 0 || series >= static_cast<int>(c.series.size()))
        return;
    c.series[static_cast<std::size_t>(series)].active = shown;
    touch(c);
}

void InstallYearCharts(Workspace& ws)
{
    WindowHooks& hooks = ws.view.hooks;
    for (MenuId id : {MenuId::mnu_demografi, MenuId::mnu_medelalder, MenuId::mnu_avskjutning, MenuId::mnu_reproduktion})
        hooks.menuActions[static_cast<std::size_t>(id)] = [&ws] { ApplyFirstGroupView(ws); };
    for (MenuId id : {MenuId::mnu_foder, MenuId::mnu_tathet, MenuId::mnu_dodlighet})
        hooks.menuActions[static_cast<std::size_t>(id)] = [&ws] { ApplySecondGroupView(ws); };
    hooks.popGraph = [&ws] { redrawYearCharts(ws); };
}

} // namespace ravik
