#pragma once

#include <string>

namespace ravik::server {

/// The database of a desktop installation: dataserver.sqlite in the user's data folder
/// ($XDG_DATA_HOME/ravik or ~/.local/share/ravik, created when missing).
std::string DefaultDatabase();
/// The folder of the seed data a new database is filled with.
std::string DefaultSeedDirectory();

} // namespace ravik::server
