/*
 * Hosts the program's main window. It builds menus, charts, tab pages and tool windows from the
 * core's view state, and sends every user action, timer tick and background result through
 * `dispatch`. `dispatch` runs the core call, hands exceptions to the core's error handling and
 * redraws once the outermost call returns. `render` reads `m_ws.view` and pushes captions, layout,
 * page controls, menus and help windows into the widgets, mostly changing only what differs.
 * Construction must finish (`m_built`) before a render or resize reaches the core. The start-up
 * call runs once, after the first show, from the event loop.
 */
#include "ui/MainWindow.h"

#include "app/model/BarEditors.h"
#include "app/session/FormShow.h"
#include "app/view/Guidance.h"
#include "app/seasons/HuntTables.h"
#include "app/session/WindowHandlers.h"
#include "app/view/YearCharts.h"
#include "app/state/Workspace.h"
#include "app/estimation/Estimation.h"
#include "areadata/ServerClient.h"
#include "report/ReportMenu.h"
#include "ui/ChartView.h"
#include "ui/ProgressPanelView.h"
#include "ui/DarkTheme.h"
#include "ui/HelpWindowsView.h"
#include "ui/LikelihoodRunner.h"
#include "ui/OutlookWindow.h"
#include "ui/PageRender.h"
#include "ui/RavikApplication.h"
#include "ui/RuleDialog.h"
#include "ui/TimerDriver.h"
#include "ui/UpDownButtons.h"
#include "ui/pages/DodlighetPage.h"
#include "ui/pages/JagaPage.h"
#include "ui/pages/MalOchReglerPage.h"
#include "ui/pages/MarkanvandningPage.h"
#include "ui/pages/OmradePage.h"
#include "ui/pages/ReproduktionPage.h"
#include "ui/pages/ResultatPage.h"
#include "ui/pages/RovdjurPage.h"
#include "ui/pages/SlaktviktPage.h"
#include "ui/pages/TeoriPage.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QTimer>

#include <map>

namespace ravik::ui {

using ravik::ChartId;
using ravik::ControlId;
using ravik::LabelId;
using ravik::MenuId;
using ravik::WidgetId;

namespace {

/// The window's client area: it reports every resize, and its children are placed by the
/// proportions the core computes from it.
class ClientArea : public QWidget
{
public:
    explicit ClientArea(std::function<void()> resized) : m_resized(std::move(resized)) {}

protected:
    // The base handler runs first, so the new size is already in place when the callback reads the
    // client's width and height.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_resized();
    }

private:
    std::function<void()> m_resized;
};

// Only the keys the core handles map to a value. Every other key becomes `Key::Other`, which
// `keyPreview` lets pass to the focused control.
ravik::Key keyOf(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Right:
        return ravik::Key::Right;
    case Qt::Key_Left:
        return ravik::Key::Left;
    case Qt::Key_F1:
        return ravik::Key::F1;
    case Qt::Key_F2:
        return ravik::Key::F2;
    case Qt::Key_F5:
        return ravik::Key::F5;
    case Qt::Key_F8:
        return ravik::Key::F8;
    case Qt::Key_F9:
        return ravik::Key::F9;
    case Qt::Key_F11:
        return ravik::Key::F11;
    case Qt::Key_R:
        return ravik::Key::R;
    default:
        return ravik::Key::Other;
    }
}

// A menu item's caption, with its key in the menu's shortcut column (text after a tab is shown
// there without making the key a shortcut of the toolkit's: the core handles the key).
QString menuText(const ravik::MenuItemState& item)
{
    QString text = QString::fromStdString(item.caption);
    // An empty key hint adds no tab, so the shortcut column stays empty.
    if (!item.keyHint.empty())
        text += QLatin1Char('\t') + QString::fromStdString(item.keyHint);
    return text;
}

void renderCaption(QWidget* window, const ravik::MainWindowState& v)
{
    const QString caption = QString::fromStdString(v.caption);
    // The title is compared first, so an unchanged caption is not set again on every render.
    if (window->windowTitle() != caption)
        window->setWindowTitle(caption);
}

} // namespace

MainWindow::MainWindow(ravik::Workspace& ws, QWidget* parent)
    : QMainWindow(parent), m_ws(ws),
      m_pageWidgets(ws.controls, [this](const std::function<void(ravik::Workspace&)>& call) {
          // The page widgets get a dispatch that hands the workspace to the call, so their edits
          // reach the core with the same depth counting and redraw as every other call.
          dispatch([&] { call(m_ws); });
      })
{
    m_driver = new TimerDriver(
        ws.timers, [this](const std::function<void()>& call) { return dispatch(call, true); }, this);
    m_pendingRender = new QTimer(this);
    m_pendingRender->setSingleShot(true);
    connect(m_pendingRender, &QTimer::timeout, this, [this] {
        // The deferred redraw is dropped while a call is running. The outermost return of that
        // call redraws anyway.
        if (m_depth == 0) {
            render();
            m_sinceRender.start();
        }
    });
    // An estimation and the runs and replays that lead to it go as fast as the processor allows,
    // as on the command line; the window redraws their progress a few times a second.
    m_driver->setFastForward([this] { return ravik::EstimationChainBusy(m_ws); });

    m_client = new ClientArea([this] { clientResized(); });
    // The core's minimum client size keeps `applyLayout` from being handed a client area smaller
    // than the layout was computed for.
    m_client->setMinimumSize(ravik::MinimumClientWidth, ravik::MinimumClientHeight);
    setCentralWidget(m_client);
    setWindowTitle(QString::fromStdString(ws.view.caption));

    // `FormCreate` runs before the menus and pages are built, so the build steps below read the
    // view state as it leaves it.
    dispatch([this] { ravik::FormCreate(m_ws); });
    // The likelihood estimate runs off this thread; its progress and end come back as core calls.
    m_likelihood = new LikelihoodRunner(m_ws, [this](const std::function<void()>& call) { dispatch(call); }, this);
    // The core starts its likelihood jobs through this hook. The hook is cleared in the destructor
    // before the runner is deleted.
    m_ws.view.hooks.runLikelihood = [this](std::shared_ptr<ravik::LikelihoodJob> job) {
        m_likelihood->start(std::move(job));
    };
    // "Skapa rapport …" takes the outlook window's last run and plan when that window has them.
    ravik::InstallReportMenu(m_ws, [this] {
        ravik::ReportInputs in;
        in.version = m_version;
        in.server = ravik::DefaultDataServerBaseUrl();
        // A null outlook page means no outlook window has been opened yet.
        in.outlook = m_outlook ? &m_outlook->page() : nullptr;
        return in;
    });
    buildMenus();
    buildUpperArea();
    buildPageControls();
    m_helpWindows = new HelpWindowsView(
        this, [this](ravik::HelpWindowId id) { dispatch([&] { ravik::CloseHelpWindow(m_ws, id); }); },
        [this] { dispatch([&] { ravik::CloseAboutWindow(m_ws); }); });

    // The window sees every key before the focused control does.
    if (auto* app = dynamic_cast<RavikApplication*>(QCoreApplication::instance()))
        app->setKeyPreview([this](QObject* receiver, QKeyEvent* event) { return keyPreview(receiver, event); });
    // From here on, resizes and renders reach the core. Those that come while the widgets are
    // still being built are ignored.
    m_built = true;
    render();
}

MainWindow::~MainWindow()
{
    m_ws.view.hooks.runLikelihood = nullptr;
    // The job stops and its thread is joined before the window it reports to goes.
    delete m_likelihood;
    if (auto* app = dynamic_cast<RavikApplication*>(QCoreApplication::instance()))
        app->setKeyPreview({});
}

// Must be called before the first show: `startUp` passes these values to `FormShow`.
void MainWindow::setStartup(ravik::FolderEnvironment environment, std::string version)
{
    m_environment = std::move(environment);
    m_version = std::move(version);
}

// `m_started` makes repeated calls do nothing, so `FormShow` and the after-start-up hook each run
// once.
void MainWindow::startUp()
{
    if (m_started)
        return;
    m_started = true;
    dispatch([this] { ravik::FormShow(m_ws, m_environment, m_version); });
    if (m_afterStartUp)
        m_afterStartUp();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The start-up runs once the window is on the screen, from the event loop.
    if (!m_started)
        QTimer::singleShot(0, this, [this] { startUp(); });
}

bool MainWindow::dispatch(const std::function<void()>& call, bool fromTimer)
{
    // A timer tick that arrives during another core call, for example from a nested event loop, is
    // refused rather than run inside it. The false result tells the driver it did not run.
    if (fromTimer && m_depth > 0)
        return false;
    ++m_depth;
    // Calls from the user or background results first bring the driver's clock up to date. Timer
    // calls keep the clock the driver already holds.
    if (!fromTimer)
        m_driver->syncClock();
    // Every exception is caught, so `m_depth` is always decremented and the window stays usable
    // after a failing core call.
    try {
        call();
    } catch (const std::exception& e) {
        failure(e.what());
    } catch (...) {
        failure("Okänt fel");
    }
    --m_depth;
    // Only the outermost call redraws and reschedules the timers, so nested dispatches render
    // once.
    if (m_depth == 0) {
        // While the timers fire back to back, the slices between redraws only turn the event
        // loop; the first slice after the fast-forward ends always redraws.
        const bool skipRender = fromTimer && m_driver->fastForward() && m_sinceRender.isValid() &&
                                m_sinceRender.elapsed() < TimerDriver::RedrawMs;
        // When the last redraw was, say, 30 ms ago, the pending redraw is started for `RedrawMs`
        // minus 30 ms. A redraw already pending is not restarted.
        if (skipRender) {
            if (!m_pendingRender->isActive())
                m_pendingRender->start(static_cast<int>(TimerDriver::RedrawMs - m_sinceRender.elapsed()));
        } else {
            // A direct redraw cancels the pending one, since it already shows the newest state.
            m_pendingRender->stop();
            render();
            m_sinceRender.start();
        }
        m_driver->schedule();
    }
    return true;
}

// Going through `dispatch` redraws after the error message and counts depth like any other call.
void MainWindow::unhandledFailure(const std::string& message)
{
    dispatch([&] { failure(message); });
}

void MainWindow::failure(const std::string& message)
{
    try {
        // The core's own error handling decides how the message is shown.
        ravik::ApplicationException(m_ws, message);
    } catch (...) {
        // A failure of the error message itself: the program cannot go on safely.
        m_ws.host.closeProgram();
    }
}

void MainWindow::clientResized()
{
    if (!m_built)
        return;
    // The tab bar's height goes to the core with the size. It is 0 until the tabs exist.
    const int tabBar = m_modelTabs ? m_modelTabs->tabBar()->sizeHint().height() : 0;
    const int w = m_client->width();
    const int h = m_client->height();
    dispatch([this, w, h, tabBar] { ravik::FormResize(m_ws, w, h, tabBar); });
}

void MainWindow::applyLayout()
{
    const ravik::WindowLayout& l = m_ws.view.layout;
    const int w = m_client->width();
    const int h = m_client->height();
    // The lower part is clamped to the client height, so the upper part is never negative. With h
    // = 600 and a lower height of 250, the upper part is 350. With h = 200, the lower part takes
    // all 200 and the upper part is 0.
    const int lower = std::min(l.lowerHeight, h);
    const int upper = h - lower;
    const int left = l.leftPanelWidth;
    m_leftPanel->setGeometry(0, 0, left, upper);
    // Chart1 and Chart2 share the left panel side by side. Chart8 and Chart9 each cover the whole
    // panel, in the same rectangle.
    chart(ChartId::Chart1)->setGeometry(0, 0, l.ageChartWidth, upper);
    chart(ChartId::Chart2)->setGeometry(l.ageChartWidth, 0, left - l.ageChartWidth, upper);
    for (ChartId id : {ChartId::Chart8, ChartId::Chart9})
        chart(id)->setGeometry(0, 0, left, upper);
    // The chart right of the panel gets the remaining width, clamped at 0 when the panel is wider
    // than the window.
    chart(ChartId::Chart5)->setGeometry(left, 0, std::max(0, w - left), upper);
    widget(WidgetId::ProgressPanel)->setGeometry(0, 0, w, upper);
    m_secondTabs->setGeometry(0, upper, l.secondPagesWidth, lower);
    m_modelTabs->setGeometry(l.secondPagesWidth, upper, std::max(0, w - l.secondPagesWidth), lower);
    widget(WidgetId::Stringgrid5)->setFixedHeight(l.goalsGridHeight);
}

QSlider* MainWindow::slider(ControlId id) const
{
    // `qobject_cast` yields null when the control with this id is not a slider. The same holds for
    // the two accessors below.
    return qobject_cast<QSlider*>(m_pageWidgets.control(id));
}

UpDownButtons* MainWindow::upDown(ControlId id) const
{
    return qobject_cast<UpDownButtons*>(m_pageWidgets.control(id));
}

QCheckBox* MainWindow::checkBox(ControlId id) const
{
    return qobject_cast<QCheckBox*>(m_pageWidgets.control(id));
}

bool MainWindow::keyPreview(QObject* receiver, QKeyEvent* event)
{
    // Keys go to the focused widget as usual while a modal dialog is open, or when the receiver is
    // not a widget.
    if (!receiver->isWidgetType() || QApplication::activeModalWidget())
        return false;
    // Only keys aimed at this window are previewed. Keys in tool windows and dialogs go their own
    // way.
    if (static_cast<QWidget*>(receiver)->window() != this)
        return false;
    const ravik::Key key = keyOf(event);
    if (key == ravik::Key::Other)
        return false;
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    bool used = false;
    dispatch([&] { used = ravik::FormKeyDown(m_ws, key, ctrl); });
    // True means the core used the key, and the focused control never sees it.
    return used;
}

void MainWindow::render()
{
    if (!m_built)
        return;
    // `ShowHuntTables` runs first on every render, before the view state is read.
    ravik::ShowHuntTables(m_ws);
    const ravik::MainWindowState& v = m_ws.view;
    renderCaption(this, v);
    // The style sheet is replaced only when the window's font height changes, since setting it
    // restyles every child.
    if (m_fontPixels != v.fonts.window) {
        m_fontPixels = v.fonts.window;
        m_client->setStyleSheet(windowStyleSheet(m_fontPixels));
    }
    renderToolWindowFont();
    applyLayout();
    renderAreaPage();
    RenderPageWidgets(m_pageWidgets, m_ws);
    // The tabs' visibility is set here before `fitTabs` measures the bars.
    renderPages();
    fitTabs();
    renderMenus();
    m_helpWindows->render(v.help);
    // The help windows and the rule dialog redraw with the main window, so they follow the same
    // state.
    m_ruleDialog->render();
    // An open outlook shows nothing of an area the window has left.
    if (m_outlook)
        m_outlook->followArea();
}

void MainWindow::renderToolWindowFont()
{
    const int pixels = m_ws.view.fonts.toolWindows;
    // The outlook's style sheet is set only when that window exists and its font height has
    // changed. `openOutlook` calls this right after creating it.
    if (m_outlook && m_outlookFontPixels != pixels) {
        m_outlookFontPixels = pixels;
        m_outlook->setStyleSheet(toolWindowStyleSheet(pixels));
    }
}

void MainWindow::renderAreaPage()
{
    // The list's entries first: its selection is mirrored with the other controls.
    m_omradePage->render(m_ws.view, m_ws.controls[ravik::ControlId::Combo_Startyear]);
}

void MainWindow::renderPages()
{
    const ravik::MainWindowState& v = m_ws.view;
    // `pages` must hold at least as many entries as the tab widget has tabs.
    auto renderTabs = [](QTabWidget* tabs, const auto& pages, int active) {
        // With signals blocked, setting the current tab does not send a page selection back to the
        // core through `currentChanged`.
        const QSignalBlocker block(tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            const ravik::PageState& p = pages[static_cast<std::size_t>(i)];
            const QString caption = QString::fromStdString(p.caption);
            if (tabs->tabText(i) != caption)
                tabs->setTabText(i, caption);
            if (tabs->isTabVisible(i) != p.tabVisible)
                tabs->setTabVisible(i, p.tabVisible);
            const QString hint = QString::fromStdString(p.hint);
            if (tabs->widget(i)->toolTip() != hint)
                tabs->widget(i)->setToolTip(hint);
        }
        if (tabs->currentIndex() != active)
            tabs->setCurrentIndex(active);
    };
    renderTabs(m_modelTabs, v.modelPages, static_cast<int>(v.activeModelPage));
    renderTabs(m_secondTabs, v.secondPages, static_cast<int>(v.activeSecondPage));
}

void MainWindow::fitTabs()
{
    // A page control whose tabs do not fit whole in the window's text gets them up to three
    // pixels smaller; only what still does not fit is shortened by the bar.
    constexpr int MaximumShrink = 3;
    for (QTabWidget* tabs : {m_secondTabs, m_modelTabs}) {
        QTabBar* bar = tabs->tabBar();
        int shown = 0;
        for (int i = 0; i < bar->count(); ++i)
            shown = shown * 2 + (bar->isTabVisible(i) ? 1 : 0);
        const FittedTabs now{tabs->width(), m_fontPixels, shown};
        FittedTabs& last = tabs == m_modelTabs ? m_modelTabsFitted : m_secondTabsFitted;
        // Width, font height and visible tabs are unchanged, so the bar keeps the font it was
        // fitted with.
        if (now == last)
            continue;
        last = now;
        int pixels = m_fontPixels;
        // The bar's own style is cleared first, so it is measured at the window's full font
        // height.
        bar->setStyleSheet(QString());
        // The font shrinks one pixel at a time. With a 14-pixel font on a bar that still does not
        // fit, it tries 13, 12 and 11, then stops and leaves the rest to eliding.
        while (bar->sizeHint().width() > now.width && pixels > m_fontPixels - MaximumShrink && pixels > 1)
            bar->setStyleSheet(QStringLiteral("QTabBar { font-size: %1px; }").arg(--pixels));
    }
}

void MainWindow::renderMenus()
{
    const ravik::MainWindowState& v = m_ws.view;
    for (int i = 0; i < ravik::MenuCount; ++i) {
        QAction* a = m_actions[static_cast<std::size_t>(i)];
        // Entries with no action are skipped.
        if (!a)
            continue;
        const auto id = static_cast<MenuId>(i);
        const ravik::MenuItemState& item = v.menu[static_cast<std::size_t>(i)];
        const QString caption = menuText(item);
        if (a->text() != caption)
            a->setText(caption);
        // Whether an item can be used and whether it is ticked come from the core on every render,
        // not from the stored state.
        a->setEnabled(ravik::MenuItemAvailable(m_ws, id));
        a->setVisible(item.visible);
        if (item.checkable) {
            // Blocked, so setting the tick emits no signal from the action.
            const QSignalBlocker block(a);
            a->setChecked(ravik::MenuItemChecked(m_ws, id));
        }
    }
    // The county submenus are rebuilt only when the number of counties or the number of entries in
    // a county changes. The entries are compared by count alone.
    bool changed = m_countyEntryCounts.size() != v.countyEntries.size();
    for (std::size_t c = 0; !changed && c < v.countyEntries.size(); ++c)
        changed = m_countyEntryCounts[c] != v.countyEntries[c].size();
    if (changed)
        rebuildCountyMenus();
}

void MainWindow::rebuildCountyMenus()
{
    const ravik::MainWindowState& v = m_ws.view;
    m_countyEntryCounts.clear();
    for (std::size_t c = 0; c < m_countyMenus.size(); ++c) {
        QMenu* menu = m_countyMenus[c];
        menu->clear();
        // `countyEntries` must have an entry for every county menu that `buildMenus` created.
        const auto& entries = v.countyEntries[c];
        m_countyEntryCounts.push_back(entries.size());
        // A county without areas offers nothing to choose.
        menu->setEnabled(!entries.empty());
        for (std::size_t e = 0; e < entries.size(); ++e) {
            QAction* a = menu->addAction(QString::fromStdString(entries[e]));
            const int county = static_cast<int>(c);
            const int entry = static_cast<int>(e);
            // Each action keeps the county and entry indexes it was built with, and the core
            // resolves them to an area.
            connect(a, &QAction::triggered, this,
                    [this, county, entry] { dispatch([&] { ravik::AreaMenuClick(m_ws, county, entry); }); });
        }
    }
}

void MainWindow::buildUpperArea()
{
    m_leftPanel = new QWidget(m_client);
    // The four charts belong to the left panel, so `applyLayout` places them in the panel's
    // coordinates.
    for (ChartId id : {ChartId::Chart1, ChartId::Chart2, ChartId::Chart8, ChartId::Chart9})
        m_pageWidgets.makeChart(id)->setParent(m_leftPanel);
    m_pageWidgets.makeChart(ChartId::Chart5)->setParent(m_client);
    connect(chart(ChartId::Chart8), &ChartView::legendToggled, this, [this](int series, bool shown) {
        dispatch([&] { ravik::YearChartLegendClick(m_ws, series, shown); });
    });
    // The progress panel covers the whole upper area. Its view fills the panel through a
    // margin-free layout.
    QWidget* progress = m_pageWidgets.makePanel(WidgetId::ProgressPanel);
    progress->setParent(m_client);
    auto* panelLayout = new QVBoxLayout(progress);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(
        new ProgressPanelView(m_ws, [this](const std::function<void()>& call) { dispatch(call); }, progress));
    new FitOverlayView(m_ws, chart(ChartId::Chart5));
}

void MainWindow::buildPageControls()
{
    // Both tab widgets belong to the client area, and `applyLayout` places them side by side in
    // its lower part.
    m_secondTabs = new QTabWidget(m_client);
    m_modelTabs = new QTabWidget(m_client);
    for (QTabWidget* t : {m_secondTabs, m_modelTabs}) {
        t->setDocumentMode(true);
        t->tabBar()->setExpanding(false);
        t->tabBar()->setDrawBase(false);
        // Every tab stays in sight in any font: tabs that do not fit whole are shortened (an
        // ellipsis at the end) before the bar scrolls.
        t->tabBar()->setUsesScrollButtons(true);
        t->tabBar()->setElideMode(Qt::ElideRight);
    }
    const ravik::MainWindowState& v = m_ws.view;
    PageWidgets& w = m_pageWidgets;
    auto caption = [](const ravik::PageState& p) { return QString::fromStdString(p.caption); };

    m_omradePage = new OmradePage(v, w);
    // The pages are added in the order of the core's `SecondPage` and `ModelPage` values, since a
    // tab's index is cast to that enum when it is selected.
    QWidget* second[] = {m_omradePage, new TeoriPage(v, w), new MalOchReglerPage(v, w), new ResultatPage(v, w)};
    for (int i = 0; i < ravik::SecondPageCount; ++i)
        m_secondTabs->addTab(second[i], caption(v.secondPages[static_cast<std::size_t>(i)]));
    QWidget* model[] = {new JagaPage(v, w),      new MarkanvandningPage(w), new ReproduktionPage(w),
                        new SlaktviktPage(w),    new DodlighetPage(w),      new RovdjurPage(w)};
    for (int i = 0; i < ravik::ModelPageCount; ++i)
        m_modelTabs->addTab(model[i], caption(v.modelPages[static_cast<std::size_t>(i)]));
    m_ruleDialog = new RuleDialog(v.ruleDialog, m_pageWidgets.dispatch(), this);

    connect(m_modelTabs, &QTabWidget::currentChanged, this, [this](int i) {
        dispatch([&] { ravik::SelectModelPage(m_ws, static_cast<ravik::ModelPage>(i)); });
    });
    connect(m_secondTabs, &QTabWidget::currentChanged, this, [this](int i) {
        dispatch([&] { ravik::SelectSecondPage(m_ws, static_cast<ravik::SecondPage>(i)); });
    });
}

// The core's menu items are walked in `MenuId` order. A submenu item opens a new top-level menu,
// and each later item goes into the menu opened last, so the first item must be a submenu.
void MainWindow::buildMenus()
{
    const ravik::MainWindowState& v = m_ws.view;
    QMenuBar* bar = menuBar();
    auto caption = [&](MenuId id) { return menuText(v.menuItem(id)); };
    QMenu* current = nullptr;
    std::map<int, QActionGroup*> groups;
    for (int i = 0; i < ravik::MenuCount; ++i) {
        const auto id = static_cast<MenuId>(i);
        const ravik::MenuItemState& item = v.menuItem(id);
        if (item.submenu) {
            current = bar->addMenu(caption(id));
            m_actions[static_cast<std::size_t>(i)] = current->menuAction();
            // The area menu also gets one submenu per county, in `CountyNames` order.
            // `rebuildCountyMenus` fills them later.
            if (id == MenuId::mnu_omrade) {
                m_areaMenu = current;
                for (std::string_view county : ravik::CountyNames)
                    m_countyMenus.push_back(m_areaMenu->addMenu(QString::fromUtf8(county.data(),
                                                                                   static_cast<int>(county.size()))));
            }
            continue;
        }
        if (item.separatorBefore)
            current->addSeparator();
        QAction* a = current->addAction(caption(id));
        a->setCheckable(item.checkable);
        if (item.radioGroup != 0) {
            // Items with the same nonzero radio group share one action group, which by default
            // lets only one of them be ticked.
            QActionGroup*& g = groups[item.radioGroup];
            if (!g)
                g = new QActionGroup(this);
            g->addAction(a);
        }
        // Each click goes to the core by the item's id. The item's tick follows the core's state
        // on the next render.
        connect(a, &QAction::triggered, this, [this, id] { dispatch([&] { ravik::MenuClick(m_ws, id); }); });
        m_actions[static_cast<std::size_t>(i)] = a;
    }
    // The outlook with risk is a window of the view alone: it reads the workspace and never
    // changes it.
    QMenu* visa = action(MenuId::mnu_visa)->menu();
    visa->addSeparator();
    // This item is not in `m_actions`, so `renderMenus` never changes it.
    m_outlookAction = visa->addAction("Prognos med osäkerhet");
    connect(m_outlookAction, &QAction::triggered, this, &MainWindow::openOutlook);
}

void MainWindow::openOutlook()
{
    // The outlook window is created once and kept. The 1280 × 690 size is set only at creation, so
    // later openings keep the size the user gave it.
    if (!m_outlook) {
        m_outlook = new OutlookWindow(m_ws, this);
        m_outlook->resize(1280, 690);
        renderToolWindowFont();
    } else if (!m_outlook->isVisible() || (!m_outlook->page().running && m_outlook->outdated())) {
        // Each opening takes the area, its estimate and the page "Jaga" as they are now.
        m_outlook->refresh();
    }
    m_outlook->show();
    m_outlook->raise();
    m_outlook->activateWindow();
}

} // namespace ravik::ui
