#include "ui/UpDownButtons.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ravik::ui {

UpDownButtons::UpDownButtons(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFixedSize(22, 13);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { press(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { press(-1); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void UpDownButtons::setRange(int min, int max)
{
    m_min = min;
    m_max = std::max(min, max);
}

void UpDownButtons::press(int direction)
{
    emit stepped(direction);
    const int v = std::clamp(m_value + direction * m_step, m_min, m_max);
    if (v != m_value)
        emit userChanged(v);
}

} // namespace ravik::ui
