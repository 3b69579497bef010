#pragma once

#include <QColor>
#include <QLocale>

#include "app/state/ChartState.h"

class QAbstractAxis;
class QPixmap;

namespace ravik::ui {

/// The light grey of axis labels, titles and legend texts on the dark chart backgrounds.
inline const QColor AxisText(205, 205, 205);
/// The grid lines and axis lines.
inline const QColor GridLine(72, 72, 76);

/// A colour of the core's chart state.
QColor colour(const ravik::Rgb& c);
/// Numbers as a person reads them, without a group separator: years stay "2025".
QLocale chartLocale(char separator);
/// A small square of a series' colour, as the legend shows it.
QPixmap swatch(const QColor& c, int size);
/// Gives a value or category axis the charts' colours and label sizes.
void styleValueAxis(QAbstractAxis* a);

} // namespace ravik::ui
