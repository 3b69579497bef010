#pragma once

#include <QWidget>

#include "ui/PageWidgets.h"

namespace ravik::ui {

/// The model page "Reproduktion": the fecundity bars (edited by clicking them) and the sex ratio.
class ReproduktionPage : public QWidget
{
public:
    explicit ReproduktionPage(PageWidgets& widgets);
};

} // namespace ravik::ui
