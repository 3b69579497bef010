#include "ui/DarkTheme.h"

#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace ravik::ui {

namespace {

// The colours of a tick box on the dark theme: a light frame (the style darkens the window
// colour for it), a base a step above the window and a white mark.
QPalette boxPalette(QPalette p)
{
    p.setColor(QPalette::Window, QColor(150, 150, 156));
    p.setColor(QPalette::Base, QColor(62, 62, 66));
    p.setColor(QPalette::Disabled, QPalette::Window, QColor(95, 95, 100));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(48, 48, 51));
    p.setColor(QPalette::Text, Qt::white);
    return p;
}

// Fusion draws a menu's check marks with the menu's own colours: a frame darker than the dark
// menu and a grey mark, hardly seen, and a choice of a group as a small dot with nothing beside
// the others. Every checkable menu entry gets a tick box in the check boxes' colours.
class MenuCheckStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuItem)
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
                item && item->checkType == QStyleOptionMenuItem::Exclusive) {
                QStyleOptionMenuItem box = *item;
                box.checkType = QStyleOptionMenuItem::NonExclusive;
                QProxyStyle::drawControl(element, &box, painter, widget);
                return;
            }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if ((element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) && qobject_cast<const QMenu*>(widget)) {
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                QStyleOptionButton box = *button;
                box.palette = boxPalette(box.palette);
                QProxyStyle::drawPrimitive(element, &box, painter, widget);
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

void applyDarkTheme(QApplication& app)
{
    app.setStyle(new MenuCheckStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    QPalette p;
    const QColor window(45, 45, 48);
    const QColor base(30, 30, 32);
    const QColor text(225, 225, 225);
    const QColor disabledText = DisabledText;
    const QColor highlight(42, 110, 170);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabledText);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(58, 58, 62));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(110, 170, 230));
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, QColor(70, 70, 74));
    p.setColor(QPalette::Midlight, QColor(62, 62, 66));
    p.setColor(QPalette::Mid, QColor(40, 40, 42));
    p.setColor(QPalette::Dark, QColor(25, 25, 26));
    p.setColor(QPalette::Shadow, Qt::black);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Button, QColor(50, 50, 53));
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(70, 70, 74));
    app.setPalette(p);

    // The style draws a check box's frame a shade darker than the window and fills it with the
    // base colour, which on this dark theme leaves an unticked box all but invisible: the boxes
    // get a lighter window colour (their frame) and a base a step above the window.
    QPalette boxes = boxPalette(p);
    boxes.setColor(QPalette::Text, text);
    app.setPalette(boxes, "QCheckBox");
}

QString toolWindowStyleSheet(int fontPixels)
{
    return fontPixels > 0 ? QStringLiteral("QWidget { font-size: %1px; }").arg(fontPixels) : QString();
}

QString windowStyleSheet(int fontPixels)
{
    return QStringLiteral(
               "QWidget { font-size: %1px; }"
               "QTabWidget::pane { border: 1px solid #2a2a2c; top: -1px; }"
               // The condensed face keeps every tab of both page controls in sight with large text.
               "QTabBar { font-family: \"DejaVu Sans Condensed\", sans-serif; }"
               "QTabBar::tab { background: #3a3a3e; color: #e1e1e1; border: 1px solid #2a2a2c;"
               "  padding: 3px 6px; margin-right: 1px; border-radius: 2px; }"
               "QTabBar::tab:selected { background: #2a6eaa; color: white; }"
               "QTabBar::tab:hover:!selected { background: #48484d; }"
               "QGroupBox { border: 1px solid #5a5a5e; border-radius: 3px; margin-top: 0.7em; padding-top: 0.2em; }"
               "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"
               "QTableWidget { gridline-color: #4a4a4e; font-family: \"DejaVu Sans Condensed\", sans-serif; }"
               "QTableWidget::item { padding: 0px 2px; }"
               "QScrollArea { border: none; }")
        .arg(fontPixels);
}

} // namespace ravik::ui
