#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <thread>

#include "outlook/OutlookView.h"
#include "ui/PlanPanelView.h"
#include "ui/ToolWindow.h"

class QCheckBox;
class QComboBox;
class QChart;
class QLabel;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace ravik::ui {

/// The window "Prognos med osäkerhet": a thin view over the core's OutlookPage. "Beräkna" runs
/// the outlook on a thread of its own from a copy of the workspace; progress and the result come
/// back to the UI thread, so the window never freezes. "Föreslå avskjutning" runs the planner the
/// same way. "Avbryt" stops either, and so does closing the window. Its fields come from the workspace when it is made and at every refresh:
/// the area, its finished estimate and the page "Jaga" as they are then.
class OutlookWindow : public ToolWindow
{
    Q_OBJECT
public:
    OutlookWindow(const ravik::Workspace& ws, QWidget* owner);
    ~OutlookWindow() override;

    /// Stops a run and takes the page afresh from the workspace, keeping only what the person
    /// typed that still applies (see OutlookPageRefreshed).
    void refresh();
    /// Refreshes at once when the workspace holds another area than the page (a run of the old
    /// area is stopped): the main window calls it after every event.
    void followArea();
    /// Whether the fields were taken from another area, estimate or season than the workspace
    /// holds now.
    bool outdated() const;

    const ravik::OutlookPage& page() const { return m_page; }
    QLabel* areaLabel() const { return m_area; }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* cancelButton() const { return m_cancel; }
    QChart* chart() const { return m_chart; }
    QTableWidget* riskTable() const { return m_table; }
    QLineEdit* runsField() const { return m_runs; }
    QLineEdit* yearsField() const { return m_years; }
    QCheckBox* spreadBox() const { return m_spread; }
    QLineEdit* goalLowField() const { return m_plan.goalLowField(); }
    QLineEdit* goalHighField() const { return m_plan.goalHighField(); }
    const PlanPanelView& plan() const { return m_plan; }
    QTabWidget* resultTabs() const { return m_tabs; }
    struct AlternativeWidgets
    {
        QCheckBox* used = nullptr;
        QLineEdit* quota = nullptr;
        QLineEdit* calves = nullptr;
        QLineEdit* bulls = nullptr;
        QCheckBox* kvotering = nullptr;
        QComboBox* rule = nullptr; // "Avstå att skjuta"
        QLineEdit* ruleFrom = nullptr;
        QLineEdit* ruleTo = nullptr;
        QLabel* ruleUnit = nullptr;
    };
    const AlternativeWidgets& alternative(std::size_t i) const { return m_alternatives[i]; }

    void start();
    void cancel();
    /// "Föreslå avskjutning": the planner on a thread of its own; its answer fills alternatives 1
    /// and 2, whose outlook then runs.
    void propose();

private:
    QWidget* alternativeBox(std::size_t a);
    QLayout* settingsRows();
    void readFields();
    /// Puts the page's fields, area and spread into the widgets.
    void showFields();
    void renderRuleFields();
    void finished(const ravik::OutlookRequest& request, const std::optional<ravik::OutlookResult>& result);
    void planFinished(const ravik::PlanRequest& request, const std::optional<ravik::PlanResult>& result);
    /// Takes the snapshot and a fresh stop flag, and returns the new run's number.
    unsigned beginRun();
    void render();
    void renderResults();
    /// Stops the run in progress, if any, and waits for its thread.
    void stopRun();
    void join();

    const ravik::Workspace& m_ws;
    ravik::OutlookPage m_page;
    std::array<AlternativeWidgets, ravik::OutlookMaxAlternatives> m_alternatives{};
    QLabel* m_area = nullptr;
    QLineEdit* m_runs = nullptr;
    QLineEdit* m_years = nullptr;
    QLineEdit* m_threshold = nullptr;
    QCheckBox* m_spread = nullptr;
    PlanPanelView m_plan;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QChart* m_chart = nullptr;
    QTableWidget* m_table = nullptr;

    std::unique_ptr<ravik::OutlookSnapshot> m_snapshot;
    std::shared_ptr<std::atomic<bool>> m_cancelFlag;
    std::thread m_worker;
    /// Counts the runs: what a stopped run still had on its way to the window is dropped.
    unsigned m_run = 0;
};

} // namespace ravik::ui
