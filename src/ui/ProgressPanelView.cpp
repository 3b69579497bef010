#include "ui/ProgressPanelView.h"

#include "app/estimation/Estimation.h"
#include "app/estimation/EstimationView.h"
#include "app/state/Workspace.h"
#include "app/view/YearCharts.h"
#include "ui/ChartView.h"

#include <QEvent>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace ravik::ui {

namespace {

// Repaint interval of the panel and the overlay: the core's figures change with every tick of
// the estimation, and the panel's clock counts seconds.
constexpr int RepaintMs = 100;
const QColor Silver(192, 192, 192);
const QColor Gold(255, 215, 0);
// The width of the fit figures (their text starts 120 pixels from the right edge), kept free to
// the right of the population chart's plot while they are shown.
constexpr int FitTextWidth = 124;

// The fit figures keep the method's own short names; this legend tells what each one is.
const char* const FitLegend =
    "Passningen mellan den återspelade historiken och områdets data:\n"
    "R2: den sammanvägda passningen (1 är fullständig)\n"
    "Obs, ObsSlope: passning till och lutning för älgobs (sedda älgar per timme)\n"
    "ObsAVG: medelnivån för älgobs (visas inte)\n"
    "SlopeDiff: skillnaden mellan modellens och älgobs lutning\n"
    "Reprod, ReprSlope, ReprAVG, ReprDiff: passning, lutning, medel och\n"
    "    skillnad för kalvar per ko\n"
    "Tjurandel, TjurAVG: passning och medel för andelen tjurar\n"
    "CC: bärkraften (älgar), CCSlope: bärkraftens förändring per år\n"
    "Density: vinterstammen per 1000 ha\n"
    "Counter: varv i följd utan bättre passning (vid en gräns slutar skattningen)";

QFont fontOf(const ravik::PanelText& t)
{
    QFont f;
    if (t.font == ravik::PanelText::Font::Courier) {
        f.setFamily(QStringLiteral("Courier New"));
        f.setStyleHint(QFont::Monospace);
    } else if (t.font == ravik::PanelText::Font::Arial) {
        f.setFamily(QStringLiteral("Arial"));
        f.setStyleHint(QFont::SansSerif);
    }
    f.setPixelSize(t.pixelSize);
    return f;
}

// A text whose top-left corner is at (x, y), as the method places its texts; with `fitWidth` a
// text that would run past the right edge is moved left to end inside it (the toolkit's fonts
// are wider than the method's).
void drawText(QPainter& p, const ravik::PanelText& t, int fitWidth = 0)
{
    p.setFont(fontOf(t));
    const QString text = QString::fromStdString(t.text);
    int x = t.x;
    if (fitWidth > 0)
        x = std::min(x, fitWidth - p.fontMetrics().horizontalAdvance(text) - 6);
    p.drawText(QPoint(x, t.y + p.fontMetrics().ascent()), text);
}

} // namespace

ProgressPanelView::ProgressPanelView(ravik::Workspace& ws, Dispatch dispatch, QWidget* parent)
    : QWidget(parent), m_ws(ws), m_dispatch(std::move(dispatch)), m_repaint(new QTimer(this))
{
    setMouseTracking(true);
    setAutoFillBackground(false);
    setCursor(Qt::WaitCursor);
    m_repaint->setInterval(RepaintMs);
    connect(m_repaint, &QTimer::timeout, this, [this] {
        if (isVisible())
            update();
    });
    m_repaint->start();
}

void ProgressPanelView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const ravik::ProgressPanelContent c = ravik::ProgressPanelItems(m_ws, width(), height());
    p.setPen(Silver);
    p.drawRect(QRect(QPoint(c.cancelLeft, c.cancelTop), QPoint(c.cancelRight, c.cancelBottom)));
    const QRect bar(QPoint(c.barLeft, c.barTop), QPoint(c.barRight, c.barBottom));
    p.drawRect(bar);
    if (c.barFill > 0)
        p.fillRect(QRect(bar.left(), bar.top(), std::min(c.barFill, bar.width()), bar.height()), Silver);
    for (const ravik::PanelText& t : c.texts)
        drawText(p, t);
}

void ProgressPanelView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && ravik::InsideCancelBox(width(), at.x(), at.y()))
        m_dispatch([this, at] { ravik::ProgressPanelClick(m_ws, width(), at.x(), at.y()); });
}

void ProgressPanelView::mouseDoubleClickEvent(QMouseEvent*)
{
    m_dispatch([this] { ravik::ProgressPanelDoubleClick(m_ws); });
}

void ProgressPanelView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    setCursor(ravik::InsideCancelBox(width(), at.x(), at.y()) ? Qt::ArrowCursor : Qt::WaitCursor);
}

FitOverlayView::FitOverlayView(ravik::Workspace& ws, ChartView* chart) : QWidget(chart), m_ws(ws), m_chart(chart)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    chart->installEventFilter(this);
    setGeometry(chart->rect());
    auto* repaint = new QTimer(this);
    repaint->setInterval(RepaintMs);
    connect(repaint, &QTimer::timeout, this, [this] {
        // The figures stand beside the plot, in room the chart keeps free for them while shown.
        const bool shown = !ravik::FitOverlayItems(m_ws, width()).empty();
        m_chart->setRightReserve(shown ? FitTextWidth : 0);
        const QString legend = shown ? QString::fromUtf8(FitLegend) : QString();
        if (m_chart->toolTip() != legend)
            m_chart->setToolTip(legend);
        if (isVisible())
            update();
    });
    repaint->start();
    raise();
}

bool FitOverlayView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_chart && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        setGeometry(m_chart->rect());
        raise();
    }
    return false;
}

void FitOverlayView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The gold bars: ± Stddens / Ravikdens of each estimate, with caps a third of the distance
    // between the first two points wide.
    const std::vector<ravik::EstimateBar> bars = ravik::EstimateBars(m_ws);
    if (!bars.empty()) {
        double cap = 6;
        if (bars.size() > 1)
            cap = std::abs(m_chart->valuePosition(bars[1].x, bars[1].y).x()
                           - m_chart->valuePosition(bars[0].x, bars[0].y).x())
                  / 3.0;
        p.setPen(QPen(Gold, 2));
        for (const ravik::EstimateBar& b : bars) {
            const QPoint top = m_chart->valuePosition(b.x, b.y * (1 + b.relativeHalfHeight));
            const QPoint bottom = m_chart->valuePosition(b.x, b.y * (1 - b.relativeHalfHeight));
            p.drawLine(top, bottom);
            p.drawLine(QPointF(top.x() - cap / 2, top.y()), QPointF(top.x() + cap / 2, top.y()));
            p.drawLine(QPointF(bottom.x() - cap / 2, bottom.y()), QPointF(bottom.x() + cap / 2, bottom.y()));
        }
    }
    p.setPen(Qt::white);
    for (const ravik::PanelText& t : ravik::FitOverlayItems(m_ws, width()))
        drawText(p, t, width());
}

} // namespace ravik::ui
