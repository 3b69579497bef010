#pragma once

#include <QWidget>

#include "ui/PageWidgets.h"

namespace ravik::ui {

/// The model page "Slaktvikt": the slaughter-weight bars (edited by clicking them) and the two
/// weight constants.
class SlaktviktPage : public QWidget
{
public:
    explicit SlaktviktPage(PageWidgets& widgets);
};

} // namespace ravik::ui
