/*
 * Brings the page widgets that PageWidgets registered in line with the workspace in one pass, run
 * by RenderPageWidgets. Labels, widget and control states, grid selections and chart states come
 * from the workspace's view, control positions from its controls, and a button's enabled state
 * from the core's ButtonAvailable. An id with no registered widget comes back null and is skipped,
 * except for the two charts given font sizes at the end. Texts, ranges and positions are written
 * only where they differ from what the widget already shows.
 */
#include "ui/PageRender.h"

#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "ui/ChartView.h"
#include "ui/PageWidgets.h"
#include "ui/TextGridView.h"
#include "ui/UpDownButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

namespace ravik::ui {

using ravik::ChartId;
using ravik::ControlId;
using ravik::LabelId;
using ravik::WidgetId;

namespace {

// Makes every line break a single LF: CRLF pairs are replaced first, then lone CRs, so "a\r\nb"
// and "a\rb" both become "a\nb"; reversing the two steps would turn each CRLF into two breaks.
QString displayText(const std::string& text)
{
    QString s = QString::fromStdString(text);
    if (s.contains(QLatin1Char('\r'))) {
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return s;
}

void renderLabels(const PageWidgets& widgets, const ravik::MainWindowState& v)
{
    for (int i = 0; i < ravik::LabelCount; ++i) {
        QLabel* l = widgets.label(static_cast<LabelId>(i));
        if (!l)
            continue;
        const QString text = displayText(v.labels[static_cast<std::size_t>(i)]);
        if (l->text() != text)
            l->setText(text);
        l->setVisible(v.labelStates[static_cast<std::size_t>(i)].visible);
        l->setEnabled(v.labelStates[static_cast<std::size_t>(i)].enabled);
    }
}

// A button's enabled state is the core's answer for it; other widgets have theirs in the state.
void renderWidgets(const PageWidgets& widgets, const ravik::Workspace& ws)
{
    for (int i = 0; i < ravik::WidgetCount; ++i) {
        const auto id = static_cast<WidgetId>(i);
        QWidget* w = widgets.widget(id);
        if (!w)
            continue;
        const ravik::WidgetState& st = ws.view.widget(id);
        w->setVisible(st.visible);
        w->setEnabled(widgets.isButton(id) ? ravik::ButtonAvailable(ws, id) : st.enabled);
    }
}

// Shows a control's position with its own signals blocked: only a person's change reaches the core.
void showPosition(QWidget* w, const ravik::Controls& controls, ControlId id)
{
    const int position = controls[id];
    if (auto* s = qobject_cast<QSlider*>(w)) {
        const QSignalBlocker block(s);
        // The range is updated before the value, so setValue is not clamped by an old range: with
        // an old range of 0–10 and a new one of 0–20, position 15 would otherwise show as 10.
        if (s->minimum() != controls.min(id) || s->maximum() != controls.max(id))
            s->setRange(controls.min(id), controls.max(id));
        if (s->value() != position)
            s->setValue(position);
    } else if (auto* u = qobject_cast<UpDownButtons*>(w)) {
        u->setRange(controls.min(id), controls.max(id));
        u->setValue(position);
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        const QSignalBlocker block(c);
        // Any non-zero position shows as checked, matching the 1 or 0 that makeCheckBox writes
        // back.
        if (c->isChecked() != (position != 0))
            c->setChecked(position != 0);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        const QSignalBlocker block(combo);
        // A position past the last item, such as 5 with 3 items, leaves the current index
        // unchanged.
        if (combo->currentIndex() != position && position < combo->count())
            combo->setCurrentIndex(position);
    }
}

void renderControls(const PageWidgets& widgets, const ravik::Workspace& ws)
{
    for (int i = 0; i < ravik::ControlCount; ++i) {
        const auto id = static_cast<ControlId>(i);
        QWidget* w = widgets.control(id);
        if (!w)
            continue;
        showPosition(w, ws.controls, id);
        const ravik::WidgetState& st = ws.view.control(id);
        w->setVisible(st.visible);
        w->setEnabled(st.enabled);
        // A caption, when the control has one, hides and disables together with its control.
        if (QLabel* caption = widgets.caption(id)) {
            caption->setVisible(st.visible);
            caption->setEnabled(st.enabled);
        }
    }
}

void renderGrids(const PageWidgets& widgets, const ravik::MainWindowState& v)
{
    for (auto& [id, grid] : widgets.grids()) {
        const ravik::GridSelection none;
        // Only StringGrid2 and Stringgrid5 have selections in the state; every other grid renders
        // with a default GridSelection, which is created inside the loop so `selected` never
        // refers to a destroyed object.
        const ravik::GridSelection& selected = id == WidgetId::StringGrid2   ? v.targetsSelection
                                               : id == WidgetId::Stringgrid5 ? v.goalsSelection
                                                                             : none;
        grid->render(selected.column, selected.row);
    }
}

void renderCharts(const PageWidgets& widgets, const ravik::MainWindowState& v)
{
    for (int i = 0; i < ravik::ChartCount; ++i) {
        ChartView* c = widgets.chart(static_cast<ChartId>(i));
        if (!c)
            continue;
        const ravik::ChartState& st = v.charts[static_cast<std::size_t>(i)];
        c->setDecimalSeparator(v.decimalSeparator);
        c->render(st);
        c->setVisible(st.visible);
    }
    // These two calls do not check for null, so Chart5 and Chart8 must both have been made before
    // any render.
    widgets.chart(ChartId::Chart5)->setFontSizes(v.fonts.chart5Axis, v.fonts.chart5Legend);
    widgets.chart(ChartId::Chart8)->setFontSizes(v.fonts.chart8Axis, v.fonts.chart8Legend);
}

} // namespace

void RenderPageWidgets(const PageWidgets& widgets, const ravik::Workspace& ws)
{
    const ravik::MainWindowState& v = ws.view;
    renderLabels(widgets, v);
    renderWidgets(widgets, ws);
    renderControls(widgets, ws);
    renderGrids(widgets, v);
    renderCharts(widgets, v);
}

} // namespace ravik::ui
