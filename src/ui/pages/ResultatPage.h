#pragma once

#include <QWidget>

#include "ui/PageWidgets.h"

namespace ravik::ui {

/// The page "Resultat och utvärdering": the evaluation of the latest season (the window state's
/// evaluationGrid).
class ResultatPage : public QWidget
{
public:
    ResultatPage(const ravik::MainWindowState& state, PageWidgets& widgets);
};

} // namespace ravik::ui
