#pragma once

#include "store/AreaStore.h"

#include <string>

namespace ravik::server {

/// Fills a new, empty database with the seed data of `directory`: its areas.csv and
/// statistics.csv, checked like an import. Returns false with a Swedish message in `error`
/// (the first problem found), having stored nothing.
bool SeedDatabase(AreaStore& store, const std::string& directory, std::string& error);

} // namespace ravik::server
