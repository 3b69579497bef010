#pragma once

#include <QTableWidget>

#include <functional>
#include <string>
#include <vector>

namespace ravik::ui {

/// A read-only string grid: shows the cells the core holds, spreads its columns over its width
/// in the proportions the core gives and its rows evenly over its height. The first row and
/// column can be shown as titles.
class TextGridView : public QTableWidget
{
    Q_OBJECT
public:
    using Cell = std::function<std::string(int column, int row)>;
    using Widths = std::function<std::vector<int>(int width)>;

    TextGridView(int columns, int rows, QWidget* parent = nullptr);

    void setCellSource(Cell cell) { m_cell = std::move(cell); }
    void setColumnWidths(Widths widths) { m_widths = std::move(widths); }
    void setFixedTitles(bool firstRow, bool firstColumn);
    /// Shows the core's texts; `selected` is the cell to mark (column, row), or (-1, -1).
    void render(int selectedColumn = -1, int selectedRow = -1);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void spread();
    void paintCell(int column, int row);

    Cell m_cell;
    Widths m_widths;
    bool m_titleRow = false;
    bool m_titleColumn = false;
    int m_selectedColumn = -1;
    int m_selectedRow = -1;
};

} // namespace ravik::ui
