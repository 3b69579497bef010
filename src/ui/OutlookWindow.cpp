#include "ui/OutlookWindow.h"

#include "ui/ChartStyle.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace ravik::ui {

namespace {

// One colour per alternative, distinct on the dark chart background.
const QColor AlternativeColours[ravik::OutlookMaxAlternatives] = {QColor(80, 170, 255), QColor(255, 150, 60),
                                                                   QColor(110, 210, 110), QColor(230, 110, 200)};

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

QLineEdit* field(const std::string& text)
{
    auto* e = new QLineEdit(qs(text));
    e->setMaximumWidth(90);
    return e;
}

// A shaded band between two quantiles of the fan.
QAreaSeries* band(const ravik::OutlookFan& fan, double ravik::OutlookBand::*low, double ravik::OutlookBand::*high,
                  QColor c, int alpha)
{
    auto* lower = new QLineSeries;
    auto* upper = new QLineSeries;
    for (std::size_t i = 0; i < fan.years.size(); ++i) {
        lower->append(fan.years[i], fan.bands[i].*low);
        upper->append(fan.years[i], fan.bands[i].*high);
    }
    auto* area = new QAreaSeries(upper, lower);
    c.setAlpha(alpha);
    area->setBrush(c);
    area->setPen(Qt::NoPen);
    return area;
}

} // namespace

OutlookWindow::OutlookWindow(const ravik::Workspace& ws, QWidget* owner)
    : ToolWindow(owner), m_ws(ws), m_page(ravik::OutlookPageFrom(ws))
{
    setWindowTitle("Prognos med osäkerhet");
    auto* layout = new QVBoxLayout(this);

    auto* alternatives = new QHBoxLayout;
    for (std::size_t a = 0; a < m_alternatives.size(); ++a) {
        const ravik::OutlookAlternativeFields& f = m_page.alternatives[a];
        AlternativeWidgets& w = m_alternatives[a];
        auto* box = new QGroupBox;
        auto* form = new QFormLayout(box);
        w.used = new QCheckBox(qs("Alternativ " + std::to_string(a + 1)));
        w.used->setChecked(f.used);
        w.used->setStyleSheet(QString("color: %1; font-weight: bold").arg(AlternativeColours[a].name()));
        w.quota = field(f.quota.empty() ? m_page.alternatives[0].quota : f.quota);
        w.calves = field(f.calves.empty() ? m_page.alternatives[0].calves : f.calves);
        w.bulls = field(f.bulls.empty() ? m_page.alternatives[0].bulls : f.bulls);
        w.kvotering = new QCheckBox("Kvotering");
        w.kvotering->setChecked(f.kvotering);
        form->addRow(w.used);
        form->addRow("Tilldelning per 1000 ha", w.quota);
        form->addRow("Andel kalv (%)", w.calves);
        form->addRow("Andel tjur (%)", w.bulls);
        form->addRow(w.kvotering);
        alternatives->addWidget(box);
    }
    layout->addLayout(alternatives);

    auto* settings = new QHBoxLayout;
    m_runs = field(m_page.runs);
    m_years = field(m_page.years);
    m_threshold = field(m_page.threshold);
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
    layout->addLayout(settings);

    auto* progressRow = new QHBoxLayout;
    m_progress = new QProgressBar;
    m_status = new QLabel;
    m_status->setWordWrap(true);
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_status, 2);
    layout->addLayout(progressRow);

    m_chart = new QChart;
    m_chart->setBackgroundRoundness(0);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->setBackgroundBrush(QColor(30, 30, 32));
    m_chart->setTitleBrush(AxisText);
    m_chart->setTitle("Vinterstam (älgar per 1000 ha): median, 10–90 % och 2,5–97,5 % av framtiderna");
    m_chart->legend()->setLabelColor(AxisText);
    auto* view = new QChartView(m_chart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(280);
    layout->addWidget(view, 1);

    m_table = new QTableWidget(0, 4);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setMaximumHeight(150);
    layout->addWidget(m_table);

    connect(m_start, &QPushButton::clicked, this, &OutlookWindow::start);
    connect(m_cancel, &QPushButton::clicked, this, &OutlookWindow::cancel);
    render();
    renderResults();
}

OutlookWindow::~OutlookWindow()
{
    if (m_cancelFlag)
        m_cancelFlag->store(true);
    join();
}

void OutlookWindow::join()
{
    if (m_worker.joinable())
        m_worker.join();
}

void OutlookWindow::readFields()
{
    for (std::size_t a = 0; a < m_alternatives.size(); ++a) {
        const AlternativeWidgets& w = m_alternatives[a];
        m_page.alternatives[a] = {w.used->isChecked(), w.quota->text().toStdString(), w.calves->text().toStdString(),
                                  w.bulls->text().toStdString(), w.kvotering->isChecked()};
    }
    m_page.runs = m_runs->text().toStdString();
    m_page.years = m_years->text().toStdString();
    m_page.threshold = m_threshold->text().toStdString();
}

void OutlookWindow::start()
{
    readFields();
    const std::optional<ravik::OutlookRequest> request = ravik::OutlookBegin(m_page);
    if (!request) {
        render();
        return;
    }
    join();
    // The copy is taken here, on the UI thread; the workers start from it while the main window
    // goes on.
    m_snapshot = std::make_unique<ravik::OutlookSnapshot>(m_ws);
    m_cancelFlag = std::make_shared<std::atomic<bool>>(false);
    // The destructor cancels and joins the thread, and Qt drops the calls still queued for a
    // window that is gone, so the thread may hand `this` to the UI thread.
    const ravik::OutlookStart begin = m_snapshot->start();
    m_worker = std::thread([this, begin, request = *request, cancel = m_cancelFlag] {
        const ravik::OutlookProgress progress = [this](int done, int total) {
            QMetaObject::invokeMethod(
                this,
                [this, done, total] {
                    ravik::OutlookProgressUpdate(m_page, done, total);
                    render();
                },
                Qt::QueuedConnection);
        };
        std::optional<ravik::OutlookResult> result =
            ravik::RunOutlook(begin, request.choices, request.settings, cancel.get(), progress);
        if (cancel->load() && result)
            result->cancelled = true;
        QMetaObject::invokeMethod(
            this, [this, request, result] { finished(request, result); }, Qt::QueuedConnection);
    });
    render();
}

void OutlookWindow::cancel()
{
    if (m_cancelFlag && ravik::OutlookCancel(m_page)) {
        m_cancelFlag->store(true);
        render();
    }
}

void OutlookWindow::finished(const ravik::OutlookRequest& request, const std::optional<ravik::OutlookResult>& result)
{
    join();
    m_snapshot.reset();
    ravik::OutlookFinish(m_page, request, result);
    render();
    renderResults();
}

void OutlookWindow::render()
{
    m_start->setEnabled(m_page.canStart());
    m_cancel->setEnabled(m_page.canCancel());
    m_progress->setRange(0, std::max(1, m_page.total));
    m_progress->setValue(m_page.running ? m_page.done : (m_page.total > 0 && !m_page.fans.empty() ? m_page.total : 0));
    m_status->setText(qs(m_page.status));
}

void OutlookWindow::renderResults()
{
    m_chart->removeAllSeries();
    for (QAbstractAxis* axis : m_chart->axes())
        m_chart->removeAxis(axis);
    auto* x = new QValueAxis;
    auto* y = new QValueAxis;
    x->setTitleText("År framåt");
    x->setLabelFormat("%.0f");
    y->setTitleText("Älgar per 1000 ha");
    styleValueAxis(x);
    styleValueAxis(y);
    m_chart->addAxis(x, Qt::AlignBottom);
    m_chart->addAxis(y, Qt::AlignLeft);
    double top = 1;
    int last = 1;
    for (const ravik::OutlookFan& fan : m_page.fans) {
        const QColor c = AlternativeColours[static_cast<std::size_t>(fan.alternative)];
        const QString name = qs("Alternativ " + std::to_string(fan.alternative + 1));
        auto* outer = band(fan, &ravik::OutlookBand::p2_5, &ravik::OutlookBand::p97_5, c, 70);
        auto* inner = band(fan, &ravik::OutlookBand::p10, &ravik::OutlookBand::p90, c, 130);
        auto* median = new QLineSeries;
        median->setName(name);
        median->setPen(QPen(c, 2.5));
        for (std::size_t i = 0; i < fan.years.size(); ++i) {
            median->append(fan.years[i], fan.bands[i].p50);
            top = std::max(top, fan.bands[i].p97_5);
            last = std::max(last, fan.years[i]);
        }
        for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(outer), static_cast<QAbstractSeries*>(inner),
                                   static_cast<QAbstractSeries*>(median)}) {
            m_chart->addSeries(s);
            s->attachAxis(x);
            s->attachAxis(y);
        }
        for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(outer), static_cast<QAbstractSeries*>(inner)})
            for (QLegendMarker* m : m_chart->legend()->markers(s))
                m->setVisible(false);
    }
    if (!m_page.fans.empty() && m_page.thresholdUsed > 0) {
        auto* threshold = new QLineSeries;
        threshold->setName("Tröskel");
        threshold->setPen(QPen(QColor(220, 70, 70), 1.5, Qt::DashLine));
        threshold->append(1, m_page.thresholdUsed);
        threshold->append(last, m_page.thresholdUsed);
        m_chart->addSeries(threshold);
        threshold->attachAxis(x);
        threshold->attachAxis(y);
    }
    x->setRange(1, std::max(2, last));
    x->setTickCount(std::min(std::max(2, last), 11));
    y->setRange(0, top * 1.05);
    y->applyNiceNumbers();
    m_chart->setLocale(chartLocale(','));
    m_chart->setLocalizeNumbers(true);

    const std::vector<std::string> headers = ravik::OutlookRiskHeaders(m_page);
    QStringList labels;
    for (const std::string& h : headers)
        labels << qs(h);
    m_table->setHorizontalHeaderLabels(labels);
    m_table->setRowCount(static_cast<int>(m_page.risks.size()));
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const ravik::OutlookRiskRow& row = m_page.risks[static_cast<std::size_t>(r)];
        const std::string cells[] = {row.alternative, row.risk, row.harvest, row.meat};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(qs(cells[c]));
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(r, c, item);
        }
    }
}

} // namespace ravik::ui
