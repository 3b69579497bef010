#pragma once

#include <QWidget>

#include "ui/PageWidgets.h"

namespace ravik::ui {

/// The model page "Markanvändning": the land-use chart, the areas of the land types and the
/// quality of the other land.
class MarkanvandningPage : public QWidget
{
public:
    explicit MarkanvandningPage(PageWidgets& widgets);
};

} // namespace ravik::ui
