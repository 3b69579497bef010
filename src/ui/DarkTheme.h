#pragma once

#include <QColor>
#include <QString>

class QApplication;

namespace ravik::ui {

/// Text that cannot be used now (disabled labels, grid titles): 4,5:1 or more against every
/// background of the theme, the title cells' included, as WCAG AA asks of text.
inline const QColor DisabledText(165, 165, 165);
/// The arrows of buttons that cannot be pressed now: dimmer than text, still 3:1 or more.
inline const QColor DisabledArrow(140, 140, 144);

/// The program's dark look: the Fusion style with a dark palette.
void applyDarkTheme(QApplication& app);

/// The style of the main window's client area: flat button-like tabs, compact grid cells and
/// the window's font height. (A style sheet fixes the fonts of the widgets it styles, so the
/// font height is part of it rather than set on the window.)
QString windowStyleSheet(int fontPixels);
/// The style sheet of a window the main window opens: the text height `fontPixels`, or the
/// toolkit's own for 0.
QString toolWindowStyleSheet(int fontPixels);

} // namespace ravik::ui
