#pragma once

#include <QObject>

#include "outlook/PlanView.h"

class QChart;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace ravik::ui {

/// The planner's widgets in the window "Prognos med osäkerhet": the group "Mål" (the goal, the
/// level, the plan's seasons and the bounds of the decision, with the button "Föreslå
/// avskjutning") and the page of its answer (the sentence for the meeting, the trade-off curve
/// and the harvest in animals per class and season). It renders the core's PlanPanel and reads
/// the fields back; the window runs the search.
class PlanPanelView
{
public:
    PlanPanelView();

    QGroupBox* goalBox() const { return m_box; }
    QWidget* answerPage() const { return m_answer; }
    QPushButton* proposeButton() const { return m_propose; }
    QLineEdit* goalLowField() const { return m_goalLow; }
    QLineEdit* goalHighField() const { return m_goalHigh; }
    QLineEdit* yearsField() const { return m_years; }
    QLineEdit* bullShareField() const { return m_bullShare; }
    QLineEdit* calvesPerCowField() const { return m_calvesPerCow; }
    QLabel* sentenceLabel() const { return m_sentence; }
    QChart* curveChart() const { return m_curve; }
    QTableWidget* harvestTable() const { return m_harvest; }

    void showFields(const ravik::PlanFields& f, const std::string& goalLow, const std::string& goalHigh);
    void readFields(ravik::PlanFields& f, std::string& goalLow, std::string& goalHigh) const;
    void render(const ravik::PlanPanel& panel);

private:
    QGroupBox* m_box = nullptr;
    QWidget* m_answer = nullptr;
    QPushButton* m_propose = nullptr;
    QLineEdit *m_goalLow = nullptr, *m_goalHigh = nullptr;
    QLineEdit *m_bullShare = nullptr, *m_calvesPerCow = nullptr, *m_floor = nullptr;
    QLineEdit *m_level = nullptr, *m_years = nullptr;
    QLineEdit *m_quotaLow = nullptr, *m_quotaHigh = nullptr;
    QLineEdit *m_calvesLow = nullptr, *m_calvesHigh = nullptr;
    QLineEdit *m_bullsLow = nullptr, *m_bullsHigh = nullptr;
    QLabel* m_sentence = nullptr;
    QChart* m_curve = nullptr;
    QTableWidget* m_harvest = nullptr;
};

} // namespace ravik::ui
