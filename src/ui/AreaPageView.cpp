/*
 * Pushes the core's area-page state into the start-year list and the statistics group, changing
 * each widget only where what it shows differs from the state.
 */
#include "ui/AreaPageView.h"

#include <QComboBox>
#include <QGroupBox>
#include <QSignalBlocker>

namespace ravik::ui {

void renderStartYears(QComboBox* list, const ravik::AreaPageState& page, int selected)
{
    if (!list)
        return;
    const QSignalBlocker block(list);
    // The list is rebuilt only when its count or any entry's text differs, so an unchanged list
    // keeps its items and its current selection.
    bool same = list->count() == static_cast<int>(page.startYears.size());
    for (int i = 0; same && i < list->count(); ++i)
        same = list->itemText(i) == QString::fromStdString(page.startYears[static_cast<std::size_t>(i)]);
    if (!same) {
        list->clear();
        for (const std::string& year : page.startYears)
            list->addItem(QString::fromStdString(year));
    }
    // A selection at or past the list's end becomes -1, no current item; with three years, a
    // `selected` of 5 gives -1.
    const int index = selected < list->count() ? selected : -1;
    if (list->currentIndex() != index)
        list->setCurrentIndex(index);
}

void renderStatisticsGroup(QGroupBox* group, const ravik::AreaPageState& page)
{
    if (!group)
        return;
    const QString caption = QString::fromStdString(page.statisticsCaption);
    if (group->title() != caption)
        group->setTitle(caption);
    group->setVisible(page.statisticsVisible);
}

} // namespace ravik::ui
