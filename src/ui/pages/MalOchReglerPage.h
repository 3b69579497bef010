#pragma once

#include <QWidget>

#include "ui/PageWidgets.h"

namespace ravik::ui {

/// The page "Mål och Regler": the goals table with the goals not met marked, and the rules table
/// (the window state's goalsGrid, goalsUnmet and rulesGrid).
class MalOchReglerPage : public QWidget
{
public:
    MalOchReglerPage(const ravik::MainWindowState& state, PageWidgets& widgets);
};

} // namespace ravik::ui
