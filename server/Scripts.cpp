/*
 * Answers the program's four scripts from the area store. AnswerScript wraps the decoded
 * parameters in a Query, which refuses text that is not valid UTF-8 and any name given twice, and
 * then picks a handler by script name. Each handler checks the key, reads and range-checks its
 * parameters through Query, asks the store, and joins the answer with '|' and ';'. A failed check
 * anywhere throws a Refusal, which AnswerScript turns into its status and message. An upload is
 * written only after all its values, its area, its start year and the rate gate have passed.
 */
#include "Scripts.h"

#include "ServerText.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "model/Controls.h"

#include <set>

namespace ravik::server {

namespace {

/// A refused request; caught by AnswerScript and turned into its reply.
struct Refusal
{
    // The HTTP status of the answer, 400 unless the refusal names another.
    int status;
    std::string reason;
};

// Control never returns to the caller, so a handler can refuse inside an expression or halfway
// through building a key without checking anything afterwards.
[[noreturn]] void refuse(std::string reason, int status = 400)
{
    throw Refusal{status, std::move(reason)};
}

// County codes accepted by every script run from 1 to this value.
constexpr int LastCounty = 26;
// The capacity trend of a calibration is kept within plus or minus this value in
// HonestCalibrationBounds.
constexpr double MaxCapacityTrend = 15;

const ControlInfo& control(ControlId id)
{
    return Controls::info(id);
}

class Query
{
public:
    // Every pair is checked, including names no handler reads, so a repeated unused name still
    // refuses the request. The set holds views into `params`, which must outlive this Query
    // because m_params refers to it.
    explicit Query(const QueryParams& params) : m_params(params)
    {
        std::set<std::string_view> seen;
        for (const auto& [name, value] : params) {
            if (!IsValidUtf8(name) || !IsValidUtf8(value))
                refuse("Förfrågan innehåller text som inte är giltig UTF-8.");
            // The name is shortened by printable before it goes into the message, and it is
            // already known to be valid UTF-8 because the check above runs first.
            if (!seen.insert(name).second)
                refuse("Parametern " + printable(name) + " förekommer flera gånger.");
        }
    }

    // The first match is returned, and it is the only one, because the constructor refuses
    // repeated names.
    const std::string* find(std::string_view name) const
    {
        for (const auto& [n, v] : m_params)
            if (n == name)
                return &v;
        return nullptr;
    }

    // A missing parameter is refused with 400, and the message names both the parameter and its
    // role.
    const std::string& text(std::string_view name, std::string_view role) const
    {
        const std::string* v = find(name);
        if (!v)
            refuse("Parametern " + std::string(name) + " (" + std::string(role) + ") saknas.");
        return *v;
    }

    // ParseWireInteger accepts at most nine digits, so the value cannot overflow before the range
    // test. Text that is not a number and a number out of range get the same message, which gives
    // the allowed bounds.
    int integer(std::string_view name, std::string_view role, std::int64_t min, std::int64_t max) const
    {
        const std::optional<std::int64_t> v = ParseWireInteger(text(name, role));
        if (!v || *v < min || *v > max)
            refuse("Parametern " + std::string(name) + " (" + std::string(role) + ") ska vara ett heltal mellan "
                   + std::to_string(min) + " och " + std::to_string(max) + ".");
        return static_cast<int>(*v);
    }

    // The caller supplies the range text so that the message shows its bounds the way the program
    // writes them. A badly formed number and a number out of range get different messages.
    double real(std::string_view name, std::string_view role, double min, double max, std::string_view range) const
    {
        const std::optional<double> v = ParseWireReal(text(name, role));
        if (!v)
            refuse("Parametern " + std::string(name) + " (" + std::string(role)
                   + ") ska vara ett tal med decimalkomma.");
        if (*v < min || *v > max)
            refuse("Parametern " + std::string(name) + " (" + std::string(role) + ") ska ligga mellan "
                   + std::string(range) + ".");
        return *v;
    }

    // A missing key is refused with 400 by text(), while a key that is present but different gets
    // 403.
    void key(std::string_view name) const
    {
        if (text(name, "nyckel") != ClientKey)
            refuse("Fel nyckel.", 403);
    }

    /// At most 20 characters of a valid UTF-8 name, control characters shown as '?': a
    /// character is never cut in two.
    static std::string printable(std::string_view s)
    {
        // Characters are counted at lead bytes. The loop stops at the lead byte of the 21st
        // character, so the continuation bytes of the 20th are still copied and no character is
        // cut.
        std::string out;
        std::size_t characters = 0;
        for (char c : s) {
            const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
            if (!continuation && ++characters > 20)
                break;
            // Bytes below 0x20 and DEL become '?', while bytes of multi-byte characters pass
            // unchanged.
            out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
        }
        return out;
    }

private:
    const QueryParams& m_params;
};

struct Mortality
{
    int calf, bull, cow;
};

// The settings are positions of the mortality controls; the calf setting is the sum of the
// summer and winter controls.
Mortality mortality(const Query& q, const char* calf, const char* bull, const char* cow)
{
    // The calf parameter is a single number standing for the summer and winter controls together,
    // so its range runs from the sum of their minima to the sum of their maxima.
    const ControlInfo& summer = control(ControlId::Trk_kalvdodlighetsommar);
    const ControlInfo& winter = control(ControlId::Trk_Kalvdodlighetvinter);
    const ControlInfo& bulls = control(ControlId::trk_tjurdodlighet);
    const ControlInfo& cows = control(ControlId::trk_kododlighet);
    return {q.integer(calf, "kalvdödlighet", summer.min + winter.min, summer.max + winter.max),
            q.integer(bull, "tjurdödlighet", bulls.min, bulls.max), q.integer(cow, "kodödlighet", cows.min, cows.max)};
}

/// Whether a stored calibration of `startYear` can be handed out for an area whose statistics
/// are served up to `lastYear`.
bool servedStartYear(int startYear, int lastYear)
{
    // A start year is served only if it lies between the first statistics year and the last year
    // that has statistics.
    return startYear >= FirstStatisticsYear && startYear <= lastYear;
}

std::string statisticsValue(const std::optional<double>& v, ValueKind kind)
{
    // A missing value is written as the text NULL. Real columns go through ServerReal, and every
    // other kind is rounded to a whole number.
    if (!v)
        return "NULL";
    if (kind == ValueKind::Real)
        return ServerReal(*v);
    return std::to_string(Round(*v));
}

std::string statisticsLine(int year, const YearRow* row)
{
    std::string line = std::to_string(year);
    // The line is the year followed by StatisticsValueCount fields, each preceded by '|'. With no
    // row, every field is NULL.
    for (std::size_t i = 0; i < StatisticsValueCount; ++i) {
        line += '|';
        line += row ? statisticsValue(row->values[i], StatisticsColumns[i].kind) : "NULL";
    }
    return line;
}

// Header of an area answer. The program reads fields 0, 3, 6, 7, 8, 11 to 16 and keeps the
// others; those carry the forest land, the years served, the latest young forest and registered
// area, and the mean wolves and bears (times 1000) for anyone reading the answer by hand.
std::string headerLine(const AreaRow& a, const std::vector<YearRow>& rows, int lastYear)
{
    // `rows` must not be empty, and areaStatistics makes sure of this before it calls here. A
    // missing latest value is written as 0.
    const YearRow& latest = rows.back();
    auto latestValue = [&](std::size_t i) { return latest.values[i] ? Round(*latest.values[i]) : 0; };
    // Only years that have the value are averaged. For example, 0.5, missing and 1.0 give a sum of
    // 1.5 over 2 years, which is written as 750. With no such year the field is 0.
    auto meanTimes1000 = [&](std::size_t i) {
        double sum = 0;
        int n = 0;
        for (const YearRow& y : rows)
            if (y.values[i]) {
                sum += *y.values[i];
                ++n;
            }
        return n ? Round(1000 * sum / n) : 0;
    };
    const std::int64_t fields[] = {a.huntingHa, a.forestHa, FirstStatisticsYear, a.landHa, lastYear,
                                   lastYear - FirstStatisticsYear + 1, a.openAHa, a.openBHa, a.urbanHa,
                                   latestValue(8), latestValue(9), a.capacity, a.county};
    std::string line;
    for (std::int64_t f : fields)
        line += std::to_string(f) + '|';
    // After the thirteen numeric fields, each followed by '|', come the county name, the area
    // name, the area number, the capacity trend times 100 rounded, and the two means, with no
    // trailing '|'.
    line += a.countyName + '|' + a.name + '|' + std::to_string(a.area) + '|' + std::to_string(Round(100 * a.capacityTrend))
            + '|' + std::to_string(meanTimes1000(18)) + '|' + std::to_string(meanTimes1000(19));
    return line;
}

// ravikAFOsql.php: the county code, then the names of its list.
ScriptReply areaNames(const Query& q, const ScriptContext& c)
{
    q.key("d");
    const int county = q.integer("a", "länskod", 1, LastCounty);
    const std::vector<AreaRow> areas = c.store.areasOf(county);
    // A county with no areas is answered with 200 and an empty body, not with a refusal.
    if (areas.empty())
        return {200, ""};
    // For example, "14|first|second": the county code followed by each name in list order, each
    // preceded by '|'.
    std::string body = std::to_string(county);
    for (const AreaRow& a : areas)
        body += '|' + a.name;
    return {200, body};
}

// raviksql.php: header, one line per year from the first year to the last complete one (a year
// without figures gets a line of NULL so that every line keeps its year's place), and the
// calibration stored for the first start year with these mortality settings.
ScriptReply areaStatistics(const Query& q, const ScriptContext& c)
{
    q.key("d");
    const int county = q.integer("a", "länskod", 1, LastCounty);
    const int position = q.integer("b", "plats i länets lista", 0, 999);
    // Parameter c must be exactly the text "1", so "01" is refused as well.
    if (q.text("c", "konstant") != "1")
        refuse("Parametern c ska vara 1.");
    const Mortality m = mortality(q, "e", "f", "g");
    const std::optional<AreaRow> area = c.store.areaAt(county, position);
    if (!area)
        refuse("Området finns inte.", 404);
    // Only years before the current year are asked for, so the year still running is never served.
    const std::vector<YearRow> rows = c.store.years(county, area->area, c.currentYear - 1);
    if (rows.empty())
        refuse("Det finns ingen årsstatistik för området.", 404);
    const int lastYear = rows.back().year;

    std::string body = headerLine(*area, rows, lastYear);
    std::size_t next = 0;
    // A row is matched only when the walk reaches its year, so the store's rows are expected in
    // ascending year order. For example, rows for the first year and the third year give those two
    // lines with figures and a line of NULL for the second year between them.
    for (int year = FirstStatisticsYear; year <= lastYear; ++year) {
        const YearRow* row = next < rows.size() && rows[next].year == year ? &rows[next++] : nullptr;
        body += ';' + statisticsLine(year, row);
    }
    // The start year is the one after the first statistics year. An area whose statistics end with
    // the first year therefore fails servedStartYear and gets no calibration line.
    const CalibrationKey key{county, area->area, FirstStatisticsYear + 1, m.calf, m.bull, m.cow};
    const std::optional<Calibration> cal =
        servedStartYear(key.startYear, lastYear) ? c.store.bestCalibration(key, HonestCalibrationBounds()) : std::nullopt;
    // The calibration follows as one more ';' line with '|' separators. The line is left out
    // entirely when there is no calibration.
    if (cal) {
        body += ";R2|" + ServerReal(cal->fit) + '|' + ServerReal(cal->startDensity) + '|' + std::to_string(cal->capacity)
                + '|' + ServerReal(cal->capacityTrend);
    }
    return {200, body};
}

// raviksql_R2.php: the best calibration of an area, start year and mortality settings.
ScriptReply storedCalibration(const Query& q, const ScriptContext& c)
{
    q.key("d");
    CalibrationKey key;
    key.county = q.integer("a", "länskod", 1, LastCounty);
    // Area numbers run from 0 to 99, and whether the area exists is checked against the store
    // below.
    key.area = q.integer("b", "områdesnummer", 0, 99);
    key.startYear = q.integer("c", "startår", FirstStatisticsYear, c.currentYear);
    const Mortality m = mortality(q, "e", "f", "g");
    key.calfMortality = m.calf;
    key.bullMortality = m.bull;
    key.cowMortality = m.cow;
    if (!c.store.area(key.county, key.area))
        refuse("Området finns inte.", 404);
    // A start year up to the current year passes the parameter check, but a calibration is given
    // only if that year is covered by the area's statistics. Otherwise the answer is
    // NoCalibration, still with status 200.
    const std::optional<int> lastYear = c.store.lastYear(key.county, key.area, c.currentYear - 1);
    const std::optional<Calibration> cal = lastYear && servedStartYear(key.startYear, *lastYear)
                                               ? c.store.bestCalibration(key, HonestCalibrationBounds())
                                               : std::nullopt;
    if (!cal)
        return {200, std::string(NoCalibration)};
    // The fields are separated by ';', and unlike the calibration line in areaStatistics this
    // answer also carries the density spread.
    return {200, "R2;" + ServerReal(cal->fit) + ';' + ServerReal(cal->startDensity) + ';' + std::to_string(cal->capacity)
                     + ';' + ServerReal(cal->capacityTrend) + ';' + ServerReal(cal->densitySpread)};
}

std::string identity(const Query& q, const char* name, std::size_t maxLength)
{
    const std::string& v = q.text(name, "installationens identitet");
    // Length is counted in characters, not bytes, which is correct here because Query has already
    // refused invalid UTF-8.
    if (Utf8Length(v) > maxLength || HasControlCharacter(v))
        refuse(std::string("Parametern ") + name + " (installationens identitet) får ha högst "
               + std::to_string(maxLength) + " tecken och inga styrtecken.");
    return v;
}

// hr2sql.php: keeps the upload with the installation that sent it, when it is a calibration the
// program could have made: every value within the range of the control it sets, for a start
// year the area's statistics cover.
ScriptReply upload(const Query& q, const ScriptContext& c)
{
    q.key("g");
    const CalibrationBounds bounds = HonestCalibrationBounds();
    Upload u;
    u.identityA = identity(q, "a", 9);
    u.identityB = identity(q, "b", 17);
    u.values.fit = q.real("c", "anpassning", 0, 1, "0 och 1");
    u.values.capacity = q.integer("d", "bärkraft", 0, bounds.maxCapacity);
    u.values.startDensity = q.real("e", "täthet", 0, bounds.maxDensity,
                                   "0 och " + ServerReal(bounds.maxDensity) + " älgar per 1000 ha");
    const std::string& code = q.text("f", "område och startår");
    const std::optional<std::int64_t> codeValue = ParseWireInteger(code);
    // The code must have 7 or 8 characters and must not be negative. The last four digits are the
    // start year and the digits before them are county × 100 + area number. For example, 14052013
    // gives county 14, area 5 and start year 2013, and 1052013 gives county 1, area 5 and start
    // year 2013.
    if (!codeValue || *codeValue < 0 || code.size() < 7 || code.size() > 8)
        refuse("Parametern f ska vara länskod × 100 + områdesnummer följt av startåret, till exempel 14052013.");
    u.key.startYear = static_cast<int>(*codeValue % 10000);
    u.key.county = static_cast<int>(*codeValue / 10000 / 100);
    // Taking the number modulo 100 keeps the area between 0 and 99, so only the county needs an
    // explicit range check.
    u.key.area = static_cast<int>(*codeValue / 10000 % 100);
    if (u.key.county < 1 || u.key.county > LastCounty)
        refuse("Parametern f anger ett län som inte finns.");
    if (u.key.startYear < FirstStatisticsYear || u.key.startYear > c.currentYear)
        refuse("Parametern f anger ett startår utanför " + std::to_string(FirstStatisticsYear) + "-"
               + std::to_string(c.currentYear) + ".");
    const std::string trendRange = ServerReal(bounds.minTrend) + " och " + ServerReal(bounds.maxTrend) + " per år";
    u.values.capacityTrend = q.real("h", "bärkraftens förändring", bounds.minTrend, bounds.maxTrend, trendRange);
    const Mortality m = mortality(q, "i", "j", "k");
    u.key.calfMortality = m.calf;
    u.key.bullMortality = m.bull;
    u.key.cowMortality = m.cow;
    u.values.densitySpread = q.real("l", "täthetens spridning", 0, 999999, "0 och 999999");
    u.years = q.integer("m", "antal år", 0, 200);
    // A result that claims a fit must say where the population started, within the controls'
    // ranges; the manual upload (fit 0) sends a density of 0.
    if (u.values.fit > 0
        && (u.values.startDensity < bounds.minDensity || u.values.capacity < bounds.minCapacity))
        refuse("En kalibrering med anpassning över 0 måste ha täthet mellan " + ServerReal(bounds.minDensity) + " och "
               + ServerReal(bounds.maxDensity) + " och bärkraft mellan " + std::to_string(bounds.minCapacity) + " och "
               + std::to_string(bounds.maxCapacity) + ".");
    // The area has to exist, and the start year has to lie within its served statistics, which
    // also excludes the current year.
    if (!c.store.area(u.key.county, u.key.area))
        refuse("Området finns inte.", 404);
    const std::optional<int> lastYear = c.store.lastYear(u.key.county, u.key.area, c.currentYear - 1);
    if (!lastYear || !servedStartYear(u.key.startYear, *lastYear))
        refuse("Parametern f anger ett startår som områdets statistik inte har.");
    // Only an upload that has passed every check above reaches the rate gate, so a malformed or
    // impossible upload is refused with 400 or 404 before the gate is consulted.
    if (c.uploadGate && !c.uploadGate->allow(c.clientAddress, u.identityA, u.identityB))
        refuse("För många uppladdningar; försök igen om en stund.", 429);
    // When the context carries a write lock, addUpload runs while holding it, so uploads are
    // written one at a time. Without a lock the store is called directly.
    if (c.writeLock) {
        std::lock_guard<std::mutex> lock(*c.writeLock);
        c.store.addUpload(u, c.keep);
    } else {
        c.store.addUpload(u, c.keep);
    }
    // The acknowledgement is sent only after addUpload has returned, and an exception from the
    // store is not caught here.
    return {200, std::string(UploadAccepted)};
}

} // namespace

CalibrationBounds HonestCalibrationBounds()
{
    // The density bounds come from the density control and the capacity bounds from the capacity
    // control, while the trend bounds are fixed at plus or minus MaxCapacityTrend.
    const ControlInfo& density = control(ControlId::Trk_density);
    const ControlInfo& capacity = control(ControlId::Trk_barkraftovrig);
    // The start density sets Trk_density to ten times its value.
    return {density.min / 10.0, density.max / 10.0, capacity.min, capacity.max, -MaxCapacityTrend, MaxCapacityTrend};
}

ScriptReply AnswerScript(std::string_view script, const QueryParams& params, const ScriptContext& context)
{
    // Query is built inside the try block, so its refusals of invalid UTF-8 or repeated names are
    // answered in the same way as a handler's. Only Refusal is caught, and any other exception
    // reaches the caller.
    try {
        const Query q(params);
        if (script == "ravikAFOsql.php")
            return areaNames(q, context);
        if (script == "raviksql.php")
            return areaStatistics(q, context);
        if (script == "raviksql_R2.php")
            return storedCalibration(q, context);
        if (script == "hr2sql.php")
            return upload(q, context);
        // An unknown script name gets 404.
        refuse("Skriptet finns inte.", 404);
    } catch (const Refusal& r) {
        // The reason is sent with a trailing newline.
        return {r.status, r.reason + "\n"};
    }
}

} // namespace ravik::server
