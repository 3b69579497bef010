#pragma once

#include <string>

namespace ravik {

/// "Biodata.csv", the opportunity log of the latest season in the output folder.
inline constexpr const char* BiodataFileName = "Biodata.csv";

/// Writes the log text (UTF-8, CR LF line ends, with its header) to `path` in Windows-1252.
/// The old file is replaced only once the whole new one is written, so a failure keeps the
/// previous season's log. Returns false when the file could not be written.
bool writeBiodataFile(const std::string& path, const std::string& text);

} // namespace ravik
