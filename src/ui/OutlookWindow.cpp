/*
 * Builds and drives the outlook window. The constructor lays out one input box per alternative,
 * the run settings, and two tabs: the fan chart with its risk table, and the planner's answer.
 * readFields copies the widgets into m_page, and showFields copies m_page back into the widgets.
 * render updates the buttons, progress and status, while renderResults redraws the chart and the
 * table. start and propose copy the workspace through beginRun and run on m_worker, posting
 * progress and results back to the UI thread with queued calls tagged by run number. stopRun,
 * refresh and the destructor set the cancel flag, join the thread and raise the run number, so
 * stale calls do nothing.
 */
#include "ui/OutlookWindow.h"
#include "app/state/Workspace.h"

#include "ui/OutlookFanChart.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ravik::ui {

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

QLineEdit* field(const std::string& text)
{
    auto* e = new QLineEdit(qs(text));
    e->setMaximumWidth(64);
    return e;
}

} // namespace

OutlookWindow::OutlookWindow(const ravik::Workspace& ws, QWidget* owner)
    : ToolWindow(owner), m_ws(ws), m_page(ravik::OutlookPageFrom(ws))
{
    // The window's content scrolls where the screen is too small for it (large text on a 1366
    // pixels wide screen), so that no part of it is out of reach.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    scroll->setWidget(content);
    frame->addWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    m_area = new QLabel;
    m_area->setStyleSheet("font-weight: bold");
    layout->addWidget(m_area);
    auto* alternatives = new QHBoxLayout;
    // One box is made for every slot in m_alternatives, whatever number of alternatives the page
    // actually uses.
    for (std::size_t a = 0; a < m_alternatives.size(); ++a)
        alternatives->addWidget(alternativeBox(a));
    alternatives->addWidget(m_plan.goalBox());
    layout->addLayout(alternatives);
    layout->addLayout(settingsRows());

    // The outlook's fans and risks on one page, the planner's answer on the other: both fit a
    // window of 1366 × 768 screens. The risks stand beside the fans, whose chart takes the whole
    // height of the page; its caption is the page's.
    auto* fans = new QWidget;
    auto* fansLayout = new QHBoxLayout(fans);
    fansLayout->setContentsMargins(0, 0, 0, 0);
    m_chart = NewOutlookChart();
    // The title is cleared because the tab caption already carries the same text.
    m_chart->setTitle({});
    m_chart->legend()->setAlignment(Qt::AlignRight);
    auto* view = new QChartView(m_chart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(200);
    // The stretch factor 1 gives the chart all spare width, while the table keeps the width its
    // contents need.
    fansLayout->addWidget(view, 1);
    m_table = new QTableWidget(0, 0);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setWordWrap(true);
    m_table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    fansLayout->addWidget(m_table);
    m_tabs = new QTabWidget;
    m_tabs->addTab(fans, "Prognos: vinterstam (älgar per 1000 ha), median, 10–90 % och 2,5–97,5 % av framtiderna");
    m_tabs->addTab(m_plan.answerPage(), "Avskjutningsförslag");
    layout->addWidget(m_tabs, 1);

    // m_start and m_cancel exist only once settingsRows has run above, so these connections must
    // come after the layout is built.
    connect(m_start, &QPushButton::clicked, this, &OutlookWindow::start);
    connect(m_cancel, &QPushButton::clicked, this, &OutlookWindow::cancel);
    connect(m_plan.proposeButton(), &QPushButton::clicked, this, &OutlookWindow::propose);
    // A closed window computes nothing: its next opening starts from the workspace afresh.
    connect(this, &ToolWindow::closedByUser, this, &OutlookWindow::cancel);
    // The widgets are filled from the freshly made page first; only then are the buttons and the
    // results drawn from it.
    showFields();
    render();
    renderResults();
}

QWidget* OutlookWindow::alternativeBox(std::size_t a)
{
    // The widgets are kept in m_alternatives[a], so showFields, readFields and renderRuleFields
    // reach them by index. The box itself only goes into the layout.
    AlternativeWidgets& w = m_alternatives[a];
    auto* box = new QGroupBox;
    auto* form = new QFormLayout(box);
    w.used = new QCheckBox(qs("Alternativ " + std::to_string(a + 1)));
    // The check box takes the alternative's fan colour, which ties each input box to its bands in
    // the chart.
    w.used->setStyleSheet(QString("color: %1; font-weight: bold").arg(OutlookAlternativeColour(a).name()));
    w.quota = field({});
    w.calves = field({});
    w.bulls = field({});
    w.kvotering = new QCheckBox("Kvotering");
    w.rule = new QComboBox;
    for (const std::string& choice : ravik::OutlookRuleChoices())
        w.rule->addItem(qs(choice));
    w.ruleFrom = field({});
    w.ruleTo = field({});
    w.ruleFrom->setMaximumWidth(40);
    w.ruleTo->setMaximumWidth(40);
    w.ruleUnit = new QLabel;
    auto* interval = new QHBoxLayout;
    interval->addWidget(w.ruleFrom);
    interval->addWidget(new QLabel("till"));
    interval->addWidget(w.ruleTo);
    interval->addStretch();
    // "Kvotering" beside the title: the fans keep their height on a 768 pixels high screen.
    auto* title = new QHBoxLayout;
    title->addWidget(w.used);
    title->addStretch();
    title->addWidget(w.kvotering);
    form->addRow(title);
    form->addRow("Tilldelning per 1000 ha", w.quota);
    form->addRow("Andel kalv (%)", w.calves);
    form->addRow("Andel tjur (%)", w.bulls);
    form->addRow(new QLabel("Avstå att skjuta"));
    form->addRow(w.rule);
    form->addRow(w.ruleUnit, interval);
    // Any rule change refreshes the interval fields of every alternative, not only this one.
    connect(w.rule, &QComboBox::currentIndexChanged, this, &OutlookWindow::renderRuleFields);
    return box;
}

QLayout* OutlookWindow::settingsRows()
{
    auto* rows = new QVBoxLayout;
    auto* settings = new QHBoxLayout;
    m_runs = field(m_page.runs);
    m_years = field(m_page.years);
    m_threshold = field({});
    m_threshold->setPlaceholderText("halva starten");
    settings->addWidget(new QLabel("Antal framtider"));
    settings->addWidget(m_runs);
    settings->addWidget(new QLabel("År framåt"));
    settings->addWidget(m_years);
    settings->addWidget(new QLabel("Tröskel (älgar per 1000 ha)"));
    settings->addWidget(m_threshold);
    settings->addStretch();
    m_start = new QPushButton("Beräkna");
    m_cancel = new QPushButton("Avbryt");
    settings->addWidget(m_start);
    settings->addWidget(m_cancel);
    rows->addLayout(settings);

    // The starting spread, and the progress of a computation beside it.
    auto* uncertainty = new QHBoxLayout;
    m_spread = new QCheckBox;
    m_progress = new QProgressBar;
    m_status = new QLabel;
    m_status->setWordWrap(true);
    uncertainty->addWidget(m_spread);
    uncertainty->addWidget(m_progress, 1);
    uncertainty->addWidget(m_status, 2);
    rows->addLayout(uncertainty);
    return rows;
}

OutlookWindow::~OutlookWindow()
{
    // The worker thread captures this, so it has to be stopped and joined before the members it
    // touches are destroyed.
    stopRun();
}

void OutlookWindow::stopRun()
{
    // The flag is null until the first run, so there is nothing to signal before then.
    if (m_cancelFlag)
        m_cancelFlag->store(true);
    join();
    // The snapshot is released only after the join, once no thread can still be working from it.
    m_snapshot.reset();
    // What the stopped run has queued for the window carries an older run's number.
    ++m_run;
}

void OutlookWindow::refresh()
{
    // Stopping comes first, so no queued call of the old run lands on the refreshed page.
    // readFields then saves what was typed, so OutlookPageRefreshed can keep it.
    stopRun();
    readFields();
    m_page = ravik::OutlookPageRefreshed(m_page, m_ws);
    showFields();
    render();
    renderResults();
}

void OutlookWindow::followArea()
{
    // Only an area change triggers the refresh; a changed estimate or season leaves the page as it
    // is until start or propose notices it.
    if (ravik::OutlookAreaChanged(m_page, m_ws))
        refresh();
}

bool OutlookWindow::outdated() const
{
    return ravik::OutlookPageOutdated(m_page, m_ws);
}

void OutlookWindow::showFields()
{
    setWindowTitle(qs(ravik::OutlookTitle(m_page)));
    m_area->setText(qs(m_page.areaName.empty() ? "Inget område" : "Område: " + m_page.areaName));
    for (std::size_t a = 0; a < m_alternatives.size(); ++a) {
        const ravik::OutlookAlternativeFields& f = m_page.alternatives[a];
        const AlternativeWidgets& w = m_alternatives[a];
        w.used->setChecked(f.used);
        w.quota->setText(qs(f.quota));
        w.calves->setText(qs(f.calves));
        w.bulls->setText(qs(f.bulls));
        w.kvotering->setChecked(f.kvotering);
        w.rule->setCurrentIndex(f.rule);
        w.ruleFrom->setText(qs(f.ruleFrom));
        w.ruleTo->setText(qs(f.ruleTo));
    }
    m_runs->setText(qs(m_page.runs));
    m_years->setText(qs(m_page.years));
    m_threshold->setText(qs(m_page.threshold));
    m_spread->setText(qs(ravik::OutlookSpreadText(m_page)));
    m_spread->setChecked(m_page.useSpread);
    m_spread->setEnabled(m_page.estimateSpread.has_value());
    m_plan.showFields(m_page.plan.fields, m_page.goalLow, m_page.goalHigh);
    renderRuleFields();
}

void OutlookWindow::join()
{
    // The thread is not joinable before the first run or once it has been joined, so calling this
    // twice is harmless.
    if (m_worker.joinable())
        m_worker.join();
}

void OutlookWindow::readFields()
{
    for (std::size_t a = 0; a < m_alternatives.size(); ++a) {
        const AlternativeWidgets& w = m_alternatives[a];
        // The braced values follow the member order of OutlookAlternativeFields, so reordering
        // that struct would shift these fields.
        m_page.alternatives[a] = {w.used->isChecked(),          w.quota->text().toStdString(),
                                  w.calves->text().toStdString(),  w.bulls->text().toStdString(),
                                  w.kvotering->isChecked(),        w.rule->currentIndex(),
                                  w.ruleFrom->text().toStdString(), w.ruleTo->text().toStdString()};
    }
    m_page.useSpread = m_spread->isChecked();
    m_plan.readFields(m_page.plan.fields, m_page.goalLow, m_page.goalHigh);
    m_page.runs = m_runs->text().toStdString();
    m_page.years = m_years->text().toStdString();
    m_page.threshold = m_threshold->text().toStdString();
}

void OutlookWindow::start()
{
    // While a run is going, the fields are not replaced, even if the workspace has moved on.
    if (!m_page.running && outdated()) {
        // Another area, estimate or season since the fields were filled: a run would start from
        // the workspace as it is now, not from what the fields say.
        refresh();
        // The status is set after refresh and then rendered again, because refresh has already
        // rendered without this message.
        m_page.status = "Området, skattningen eller säsongen har ändrats sedan fönstret fylldes i. "
                        "Fälten är hämtade på nytt; tryck Beräkna igen.";
        render();
        return;
    }
    readFields();
    const std::optional<ravik::OutlookRequest> request = ravik::OutlookBegin(m_page);
    // When OutlookBegin gives no request, nothing starts, and render shows whatever state the page
    // now holds.
    if (!request) {
        render();
        return;
    }
    // beginRun joins any earlier thread, because assigning a new thread to a joinable std::thread
    // would terminate the program.
    const unsigned run = beginRun();
    const ravik::OutlookStart begin = m_snapshot->start();
    // Everything the thread needs is captured by value. The shared cancel flag stays alive even
    // after a later run replaces m_cancelFlag.
    m_worker = std::thread([this, begin, run, request = *request, cancel = m_cancelFlag] {
        const ravik::OutlookProgress progress = [this, run](int done, int total) {
            QMetaObject::invokeMethod(
                this,
                [this, run, done, total] {
                    // Progress from a run that has since been stopped is dropped, since m_run has
                    // moved past its number.
                    if (run != m_run)
                        return;
                    ravik::OutlookProgressUpdate(m_page, done, total);
                    render();
                },
                Qt::QueuedConnection);
        };
        std::optional<ravik::OutlookResult> result =
            ravik::RunOutlook(begin, request.choices, request.settings, cancel.get(), progress);
        // A result that comes back after the flag was set is marked cancelled, so OutlookFinish
        // can tell it from a full run.
        if (cancel->load() && result)
            result->cancelled = true;
        QMetaObject::invokeMethod(
            this,
            [this, run, request, result] {
                if (run == m_run)
                    finished(request, result);
            },
            Qt::QueuedConnection);
    });
    // render runs at once, so the buttons and status reflect the page as OutlookBegin left it
    // while the thread works.
    render();
}

unsigned OutlookWindow::beginRun()
{
    join();
    // The copy is taken here, on the UI thread; the workers start from it while the main window
    // goes on. The destructor cancels and joins the thread, and Qt drops the calls still queued
    // for a window that is gone, so the thread may hand `this` to the UI thread. A call of a run
    // that was stopped for a refresh finds a newer run number and does nothing.
    m_snapshot = std::make_unique<ravik::OutlookSnapshot>(m_ws);
    m_cancelFlag = std::make_shared<std::atomic<bool>>(false);
    // Example: with m_run at 3 the new run is 4, and any queued call still carrying 3 is ignored.
    return ++m_run;
}

void OutlookWindow::cancel()
{
    // A running planner is stopped directly with its own status. Otherwise OutlookCancel decides
    // whether an outlook run can be cancelled, and the flag is set only if it agrees.
    if (m_cancelFlag && m_page.plan.running) {
        m_page.plan.status = "Avbryter …";
        m_cancelFlag->store(true);
        render();
        return;
    }
    if (m_cancelFlag && ravik::OutlookCancel(m_page)) {
        m_cancelFlag->store(true);
        render();
    }
}

void OutlookWindow::propose()
{
    if (!m_page.plan.running && !m_page.running && outdated()) {
        refresh();
        m_page.plan.status = "Området, skattningen eller säsongen har ändrats sedan fönstret fylldes i. "
                             "Fälten är hämtade på nytt; tryck Föreslå avskjutning igen.";
        render();
        return;
    }
    readFields();
    std::optional<ravik::PlanRequest> request = ravik::PlanBegin(m_page);
    if (!request) {
        render();
        return;
    }
    // The base and the starting spread come from the window's workspace and check box, on top of
    // what PlanBegin read from the page.
    request->settings.base = ravik::PlanBaseFrom(m_ws);
    if (m_page.useSpread && m_page.estimateSpread)
        request->settings.densitySpread = *m_page.estimateSpread;
    const unsigned run = beginRun();
    const ravik::OutlookStart begin = m_snapshot->start();
    // The answer tab is brought forward, so the planner's progress and answer are in view.
    m_tabs->setCurrentIndex(1);
    m_worker = std::thread([this, begin, run, request = *request, cancel = m_cancelFlag] {
        const ravik::PlanProgress progress = [this, run](double share) {
            QMetaObject::invokeMethod(
                this,
                [this, run, share] {
                    if (run != m_run)
                        return;
                    ravik::PlanProgressUpdate(m_page, share);
                    render();
                },
                Qt::QueuedConnection);
        };
        const std::optional<ravik::PlanResult> result =
            ravik::RunPlan(begin, request.settings, cancel.get(), progress);
        QMetaObject::invokeMethod(
            this,
            [this, run, request, result] {
                if (run == m_run)
                    planFinished(request, result);
            },
            Qt::QueuedConnection);
    });
    render();
}

void OutlookWindow::planFinished(const ravik::PlanRequest& request, const std::optional<ravik::PlanResult>& result)
{
    // The thread posted this call as its last step, so the join only waits for it to return.
    join();
    m_snapshot.reset();
    const bool answered = ravik::PlanFinish(m_page, request, result);
    m_plan.render(m_page.plan);
    if (!answered) {
        render();
        return;
    }
    // The answer's alternatives go into the fields, and their outlook runs as "Beräkna" would.
    showFields();
    // start reads the fields just shown, so the outlook runs on the alternatives the planner
    // proposed.
    start();
}

void OutlookWindow::finished(const ravik::OutlookRequest& request, const std::optional<ravik::OutlookResult>& result)
{
    join();
    m_snapshot.reset();
    ravik::OutlookFinish(m_page, request, result);
    render();
    renderResults();
}

void OutlookWindow::renderRuleFields()
{
    for (const AlternativeWidgets& w : m_alternatives) {
        const int rule = w.rule->currentIndex();
        w.ruleFrom->setEnabled(ravik::OutlookRuleHasInterval(rule));
        w.ruleTo->setEnabled(ravik::OutlookRuleHasInterval(rule));
        w.ruleUnit->setText(qs(ravik::OutlookRuleIntervalLabel(rule)));
        w.ruleUnit->setEnabled(ravik::OutlookRuleHasInterval(rule));
    }
}

void OutlookWindow::render()
{
    m_start->setEnabled(m_page.canStart());
    m_cancel->setEnabled(m_page.canCancel());
    m_plan.proposeButton()->setEnabled(m_page.canStart());
    if (m_page.plan.running) {
        m_progress->setRange(0, 1000);
        // The planner's share of 0 to 1 is scaled to the 0–1000 range; for example, 0.375 shows as
        // 375.
        m_progress->setValue(static_cast<int>(1000 * m_page.plan.share));
        m_status->setText(qs(m_page.plan.status));
        m_progress->setTextVisible(true);
        return;
    }
    // A range of 0 to 0 would turn QProgressBar into a busy indicator, so the maximum is at least
    // 1.
    m_progress->setRange(0, std::max(1, m_page.total));
    // When idle, the bar shows full if a finished run left fans on the page, and empty otherwise.
    m_progress->setValue(m_page.running ? m_page.done : (m_page.total > 0 && !m_page.fans.empty() ? m_page.total : 0));
    // The outlook's status wins unless nothing is running, the planner has a message, and the
    // outlook's status is empty.
    m_status->setText(qs(m_page.running || m_page.plan.status.empty() || !m_page.status.empty() ? m_page.status
                                                                                               : m_page.plan.status));
    m_progress->setTextVisible(m_page.running || m_page.total > 0);
}

void OutlookWindow::renderResults()
{
    RenderOutlookFans(*m_chart, m_page);
    m_plan.render(m_page.plan);

    const std::vector<std::string> headers = ravik::OutlookRiskHeaders(m_page);
    m_table->setColumnCount(static_cast<int>(headers.size()));
    // Headers on two lines (from their third word), so that the table is narrow beside the fans.
    QStringList labels;
    for (const std::string& h : headers) {
        QStringList words = qs(h).split(' ');
        // Example: a five-word header becomes "w1 w2" on one line and "w3 w4 w5" on the next. A
        // header of three words or fewer stays on one line.
        labels << (words.size() > 3 ? words.mid(0, 2).join(' ') + '\n' + words.mid(2).join(' ') : qs(h));
    }
    m_table->setHorizontalHeaderLabels(labels);
    m_table->setRowCount(static_cast<int>(m_page.risks.size()));
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const ravik::OutlookRiskRow& row = m_page.risks[static_cast<std::size_t>(r)];
        // Column c indexes this five-entry array, so OutlookRiskHeaders must give at most five
        // headers.
        const std::string cells[] = {row.alternative, row.risk, row.harvest, row.meat, row.withinGoal};
        for (int c = 0; c < m_table->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(qs(cells[c]));
            // The first column, the alternative's name, is left-aligned; the figures after it are
            // right-aligned.
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(r, c, item);
        }
    }
}

} // namespace ravik::ui
