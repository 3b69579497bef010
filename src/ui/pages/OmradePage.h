#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;

#include "ui/PageWidgets.h"

namespace ravik::ui {

class SurveyGroup;
class TextGridView;

/// The page "Område": the loaded area, its start year and calibration, the area's statistics
/// (the window state's areaGrid), the population surveys ("Inventeringar") and the calibration
/// adjusters.
class OmradePage : public QWidget
{
public:
    OmradePage(const ravik::MainWindowState& state, PageWidgets& widgets);

    /// Shows the start-year entries (with entry `startYear` selected) and the statistics group
    /// as the core has them.
    void render(const ravik::MainWindowState& state, int startYear);

private:
    QComboBox* m_startYears = nullptr;
    QGroupBox* m_statistics = nullptr;
    SurveyGroup* m_surveys = nullptr;
    TextGridView* m_grid = nullptr;
};

} // namespace ravik::ui
