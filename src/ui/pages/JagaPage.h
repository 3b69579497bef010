#pragma once

#include <QWidget>

#include "ui/PageWidgets.h"

namespace ravik::ui {

/// The model page "Jaga": the hunt's check boxes, the season's targets with their spin
/// buttons, the season buttons and "Återställ", and the targets grid (the window state's
/// targetsGrid, typed into where the core allows it).
class JagaPage : public QWidget
{
public:
    JagaPage(const ravik::MainWindowState& state, PageWidgets& widgets);
};

} // namespace ravik::ui
