/*
 * Holds a fixed table of county profiles and finds one by its code with a linear search.
 */
#include "seed/CountyProfiles.h"

namespace ravik::cli::seed {

namespace {

// Fields are in declaration order: code, name, north, openA, openB, urban, density, wolves, bears,
// landHa. The codes are not contiguous, and landHa is 0 where no county area is given.
constexpr CountyProfile Counties[] = {
    {1, "Stockholm", 0.35, 13, 4, 14, 9, 1.0, 0, 0},
    {3, "Uppsala", 0.40, 19, 4, 4, 9, 2.0, 0, 0},
    {4, "Södermanland", 0.30, 19, 4, 4, 10, 1.0, 0, 0},
    {5, "Östergötland", 0.25, 21, 4, 4, 10, 0.5, 0, 0},
    {6, "Jönköping", 0.20, 10, 5, 3, 10, 0, 0, 0},
    {7, "Kronoberg", 0.10, 7, 4, 2, 10, 0, 0, 0},
    {8, "Kalmar", 0.15, 13, 5, 3, 10, 0, 0, 0},
    {10, "Blekinge", 0.05, 12, 4, 5, 9, 0, 0, 0},
    {12, "Skåne", 0.00, 38, 5, 10, 7, 0, 0, 0},
    {13, "Halland", 0.10, 20, 5, 5, 8, 0, 0, 0},
    {14, "Västra Götaland", 0.25, 17, 5, 5, 10, 3.0, 0, 0},
    {17, "Värmland", 0.40, 7, 3, 2, 9, 12.0, 60, 0},
    {18, "Örebro", 0.35, 11, 3, 3, 10, 6.0, 0, 854600},
    {19, "Västmanland", 0.38, 14, 3, 4, 9, 4.0, 0, 0},
    {20, "Dalarna", 0.50, 4, 2, 2, 8, 8.0, 600, 2818900},
    {21, "Gävleborg", 0.55, 6, 2, 2, 8, 6.0, 500, 0},
    {22, "Västernorrland", 0.70, 4, 2, 2, 8.5, 0.5, 400, 0},
    {23, "Jämtland", 0.75, 2, 2, 1, 7, 1.0, 700, 4893500},
    {24, "Västerbotten", 0.85, 3, 2, 1, 6, 0.5, 250, 5466500},
    {25, "Norrbotten", 1.00, 2, 1, 1, 3.6, 0, 300, 0},
};

} // namespace

// Returns a pointer into the static table, valid for the whole program, or nullptr for an unknown
// code.
const CountyProfile* findCounty(int code)
{
    for (const CountyProfile& c : Counties)
        if (c.code == code)
            return &c;
    return nullptr;
}

} // namespace ravik::cli::seed
