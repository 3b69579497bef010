#pragma once

#include <QWidget>

#include "ui/PageWidgets.h"

namespace ravik::ui {

/// The model page "Rovdjur": the predator chart, drawn with the mouse (wolves with the left
/// button, bears with the right), and the predators' kill rates.
class RovdjurPage : public QWidget
{
public:
    explicit RovdjurPage(PageWidgets& widgets);
};

} // namespace ravik::ui
