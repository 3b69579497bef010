#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/state/Workspace.h"
#include "storage/FolderSetup.h"
#include "ui/PageWidgets.h"

class QAction;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QSlider;
class QTabWidget;

namespace ravik::ui {

class ChartView;
class OmradePage;
class OutlookWindow;
class HelpWindowsView;
class LikelihoodRunner;
class RuleDialog;
class TimerDriver;
class UpDownButtons;

/// The main window: a thin view over the Workspace. It builds its widgets from the core's
/// captions, renders the core's state after every event and every timer tick, and forwards
/// each user event to the core's handler at one guarded event boundary, where a failure that
/// escapes a handler reaches the program-wide error message.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(ravik::Workspace& ws, QWidget* parent = nullptr);
    ~MainWindow() override;

    /// What the start-up uses once the window is first shown.
    void setStartup(ravik::FolderEnvironment environment, std::string version);
    /// Runs the start-up now (the first show does it by itself).
    void startUp();
    /// Runs once the start-up has run (the kept settings are applied there).
    void setAfterStartUp(std::function<void()> call) { m_afterStartUp = std::move(call); }
    bool started() const { return m_started; }

    /// Runs a core call at the event boundary: brings the timers' clock to now, catches what
    /// escapes, then renders and re-arms the timers. A timer's call is refused (false) while
    /// another core call is running; the timers fire again once that call has ended.
    bool dispatch(const std::function<void()>& call, bool fromTimer = false);
    /// Makes every widget show the core's state.
    void render();
    /// A failure that escaped the toolkit's event delivery: the program-wide error message.
    void unhandledFailure(const std::string& message);

    // The widgets, for tests and tools.
    QSlider* slider(ravik::ControlId id) const;
    UpDownButtons* upDown(ravik::ControlId id) const;
    QCheckBox* checkBox(ravik::ControlId id) const;
    QLabel* label(ravik::LabelId id) const { return m_pageWidgets.label(id); }
    QWidget* widget(ravik::WidgetId id) const { return m_pageWidgets.widget(id); }
    ChartView* chart(ravik::ChartId id) const { return m_pageWidgets.chart(id); }
    QAction* action(ravik::MenuId id) const { return m_actions[static_cast<std::size_t>(id)]; }
    QTabWidget* modelPages() const { return m_modelTabs; }
    HelpWindowsView* helpWindows() const { return m_helpWindows; }
    RuleDialog* ruleDialog() const { return m_ruleDialog; }
    /// "Visa" › "Prognos med osäkerhet" and its window (made at the first opening).
    QAction* outlookAction() const { return m_outlookAction; }
    OutlookWindow* outlookWindow() const { return m_outlook; }
    /// The runner of the likelihood estimate's jobs.
    LikelihoodRunner* likelihoodRunner() const { return m_likelihood; }
    QTabWidget* secondPages() const { return m_secondTabs; }
    QWidget* clientArea() const { return m_client; }
    ravik::Workspace& workspace() const { return m_ws; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// A key press on its way to `receiver`: the window's keys are used here first.
    bool keyPreview(QObject* receiver, QKeyEvent* event);
    void failure(const std::string& message);
    void clientResized();
    void applyLayout();

    void buildMenus();
    void openOutlook();
    void buildUpperArea();
    void buildPageControls();

    void renderMenus();
    void renderPages();
    /// Makes the page tabs' text smaller, a little, where a page control's tabs do not fit whole.
    void fitTabs();
    /// The start-year entries and the statistics group of the page "Område".
    void renderAreaPage();
    /// Gives the windows the main window opens the text height "Stor text" asks for.
    void renderToolWindowFont();
    void rebuildCountyMenus();

    ravik::Workspace& m_ws;
    TimerDriver* m_driver = nullptr;
    int m_depth = 0;
    /// Since the last redraw; a fast-forward slice redraws only when `TimerDriver::RedrawMs` passed.
    QElapsedTimer m_sinceRender;
    /// Brings a skipped redraw when no further slice does.
    QTimer* m_pendingRender = nullptr;
    bool m_started = false;
    std::function<void()> m_afterStartUp;
    bool m_built = false; // every widget exists: render() may run
    int m_fontPixels = 0;
    int m_outlookFontPixels = 0; // the text height the outlook window has; 0 is the toolkit's own
    ravik::FolderEnvironment m_environment;
    std::string m_version = "1.0.0.0";

    QWidget* m_client = nullptr;
    QWidget* m_leftPanel = nullptr;
    QTabWidget* m_modelTabs = nullptr;
    QTabWidget* m_secondTabs = nullptr;
    /// What the tabs of a page control were last fitted to: its width, the text height and which
    /// tabs show.
    struct FittedTabs
    {
        int width = -1;
        int fontPixels = 0;
        int shown = 0;
        bool operator==(const FittedTabs&) const = default;
    };
    FittedTabs m_modelTabsFitted;
    FittedTabs m_secondTabsFitted;
    QMenu* m_areaMenu = nullptr;
    OmradePage* m_omradePage = nullptr;
    HelpWindowsView* m_helpWindows = nullptr;
    QAction* m_outlookAction = nullptr;
    OutlookWindow* m_outlook = nullptr;
    LikelihoodRunner* m_likelihood = nullptr;
    RuleDialog* m_ruleDialog = nullptr;
    std::vector<QMenu*> m_countyMenus;
    std::vector<std::size_t> m_countyEntryCounts;

    /// The pages' widgets by the core's ids, which render() mirrors the core's state on.
    PageWidgets m_pageWidgets;
    std::array<QAction*, ravik::MenuCount> m_actions{};
};

} // namespace ravik::ui
