#pragma once

#include <functional>

#include <QWidget>

class QTimer;

namespace ravik {
class Workspace;
}

namespace ravik::ui {

/// Draws the estimation's progress panel over the charts from the core's panel content, and
/// hands its clicks to the core: a click in "Avbryt" stops the estimation, a double click sends
/// the panel behind the charts.
class ProgressPanelView : public QWidget
{
    Q_OBJECT
public:
    using Dispatch = std::function<void(const std::function<void()>&)>;
    ProgressPanelView(ravik::Workspace& ws, Dispatch dispatch, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    ravik::Workspace& m_ws;
    Dispatch m_dispatch;
    QTimer* m_repaint = nullptr;
};

/// Draws the fit text and the gold bars of the estimates onto the population chart, over the
/// chart it is laid on; it takes no mouse events.
class FitOverlayView : public QWidget
{
    Q_OBJECT
public:
    FitOverlayView(ravik::Workspace& ws, class ChartView* chart);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ravik::Workspace& m_ws;
    ChartView* m_chart;
};

} // namespace ravik::ui
