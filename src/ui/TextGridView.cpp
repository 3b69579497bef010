#include "ui/TextGridView.h"

#include "app/MainWindowState.h"

#include <QHeaderView>

namespace ravik::ui {

TextGridView::TextGridView(int columns, int rows, QWidget* parent) : QTableWidget(rows, columns, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled);
            setItem(r, c, item);
        }
}

void TextGridView::setFixedTitles(bool firstRow, bool firstColumn)
{
    m_titleRow = firstRow;
    m_titleColumn = firstColumn;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            paintCell(c, r);
}

void TextGridView::paintCell(int column, int row)
{
    QTableWidgetItem* it = item(row, column);
    if (!it)
        return;
    if (column == m_selectedColumn && row == m_selectedRow)
        it->setBackground(QColor(60, 90, 130));
    else if ((m_titleRow && row == 0) || (m_titleColumn && column == 0))
        it->setBackground(QColor(58, 58, 62));
    else
        it->setBackground(QBrush());
}

void TextGridView::render(int selectedColumn, int selectedRow)
{
    if (!m_cell)
        return;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* it = item(r, c);
            const QString text = QString::fromStdString(m_cell(c, r));
            if (it->text() != text)
                it->setText(text);
        }
    if (selectedColumn != m_selectedColumn || selectedRow != m_selectedRow) {
        const int oldColumn = m_selectedColumn, oldRow = m_selectedRow;
        m_selectedColumn = selectedColumn;
        m_selectedRow = selectedRow;
        paintCell(oldColumn, oldRow);
        paintCell(selectedColumn, selectedRow);
    }
}

void TextGridView::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    spread();
}

void TextGridView::spread()
{
    const QSize area = viewport()->size();
    if (m_widths) {
        const std::vector<int> widths = m_widths(area.width());
        for (int c = 0; c < columnCount() && c < static_cast<int>(widths.size()); ++c)
            setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    } else {
        const std::vector<int> widths = ravik::spreadEvenly(area.width(), columnCount());
        for (int c = 0; c < columnCount(); ++c)
            setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    }
    const std::vector<int> heights = ravik::spreadEvenly(area.height(), rowCount());
    for (int r = 0; r < rowCount(); ++r)
        setRowHeight(r, heights[static_cast<std::size_t>(r)]);
}

} // namespace ravik::ui
