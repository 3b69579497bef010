#include "store/StatisticsColumns.h"

namespace ravik::server {

// Each entry gives the CSV header, the statistics table column, the value kind and the lowest and
// highest value that is accepted. An entry's position is its index in YearRow::values and the
// order in which StoredTables appends the statistics columns, so it must match the column order of
// the statistics table.
const std::array<StatisticsColumn, StatisticsValueCount> StatisticsColumns = {{
    {"tjur", "tjur", ValueKind::Integer, 0, 1e6},
    {"ko", "ko", ValueKind::Integer, 0, 1e6},
    {"tjurkalv", "tjurkalv", ValueKind::Integer, 0, 1e6},
    {"kvigkalv", "kvigkalv", ValueKind::Integer, 0, 1e6},
    {"totalt", "totalt", ValueKind::Integer, 0, 1e7},
    {"tjurobs", "tjurobs", ValueKind::Real, 0, 1},
    {"reprod", "reprod", ValueKind::Real, 0, 5},
    {"obs", "obs", ValueKind::Real, 0, 100},
    // -1 means "the same as the following year".
    {"ungskog_ha", "ungskog", ValueKind::Integer, -1, 1e9},
    {"regareal_ha", "regareal", ValueKind::Integer, 0, 1e9},
    {"slaktvikt_tjur", "vikt_tjur", ValueKind::RoundedInteger, 0, 1000},
    {"slaktvikt_ko", "vikt_ko", ValueKind::RoundedInteger, 0, 1000},
    {"slaktvikt_tjurkalv", "vikt_tjurkalv", ValueKind::RoundedInteger, 0, 1000},
    {"slaktvikt_kvigkalv", "vikt_kvigkalv", ValueKind::RoundedInteger, 0, 1000},
    {"trafik_tjur", "trafik_tjur", ValueKind::Integer, 0, 1e6},
    {"trafik_hondjur", "trafik_hondjur", ValueKind::Integer, 0, 1e6},
    {"trafik_kalv", "trafik_kalv", ValueKind::Integer, 0, 1e6},
    {"trafik_okand", "trafik_okand", ValueKind::Integer, 0, 1e6},
    {"vargrevir", "varg", ValueKind::Real, 0, 1e4},
    {"bjornar", "bjorn", ValueKind::Real, 0, 1e5},
}};

} // namespace ravik::server
