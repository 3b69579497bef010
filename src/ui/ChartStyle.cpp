/*
 * Shared helpers that turn the core's chart colours and decimal separator into Qt values and give
 * every axis the same colours and font sizes.
 */
#include "ui/ChartStyle.h"

#include <QAbstractAxis>
#include <QPixmap>

namespace ravik::ui {

QColor colour(const ravik::Rgb& c)
{
    return QColor(c.r, c.g, c.b);
}

QLocale chartLocale(char separator)
{
    // A comma selects Swedish number formatting; any other separator gives the C locale, with its
    // point.
    QLocale locale = separator == ',' ? QLocale(QLocale::Swedish, QLocale::Sweden) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QPixmap swatch(const QColor& c, int size)
{
    QPixmap p(size, size);
    p.fill(c);
    return p;
}

void styleValueAxis(QAbstractAxis* a)
{
    a->setLabelsColor(AxisText);
    a->setTitleBrush(QBrush(AxisText));
    a->setGridLineColor(GridLine);
    a->setLinePenColor(GridLine);
    QFont labels = a->labelsFont();
    // Labels at 10 pixels and titles at 12 until `setFontSizes` changes the labels.
    labels.setPixelSize(10);
    a->setLabelsFont(labels);
    QFont title = a->titleFont();
    title.setPixelSize(12);
    a->setTitleFont(title);
}

} // namespace ravik::ui
