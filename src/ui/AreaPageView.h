#pragma once

#include "app/state/AreaPage.h"

class QComboBox;
class QGroupBox;

namespace ravik::ui {

// The parts of the page "Område" that follow an imported area: the entries of the start-year
// list and the statistics group around the area's grid.

/// Gives the list the core's entries (only when they changed, with its signals blocked, so that
/// no user change is reported) and selects `selected` (none when below 0).
void renderStartYears(QComboBox* list, const ravik::AreaPageState& page, int selected);

/// The statistics group's caption and visibility.
void renderStatisticsGroup(QGroupBox* group, const ravik::AreaPageState& page);

} // namespace ravik::ui
