#pragma once

#include <cstddef>
#include <sstream>
#include <string>

namespace ravik::cli {

// The JSON the subcommands of ravik-cli write.

/// Full precision for reals (17 significant digits), so runs can be compared bit for bit;
/// null when not finite.
std::string jsonNumber(double v);
std::string jsonString(const std::string& s);

/// Writes one JSON object, either indented over several lines or on one line.
class JsonObject
{
public:
    explicit JsonObject(bool oneLine = false) : m_oneLine(oneLine) {}

    void raw(const char* name, const std::string& value);
    void number(const char* name, double v) { raw(name, jsonNumber(v)); }
    template <typename Array>
    void array(const char* name, const Array& a)
    {
        std::string s = "[";
        for (std::size_t i = 0; i < a.size(); ++i)
            s += (i ? ", " : "") + jsonNumber(static_cast<double>(a[i]));
        raw(name, s + "]");
    }
    std::string finish() const;

private:
    std::ostringstream m_out;
    bool m_first = true;
    bool m_oneLine;
};

} // namespace ravik::cli
