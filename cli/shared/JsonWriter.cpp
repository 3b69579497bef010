/*
 * Writes JSON text by hand. jsonNumber and jsonString format the values, and JsonObject joins
 * named members into one object string.
 */
#include "shared/JsonWriter.h"

#include <cmath>
#include <cstdio>

namespace ravik::cli {

std::string jsonNumber(double v)
{
    if (!std::isfinite(v))
        return "null";
    char buf[40];
    // %.17g gives enough digits for a double to read back unchanged.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

std::string jsonString(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void JsonObject::raw(const char* name, const std::string& value)
{
    // The first member opens the brace. Later ones get a comma, then a space on one line or a
    // newline and two-space indent otherwise, e.g. {"a": 1, "b": 2}.
    m_out << (m_first ? "{" : ",") << (m_oneLine ? (m_first ? "" : " ") : "\n  ") << jsonString(name) << ": " << value;
    m_first = false;
}

std::string JsonObject::finish() const
{
    return m_out.str() + (m_oneLine ? "}\n" : "\n}\n");
}

} // namespace ravik::cli
