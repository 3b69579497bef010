#pragma once

#include <QString>

class QApplication;

namespace ravik::ui {

/// The program's dark look: the Fusion style with a dark palette.
void applyDarkTheme(QApplication& app);

/// The style of the main window's client area: flat button-like tabs, compact grid cells and
/// the window's font height. (A style sheet fixes the fonts of the widgets it styles, so the
/// font height is part of it rather than set on the window.)
QString windowStyleSheet(int fontPixels);

} // namespace ravik::ui
