#include "ui/pages/ResultatPage.h"

#include "ui/TextGridView.h"

#include <QVBoxLayout>

namespace ravik::ui {

ResultatPage::ResultatPage(const ravik::MainWindowState& state, PageWidgets& widgets)
{
    auto* layout = pageColumn(this, 0);
    TextGridView* table = widgets.makeGrid(ravik::WidgetId::Tabell_utv, 5, 11);
    table->setCellSource([&state](int c, int r) { return state.evaluationGrid.cell(c, r); });
    table->setFixedTitles(true, true);
    // The longest row titles take two lines rather than being cut.
    table->setWordWrap(true);
    layout->addWidget(table);
}

} // namespace ravik::ui
