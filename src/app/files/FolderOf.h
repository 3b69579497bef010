#pragma once

#include <string>

namespace ravik {

/// The folder part of a file name chosen in a file dialog, ending in '/'; empty when the name
/// has none. The area and scenario dialogs remember it as the folder to open in next time.
std::string FolderOf(const std::string& path);

} // namespace ravik
