#pragma once

#include <QTableWidget>

#include <functional>
#include <string>
#include <vector>

class QKeyEvent;

namespace ravik::ui {

/// A read-only string grid: shows the cells the core holds, spreads its columns over its width
/// in the proportions the core gives, moving room to the columns whose texts would otherwise be
/// cut (and, where the whole width is too small, making the cells' text a little smaller), and its
/// rows evenly over its height. The first row and column can be shown as titles.
class TextGridView : public QTableWidget
{
    Q_OBJECT
public:
    using Cell = std::function<std::string(int column, int row)>;
    using Widths = std::function<std::vector<int>(int width)>;
    using CellTest = std::function<bool(int column, int row)>;
    using KeyTest = std::function<bool(char32_t key)>;

    TextGridView(int columns, int rows, QWidget* parent = nullptr);

    void setCellSource(Cell cell) { m_cell = std::move(cell); }
    void setColumnWidths(Widths widths) { m_widths = std::move(widths); }
    void setFixedTitles(bool firstRow, bool firstColumn);
    /// Shows the core's texts; `selected` is the cell to mark (column, row), or (-1, -1). In a
    /// grid that takes typing it is also the cell that typing goes to.
    void render(int selectedColumn = -1, int selectedRow = -1);

    /// Makes the grid take typing: `editable` tells which cells open an editor, `keyAllowed`
    /// which typed characters reach a cell. The grid then reports the cell a person moves to
    /// (cellChosen), every keystroke's text (textEdited) and Enter (enterPressed); it keeps no
    /// text of its own: render() shows what the core made of it.
    void setEditing(CellTest editable, KeyTest keyAllowed);
    /// Cells painted with the warning background.
    void setMarked(CellTest marked) { m_marked = std::move(marked); }

    /// The character a key press types as a code point (backspace 8, Enter 13), or 0 for a key
    /// that types nothing (arrows, Delete, Escape, Tab).
    static char32_t typedKey(const QKeyEvent* event);
    /// Whether a key press may reach a cell.
    bool keyReaches(const QKeyEvent* event) const;

    /// No taller than its minimum: the grid spreads its rows over whatever height its page
    /// gives it, so a page that scrolls does so only when the grid's minimum does not fit.
    QSize sizeHint() const override;

signals:
    /// The person moved to cell (column, row), by mouse or keyboard.
    void cellChosen(int column, int row);
    /// The text of cell (column, row) after a keystroke in its editor.
    void textEdited(int column, int row, const QString& text);
    /// Enter, in cell (column, row).
    void enterPressed(int column, int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Spreads the rows over the height and the columns over the width, making room for the
    /// texts (see fitTexts); again whenever a text or the font changes.
    void spread();
    /// The column widths for the texts of now, from the `designed` ones (ravik::fitColumnWidths),
    /// after making the cells' text smaller where that keeps them whole.
    std::vector<int> fitTexts(const std::vector<int>& designed);
    /// The cells' text height in pixels; 0 is the grid's own.
    void setCellPixelSize(int pixels);
    void paintCell(int column, int row);

    Cell m_cell;
    Widths m_widths;
    bool m_titleRow = false;
    bool m_titleColumn = false;
    int m_selectedColumn = -1;
    int m_selectedRow = -1;
    CellTest m_editable;
    KeyTest m_keyAllowed;
    CellTest m_marked;
    bool m_following = false; // the current cell is being set to the core's selection
    int m_cellPixels = 0;     // the cells' text height where the grid's own is too big; 0: its own
};

} // namespace ravik::ui
