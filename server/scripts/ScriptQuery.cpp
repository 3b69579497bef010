/*
 * Reads and checks the parameters of one script request. Every failed check calls refuse, which
 * throws a Refusal carrying the status and a Swedish reason, and AnswerScript turns it into the
 * reply. The constructor rejects invalid UTF-8 and repeated names up front, so every later lookup
 * can take the first match. Query keeps only a reference to the parameters, so they must outlive
 * it.
 */
#include "scripts/ScriptQuery.h"

#include "model/Controls.h"
#include "scripts/WireNumbers.h"
#include "text/Utf8.h"

#include <optional>
#include <set>
#include <utility>

namespace ravik::server::scripts {

void refuse(std::string reason, int status, const char* label)
{
    throw Refusal{status, std::move(reason), label};
}

Query::Query(const QueryParams& params) : m_params(params)
{
    // The views point into params, which stays alive for the whole loop.
    std::set<std::string_view> seen;
    for (const auto& [name, value] : params) {
        if (!IsValidUtf8(name) || !IsValidUtf8(value))
            refuse("Förfrågan innehåller text som inte är giltig UTF-8.");
        // The name comes from the client, so it is shortened by printable before it goes into the
        // reason. It has already passed the UTF-8 check at this point.
        if (!seen.insert(name).second)
            refuse("Parametern " + printable(name) + " förekommer flera gånger.");
    }
}

const std::string* Query::find(std::string_view name) const
{
    // This is a linear search that returns the first match. The constructor has already ruled out
    // a second one.
    for (const auto& [n, v] : m_params)
        if (n == name)
            return &v;
    return nullptr;
}

const std::string& Query::text(std::string_view name, std::string_view role) const
{
    const std::string* v = find(name);
    if (!v)
        refuse("Parametern " + std::string(name) + " (" + std::string(role) + ") saknas.");
    return *v;
}

int Query::integer(std::string_view name, std::string_view role, std::int64_t min, std::int64_t max) const
{
    const std::optional<std::int64_t> v = ParseWireInteger(text(name, role));
    // Both bounds are inclusive: with 1 and 26, "26" passes and "27" is refused. The cast keeps
    // the value only because the callers' bounds fit in an int.
    if (!v || *v < min || *v > max)
        refuse("Parametern " + std::string(name) + " (" + std::string(role) + ") ska vara ett heltal mellan "
               + std::to_string(min) + " och " + std::to_string(max) + ".");
    return static_cast<int>(*v);
}

double Query::real(std::string_view name, std::string_view role, double min, double max, std::string_view range) const
{
    const std::optional<double> v = ParseWireReal(text(name, role));
    // A value that does not parse and a value out of range get different reasons. The range is
    // worded by the caller's `range` text, not by min and max.
    if (!v)
        refuse("Parametern " + std::string(name) + " (" + std::string(role) + ") ska vara ett tal med decimalkomma.");
    if (*v < min || *v > max)
        refuse("Parametern " + std::string(name) + " (" + std::string(role) + ") ska ligga mellan " + std::string(range)
               + ".");
    return *v;
}

void Query::key(std::string_view name) const
{
    // A missing key is refused with 400 by text; only a wrong one gives 403.
    if (text(name, "nyckel") != ClientKey)
        refuse("Fel nyckel.", 403);
}

std::string Query::printable(std::string_view s)
{
    std::string out;
    std::size_t characters = 0;
    for (char c : s) {
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so "ä" counts as one character and
        // both its bytes are copied. The loop stops at the lead byte of the 21st character.
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (!continuation && ++characters > 20)
            break;
        // Bytes below 0x20 and DEL become '?'.
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    }
    return out;
}

// The settings are positions of the mortality controls; the calf setting is the sum of the
// summer and winter controls.
Mortality mortality(const Query& q, const char* calf, const char* bull, const char* cow)
{
    const ControlInfo& summer = Controls::info(ControlId::Trk_kalvdodlighetsommar);
    const ControlInfo& winter = Controls::info(ControlId::Trk_Kalvdodlighetvinter);
    const ControlInfo& bulls = Controls::info(ControlId::trk_tjurdodlighet);
    const ControlInfo& cows = Controls::info(ControlId::trk_kododlighet);
    // The calf range is the sum of the two controls' ranges, because the calf setting is the
    // summer control plus the winter control.
    return {q.integer(calf, "kalvdödlighet", summer.min + winter.min, summer.max + winter.max),
            q.integer(bull, "tjurdödlighet", bulls.min, bulls.max), q.integer(cow, "kodödlighet", cows.min, cows.max)};
}

} // namespace ravik::server::scripts
