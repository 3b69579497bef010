/*
 * Builds the targets grid's starting texts: the row titles in column 0 and the header cells "0"
 * and "1" of columns 1 and 2.
 */
#include "hunt/TargetSet.h"

namespace ravik {

TargetsGridTexts initialTargetsGrid()
{
    TargetsGridTexts grid{};
    grid[0] = {"Avskjutningsmål", "Tjur", "Hondjur", "Kalv", "Total", "per 1000 ha", "",
               "Vinterstam", "Tjur", "Hondjur", "Kalv", "Total", "Per 1000 ha"};
    grid[1][0] = "0";
    grid[2][0] = "1";
    return grid;
}

} // namespace ravik
