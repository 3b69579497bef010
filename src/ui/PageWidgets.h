#pragma once

#include <QString>

#include <array>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/state/Workspace.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;
class QWidget;

namespace ravik::ui {

class ChartView;
class TextGridView;
class UpDownButtons;

/// Runs a core call at the window's event boundary, handing it the workspace.
using Dispatch = std::function<void(const std::function<void(ravik::Workspace&)>&)>;

/// The widgets of the pages, by the core's ids. Each maker builds a widget from the core's
/// captions and hints, wires its user events to the core through the dispatch function and
/// registers it, so that the window's render finds it and mirrors the core's state on it.
class PageWidgets
{
public:
    PageWidgets(const ravik::Controls& controls, Dispatch dispatch);

    const Dispatch& dispatch() const { return m_dispatch; }

    QLabel* makeLabel(ravik::LabelId id);
    /// Registers a label of a kind of its own (made by the page) for the core's label `id`.
    QLabel* addLabel(ravik::LabelId id, QLabel* label);
    QLabel* makeStatic(ravik::WidgetId id);
    QSlider* makeSlider(ravik::ControlId id);
    UpDownButtons* makeUpDown(ravik::ControlId id);
    UpDownButtons* makeSpinButton(ravik::WidgetId id);
    QCheckBox* makeCheckBox(ravik::ControlId id);
    QPushButton* makeButton(ravik::WidgetId id);
    QGroupBox* makeGroup(ravik::WidgetId id);
    QWidget* makePanel(ravik::WidgetId id);
    ChartView* makeChart(ravik::ChartId id);
    /// The caption beside a control (none when the core gives it none).
    QLabel* captionOf(ravik::ControlId id);
    TextGridView* makeGrid(ravik::WidgetId id, int columns, int rows);
    /// Registers a control made elsewhere (a list).
    void addControl(ravik::ControlId id, QWidget* widget);

    QLabel* label(ravik::LabelId id) const { return m_labels[static_cast<std::size_t>(id)]; }
    QWidget* widget(ravik::WidgetId id) const { return m_widgets[static_cast<std::size_t>(id)]; }
    QWidget* control(ravik::ControlId id) const { return m_controlWidgets[static_cast<std::size_t>(id)]; }
    QLabel* caption(ravik::ControlId id) const { return m_captions[static_cast<std::size_t>(id)]; }
    ChartView* chart(ravik::ChartId id) const { return m_charts[static_cast<std::size_t>(id)]; }
    /// The grids, in the order they were made.
    const std::vector<std::pair<ravik::WidgetId, TextGridView*>>& grids() const { return m_grids; }
    /// Whether the widget is a button, whose enabled state the core answers on its own.
    bool isButton(ravik::WidgetId id) const;

private:
    const ravik::Controls& m_positions;
    Dispatch m_dispatch;
    std::array<QLabel*, ravik::LabelCount> m_labels{};
    std::array<QWidget*, ravik::WidgetCount> m_widgets{};
    std::array<QWidget*, ravik::ControlCount> m_controlWidgets{};
    std::array<QLabel*, ravik::ControlCount> m_captions{};
    std::array<ChartView*, ravik::ChartCount> m_charts{};
    std::vector<std::pair<ravik::WidgetId, TextGridView*>> m_grids;
    std::vector<ravik::WidgetId> m_buttons;
};

/// A page's content in a frameless scroll area filling `page`: a page never clips what it
/// holds, at any window size or text size.
void fillWithScrolled(QWidget* page, QWidget* content);
/// A vertical layout of `w` with the pages' margins and spacing.
QVBoxLayout* pageColumn(QWidget* w, int margin = 4);
/// A core text as Qt text.
QString qtext(std::string_view s);

} // namespace ravik::ui
