/*
 * A QTableWidget that shows texts pulled from the core's cell callback. Once setEditing is called,
 * it reports typing back as signals without keeping the text. render() copies the texts and
 * repaints backgrounds for selection, warning marks and titles. In an editing grid, render() also
 * updates which cells are editable and moves the current cell to the core's selection. spread()
 * lays rows evenly over the viewport height and columns from the designed widths as adjusted by
 * fitTexts, which may shrink the cell font a few pixels. spread() reruns on resize, font or style
 * change, and when render() changes a text. m_following keeps the grid's own current-cell moves
 * out of cellChosen.
 */
#include "ui/TextGridView.h"

#include "app/state/MainWindowState.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace ravik::ui {

namespace {

const QColor TitleBackground(58, 58, 62);
const QColor SelectedBackground(60, 90, 130);
const QColor MarkedBackground(185, 35, 35);
// How far a grid's cells may go below the grid's text height to keep their texts whole.
constexpr int MaximumShrink = 3;
// Floor on the shrunken text size, applied together with MaximumShrink. A 14-pixel grid goes no
// lower than 11, and a 10-pixel grid no lower than 9.
constexpr int SmallestCellPixels = 9;

int sum(const std::vector<int>& v)
{
    int total = 0;
    for (int x : v)
        total += x;
    return total;
}

// The editor of a cell: reports every keystroke's text and Enter, lets through only the keys
// the core allows, and never writes the cell itself (the core holds the texts).
class CellEditor : public QStyledItemDelegate
{
public:
    explicit CellEditor(TextGridView* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Each keystroke's text is reported with the column and row captured when the editor opened.
    // The connection uses the grid as context, so it ends when either the grid or the editor is
    // destroyed.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        TextGridView* grid = m_grid;
        const int column = index.column();
        const int row = index.row();
        connect(editor, &QLineEdit::textEdited, grid,
                [grid, column, row](const QString& text) { emit grid->textEdited(column, row, text); });
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The core's text comes back after every keystroke: keep the cursor where it is when
        // nothing changed.
        auto* line = static_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (line->text() != text)
            line->setText(text);
    }

    // Left empty so that closing the editor never writes its text into the item; only render()
    // sets texts.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

protected:
    // Sees keys before the editor does, and a key the core refuses is swallowed. For Enter, the
    // current cell is read before the base filter handles the key, so enterPressed names the cell
    // that was being edited.
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!m_grid->keyReaches(key))
                return true;
            if (TextGridView::typedKey(key) == 13) {
                const QModelIndex at = m_grid->currentIndex();
                const bool used = QStyledItemDelegate::eventFilter(editor, event);
                emit m_grid->enterPressed(at.column(), at.row());
                return used;
            }
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    TextGridView* m_grid;
};

} // namespace

// Every cell gets an item that is only enabled, so nothing is editable until setEditing and
// render() change the flags. Headers, scroll bars, selection and focus are off; spread() fits all
// cells into the viewport.
TextGridView::TextGridView(int columns, int rows, QWidget* parent) : QTableWidget(rows, columns, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A minimum section size of 1 lets spread() make rows and columns smaller than the style's
    // default minimum.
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

// Repaints every cell, because title backgrounds depend on these two flags.
void TextGridView::setFixedTitles(bool firstRow, bool firstColumn)
{
    m_titleRow = firstRow;
    m_titleColumn = firstColumn;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            paintCell(c, r);
}

// Background precedence is the selected cell, then a marked cell, then a title cell, else the
// default. A marked cell keeps white text even when it is selected. A cell without an item is
// skipped.
void TextGridView::paintCell(int column, int row)
{
    QTableWidgetItem* it = item(row, column);
    if (!it)
        return;
    const bool marked = m_marked && m_marked(column, row);
    if (column == m_selectedColumn && row == m_selectedRow)
        it->setBackground(SelectedBackground);
    else if (marked)
        it->setBackground(MarkedBackground);
    else if ((m_titleRow && row == 0) || (m_titleColumn && column == 0))
        it->setBackground(TitleBackground);
    else
        it->setBackground(QBrush());
    it->setForeground(marked ? QBrush(Qt::white) : QBrush());
}

// The grid becomes the delegate's parent. Editing starts on a double click or any key press, and
// the grid now takes keyboard focus.
void TextGridView::setEditing(CellTest editable, KeyTest keyAllowed)
{
    m_editable = std::move(editable);
    m_keyAllowed = std::move(keyAllowed);
    setItemDelegate(new CellEditor(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    setFocusPolicy(Qt::StrongFocus);
    // currentCellChanged gives (row, column) while cellChosen gives (column, row). Moves made
    // while m_following is set are not reported, and neither is a move to no cell (negative
    // index).
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (!m_following && row >= 0 && column >= 0)
            emit cellChosen(column, row);
    });
}

char32_t TextGridView::typedKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    default:
        break;
    }
    const QString text = event->text();
    // Control characters below 32 and DEL type nothing. Otherwise the first code point of the text
    // is returned, so a surrogate pair yields one character.
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
        return 0;
    return text.toUcs4().value(0);
}

// Keys that type nothing always pass, as does every key when no filter is set. So arrows still
// move around the grid while a refused letter is stopped.
bool TextGridView::keyReaches(const QKeyEvent* event) const
{
    const char32_t key = typedKey(event);
    return key == 0 || !m_keyAllowed || m_keyAllowed(key);
}

void TextGridView::keyPressEvent(QKeyEvent* event)
{
    // Only an editing grid filters keys here. Enter is reported for the current cell, if there is
    // one, and is not passed on to the table.
    if (m_keyAllowed) {
        if (!keyReaches(event)) {
            event->accept(); // discarded, as the core's key filter says
            return;
        }
        if (typedKey(event) == 13) {
            if (currentIndex().isValid())
                emit enterPressed(currentColumn(), currentRow());
            event->accept();
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}

void TextGridView::render(int selectedColumn, int selectedRow)
{
    // Without a cell source, nothing is shown or repainted.
    if (!m_cell)
        return;
    bool changed = false;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* it = item(r, c);
            const QString text = QString::fromStdString(m_cell(c, r));
            if (it->text() != text) {
                it->setText(text);
                changed = true;
            }
        }
    // The layout is redone only when a text changed, because fitTexts measures the texts.
    if (changed)
        spread();
    m_selectedColumn = selectedColumn;
    m_selectedRow = selectedRow;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            paintCell(c, r);
    // Flags and the current cell follow the core only in an editing grid.
    if (!m_keyAllowed)
        return;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* it = item(r, c);
            // A cell is editable only when an editable test is set and accepts it. Flags are
            // written only when they differ.
            const Qt::ItemFlags flags =
                m_editable && m_editable(c, r) ? Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::ItemIsEnabled;
            if (it->flags() != flags)
                it->setFlags(flags);
        }
    // Typing goes to the cell the core has selected.
    const QModelIndex selected = model()->index(selectedRow, selectedColumn);
    if (currentIndex() != selected) {
        // m_following marks the move as the core's, so the currentCellChanged handler does not
        // send it back as cellChosen. NoUpdate leaves the selection untouched.
        m_following = true;
        selectionModel()->setCurrentIndex(selected, QItemSelectionModel::NoUpdate);
        m_following = false;
    }
}

QSize TextGridView::sizeHint() const
{
    return {QTableWidget::sizeHint().width(), std::max(minimumHeight(), minimumSizeHint().height())};
}

void TextGridView::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    spread();
}

void TextGridView::changeEvent(QEvent* event)
{
    QTableWidget::changeEvent(event);
    // A font or style change alters text widths, so rows and columns are spread again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        spread();
}

void TextGridView::spread()
{
    const QSize area = viewport()->size();
    // The rows first: the texts' widths are measured over the rows in sight.
    const std::vector<int> heights = ravik::spreadEvenly(area.height(), rowCount());
    for (int r = 0; r < rowCount(); ++r)
        setRowHeight(r, heights[static_cast<std::size_t>(r)]);
    // Designed widths come from the width callback when one is set; otherwise the width is split
    // evenly. Only as many columns as both the grid and the returned vector have are set.
    const std::vector<int> designed =
        m_widths ? m_widths(area.width()) : ravik::spreadEvenly(area.width(), columnCount());
    const std::vector<int> widths = fitTexts(designed);
    for (int c = 0; c < columnCount() && c < static_cast<int>(widths.size()); ++c)
        setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
}

std::vector<int> TextGridView::fitTexts(const std::vector<int>& designed)
{
    // A grid that wraps its texts keeps its text height (a long text takes another line); one
    // that does not goes down a pixel at a time, a few at most, until its texts fit whole, and
    // then cuts only its longest texts.
    const int own = font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
    // For example, a 14-pixel grid that does not wrap tries 14, 13, 12 and 11, and stops at 11
    // even if the texts still do not fit. A wrapping grid tries only its own size.
    const int smallest = wordWrap() ? own : std::max(SmallestCellPixels, own - MaximumShrink);
    for (int pixels = own;; --pixels) {
        // The grid's own size is passed as 0, so the items drop their font and follow the grid's
        // font again.
        setCellPixelSize(pixels == own ? 0 : pixels);
        std::vector<int> needed;
        for (int c = 0; c < columnCount(); ++c)
            needed.push_back(sizeHintForColumn(c));
        // sizeHintForColumn measures with the item fonts just set, so each pass measures at that
        // pass's size.
        if (sum(needed) <= sum(designed) || pixels <= smallest)
            return ravik::fitColumnWidths(designed, needed);
    }
}

void TextGridView::setCellPixelSize(int pixels)
{
    // An unchanged size returns early, so the items are untouched when the loop ends at the same
    // size as before.
    if (pixels == m_cellPixels)
        return;
    m_cellPixels = pixels;
    // A font with only its size set: the rest comes from the grid's own font.
    QFont cells;
    if (pixels > 0)
        cells.setPixelSize(pixels);
    // An empty QVariant removes an item's font, returning it to the grid's own.
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c))
                it->setData(Qt::FontRole, pixels > 0 ? QVariant(cells) : QVariant());
}

} // namespace ravik::ui
