/*
 * Builds the planner's goal group and answer page, copies the core's plan fields into and out of
 * the line edits, and redraws the answer from a PlanPanel. The constructor creates and lays out
 * every field. showFields and readFields walk the same eleven edit–string pairs in the same order,
 * plus the two goal strings, so each field is read back into the member it was shown from. render
 * rebuilds the trade-off chart's axes and series from scratch on each call and refills the harvest
 * table. All values pass through as text, and nothing is parsed as a number here.
 */
#include "ui/PlanPanelView.h"

#include "ui/ChartStyle.h"
#include "ui/OutlookFanChart.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace ravik::ui {

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// A short number field, never narrower than a value such as "0,75" or "30,0".
QLineEdit* small(int width = 54)
{
    auto* e = new QLineEdit;
    // The minimum width is the width of "30,0" in the field's own font plus 16 pixels; the maximum
    // width is the `width` argument, 54 by default.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("30,0")) + 16);
    e->setMaximumWidth(width);
    return e;
}

// One row of the group in the half that starts at `column`: a label, and a field or a low–high
// pair.
void addRow(QGridLayout* grid, int row, int column, const char* label, QLineEdit* low, QLineEdit* high = nullptr)
{
    // The grid columns are: the label at `column`, the first field at +1, the dash at +2 and the
    // second field at +3, so a row with one field leaves the last two cells empty.
    grid->addWidget(new QLabel(label), row, column);
    grid->addWidget(low, row, column + 1);
    if (high) {
        grid->addWidget(new QLabel("–"), row, column + 2);
        grid->addWidget(high, row, column + 3);
    }
}

QChart* newCurveChart()
{
    // Starts from the outlook charts' shared setup, and hides the legend because render's three
    // series carry no names.
    auto* chart = NewOutlookChart();
    chart->setTitle("Chans att nå målet mot tilldelningen");
    chart->legend()->hide();
    return chart;
}

} // namespace

PlanPanelView::PlanPanelView()
{
    m_box = new QGroupBox("Mål");
    auto* grid = new QGridLayout(m_box);
    grid->setVerticalSpacing(2);
    m_goalLow = small();
    m_goalHigh = small();
    m_goalLow->setPlaceholderText("lägst");
    m_goalHigh->setPlaceholderText("högst");
    m_bullShare = small();
    m_calvesPerCow = small();
    m_floor = small();
    m_floor->setPlaceholderText("inget");
    m_level = small();
    m_years = small();
    m_quotaLow = small();
    m_quotaHigh = small();
    m_calvesLow = small();
    m_calvesHigh = small();
    m_bullsLow = small();
    m_bullsHigh = small();
    // The goal and the button stay beside the alternatives, no taller than one of them, so that
    // the outlook's chart keeps its room on a 768 pixels high screen; the bounds of the decision
    // concern the planner alone and stand on its page.
    addRow(grid, 0, 0, "Vinterstam sista året", m_goalLow, m_goalHigh);
    addRow(grid, 1, 0, "Tjurandel minst (%)", m_bullShare);
    addRow(grid, 2, 0, "Kalv per ko minst", m_calvesPerCow);
    addRow(grid, 3, 0, "Aldrig under (vinter)", m_floor);
    addRow(grid, 4, 0, "Säkerhet (%) / år", m_level, m_years);
    m_propose = new QPushButton("Föreslå avskjutning");
    // The button spans all four grid columns, below the pairs of fields in the rows above.
    grid->addWidget(m_propose, 5, 0, 1, 4);
    auto* bounds = new QGroupBox("Förslagets gränser");
    auto* boundsGrid = new QGridLayout(bounds);
    boundsGrid->setVerticalSpacing(2);
    addRow(boundsGrid, 0, 0, "Tilldelning per 1000 ha", m_quotaLow, m_quotaHigh);
    addRow(boundsGrid, 1, 0, "Andel kalv (%)", m_calvesLow, m_calvesHigh);
    addRow(boundsGrid, 2, 0, "Andel tjur (%)", m_bullsLow, m_bullsHigh);
    // The stretch on the empty fourth row keeps the three rows of bounds at the top when the group
    // is taller than they need.
    boundsGrid->setRowStretch(3, 1);
    m_box->setToolTip("Vintertätheter i älgar per 1000 ha. Säkerhet: den sannolikhet den största avskjutningen "
                      "(alternativ 2) ska nå målet med. År: planens säsonger.");

    m_answer = new QWidget;
    auto* layout = new QVBoxLayout(m_answer);
    layout->setContentsMargins(4, 4, 4, 4);
    m_sentence = new QLabel;
    m_sentence->setWordWrap(true);
    // The sentence can be selected with the mouse, but not edited.
    m_sentence->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_sentence->setStyleSheet("font-weight: bold");
    layout->addWidget(m_sentence);
    auto* row = new QHBoxLayout;
    row->addWidget(bounds);
    m_curve = newCurveChart();
    auto* view = new QChartView(m_curve);
    view->setRenderHint(QPainter::Antialiasing);
    // The chart and the table each get a stretch of 1 and the bounds group 0, so any extra width
    // is split evenly between the chart and the table.
    row->addWidget(view, 1);
    // The table starts with no rows or columns; render sets both from the panel.
    m_harvest = new QTableWidget(0, 0);
    m_harvest->verticalHeader()->hide();
    m_harvest->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_harvest->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    row->addWidget(m_harvest, 1);
    // The row takes the page's spare height, while the sentence above it keeps only the height its
    // wrapped text needs.
    layout->addLayout(row, 1);
}

void PlanPanelView::showFields(const ravik::PlanFields& f, const std::string& goalLow, const std::string& goalHigh)
{
    m_goalLow->setText(qs(goalLow));
    m_goalHigh->setText(qs(goalHigh));
    // The pairs point at PlanFields' own strings; this list must keep the same members in the same
    // order as the one in readFields.
    const std::pair<QLineEdit*, const std::string*> fields[] = {
        {m_bullShare, &f.minBullShare}, {m_calvesPerCow, &f.minCalvesPerCow}, {m_floor, &f.floor},
        {m_level, &f.level},            {m_years, &f.years},                  {m_quotaLow, &f.quotaLow},
        {m_quotaHigh, &f.quotaHigh},    {m_calvesLow, &f.calvesLow},          {m_calvesHigh, &f.calvesHigh},
        {m_bullsLow, &f.bullsLow},      {m_bullsHigh, &f.bullsHigh}};
    for (const auto& [edit, text] : fields)
        edit->setText(qs(*text));
}

void PlanPanelView::readFields(ravik::PlanFields& f, std::string& goalLow, std::string& goalHigh) const
{
    // A field showing only its placeholder has empty text, so an unset floor is read back as an
    // empty string.
    goalLow = m_goalLow->text().toStdString();
    goalHigh = m_goalHigh->text().toStdString();
    const std::pair<const QLineEdit*, std::string*> fields[] = {
        {m_bullShare, &f.minBullShare}, {m_calvesPerCow, &f.minCalvesPerCow}, {m_floor, &f.floor},
        {m_level, &f.level},            {m_years, &f.years},                  {m_quotaLow, &f.quotaLow},
        {m_quotaHigh, &f.quotaHigh},    {m_calvesLow, &f.calvesLow},          {m_calvesHigh, &f.calvesHigh},
        {m_bullsLow, &f.bullsLow},      {m_bullsHigh, &f.bullsHigh}};
    for (const auto& [edit, text] : fields)
        *text = edit->text().toStdString();
}

void PlanPanelView::render(const ravik::PlanPanel& panel)
{
    m_sentence->setText(qs(panel.sentence.empty() ? "Fyll i målet och tryck \"Föreslå avskjutning\"."
                                                  : panel.sentence));
    // Every old series and axis is removed before new ones are added, so repeated renders do not
    // pile up lines or axes on the chart.
    m_curve->removeAllSeries();
    for (QAbstractAxis* axis : m_curve->axes())
        m_curve->removeAxis(axis);
    auto* x = new QValueAxis;
    auto* y = new QValueAxis;
    x->setTitleText("Tilldelning per 1000 ha");
    y->setTitleText("Sannolikhet (%)");
    y->setRange(0, 100);
    x->setLabelFormat("%.1f");
    y->setLabelFormat("%.0f");
    styleValueAxis(x);
    styleValueAxis(y);
    m_curve->addAxis(x, Qt::AlignBottom);
    m_curve->addAxis(y, Qt::AlignLeft);
    auto* line = new QLineSeries;
    auto* points = new QScatterSeries;
    points->setMarkerSize(7);
    // Each (quota, probability) pair becomes both a vertex of the line and a marker, and the line
    // joins them in the panel's order.
    for (const auto& [quota, p] : panel.curve) {
        line->append(quota, p);
        points->append(quota, p);
    }
    line->setColor(OutlookAlternativeColour(0));
    points->setColor(OutlookAlternativeColour(0));
    auto* level = new QLineSeries;
    level->setColor(AxisText);
    if (!panel.curve.empty()) {
        // The x range spans the first quota to the last, but is always at least 0.1 wide: a
        // one-point curve at 2.0 gets the range 2.0–2.1. The level line crosses that same span at
        // curveLevel; with an empty curve, both the level line and the x range are left unset.
        x->setRange(panel.curve.front().first, std::max(panel.curve.back().first, panel.curve.front().first + 0.1));
        level->append(panel.curve.front().first, panel.curveLevel);
        level->append(panel.curve.back().first, panel.curveLevel);
    }
    for (QAbstractSeries* s : std::initializer_list<QAbstractSeries*>{level, line, points}) {
        m_curve->addSeries(s);
        // A series can be attached to an axis only after the chart holds it, so addSeries comes
        // first.
        s->attachAxis(x);
        s->attachAxis(y);
    }

    m_harvest->setColumnCount(static_cast<int>(panel.harvestHeaders.size()));
    QStringList labels;
    for (const std::string& h : panel.harvestHeaders)
        labels << qs(h);
    m_harvest->setHorizontalHeaderLabels(labels);
    m_harvest->setRowCount(static_cast<int>(panel.harvestRows.size()));
    for (int r = 0; r < m_harvest->rowCount(); ++r) {
        const auto& cells = panel.harvestRows[static_cast<std::size_t>(r)];
        // Rows longer than the header are cut at the column count, and shorter rows leave their
        // trailing cells unset: with 5 headers, a row of 3 cells fills columns 0–2.
        for (int c = 0; c < m_harvest->columnCount() && c < static_cast<int>(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(qs(cells[static_cast<std::size_t>(c)]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_harvest->setItem(r, c, item);
        }
    }
}

} // namespace ravik::ui
