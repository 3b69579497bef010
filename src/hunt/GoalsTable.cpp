/*
 * Builds the texts of the goals grid, filters and stores what is typed into its goal column, reads
 * those goals into a TargetSet on Enter, and decides which current values miss their goal. The
 * grid is indexed column first: GoalsGrid[1] holds the goal texts and GoalsGrid[2] the current
 * values. Rows 1 to 7 stand for the seven goal areas, in the same order as the TargetSet fields
 * listed in Stringgrid5Enter. Goals being entered are read by parseGoalNumber; comparisons use
 * parseDisplayNumber.
 */
#include "hunt/GoalsTable.h"

#include "core/Host.h"
#include "hunt/GridNumbers.h"

namespace ravik {

namespace {

// The browsing load row, the only goal where a current value above the goal misses it.
constexpr int BrowsingRow = 7;

std::string withSeparator(const char* text, char separator)
{
    // The factory goals are written with a comma; each comma becomes the separator, so "0,75" with
    // '.' turns into "0.75".
    std::string s = text;
    for (char& c : s)
        if (c == ',')
            c = separator;
    return s;
}

} // namespace

GoalsGridTexts initialGoalsGrid(char separator)
{
    GoalsGridTexts grid{};
    grid[0] = {"Målområden",
               "Reproduktion (sim. älgobs)",
               "Tjurandel (sim. älgobs)",
               "Andel kapitala tjurar (6-12 år)",
               "Andel kalv i avskjutning",
               "Medelålder hondjur (avskjutning)",
               "Nyttjandegrad av avskjutningsmål",
               "Belastning på ungskog"};
    grid[1] = {"Mål", withSeparator("0,75", separator), "40", "15", "50", withSeparator("4,50", separator), "90",
               "130"};
    // Column 2, rows 1 to 7, start empty until the indicator refresh fills them.
    grid[2][0] = "Nuläge";
    grid[3] = {"Enhet",
               "Kalv per hondjur vid jaktstart",
               "procent av vuxna i sommarstam",
               "procent av tjur i avskjutning",
               "procent av total avskjutning",
               "år",
               "procent av målsättning",
               "älg per 1000 ha ungskog"};
    return grid;
}

bool Stringgrid5KeyAllowed(char32_t key, char separator)
{
    // The comma always passes, even when the separator is a point. The separator is compared as an
    // unsigned byte, so a separator above 0x7F matches the code point of the same value.
    return (key >= U'0' && key <= U'9') || key == 8 || key == 13 || key == U','
           || key == static_cast<unsigned char>(separator);
}

bool Stringgrid5CanSelect(int column, int row)
{
    // Row 0 is the header, so rows 1 to 7 are the only editable cells.
    return column == 1 && row >= 1 && row < GoalsGridRows;
}

void Stringgrid5SetEditText(GoalsTable& goals, int column, int row, const std::string& text)
{
    // Text for any other cell is dropped without notice.
    if (Stringgrid5CanSelect(column, row))
        goals.GoalsGrid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = text;
}

GoalsEnterResult Stringgrid5Enter(const GoalsTable& goals, TargetSet& targets, Host& host, char separator)
{
    const auto& cells = goals.GoalsGrid[1];
    // An empty goal cell stops Enter before any parsing and shows no message.
    for (int row = 1; row < GoalsGridRows; ++row)
        if (cells[static_cast<std::size_t>(row)].empty())
            return GoalsEnterResult::Incomplete;

    // All seven are read before any is stored, so a typing slip leaves every goal as it was.
    float* const values[] = {&targets.GoalReproduction, &targets.GoalBullShare,   &targets.GoalCapitalBulls,
                             &targets.GoalCalfShare,    &targets.GoalCowMeanAge,  &targets.GoalUtilisation,
                             &targets.GoalBrowsing};
    // Row r goes to read[r - 1] and then to values[r - 1], so the row order must match the pointer
    // order above.
    float read[GoalsGridRows - 1];
    for (int row = 1; row < GoalsGridRows; ++row) {
        const std::string& text = cells[static_cast<std::size_t>(row)];
        const auto value = parseGoalNumber(text, separator);
        if (!value) {
            const std::string& area = goals.GoalsGrid[0][static_cast<std::size_t>(row)];
            // The example in the message uses the active separator, for instance "0.75" when the
            // separator is a point.
            host.showMessage("Målet för \"" + area + "\" är inget tal: \"" + text + "\". Skriv ett tal, till exempel 0"
                                 + separator + "75.",
                             "Ravik");
            return GoalsEnterResult::NotANumber;
        }
        read[row - 1] = static_cast<float>(*value);
    }
    for (int i = 0; i < GoalsGridRows - 1; ++i)
        *values[i] = read[i];
    return GoalsEnterResult::Read;
}

bool goalUnmet(const GoalsTable& goals, int row, char separator)
{
    if (row < 1 || row >= GoalsGridRows)
        return false;
    const std::string& goalText = goals.GoalsGrid[1][static_cast<std::size_t>(row)];
    const std::string& currentText = goals.GoalsGrid[2][static_cast<std::size_t>(row)];
    // An empty cell, such as a current value the refresh has not yet written, is never painted
    // red.
    if (goalText.empty() || currentText.empty())
        return false;
    const auto goal = parseDisplayNumber(goalText, separator);
    const auto current = parseDisplayNumber(currentText, separator);
    if (!goal || !current)
        return false;
    // Example: in row 7 a goal of "130" with a current value of "142" is unmet; in row 1 a goal of
    // "0,75" with "0,80" is met. A value equal to its goal never counts as unmet.
    return row == BrowsingRow ? *current > *goal : *current < *goal;
}

} // namespace ravik
