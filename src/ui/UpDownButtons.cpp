/*
 * Builds two stacked arrow buttons with drawn icons and turns each click into a step of plus or
 * minus one, including the repeated clicks while a button is held. The widget keeps a range, a
 * step and a shown value but never moves the value itself: press works out the asked position from
 * them, and only setValue changes it. The stepped signal goes out on every press, while
 * userChanged goes out only when the clamped position differs from the shown one.
 */
#include "ui/UpDownButtons.h"

#include "ui/DarkTheme.h"
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ravik::ui {

namespace {

// A small filled arrow, light while the button can be pressed and grey when it cannot: the
// style's own arrows are drawn too dark to see on the dark theme.
QIcon arrow(bool up)
{
    // One pixmap per mode, so Qt shows the grey arrow by itself when a button is disabled.
    QIcon icon;
    for (auto [mode, colour] : {std::pair{QIcon::Normal, QColor(225, 225, 225)},
                                std::pair{QIcon::Disabled, DisabledArrow}}) {
        QPixmap image(10, 6);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(up ? QPolygonF{{0, 6}, {5, 0}, {10, 6}} : QPolygonF{{0, 0}, {5, 6}, {10, 0}});
        p.end();
        icon.addPixmap(image, mode);
    }
    return icon;
}

} // namespace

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
    m_up->setIcon(arrow(true));
    m_down->setIcon(arrow(false));
    for (QToolButton* b : {m_up, m_down})
        b->setIconSize(QSize(10, 6));
    connect(m_up, &QToolButton::clicked, this, [this] { press(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { press(-1); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void UpDownButtons::setRange(int min, int max)
{
    m_min = min;
    // A max below min collapses the range to min alone: setRange(5, 2) gives 5 to 5.
    m_max = std::max(min, max);
}

void UpDownButtons::press(int direction)
{
    emit stepped(direction);
    // With value 98, step 5 and max 100, an up press asks for 100; at 100 the same press asks for
    // nothing new, so only stepped is emitted.
    const int v = std::clamp(m_value + direction * m_step, m_min, m_max);
    if (v != m_value)
        emit userChanged(v);
}

} // namespace ravik::ui
