#pragma once

#include <QWidget>

#include "ui/PageWidgets.h"

namespace ravik::ui {

/// The model page "Annan dödlighet": the mortality chart, the bull, female, calf and cow-risk
/// rates, and the help of the mortality rates and of health.
class DodlighetPage : public QWidget
{
public:
    explicit DodlighetPage(PageWidgets& widgets);
};

} // namespace ravik::ui
