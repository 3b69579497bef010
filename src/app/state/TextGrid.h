#pragma once

#include <string>
#include <vector>

namespace ravik {

/// The cells of a string grid, addressed (column, row) as the grids of the window are. A cell
/// outside the grid is a failure with the message "Grid index out of range", the one failure the
/// program-wide error message passes over.
class TextGrid
{
public:
    TextGrid(int columns, int rows);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }

    const std::string& cell(int column, int row) const;
    void setCell(int column, int row, std::string text);
    /// Empties every cell of the columns from `first` to the last.
    void clearColumnsFrom(int first);

    bool operator==(const TextGrid&) const = default;

private:
    std::size_t index(int column, int row) const;

    int m_columns;
    int m_rows;
    std::vector<std::string> m_cells;
};

} // namespace ravik
