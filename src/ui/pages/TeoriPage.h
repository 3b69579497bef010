#pragma once

#include <QWidget>

#include "ui/PageWidgets.h"

namespace ravik::ui {

/// The page "Teori och Strategi": the strategy bars, the computed harvest and reproduction, and
/// the summary of the hunt and the population (the window state's summaryGrid).
class TeoriPage : public QWidget
{
public:
    TeoriPage(const ravik::MainWindowState& state, PageWidgets& widgets);
};

} // namespace ravik::ui
