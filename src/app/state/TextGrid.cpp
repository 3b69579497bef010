/*
 * Stores the grid's strings in one row-major vector, and every access goes through index, so any
 * cell outside the grid throws rather than reading past the vector.
 */
#include "app/state/TextGrid.h"

#include <stdexcept>

namespace ravik {

TextGrid::TextGrid(int columns, int rows)
    : m_columns(columns), m_rows(rows), m_cells(static_cast<std::size_t>(columns * rows))
{
}

std::size_t TextGrid::index(int column, int row) const
{
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        throw std::out_of_range("Grid index out of range");
    // Row-major: with 3 columns, cell (1, 2) is element 2 * 3 + 1 = 7.
    return static_cast<std::size_t>(row * m_columns + column);
}

const std::string& TextGrid::cell(int column, int row) const
{
    return m_cells[index(column, row)];
}

void TextGrid::setCell(int column, int row, std::string text)
{
    m_cells[index(column, row)] = std::move(text);
}

// A negative `first` throws from index; a `first` at or past the last column changes nothing.
void TextGrid::clearColumnsFrom(int first)
{
    for (int c = first; c < m_columns; ++c)
        for (int r = 0; r < m_rows; ++r)
            m_cells[index(c, r)].clear();
}

} // namespace ravik
