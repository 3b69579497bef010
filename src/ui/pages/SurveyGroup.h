#pragma once

#include <QDialog>
#include <QWidget>

#include "app/area/SurveyEntry.h"
#include "app/state/AreaPage.h"
#include "ui/PageWidgets.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ravik::ui {

/// The dialog "Ny inventering": the year, the density, the CV or 95 % interval and the method of
/// one survey. It only collects the texts; the core reads and refuses them.
class SurveyEntryDialog : public QDialog
{
public:
    explicit SurveyEntryDialog(QWidget* parent = nullptr);

    /// What the fields hold now.
    ravik::SurveyEntry entry() const;
    /// Fills the fields (the tests, and nothing else, type this way).
    void setEntry(const ravik::SurveyEntry& entry);

private:
    QLineEdit* m_year = nullptr;
    QLineEdit* m_density = nullptr;
    QLineEdit* m_spread = nullptr;
    QComboBox* m_method = nullptr;
};

/// The part "Inventeringar" of the page "Område": the area's population surveys as a table
/// (År, Älgar/1000 ha, CV, Metod, Källa; the data server's rows in italics) with its caption,
/// "Lägg till …" beside it,
/// which asks for a survey in the dialog "Ny inventering", and "Ta bort" for the selected row.
/// The core reads, refuses, keeps and shows the surveys; the group forwards and renders.
class SurveyGroup : public QWidget
{
public:
    explicit SurveyGroup(Dispatch dispatch);

    void render(const ravik::AreaPageState& page);
    /// No more than the least it needs: the page lays out height for width (its area name wraps)
    /// from the hints, and its stretch gives the table what the statistics leave.
    QSize sizeHint() const override { return minimumSizeHint(); }

    /// Hands the dialog's entry to the core; true when the core took it.
    bool submit(const ravik::SurveyEntry& entry);

private:
    void add();
    void remove();

    Dispatch m_dispatch;
    QTableWidget* m_table = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    std::vector<ravik::SurveyRowText> m_shown;
};

} // namespace ravik::ui
