#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ravik {

/// Splits one line of delimited text at every `separator`. A field that begins with a double
/// quote runs to its closing quote (separators inside it are text, a doubled quote is one quote);
/// spaces stay part of a field and an empty text between two separators is an empty field.
/// Returns false when a quote is left open.
bool splitQuoted(std::string_view line, char separator, std::vector<std::string>& fields);

} // namespace ravik
