/*
 * Builds the pages' widgets from the core's names, captions and hints, stores each one in the
 * id-indexed table for its kind, and connects its user signal to a core call that runs through the
 * stored dispatch function. Sliders, up-down controls and checkboxes write a position with
 * Controls::userSet. Buttons and spin buttons call ButtonClick or SpinButtonClick, and are listed
 * in m_buttons so that the render takes their enabled state from ButtonAvailable. Grids are also
 * kept in m_grids in the order they were made, and making an id a second time replaces its table
 * slot.
 */
#include "ui/PageWidgets.h"

#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "ui/ChartView.h"
#include "ui/TextGridView.h"
#include "ui/UpDownButtons.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace ravik::ui {

using ravik::ChartId;
using ravik::ControlId;
using ravik::LabelId;
using ravik::WidgetId;

QString qtext(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// The layout is created on `page`, so `page` must not have one already; the scroll area takes
// `content`, and because the widget is resizable, content grows with the area and scrolls once its
// minimum size exceeds the area.
void fillWithScrolled(QWidget* page, QWidget* content)
{
    auto* area = new QScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(area);
}

QVBoxLayout* pageColumn(QWidget* w, int margin)
{
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(margin, margin, margin, margin);
    l->setSpacing(3);
    return l;
}

// m_positions is a reference, so the caller's Controls must outlive this object; the makers read
// each control's range and current position from it when they build the widget.
PageWidgets::PageWidgets(const ravik::Controls& controls, Dispatch dispatch)
    : m_positions(controls), m_dispatch(std::move(dispatch))
{
}

QLabel* PageWidgets::makeLabel(LabelId id)
{
    return addLabel(id, new QLabel);
}

QLabel* PageWidgets::addLabel(LabelId id, QLabel* l)
{
    l->setObjectName(qtext(ravik::labelName(id)));
    m_labels[static_cast<std::size_t>(id)] = l;
    return l;
}

QLabel* PageWidgets::makeStatic(WidgetId id)
{
    auto* l = new QLabel(qtext(ravik::widgetText(id).caption));
    l->setObjectName(qtext(ravik::widgetName(id)));
    l->setToolTip(qtext(ravik::widgetText(id).hint));
    m_widgets[static_cast<std::size_t>(id)] = l;
    return l;
}

// When the core gives an empty caption, nothing is created or registered, and the render leaves
// that control without a caption.
QLabel* PageWidgets::captionOf(ControlId id)
{
    const ravik::FixedText& t = ravik::controlText(id);
    if (t.caption.empty())
        return nullptr;
    auto* l = new QLabel(qtext(t.caption));
    l->setToolTip(qtext(t.hint));
    m_captions[static_cast<std::size_t>(id)] = l;
    return l;
}

QSlider* PageWidgets::makeSlider(ControlId id)
{
    auto* s = new QSlider(Qt::Horizontal);
    s->setObjectName(qtext(ravik::Controls::info(id).name));
    // The range is set before the value, so the initial position is not clamped to QSlider's
    // default range of 0–99 (a position of 150 in 0–200, for example).
    s->setRange(m_positions.min(id), m_positions.max(id));
    s->setValue(m_positions[id]);
    s->setToolTip(qtext(ravik::controlText(id).hint));
    s->setMinimumWidth(90);
    // The slider is connected only after its initial setValue, so building it sends nothing to the
    // core; after that, valueChanged fires on every change, which is why the render blocks this
    // slider's signals while it sets the position.
    QObject::connect(s, &QSlider::valueChanged, s, [this, id](int v) {
        // The inner lambda captures id and v by reference, so dispatch must call it before the
        // outer lambda returns and must not keep it.
        m_dispatch([&](ravik::Workspace& ws) { ws.controls.userSet(id, v); });
    });
    addControl(id, s);
    return s;
}

UpDownButtons* PageWidgets::makeUpDown(ControlId id)
{
    auto* u = new UpDownButtons;
    u->setObjectName(qtext(ravik::Controls::info(id).name));
    u->setRange(m_positions.min(id), m_positions.max(id));
    u->setStep(ravik::controlStep(id));
    u->setValue(m_positions[id]);
    u->setToolTip(qtext(ravik::controlText(id).hint));
    QObject::connect(u, &UpDownButtons::userChanged, u, [this, id](int v) {
        m_dispatch([&](ravik::Workspace& ws) { ws.controls.userSet(id, v); });
    });
    addControl(id, u);
    return u;
}

UpDownButtons* PageWidgets::makeSpinButton(WidgetId id)
{
    auto* u = new UpDownButtons;
    u->setObjectName(qtext(ravik::widgetName(id)));
    u->setToolTip(qtext(ravik::widgetText(id).hint));
    // A spin button has no position of its own: each step sends only a direction to
    // SpinButtonClick.
    QObject::connect(u, &UpDownButtons::stepped, u, [this, id](int direction) {
        m_dispatch([&](ravik::Workspace& ws) { ravik::SpinButtonClick(ws, id, direction); });
    });
    m_widgets[static_cast<std::size_t>(id)] = u;
    m_buttons.push_back(id);
    return u;
}

QCheckBox* PageWidgets::makeCheckBox(ControlId id)
{
    auto* c = new QCheckBox(qtext(ravik::controlText(id).caption));
    c->setObjectName(qtext(ravik::Controls::info(id).name));
    c->setToolTip(qtext(ravik::controlText(id).hint));
    QObject::connect(c, &QCheckBox::toggled, c, [this, id](bool on) {
        m_dispatch([&](ravik::Workspace& ws) { ws.controls.userSet(id, on ? 1 : 0); });
    });
    addControl(id, c);
    return c;
}

QPushButton* PageWidgets::makeButton(WidgetId id)
{
    auto* b = new QPushButton(qtext(ravik::widgetText(id).caption));
    b->setObjectName(qtext(ravik::widgetName(id)));
    b->setToolTip(qtext(ravik::widgetText(id).hint));
    // The help buttons ("?", "i") are small squares.
    if (ravik::widgetText(id).caption == "?" || ravik::widgetText(id).caption == "i")
        b->setFixedWidth(26);
    QObject::connect(b, &QPushButton::clicked, b,
                     [this, id] { m_dispatch([&](ravik::Workspace& ws) { ravik::ButtonClick(ws, id); }); });
    m_widgets[static_cast<std::size_t>(id)] = b;
    m_buttons.push_back(id);
    return b;
}

QGroupBox* PageWidgets::makeGroup(WidgetId id)
{
    auto* g = new QGroupBox(qtext(ravik::widgetText(id).caption));
    g->setObjectName(qtext(ravik::widgetName(id)));
    m_widgets[static_cast<std::size_t>(id)] = g;
    return g;
}

QWidget* PageWidgets::makePanel(WidgetId id)
{
    auto* p = new QWidget;
    p->setObjectName(qtext(ravik::widgetName(id)));
    m_widgets[static_cast<std::size_t>(id)] = p;
    return p;
}

ChartView* PageWidgets::makeChart(ChartId id)
{
    auto* c = new ChartView;
    // Chart names count from 1, so ChartId 0 becomes "Chart1".
    c->setObjectName(QStringLiteral("Chart%1").arg(static_cast<int>(id) + 1));
    m_charts[static_cast<std::size_t>(id)] = c;
    return c;
}

TextGridView* PageWidgets::makeGrid(WidgetId id, int columns, int rows)
{
    auto* g = new TextGridView(columns, rows);
    g->setObjectName(qtext(ravik::widgetName(id)));
    // The grid receives a function instead of fixed widths; the core computes the column widths
    // for this grid id from whatever width the grid passes in.
    g->setColumnWidths([id](int width) { return ravik::gridColumnWidths(id, width); });
    m_widgets[static_cast<std::size_t>(id)] = g;
    m_grids.emplace_back(id, g);
    return g;
}

void PageWidgets::addControl(ControlId id, QWidget* widget)
{
    // This only records the widget; no signal is connected, so a control made elsewhere must wire
    // its own user events to the dispatch.
    m_controlWidgets[static_cast<std::size_t>(id)] = widget;
}

bool PageWidgets::isButton(WidgetId id) const
{
    return std::find(m_buttons.begin(), m_buttons.end(), id) != m_buttons.end();
}

} // namespace ravik::ui
