#pragma once

#include <cstddef>
#include <string_view>

namespace ravik::server {

/// Whether `s` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view s);
/// Number of code points of well-formed UTF-8.
std::size_t Utf8Length(std::string_view s);
/// Whether `s` holds a C0 control character or DEL.
bool HasControlCharacter(std::string_view s);

} // namespace ravik::server
