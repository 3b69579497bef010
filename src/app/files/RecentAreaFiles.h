#pragma once

#include <string>
#include <vector>

#include "app/state/MainWindowState.h"

namespace ravik {

class Workspace;

// The area files opened or saved last, listed in the menu "Arkiv" so that an area a person works
// with again is one click away. The window keeps the list between sessions.

/// How many files the menu lists.
inline constexpr std::size_t RecentAreaFileCount = 4;

/// The menu's entries, the newest file first.
inline constexpr MenuId RecentAreaFileEntries[RecentAreaFileCount] = {MenuId::mnu_senaste1, MenuId::mnu_senaste2,
                                                                      MenuId::mnu_senaste3, MenuId::mnu_senaste4};

/// Puts `path` first in the list (once), drops what falls off the end, and brings the menu's
/// entries in line.
void RememberAreaFile(Workspace& ws, const std::string& path);

/// Takes `path` off the list (a file that is gone), and brings the menu's entries in line.
void ForgetAreaFile(Workspace& ws, const std::string& path);

/// Sets the whole list, as kept from an earlier session (newest first; empty names and repeats
/// are left out), and brings the menu's entries in line.
void SetRecentAreaFiles(Workspace& ws, const std::vector<std::string>& paths);

} // namespace ravik
