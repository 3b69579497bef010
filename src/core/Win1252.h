#pragma once

#include <string>
#include <string_view>

namespace ravik {

/// Converts UTF-8 text to Windows-1252 bytes. Characters the code page lacks become '?'.
std::string utf8ToWin1252(std::string_view utf8);

/// Converts Windows-1252 bytes to UTF-8. The five unassigned bytes (0x81, 0x8D, 0x8F, 0x90,
/// 0x9D) map to the C1 control characters of the same value, so every byte survives a round trip.
std::string win1252ToUtf8(std::string_view bytes);

} // namespace ravik
