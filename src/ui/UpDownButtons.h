#pragma once

#include <QWidget>

class QToolButton;

namespace ravik::ui {

/// A pair of small arrow buttons, one above the other, that step a position up or down. It
/// shows no value of its own (a label beside it does) and never changes its position by
/// itself: it reports the position a press asks for, and the core decides.
class UpDownButtons : public QWidget
{
    Q_OBJECT
public:
    explicit UpDownButtons(QWidget* parent = nullptr);

    void setRange(int min, int max);
    void setStep(int step) { m_step = step; }
    /// Sets the position shown, without any signal.
    void setValue(int value) { m_value = value; }
    int value() const { return m_value; }

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    /// The person pressed an arrow: the position asked for, clamped to the range.
    void userChanged(int value);
    /// The person pressed an arrow, for buttons that are not positions (+1 up, −1 down).
    void stepped(int direction);

private:
    void press(int direction);

    QToolButton* m_up;
    QToolButton* m_down;
    int m_min = 0;
    int m_max = 100;
    int m_step = 1;
    int m_value = 0;
};

} // namespace ravik::ui
