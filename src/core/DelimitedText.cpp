/*
 * Splits a line in one pass, with one flag for being inside quotes and another for whether the
 * current field has already opened its quote.
 */
#include "core/DelimitedText.h"

namespace ravik {

bool splitQuoted(std::string_view line, char separator, std::vector<std::string>& fields)
{
    fields.clear();
    std::string field;
    bool quoted = false, wasQuoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (quoted) {
            if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == '"' && field.empty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (ch == separator) {
            fields.push_back(std::move(field));
            field.clear();
            wasQuoted = false;
        } else {
            field += ch;
        }
    }
    // The last field is pushed after the loop, so an empty line yields one empty field.
    fields.push_back(std::move(field));
    return !quoted;
}

} // namespace ravik
