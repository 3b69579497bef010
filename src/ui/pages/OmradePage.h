#pragma once

#include <QWidget>

#include "ui/PageWidgets.h"

namespace ravik::ui {

/// The page "Område": the loaded area, its start year and calibration, the area's statistics
/// (the window state's areaGrid) and the calibration adjusters.
class OmradePage : public QWidget
{
public:
    OmradePage(const ravik::MainWindowState& state, PageWidgets& widgets);
};

} // namespace ravik::ui
