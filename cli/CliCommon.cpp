/*
 * Parses numbers and control changes from arguments, writes JSON values and objects, and runs a
 * session without a person. CliSession builds its workspace on its own host and clock with a fixed
 * seed. start must run before apply. messagesSince reads the host's message list by index, so a
 * caller counts the messages before an action to get only the texts that action showed.
 */
#include "CliCommon.h"

#include "app/session/Startup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace ravik::cli {

bool parseInt(const std::string& text, long long& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts a leading minus but no plus sign, spaces or trailing text, so "-3" passes
    // while "3 " and "+3" fail.
    return ec == std::errc() && ptr == end && !text.empty();
}

bool parseReal(std::string text, double& value)
{
    // A comma is read as the decimal point, so "0,54" gives 0.54. The finite check turns away
    // "inf" and "nan", which from_chars accepts.
    std::replace(text.begin(), text.end(), ',', '.');
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(value);
}

std::optional<ControlChange> parseControlChange(const std::string& value, std::ostream& err)
{
    const auto eq = value.find('=');
    if (eq == std::string::npos) {
        err << "Skriv --set KONTROLL=POSITION, inte: " << value << "\n";
        return std::nullopt;
    }
    const std::string name = value.substr(0, eq);
    const auto id = Controls::find(name);
    if (!id || Controls::info(*id).kind == ControlKind::List) {
        err << "Okänd kontroll: " << name << "\n";
        return std::nullopt;
    }
    long long pos = 0;
    if (!parseInt(value.substr(eq + 1), pos)) {
        err << "Positionen för " << name << " är inget heltal: " << value.substr(eq + 1) << "\n";
        return std::nullopt;
    }
    // The range is read from a freshly built Controls, so the limits checked are its defaults.
    const Controls defaults;
    if (pos < defaults.min(*id) || pos > defaults.max(*id)) {
        err << "Positionen " << pos << " ligger utanför " << name << "s intervall " << defaults.min(*id) << ".."
            << defaults.max(*id) << "\n";
        return std::nullopt;
    }
    return ControlChange{*id, static_cast<int>(pos)};
}

std::string jsonNumber(double v)
{
    if (!std::isfinite(v))
        return "null";
    char buf[40];
    // 17 significant digits make the text read back to the same double: 0.1 prints as
    // 0.10000000000000001.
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
    // The first member opens the brace. In the one-line form later members follow ", ", so two
    // members give {"a": 1, "b": 2}. Otherwise each member starts a new line indented by two
    // spaces.
    m_out << (m_first ? "{" : ",") << (m_oneLine ? (m_first ? "" : " ") : "\n  ") << jsonString(name) << ": " << value;
    m_first = false;
}

std::string JsonObject::finish() const
{
    return m_out.str() + (m_oneLine ? "}\n" : "\n}\n");
}

// host and clock are declared before ws, so they already exist when ws is built with them.
CliSession::CliSession(std::uint64_t seed) : ws(host, clock, seed)
{
    ws.fixedSeed = true;
    ws.seedValue = seed;
}

bool CliSession::start(std::ostream& err)
{
    FirstStart(ws, currentFolderEnvironment());
    if (!ws.runUntilSettled()) {
        err << "Modellen blev inte klar.\n";
        return false;
    }
    return true;
}

bool CliSession::apply(const std::vector<ControlChange>& changes, std::ostream& err)
{
    for (const ControlChange& change : changes) {
        // Stops at the first change whose run does not settle, and the changes after it are not
        // applied.
        ws.controls.userSet(change.id, change.position);
        if (!ws.runUntilSettled()) {
            err << "Modellen blev inte klar.\n";
            return false;
        }
    }
    return true;
}

std::vector<std::string> CliSession::messagesSince(std::size_t from) const
{
    std::vector<std::string> texts;
    for (std::size_t i = from; i < host.messages().size(); ++i)
        texts.push_back(host.messages()[i].text);
    return texts;
}

} // namespace ravik::cli
