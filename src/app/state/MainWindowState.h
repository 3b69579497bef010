#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/AreaPage.h"
#include "app/state/ChartState.h"
#include "app/state/HelpWindows.h"
#include "app/state/TextGrid.h"
#include "core/Host.h"
#include "hunt/GoalsTable.h"
#include "hunt/HuntRules.h"
#include "hunt/TargetSet.h"
#include "model/Controls.h"

namespace ravik {

class LikelihoodJob;

/// The labels whose texts the handlers write, by their names.
enum class LabelId : int {
    LSlaktviktkonsttjur,
    LSlaktviktkonstko,
    LKalvandel,
    LTjurandel,
    LDensityset,
    LDensityreal, // never shown
    LAlgbonitetChange,
    LVargmortalitet,
    LBjornmortalitet,
    LAlgbonitet,
    LBarkraftovrigmark,
    LUnskogskonstant, // hidden
    LTjurdodlighet,
    LKododlighet,
    LKalvdodlighet,
    LKorisk,
    LSexratio,
    LHarvest,
    Lreprod,
    Lwinterdensity,
    LSpinn_Avskjutning,
    LSpinn_Kalvandel,
    LSpinn_Tjurandel,
    LOmrade,
    Count
};
constexpr int LabelCount = static_cast<int>(LabelId::Count);

/// The other widgets of the window whose caption, visibility or enabled state the behaviour
/// sets: panels and groups, buttons, static labels and the grids.
enum class WidgetId : int {
    // Page "Jaga".
    LTilldelning,
    LAndelTjur,
    LAndelKalv,
    SpinButton1,
    SpinButton2,
    SpinButton3,
    SpeedButton1, // next season
    SpeedButton2, // previous season
    btn_rensa,
    StringGrid2,
    // Page "Markanvändning".
    PanelMarkanvandning,
    GroupArealer,
    btn_helpArealer,
    GroupKvalitet,
    btn_helpKvalitet,
    // Page "Reproduktion".
    PanelReproduktion,
    LCaptionSexratio,
    // Page "Slaktvikt".
    PanelSlaktvikt,
    LCaptionSlaktviktko,
    LCaptionSlaktvikttjur,
    // Page "Annan dödlighet".
    PanelDodlighet,
    GroupKalvdodlighet,
    btn_helpDodlighet,
    btn_helpHalsa,
    // Page "Rovdjur".
    PanelRovdjur,
    btn_helpRovdjur,
    // Page "Område".
    PanelOmrade,
    LStartar,
    btn_nykalib,
    btn_helpOmrade,
    StringGrid6,
    LJusteraReproduktion,
    Spin_density,
    LJusteraSommarstam,
    Spin_algbonitet,
    // Page "Teori och Strategi".
    PanelTeoriUpper,
    GroupBerakna,
    btn_berakna,
    btn_jaktareal,
    GroupStallIn,
    LEtiskKalvjakt,
    LTaggbegransning,
    LSummaryTitle,
    StringGrid1,
    // Page "Mål och Regler".
    Stringgrid5,
    StringGrid3,
    // Page "Resultat och utvärdering".
    Tabell_utv,
    // Upper area.
    ProgressPanel,
    Count
};
constexpr int WidgetCount = static_cast<int>(WidgetId::Count);

/// The pages of the model page control (lower right) and of the second page control (lower left).
enum class ModelPage : int { Jaga, Markanvandning, Reproduktion, Slaktvikt, AnnanDodlighet, Rovdjur, Count };
enum class SecondPage : int { Omrade, TeoriOchStrategi, MalOchRegler, Resultat, Count };
constexpr int ModelPageCount = static_cast<int>(ModelPage::Count);
constexpr int SecondPageCount = static_cast<int>(SecondPage::Count);

/// The items of the main menu, in menu order. The county entries of "Område" are listed in
/// `MainWindowState::countyEntries`.
enum class MenuId : int {
    mnu_arkiv,
    mnu_oppnaomrade,
    mnu_senaste1, // the recently opened area files, newest first; hidden while unused
    mnu_senaste2,
    mnu_senaste3,
    mnu_senaste4,
    mnu_sparaomrade,
    mnu_sparademografi,
    mnu_skaparapport,   // "Skapa rapport …": the area's report as PDF or HTML
    mnu_visaskattning,  // "Visa senaste skattning": the last estimation report again
    mnu_laddascenario,
    mnu_sparascenario,
    mnu_avsluta,
    mnu_funktioner,
    mnu_avancerat,
    mnu_aterstall,
    mnu_stortext,
    mnu_sannolikhet,         // the likelihood estimate after "Skatta älgstam" (on/off)
    mnu_fortsattklassisk,    // continue from the classic estimate
    mnu_fortsattsannolikhet, // continue from the likelihood estimate
    mnu_omrade,
    mnu_visa,
    mnu_demografi,
    mnu_medelalder,
    mnu_avskjutning,
    mnu_reproduktion,
    mnu_foder,
    mnu_tathet,
    mnu_dodlighet,
    mnu_hjalpmeny,
    mnu_hjalp,
    mnu_om,
    Count
};
constexpr int MenuCount = static_cast<int>(MenuId::Count);

/// The counties of the menu "Område", in menu order ("Nationellt" first).
constexpr int CountyEntryCount = 21;
extern const std::array<std::string_view, CountyEntryCount> CountyNames;

struct WidgetState
{
    bool visible = true;
    bool enabled = true;
    bool operator==(const WidgetState&) const = default;
};

struct PageState
{
    std::string caption;
    bool tabVisible = true;
    /// The hint the page shows while its controls are disabled by a hunt (empty: none).
    std::string hint;
    bool operator==(const PageState&) const = default;
};

struct MenuItemState
{
    std::string caption;
    bool enabled = true;
    bool checked = false;
    bool checkable = false;
    /// Radio items of the same group (non-zero) uncheck each other.
    int radioGroup = 0;
    /// Whether a separator comes before the item.
    bool separatorBefore = false;
    /// A menu of the menu bar rather than an item: the items after it, up to the next menu, are
    /// its entries.
    bool submenu = false;
    /// Shown in its menu (the unused entries of the recent area files are not).
    bool visible = true;
    /// The key that does the same as the item ("F2"), shown beside its caption; the key itself
    /// reaches the core as any key press.
    std::string keyHint;
    bool operator==(const MenuItemState&) const = default;
};

/// The font heights in pixels that the window and its year charts use.
struct WindowFonts
{
    int window = 13;
    int chart5Axis = 13;
    int chart5Legend = 13;
    int chart8Axis = 13;
    int chart8Legend = 13;
    /// The text height of the window "Prognos med osäkerhet"; 0 is the toolkit's own.
    int toolWindows = 0;
    bool operator==(const WindowFonts&) const = default;
};

/// The proportions of the window, recomputed on every resize (pixels).
struct WindowLayout
{
    int clientWidth = 1105;
    int clientHeight = 779;
    int leftPanelWidth = 552;  // the age charts' panel, upper left
    int ageChartWidth = 276;   // Chart1 and Chart2, each
    int lowerHeight = 389;     // the page controls
    int secondPagesWidth = 552; // the second page control, lower left
    int pageHeight = 363;       // a page of the second page control, below its tabs
    int goalsGridHeight = 199;  // the goals table, at the top of the page "Mål och Regler"
    int sizeFont = 13;          // the text height the window's size gives (without "Stor text")
    bool operator==(const WindowLayout&) const = default;
};

/// A selected cell of a grid (column, row).
struct GridSelection
{
    int column = -1;
    int row = -1;
    bool operator==(const GridSelection&) const = default;
};

/// The harvest of one of the area's yearly records, as the targets grid takes it.
struct YearHarvest
{
    int year = 0;
    int bulls = 0;
    int cows = 0;
    int calves = 0;
};

/// Entry points of subsystems that plug into the window: the keys, buttons and menu items that
/// start them and the start-up steps that call them. An empty hook means the subsystem is not
/// there: its key does nothing and its menu item and button are shown disabled.
struct WindowHooks
{
    std::function<void()> nextSeason;        ///< next-season button (right arrow, F5)
    std::function<void()> previousSeason;    ///< previous-season button (left arrow)
    std::function<void()> huntReset;         ///< "Återställ" of the page "Jaga"
    std::function<void()> startRedrawTimer;  ///< the redraw after a hunt reset by an up-down
    std::function<void()> popGraph;          ///< redraws the year charts for the current season (F9)
    std::function<void()> uploadCalibration; ///< Ctrl+R
    std::function<void(int)> runstats;       ///< the harvest of a year record as the season target
    std::function<void()> buildAreaMenu;     ///< fills the county entries of the menu "Område"
    std::function<void()> startWelcomeTimer; ///< the welcome message one second after start-up
    std::function<void()> showHelp;          ///< the help window (F1, "Hjälp")
    /// The harvest of the area's yearly record at the start year, while an area is loaded.
    std::function<std::optional<YearHarvest>()> startYearHarvest;
    /// A page of the model page control was switched to (old page, new page).
    std::function<void(ModelPage, ModelPage)> modelPageChanged;
    /// The up and down halves of the spin buttons (the targets of the page "Jaga" and the
    /// calibration adjusters of the page "Område"): the button and +1 (up) or −1 (down).
    std::function<void(WidgetId, int)> spinButtons;
    /// An area entry of the menu "Område" was chosen: the county (0 = "Nationellt") and the
    /// entry's index in it.
    std::function<void(int, int)> areaChosen;
    /// Runs a likelihood estimate off the interface thread and hands its progress and its end
    /// back on it (LikelihoodProgressUpdate, LikelihoodFinished). Without it the estimate never runs.
    std::function<void(std::shared_ptr<LikelihoodJob>)> runLikelihood;
    /// Actions of the menu items that belong to other subsystems.
    std::array<std::function<void()>, MenuCount> menuActions;
    /// Actions of the buttons that belong to other subsystems.
    std::array<std::function<void()>, WidgetCount> buttonActions;
};

/// The message window "Information" while it shows.
struct InfoWindowState
{
    bool showing = false;
    InfoWindowContent content;
    bool checked = false; ///< "Visa inte igen"
};

/// Everything the main window shows besides the control positions: captions, label texts,
/// grids, charts, page and tab states, menus, fonts and proportions. The Qt view renders it and
/// decides nothing of its own.
struct MainWindowState
{
    MainWindowState();

    /// The window caption (the application title until start-up sets it).
    std::string caption = "Ravik";
    /// Set after a successful start-up; decides the reaction of the program-wide error message.
    bool Activated = false;
    /// The menu check "Stor text" (the check of "Avancerat läge" is Workspace::AdvancedMode).
    bool LargeText = false;
    /// Draw the fit text on the population chart (F9).
    bool ShowFitOnChart = false;
    /// The decimal separator of what a person sees, chosen once at start-up.
    char decimalSeparator = ',';

    std::array<std::string, LabelCount> labels;
    std::array<WidgetState, LabelCount> labelStates;
    std::array<WidgetState, WidgetCount> widgets;
    std::array<WidgetState, ControlCount> controlStates;

    std::array<PageState, ModelPageCount> modelPages;
    std::array<PageState, SecondPageCount> secondPages;
    ModelPage activeModelPage = ModelPage::Jaga;
    SecondPage activeSecondPage = SecondPage::Omrade;

    /// The area files opened or saved last, newest first (at most four): the entries of "Arkiv".
    std::vector<std::string> recentAreaFiles;
    std::array<MenuItemState, MenuCount> menu;
    /// The area entries of each county of the menu "Område" (built at start-up by the area import).
    std::array<std::vector<std::string>, CountyEntryCount> countyEntries;

    TextGrid summaryGrid{4, 8};     ///< StringGrid1, "Jaktresultat och uppgifter om älgstammen"
    TextGrid evaluationGrid{5, 11}; ///< Tabell_utv, the evaluation of the latest season
    TextGrid areaGrid{4, 6};        ///< StringGrid6, the area's statistics
    /// The tables of the hunt as the pages show them: copies of TargetSet::TargetsGrid,
    /// GoalsTable::GoalsGrid and HuntRules::RulesGrid, which the hunt keeps and its files store.
    /// ShowHuntTables brings them up to date.
    TextGrid targetsGrid{TargetsGridColumns, TargetsGridRows}; ///< StringGrid2, page "Jaga"
    TextGrid goalsGrid{GoalsGridColumns, GoalsGridRows};       ///< Stringgrid5, "Mål och Regler"
    TextGrid rulesGrid{RulesGridColumns, RulesGridRows};       ///< StringGrid3, "Mål och Regler"
    /// The cells of the targets grid that can be typed into, (column, row).
    std::array<std::array<bool, TargetsGridRows>, TargetsGridColumns> targetsEditable{};
    /// The goals of the goals table's rows that are not met: their "Nuläge" cell is marked.
    std::array<bool, GoalsGridRows> goalsUnmet{};
    /// The rule dialog "Ange regel" (a copy of HuntRules::Dialog).
    RuleDialogState ruleDialog;
    /// The statistics group and the start-year list of the page "Område".
    AreaPageState areaPage;
    /// The selected cell of the harvest-targets grid.
    GridSelection targetsSelection;
    /// The selected goal cell of the goals table.
    GridSelection goalsSelection;

    ChartStates charts;
    WindowFonts fonts;
    WindowLayout layout;
    InfoWindowState infoWindow;
    /// The help windows and the about window.
    HelpWindows help;
    WindowHooks hooks;

    std::string& label(LabelId id) { return labels[static_cast<std::size_t>(id)]; }
    const std::string& label(LabelId id) const { return labels[static_cast<std::size_t>(id)]; }
    WidgetState& labelState(LabelId id) { return labelStates[static_cast<std::size_t>(id)]; }
    WidgetState& widget(WidgetId id) { return widgets[static_cast<std::size_t>(id)]; }
    const WidgetState& widget(WidgetId id) const { return widgets[static_cast<std::size_t>(id)]; }
    WidgetState& control(ControlId id) { return controlStates[static_cast<std::size_t>(id)]; }
    const WidgetState& control(ControlId id) const { return controlStates[static_cast<std::size_t>(id)]; }
    PageState& page(ModelPage p) { return modelPages[static_cast<std::size_t>(p)]; }
    const PageState& page(ModelPage p) const { return modelPages[static_cast<std::size_t>(p)]; }
    PageState& page(SecondPage p) { return secondPages[static_cast<std::size_t>(p)]; }
    const PageState& page(SecondPage p) const { return secondPages[static_cast<std::size_t>(p)]; }
    MenuItemState& menuItem(MenuId id) { return menu[static_cast<std::size_t>(id)]; }
    const MenuItemState& menuItem(MenuId id) const { return menu[static_cast<std::size_t>(id)]; }
    /// Checks a radio item and unchecks the others of its group; other items are left alone.
    void checkRadioItem(MenuId id);
    ChartState& chart(ChartId id) { return charts[static_cast<std::size_t>(id)]; }
    const ChartState& chart(ChartId id) const { return charts[static_cast<std::size_t>(id)]; }
};

/// Fixed texts of the window: the caption beside a control or widget and its hint (tooltip).
struct FixedText
{
    std::string_view caption;
    std::string_view hint;
};

const FixedText& controlText(ControlId id);
const FixedText& widgetText(WidgetId id);
std::string_view widgetName(WidgetId id);
std::string_view labelName(LabelId id);

/// The step of an up-down control (the wolf kill rate moves in fives).
int controlStep(ControlId id);

/// The widths of the columns of a grid spread over `width` pixels in the grid's fixed
/// proportions (the name column of the targets grid three tenths, of the goals, rules and
/// evaluation grids eight twentieths); the last column takes what rounding leaves.
std::vector<int> gridColumnWidths(WidgetId grid, int width);
/// `total` pixels spread evenly over `parts` rows; the last row takes what is left.
std::vector<int> spreadEvenly(int total, int parts);
/// Column widths that keep each column's texts whole where the grid's width allows, from the
/// `designed` widths and the widths the texts of each column `needed`; the widths add up to the
/// designed ones. With room for every text, a column short of its texts gets what they need,
/// taken from the columns with room to spare in proportion to that room, and the others keep
/// their designed width. Without, the columns whose texts are narrowest keep them whole and the
/// widest share the rest alike, so that only the longest texts are cut.
std::vector<int> fitColumnWidths(const std::vector<int>& designed, const std::vector<int>& needed);

/// Sets what advanced mode shows, hides, enables and disables, for the mode `advanced`. The
/// active pages are left as they are (the mode's handler moves away from a hidden tab).
void ApplyAdvancedVisibility(MainWindowState& view, bool advanced);

} // namespace ravik
