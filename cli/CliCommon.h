#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/state/Workspace.h"
#include "core/Clock.h"
#include "core/Host.h"
#include "model/Controls.h"

namespace ravik::cli {

// What the subcommands of ravik-cli share: argument parsing, the JSON writer and a session
// that starts as the program does.

/// A whole decimal integer, nothing else.
bool parseInt(const std::string& text, long long& value);
/// A finite real, with a decimal point or comma.
bool parseReal(std::string text, double& value);

struct ControlChange
{
    ControlId id;
    int position;
};

/// "CONTROL=POSITION" for a control a person can move, within its range. Complains on `err`
/// and returns nothing otherwise.
std::optional<ControlChange> parseControlChange(const std::string& value, std::ostream& err);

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

/// A session without a person: a scripted host, the system clock and a fixed random seed.
struct CliSession
{
    explicit CliSession(std::uint64_t seed);

    ScriptedHost host;
    SystemClock clock;
    Workspace ws;

    /// The first start as the program makes it, run until the model has settled.
    bool start(std::ostream& err);
    /// Each change as a person's, each followed by the run it starts.
    bool apply(const std::vector<ControlChange>& changes, std::ostream& err);
    /// The texts shown since message number `from`.
    std::vector<std::string> messagesSince(std::size_t from) const;
};

} // namespace ravik::cli
