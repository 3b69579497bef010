/*
 * Builds the main window's starting state and holds the fixed lookup tables and layout arithmetic
 * the view asks for. The constructor runs the menu, page, chart and widget set-up in turn and then
 * applies the non-advanced visibility, so advanced-only parts start hidden whatever the earlier
 * steps set. Widget names and texts, label names and control texts are looked up by casting an
 * enum id to an index into tables, which must stay in enum order. Grid column widths come from
 * fixed shares per grid, while fitColumnWidths reshapes designed widths around the widths the
 * texts need, with fitBelowNeeds as the fallback when even the needs do not fit.
 */
#include "app/state/MainWindowState.h"

#include <algorithm>
#include <cmath>

namespace ravik {

// Indexed by county number: entry 0 is "Nationellt", the county 0 that the areaChosen hook
// receives, and the rest follow the menu "Område".
const std::array<std::string_view, CountyEntryCount> CountyNames = {
    "Nationellt",   "Stockholm",      "Uppsala",        "Södermanland", "Östergötland", "Jönköping",
    "Kronoberg",    "Kalmar",         "Blekinge",       "Skåne",        "Halland",      "Västra Götaland",
    "Värmland",     "Örebro",         "Västmanland",    "Dalarna",      "Gävleborg",    "Västernorrland",
    "Jämtland",     "Västerbotten",   "Norrbotten",
};

namespace {

// One row of WidgetTable: the widget's name and its fixed caption and hint; widgetName and
// widgetText index it by WidgetId.
struct NamedText
{
    std::string_view name;
    FixedText text;
};

// Order must follow WidgetId.
constexpr std::array<NamedText, WidgetCount> WidgetTable{{
    {"LTilldelning", {"Tilldelning", ""}},
    {"LAndelTjur", {"Andel tjur", ""}},
    {"LAndelKalv", {"Andel kalv ", ""}},
    {"SpinButton1", {"", "Avskjutningsmål"}},
    {"SpinButton2", {"", "Reglera målsättning för andel vuxen tjur i avskjutning."}},
    {"SpinButton3", {"", "Reglera målsättning för andel kalv i avskjutning av total avskjutning"}},
    {"SpeedButton1", {"►", "Nästa jaktsäsong (pil höger eller F5)"}},
    {"SpeedButton2", {"◄", "Föregående jaktsäsong (pil vänster)"}},
    {"btn_rensa", {"Återställ", ""}},
    {"StringGrid2", {"", ""}},
    {"PanelMarkanvandning", {"", ""}},
    {"GroupArealer", {"Arealer", ""}},
    {"btn_helpArealer", {"?", "Ekosystemet"}},
    {"GroupKvalitet", {"Områdets kvalitet", ""}},
    {"btn_helpKvalitet", {"?", "Kvalitet"}},
    {"PanelReproduktion", {"", ""}},
    {"LCaptionSexratio", {"Könsfördelning kvigkalv:tjurkalv  ", ""}},
    {"PanelSlaktvikt", {"", ""}},
    {"LCaptionSlaktviktko", {"Slaktvikt ko", ""}},
    {"LCaptionSlaktvikttjur", {"Slaktvikt tjur", ""}},
    {"PanelDodlighet", {"", ""}},
    {"GroupKalvdodlighet", {"Kalvdödlighet", ""}},
    {"btn_helpDodlighet", {"i", "Övrig dödlighet"}},
    {"btn_helpHalsa", {"?", "Hälsa och dödlighet"}},
    {"PanelRovdjur", {"", ""}},
    {"btn_helpRovdjur", {"?", "Rovdjur"}},
    {"PanelOmrade", {"", ""}},
    {"LStartar", {"Startår", ""}},
    {"btn_nykalib", {"Skatta älgstam", ""}},
    {"btn_helpOmrade", {"?", "Hjälp om området"}},
    {"StringGrid6", {"", ""}},
    {"LJusteraReproduktion", {"Justera reproduktion", ""}},
    {"Spin_density", {"", "Justera reproduktionen i det vänstra diagrammet."}},
    {"LJusteraSommarstam", {"Justera sommarstam", ""}},
    {"Spin_algbonitet", {"", "Justera sommarstammen i det högra diagrammet."}},
    {"PanelTeoriUpper", {"", ""}},
    {"GroupBerakna", {"Beräkna älgstammen", ""}},
    {"btn_berakna", {"Beräkna älgstam", ""}},
    {"btn_jaktareal", {"Jaktareal", ""}},
    {"GroupStallIn", {"Ställ in älgstammen", ""}},
    {"LEtiskKalvjakt", {"Etisk kalvjakt", "Skjut inte ko före kalv"}},
    {"LTaggbegransning", {"Taggbegränsning", ""}},
    {"LSummaryTitle", {"Jaktresultat och uppgifter om älgstammen", ""}},
    {"StringGrid1", {"", ""}},
    {"Stringgrid5", {"", ""}},
    {"StringGrid3", {"", ""}},
    {"Tabell_utv", {"", ""}},
    {"ProgressPanel", {"", ""}},
}};

// Order must follow LabelId.
constexpr std::array<std::string_view, LabelCount> LabelNames{{
    "LSlaktviktkonsttjur", "LSlaktviktkonstko", "LKalvandel",      "LTjurandel",        "LDensityset",
    "LDensityreal",        "LAlgbonitetChange", "LVargmortalitet", "LBjornmortalitet",  "LAlgbonitet",
    "LBarkraftovrigmark",  "LUnskogskonstant",  "LTjurdodlighet",  "LKododlighet",      "LKalvdodlighet",
    "LKorisk",             "LSexratio",         "LHarvest",        "Lreprod",           "Lwinterdensity",
    "LSpinn_Avskjutning",  "LSpinn_Kalvandel",  "LSpinn_Tjurandel", "LOmrade",
}};

// Shared by the bull and cow mortality controls, so both show the same hint.
constexpr std::string_view MortalityHint =
    "Ställer dödlighet för tjur. OBS! När populationen närmar sig bärkraft kommer dödligheten öka.";

// One row of ControlTexts; controlText searches these rows linearly by id.
struct ControlTextEntry
{
    ControlId id;
    FixedText text;
};

// Controls without an entry have neither caption nor hint of their own (a group title or a
// value label names them).
constexpr ControlTextEntry ControlTexts[] = {
    {ControlId::Trk_density, {"", "Ställ in önskad älgtäthet så anpassar Ravik avskjutningen så att målet uppnås."}},
    {ControlId::trk_ungskog, {"Ungskog", ""}},
    {ControlId::trk_impediment, {"Tätort och impediment", ""}},
    {ControlId::Trk_ungskogskonstant, {"Ungskogskonstant", ""}},
    {ControlId::Trk_tjurandel, {"", "Reglera andel vuxen tjur i avskjutning"}},
    {ControlId::Trk_Kalvskytte, {"", "Reglera andel kalv i avskjutning av total avskjutning"}},
    {ControlId::trk_kviga, {"", "Kalv utgör livförsäkring för kor och den effekten kan du reglera här."}},
    {ControlId::trk_tjurdodlighet, {"", MortalityHint}},
    {ControlId::trk_kododlighet, {"", MortalityHint}},
    {ControlId::Trk_kalvdodlighetsommar, {"Sommar", ""}},
    {ControlId::Trk_Kalvdodlighetvinter, {"Vinter", ""}},
    {ControlId::trk_korisk,
     {"", "Minska risken för att en ko blir skjuten. Endast relevant när ingen kvotering av vuxna sker."}},
    {ControlId::Trk_vargmortalitet, {"Antal dödade älgar per vargrevir och år", ""}},
    {ControlId::Trk_bjornmortalitet, {"Antal dödade älgkalvar per björn och år", ""}},
    {ControlId::chk_kvotering, {"Kvotering", "Jaga med eller utan könskvotering av vuxna"}},
    {ControlId::chk_stats, {"Historiska data", "Historiska avskjutningsdata används då modellen körs."}},
    {ControlId::chk_biodata, {"Spara biodata", "Spara ner alla skjutna djur till fil"}},
    {ControlId::chk_save, {"Spara statistik", "Spara populationsdata till fil"}},
    {ControlId::chk_fekunditet, {"Visa aktuell fekunditet", ""}},
    {ControlId::chk_simbonitet, {"Använd simulerad älgbonitet", ""}},
    {ControlId::chk_trimming, {"Trimning av startår", ""}},
};

// Returned by controlText for controls without a row; it has static storage, so the returned
// reference stays valid.
constexpr FixedText NoText{"", ""};

// Chart backgrounds other than the dark grey of the rate charts: a little darker, as the
// window's dark theme.
constexpr Rgb ChartDark{37, 37, 38};

// Writes every menu item's caption, enabled, check and radio state from one table keyed by MenuId,
// then marks the menu-bar menus as submenus, adds the key hints and hides the four recent-file
// entries until files exist. Radio groups 1, 2 and 3 each start with one checked item:
// "Reproduktion och Tjurandel", "Älgtäthet och Avskjutning" and "Fortsätt från klassisk
// skattning".
void setUpMenus(MainWindowState& v)
{
    struct Item
    {
        MenuId id;
        std::string_view caption;
        bool enabled;
        bool checkable;
        bool checked;
        int group;
        bool separator;
    };
    constexpr Item Items[] = {
        {MenuId::mnu_arkiv, "&Arkiv", true, false, false, 0, false},
        {MenuId::mnu_oppnaomrade, "Öppna område", false, false, false, 0, false},
        {MenuId::mnu_senaste1, "", true, false, false, 0, false},
        {MenuId::mnu_senaste2, "", true, false, false, 0, false},
        {MenuId::mnu_senaste3, "", true, false, false, 0, false},
        {MenuId::mnu_senaste4, "", true, false, false, 0, false},
        {MenuId::mnu_sparaomrade, "Spara område", false, false, false, 0, false},
        {MenuId::mnu_sparademografi, "Spara demografisk data", true, false, false, 0, false},
        {MenuId::mnu_skaparapport, "Skapa rapport …", true, false, false, 0, true},
        {MenuId::mnu_visaskattning, "Visa senaste skattning", false, false, false, 0, false},
        {MenuId::mnu_laddascenario, "Ladda scenario", true, false, false, 0, false},
        {MenuId::mnu_sparascenario, "Spara scenario", true, false, false, 0, false},
        {MenuId::mnu_avsluta, "Avsluta", true, false, false, 0, false},
        {MenuId::mnu_funktioner, "Funktioner", true, false, false, 0, false},
        {MenuId::mnu_avancerat, "Avancerat läge", false, true, false, 0, false},
        {MenuId::mnu_aterstall, "Återställ Ravik", true, false, false, 0, false},
        {MenuId::mnu_stortext, "Stor text", true, true, false, 0, false},
        {MenuId::mnu_sannolikhet, "Skatta även med Ravik:s sannolikhetsskattning", true, true, false, 0, true},
        {MenuId::mnu_fortsattklassisk, "Fortsätt från klassisk skattning", true, true, true, 3, false},
        {MenuId::mnu_fortsattsannolikhet, "Fortsätt från Ravik:s sannolikhetsskattning", true, true, false, 3, false},
        {MenuId::mnu_omrade, "Område", false, false, false, 0, false},
        {MenuId::mnu_visa, "Visa", true, false, false, 0, false},
        {MenuId::mnu_demografi, "Demografi", true, true, false, 1, false},
        {MenuId::mnu_medelalder, "Medelålder", true, true, false, 1, false},
        {MenuId::mnu_avskjutning, "Avskjutning", true, true, false, 1, false},
        {MenuId::mnu_reproduktion, "Reproduktion och Tjurandel", true, true, true, 1, false},
        {MenuId::mnu_foder, "Foder och älgbonitet", false, true, false, 2, true},
        {MenuId::mnu_tathet, "Älgtäthet och Avskjutning", true, true, true, 2, false},
        {MenuId::mnu_dodlighet, "Dödlighet", true, true, false, 2, false},
        {MenuId::mnu_hjalpmeny, "&Hjälp", true, false, false, 0, false},
        {MenuId::mnu_hjalp, "Hjälp", true, false, false, 0, false},
        {MenuId::mnu_om, "Om Ravik", true, false, false, 0, false},
    };
    // Only the count is checked; each row names its own id, so a repeated id would leave another
    // item at its defaults without failing this check.
    static_assert(std::size(Items) == MenuCount);
    for (const Item& i : Items) {
        MenuItemState& m = v.menuItem(i.id);
        m.caption = std::string(i.caption);
        m.enabled = i.enabled;
        m.checkable = i.checkable;
        m.checked = i.checked;
        m.radioGroup = i.group;
        m.separatorBefore = i.separator;
    }
    for (MenuId id : {MenuId::mnu_arkiv, MenuId::mnu_funktioner, MenuId::mnu_omrade, MenuId::mnu_visa,
                      MenuId::mnu_hjalpmeny})
        v.menuItem(id).submenu = true;
    v.menuItem(MenuId::mnu_avancerat).keyHint = "F8";
    v.menuItem(MenuId::mnu_stortext).keyHint = "F2";
    v.menuItem(MenuId::mnu_hjalp).keyHint = "F1";
    for (MenuId id : {MenuId::mnu_senaste1, MenuId::mnu_senaste2, MenuId::mnu_senaste3, MenuId::mnu_senaste4})
        v.menuItem(id).visible = false;
    // Set after the loop so it overrides the table's false for this entry.
    v.menuItem(MenuId::mnu_senaste1).separatorBefore = true;
}

// Page captions by index: the two caption arrays must follow the order of ModelPage and
// SecondPage.
void setUpPages(MainWindowState& v)
{
    constexpr std::string_view ModelCaptions[] = {"Jaga",   "Markanvändning",  "Reproduktion",
                                                  "Slaktvikt", "Annan dödlighet", "Rovdjur"};
    constexpr std::string_view SecondCaptions[] = {"Område", "Teori och Strategi", "Mål och Regler",
                                                   "Resultat och utvärdering"};
    for (int i = 0; i < ModelPageCount; ++i)
        v.modelPages[static_cast<std::size_t>(i)].caption = std::string(ModelCaptions[i]);
    for (int i = 0; i < SecondPageCount; ++i)
        v.secondPages[static_cast<std::size_t>(i)].caption = std::string(SecondCaptions[i]);
}

// Every chart first gets the dark background; the age pyramids, the pie chart and the weight,
// fecundity and mortality charts then get their own titles, axes and series. Charts not named here
// keep only the background.
void setUpCharts(MainWindowState& v)
{
    for (ChartState& c : v.charts)
        c.background = ChartDark;

    const std::string clickLine = "(Klicka på stapel med höger eller vänster musknapp)";

    // The age pyramids: ages as positions 1..20, bulls to the right, females to the left.
    const std::pair<ChartId, const char*> pyramids[] = {{ChartId::Chart1, "Vinterstam"},
                                                        {ChartId::Chart2, "Fällda djur"}};
    for (auto [id, title] : pyramids) {
        ChartState& c = v.chart(id);
        c.title = {title};
        c.horizontalBars = true;
        c.barLayout = BarLayout::Stacked;
        // The bottom axis spans −5 to 5 around zero so the two stacked series can lie on opposite
        // sides, as the comment above says.
        c.bottom = {"", -5, 5, 0, 0, 0};
        c.bottom.magnitudes = true;
        // The left axis 0 to 21 leaves room above and below the age positions 1 to 20.
        c.left = {"", 0, 21, 5, 0, 0};
        c.series = {{"Hondjur", colours::MediumGrey, {}}, {"Tjur", colours::SkyBlue, {}}};
        c.footVisible = true;
    }

    // Its foot and sub-foot visibility are left to ApplyAdvancedVisibility.
    ChartState& pie = v.chart(ChartId::Chart3);
    pie.titleVisible = true;
    pie.title = {""};
    pie.axesVisible = false;

    ChartState& weight = v.chart(ChartId::Chart4);
    weight.title = {"Justera slaktvikt för tjur och hondjur", clickLine};
    weight.left = {"Slaktvikt (kg)", 0, 300, 50, 0, 0};
    // Ages 0..20 as bars at their whole numbers: half a bar's room on either side, labels from 0.
    weight.bottom = {"Ålder", -0.5, 20.5, 2, 0, 0};
    weight.series = {{"Hondjur", colours::Grey, {}}, {"Tjur", colours::SkyBlue, {}}};

    ChartState& fecundity = v.chart(ChartId::Chart6);
    fecundity.title = {"Justera kornas fekunditet, dvs hur många kalvar en ko får per år", clickLine};
    fecundity.left = {"Antal kalv per hondjur", -0.1, 3, 0.5, 0, 1};
    fecundity.bottom = {"Ålder", 0, 20, 5, 0, 0};
    fecundity.series = {{"Fekunditet", colours::Grey, {}}};

    ChartState& mortality = v.chart(ChartId::Chart7);
    mortality.title = {"Dödlighet för tjur och hondjur"};
    mortality.left = {"Dödlighet (%)", 0, 100, 20, 0, 0};
    mortality.bottom = {"Ålder", -0.5, 20.5, 2, 0, 0};
    mortality.series = {{"Hondjur", colours::Grey, {}}, {"Tjur", colours::SkyBlue, {}}};
}

void hide(WidgetState& s)
{
    s.visible = false;
}

// Only visibility and enabled flags are changed here; ApplyAdvancedVisibility, called afterwards
// by the constructor, may set some of the same flags again.
void setUpWidgets(MainWindowState& v)
{
    // Controls and labels the design keeps hidden.
    for (ControlId id : {ControlId::trk_impediment, ControlId::Trk_ungskogskonstant, ControlId::trk_kviga,
                         ControlId::trk_taggar, ControlId::chk_simbonitet, ControlId::chk_trimming})
        hide(v.control(id));
    for (LabelId id : {LabelId::LDensityreal, LabelId::LUnskogskonstant, LabelId::LAlgbonitetChange})
        hide(v.labelState(id));
    for (WidgetId id : {WidgetId::LEtiskKalvjakt, WidgetId::LTaggbegransning, WidgetId::LCaptionSexratio,
                        WidgetId::LCaptionSlaktviktko, WidgetId::LCaptionSlaktvikttjur, WidgetId::ProgressPanel})
        hide(v.widget(id));
    // Disabled until their subsystem enables them: the targets grid until hunting starts, the
    // target spin button until a hunt is initialised; the area statistics only show.
    for (WidgetId id : {WidgetId::StringGrid2, WidgetId::SpinButton1, WidgetId::StringGrid6})
        v.widget(id).enabled = false;
    // "Kvotering" starts ticked: with sex quotas no cow needs sparing.
    v.control(ControlId::trk_korisk).enabled = false;
}

} // namespace

// Clears the check of every item in the group, the chosen one included, then checks the chosen
// one. Example: checking mnu_demografi (group 1) unchecks mnu_reproduktion. An item of group 0
// returns at once, without being checked.
void MainWindowState::checkRadioItem(MenuId id)
{
    const int group = menuItem(id).radioGroup;
    if (group == 0)
        return;
    for (MenuItemState& other : menu)
        if (other.radioGroup == group)
            other.checked = false;
    menuItem(id).checked = true;
}

// The order matters: the set-up steps fill the defaults first, and ApplyAdvancedVisibility(false)
// runs last, so its hiding wins over any visibility the earlier steps left on.
MainWindowState::MainWindowState()
{
    setUpMenus(*this);
    setUpPages(*this);
    setUpCharts(*this);
    setUpWidgets(*this);
    // The caption is set although setUpWidgets hid this label.
    label(LabelId::LAlgbonitetChange) = "Förändring älgbonitet: ";
    // The mortality labels carry their captions until the first refresh adds the rates.
    label(LabelId::LTjurdodlighet) = "Tjur  ";
    label(LabelId::LKododlighet) = "Hondjur";
    ApplyAdvancedVisibility(*this, false);
}

// First matching row wins; a control without a row gets NoText, an empty caption and hint.
const FixedText& controlText(ControlId id)
{
    for (const ControlTextEntry& e : ControlTexts)
        if (e.id == id)
            return e.text;
    return NoText;
}

// The id must be a real widget: WidgetId::Count would index past the table.
const FixedText& widgetText(WidgetId id)
{
    return WidgetTable[static_cast<std::size_t>(id)].text;
}

std::string_view widgetName(WidgetId id)
{
    return WidgetTable[static_cast<std::size_t>(id)].name;
}

std::string_view labelName(LabelId id)
{
    return LabelNames[static_cast<std::size_t>(id)];
}

// Every control but the wolf kill rate moves by one.
int controlStep(ControlId id)
{
    return id == ControlId::Trk_vargmortalitet ? 5 : 1;
}

// Each share but the last is applied to `width` and floored; the last column takes the rest, never
// below zero. Example: StringGrid2 at 505 pixels gives 151 (0.3 × 505 floored), six times 50, and
// 505 − 451 = 54 for the last. A grid without shares gets an empty list.
std::vector<int> gridColumnWidths(WidgetId grid, int width)
{
    std::vector<double> shares;
    switch (grid) {
    case WidgetId::StringGrid2:
        shares = {0.3, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1};
        break;
    case WidgetId::Stringgrid5:
        shares = {8 / 20.0, 2 / 20.0, 2 / 20.0, 8 / 20.0};
        break;
    case WidgetId::StringGrid3:
        shares = {8 / 20.0, 3 / 20.0, 9 / 20.0};
        break;
    case WidgetId::Tabell_utv:
        // The row titles are long, the four numbers short: with large text the titles keep
        // to two lines.
        shares = {0.48, 0.13, 0.13, 0.13, 0.13};
        break;
    case WidgetId::StringGrid1:
        // Columns 0 and 2 are narrow spacers beside the two text columns.
        shares = {0.02, 0.48, 0.02, 0.48};
        break;
    case WidgetId::StringGrid6:
        shares = {0.35, 0.15, 0.35, 0.15};
        break;
    default:
        return {};
    }
    std::vector<int> widths;
    int used = 0;
    // The last share is never multiplied, so rounding losses all land in the last column.
    for (std::size_t i = 0; i + 1 < shares.size(); ++i) {
        const int w = static_cast<int>(std::floor(shares[i] * width));
        widths.push_back(w);
        used += w;
    }
    widths.push_back(std::max(0, width - used));
    return widths;
}

// A negative total counts as zero and a non-positive part count gives an empty list. Example: 100
// over 3 gives 33, 33 and 34.
std::vector<int> spreadEvenly(int total, int parts)
{
    if (parts <= 0)
        return {};
    const int each = std::max(0, total) / parts;
    std::vector<int> sizes(static_cast<std::size_t>(parts), each);
    sizes.back() = std::max(0, total) - each * (parts - 1);
    return sizes;
}

namespace {

// Too little room for every text: the narrowest columns get what they need, the rest an equal
// width (the pixels rounding leaves go one each to the first of them).
std::vector<int> fitBelowNeeds(const std::vector<int>& needed, int total)
{
    std::vector<int> order(needed.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Stable, so columns with equal needs keep their left-to-right order for the rounding pixels
    // later.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return needed[static_cast<std::size_t>(a)] < needed[static_cast<std::size_t>(b)];
    });
    std::vector<int> widths(needed.size(), 0);
    int left = std::max(0, total);
    std::size_t k = 0;
    for (; k < order.size(); ++k) {
        const int need = std::max(0, needed[static_cast<std::size_t>(order[k])]);
        // Sorted ascending, the column fits only if every column from here on could still get at
        // least this need; the products use 64 bits so large needs cannot overflow.
        if (static_cast<long long>(need) * static_cast<long long>(order.size() - k) > left)
            break;
        widths[static_cast<std::size_t>(order[k])] = need;
        left -= need;
    }
    const int rest = static_cast<int>(order.size() - k);
    for (std::size_t i = k; i < order.size(); ++i)
        widths[static_cast<std::size_t>(order[i])] = left / rest + (static_cast<int>(i - k) < left % rest ? 1 : 0);
    return widths;
}

} // namespace

// Only the first n = min of both sizes columns count; extra entries of the longer list are
// dropped. Negative needs count as zero in the totals and the spare room.
std::vector<int> fitColumnWidths(const std::vector<int>& designed, const std::vector<int>& needed)
{
    const std::size_t n = std::min(designed.size(), needed.size());
    std::vector<int> widths(designed.begin(), designed.begin() + static_cast<std::ptrdiff_t>(n));
    int total = 0;
    int neededTotal = 0;
    int shortfall = 0;
    int spare = 0;
    for (std::size_t i = 0; i < n; ++i) {
        total += designed[i];
        neededTotal += std::max(0, needed[i]);
        shortfall += std::max(0, needed[i] - designed[i]);
        spare += std::max(0, designed[i] - std::max(0, needed[i]));
    }
    // The texts together need more than the grid has, so the narrow-first sharing takes over.
    if (neededTotal > total)
        return fitBelowNeeds(std::vector<int>(needed.begin(), needed.begin() + static_cast<std::ptrdiff_t>(n)), total);
    // Every column already fits its texts, so the designed widths stand.
    if (shortfall == 0)
        return widths;
    // The columns with room to spare give in proportion to it; what rounding leaves comes one
    // pixel each from the first of them that still have room.
    int taken = 0;
    std::vector<int> room(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const int need = std::max(0, needed[i]);
        if (designed[i] < need) {
            widths[i] = need;
        } else {
            room[i] = designed[i] - need;
            // Spare is at least the shortfall here, because total − neededTotal equals spare −
            // shortfall and the branch above rejected a negative difference, so spare is positive
            // and each give is at most the column's room. Example: designed {100, 100, 100},
            // needed {150, 60, 20}: shortfall 50, spare 120; column 0 becomes 150, column 1 gives
            // 16 (to 84) and column 2 gives 33 (to 67).
            const int give = static_cast<int>(static_cast<long long>(shortfall) * room[i] / spare);
            widths[i] -= give;
            room[i] -= give;
            taken += give;
        }
    }
    // Continuing the example, 49 were taken, so column 1 gives one more: {150, 83, 67}, adding up
    // to 300. One pass suffices, since every column whose share was rounded down still has room
    // and the pixels left are fewer than such columns.
    for (std::size_t i = 0; i < n && taken < shortfall; ++i)
        if (room[i] > 0) {
            --widths[i];
            ++taken;
        }
    return widths;
}

// Each flag gets the mode's value, so calling it again with the other mode undoes it; the active
// pages are not touched. The constructor calls it with false, so the start-up state is the
// non-advanced one.
void ApplyAdvancedVisibility(MainWindowState& v, bool a)
{
    // Weights, sex ratio, the statistics boxes; the tabs of the land-use, reproduction and
    // weight pages.
    v.control(ControlId::Trk_Slaktviktko).visible = a;
    v.labelState(LabelId::LSlaktviktkonstko).visible = a;
    v.control(ControlId::trk_slaktvikttjur).visible = a;
    v.labelState(LabelId::LSlaktviktkonsttjur).visible = a;
    v.labelState(LabelId::LSexratio).visible = a;
    v.control(ControlId::chk_save).visible = a;
    v.control(ControlId::chk_stats).visible = a;
    v.page(ModelPage::Markanvandning).tabVisible = a;
    v.page(ModelPage::Reproduktion).tabVisible = a;
    v.page(ModelPage::Slaktvikt).tabVisible = a;

    // Start year; the mortality and predator panels; the editable rate charts.
    v.widget(WidgetId::LStartar).visible = a;
    v.control(ControlId::Combo_Startyear).visible = a;
    // The mortality and predator panels stay visible in both modes and are only enabled or
    // disabled; outside advanced mode their page tabs are hidden below instead.
    v.widget(WidgetId::PanelDodlighet).enabled = a;
    v.widget(WidgetId::PanelRovdjur).enabled = a;
    v.chart(ChartId::Chart10).enabled = a;
    v.widget(WidgetId::PanelDodlighet).visible = true;
    v.widget(WidgetId::PanelRovdjur).visible = true;
    // The fecundity and weight charts keep showing their bars outside advanced mode, but without
    // their title and disabled.
    for (ChartId id : {ChartId::Chart6, ChartId::Chart4}) {
        v.chart(id).titleVisible = a;
        v.chart(id).enabled = a;
    }
    v.widget(WidgetId::PanelSlaktvikt).visible = a;
    v.widget(WidgetId::PanelReproduktion).visible = a;
    v.control(ControlId::trk_sexratio).visible = a;

    // Cow sparing, the area's quality, the calibration adjusters and their labels.
    v.control(ControlId::trk_korisk).visible = a;
    v.labelState(LabelId::LKorisk).visible = a;
    v.widget(WidgetId::GroupKvalitet).visible = a;
    v.control(ControlId::chk_biodata).visible = a;
    v.control(ControlId::chk_kvotering).visible = a;
    v.widget(WidgetId::PanelMarkanvandning).visible = a;
    // The pie chart's foot and sub-foot appear only in advanced mode; its title stays as
    // setUpCharts left it.
    v.chart(ChartId::Chart3).subFootVisible = a;
    v.chart(ChartId::Chart3).footVisible = a;
    v.widget(WidgetId::Spin_density).visible = a;
    v.widget(WidgetId::Spin_algbonitet).visible = a;
    v.labelState(LabelId::Lwinterdensity).visible = a;
    v.labelState(LabelId::LAlgbonitet).visible = a;
    v.widget(WidgetId::LJusteraReproduktion).visible = a;
    v.widget(WidgetId::LJusteraSommarstam).visible = a;

    // The strategy page and the mortality and predator pages.
    v.page(SecondPage::TeoriOchStrategi).tabVisible = a;
    v.page(ModelPage::AnnanDodlighet).tabVisible = a;
    v.page(ModelPage::Rovdjur).tabVisible = a;
}

} // namespace ravik
