/*
 * Reads import files of areas, yearly statistics or population surveys, each semicolon-separated
 * under one fixed header line that names its kind, and then checks the import as a whole.
 * ReadDataFile splits each line and has a RowReader parse and range-check its fields into rows. It
 * appends the file's rows to the caller's ImportData only when every row passed, so a bad file
 * adds nothing. All messages go to one list capped at MaxErrors, while checking goes on to the end
 * of the file. CheckImport runs afterwards over everything read, reporting repeated keys and any
 * years or surveys for areas that neither the files nor the database hold.
 */
#include "store/CsvImport.h"

#include "text/Utf8.h"
#include "core/DelimitedText.h"
#include "core/Rounding.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <istream>
#include <set>
#include <tuple>
#include <utility>

namespace ravik::server {

const char* const AreasCsvHeader =
    "lan;afo;namn;lansnamn;jaktareal_ha;landareal_ha;skogsmark_ha;oppen_mark_a_ha;oppen_mark_b_ha;bebyggd_mark_ha;"
    "barkraft;barkraft_trend";
const char* const StatisticsCsvHeader =
    "lan;afo;ar;tjur;ko;tjurkalv;kvigkalv;totalt;tjurobs;reprod;obs;ungskog_ha;regareal_ha;slaktvikt_tjur;"
    "slaktvikt_ko;slaktvikt_tjurkalv;slaktvikt_kvigkalv;trafik_tjur;trafik_hondjur;trafik_kalv;trafik_okand;"
    "vargrevir;bjornar";
const char* const SurveysCsvHeader = "lan;afo;ar;tathet;cv;metod";

namespace {

// Only the message list is capped; rows after the tenth error are still checked, so the result
// still reflects the whole file.
constexpr std::size_t MaxErrors = 10;
constexpr std::size_t AreaFieldCount = 12;
constexpr std::size_t StatisticsFieldCount = 3 + StatisticsValueCount;
constexpr std::size_t SurveyFieldCount = 6;

enum class Kind { Unknown, Areas, Statistics, Surveys };

std::string trimmed(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

// A decimal number with a comma or a point; no exponent, no thousands separators.
bool parseDecimal(const std::string& text, double& value)
{
    // Commas become points before the character check, so "1,5" and "1.5" both read as 1.5. A
    // minus is allowed only in front, with no plus sign or exponent, and from_chars must consume
    // everything, so "1,2,3" stops at its second point and is refused.
    std::string t = trimmed(text);
    if (t.empty() || t.size() > 30)
        return false;
    for (char& c : t)
        if (c == ',')
            c = '.';
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (!((c >= '0' && c <= '9') || c == '.' || (c == '-' && i == 0)))
            return false;
    }
    const char* end = t.data() + t.size();
    auto [ptr, ec] = std::from_chars(t.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// Parses one line's fields while holding references to the file name, the fields and the shared
// error list, so it lives only while that line is read. Any complaint clears ok, and readRecord
// then drops the line's row.
class RowReader
{
public:
    RowReader(const std::string& fileName, int line, const std::vector<std::string>& fields,
              std::vector<std::string>& errors)
        : m_file(fileName), m_line(line), m_fields(fields), m_errors(errors)
    {
    }

    bool ok() const { return m_ok; }

    std::int64_t integer(std::size_t index, const char* column, double min, double max)
    {
        double v = 0;
        // Whole numbers are parsed as decimals and must have no fraction, so "12,0" is read as 12
        // while "12,5" is refused.
        if (!parseDecimal(m_fields[index], v) || v != std::floor(v) || v < min || v > max) {
            complain(std::string("kolumnen ") + column + " ska vara ett heltal mellan " + number(min) + " och "
                     + number(max) + ", inte \"" + m_fields[index] + "\"");
            return 0;
        }
        return static_cast<std::int64_t>(v);
    }

    std::optional<double> value(std::size_t index, const StatisticsColumn& c)
    {
        const std::string t = trimmed(m_fields[index]);
        // An empty field or the text NULL is a missing value and raises no complaint.
        if (t.empty() || t == "NULL")
            return std::nullopt;
        double v = 0;
        const bool whole = c.kind == ValueKind::Integer;
        if (!parseDecimal(t, v) || (whole && v != std::floor(v)) || v < c.min || v > c.max) {
            complain(std::string("kolumnen ") + c.csvName + " ska vara " + (whole ? "ett heltal" : "ett tal")
                     + " mellan " + number(c.min) + " och " + number(c.max) + " eller tom, inte \"" + m_fields[index]
                     + "\"");
            return std::nullopt;
        }
        // A RoundedInteger column accepts any number in range and rounds it with Round, while an
        // Integer column refuses fractions.
        if (c.kind == ValueKind::RoundedInteger)
            v = static_cast<double>(Round(v));
        return v;
    }

    double real(std::size_t index, const char* column, double min, double max)
    {
        double v = 0;
        if (!parseDecimal(m_fields[index], v) || v < min || v > max) {
            complain(std::string("kolumnen ") + column + " ska vara ett tal mellan " + number(min) + " och "
                     + number(max) + ", inte \"" + m_fields[index] + "\"");
            return 0;
        }
        return v;
    }

    // Returns the trimmed text even when it is refused; the complaint alone keeps the row out.
    // Semicolons, bars and quotes are refused, as are control characters.
    std::string name(std::size_t index, const char* column)
    {
        const std::string t = trimmed(m_fields[index]);
        std::string why;
        if (t.empty())
            why = "är tom";
        else if (!IsValidUtf8(t))
            why = "är inte giltig UTF-8";
        else if (Utf8Length(t) > 100)
            why = "är längre än 100 tecken";
        else if (t.find_first_of(";|\"") != std::string::npos || HasControlCharacter(t))
            why = "innehåller ett otillåtet tecken (; | \" eller ett styrtecken)";
        if (!why.empty())
            complain(std::string("kolumnen ") + column + " " + why);
        return t;
    }

    void complain(const std::string& what)
    {
        // ok is cleared even when the message itself is dropped because of the cap.
        m_ok = false;
        if (m_errors.size() < MaxErrors)
            m_errors.push_back(m_file + ", rad " + std::to_string(m_line) + ": " + what + ".");
    }

private:
    // Whole bounds are printed without decimals, so 1e9 shows as 1000000000; a fractional bound
    // falls back to std::to_string, which prints six decimals.
    static std::string number(double x)
    {
        return x == std::floor(x) && std::fabs(x) < 1e15 ? std::to_string(static_cast<long long>(x)) : std::to_string(x);
    }

    const std::string& m_file;
    int m_line;
    const std::vector<std::string>& m_fields;
    std::vector<std::string>& m_errors;
    bool m_ok = true;
};

void readAreaRow(RowReader& r, AreaRow& a)
{
    a.county = static_cast<int>(r.integer(0, "lan", 1, 26));
    a.area = static_cast<int>(r.integer(1, "afo", 0, 99));
    a.name = r.name(2, "namn");
    a.countyName = r.name(3, "lansnamn");
    a.huntingHa = r.integer(4, "jaktareal_ha", 2000, 1e9);
    a.landHa = r.integer(5, "landareal_ha", 2000, 1e9);
    a.forestHa = r.integer(6, "skogsmark_ha", 0, 1e9);
    a.openAHa = r.integer(7, "oppen_mark_a_ha", 0, 1e9);
    a.openBHa = r.integer(8, "oppen_mark_b_ha", 0, 1e9);
    a.urbanHa = r.integer(9, "bebyggd_mark_ha", 0, 1e9);
    a.capacity = r.integer(10, "barkraft", 1, 100);
    a.capacityTrend = r.real(11, "barkraft_trend", -100, 100);
    // The sum is checked only when every field parsed, since a failed field reads as 0. With land
    // of 5000 ha, open A of 3000, open B of 1500 and urban of 1000, the 5500 ha total is refused.
    if (r.ok() && a.openAHa + a.openBHa + a.urbanHa > a.landHa)
        r.complain("öppen och bebyggd mark är större än landarealen");
}

void readYearRow(RowReader& r, YearRow& y)
{
    y.county = static_cast<int>(r.integer(0, "lan", 1, 26));
    y.area = static_cast<int>(r.integer(1, "afo", 0, 99));
    y.year = static_cast<int>(r.integer(2, "ar", FirstStatisticsYear, 2100));
    // Fields 0 to 2 are county, area and year, so statistics column i is field i + 3.
    for (std::size_t i = 0; i < StatisticsValueCount; ++i)
        y.values[i] = r.value(i + 3, StatisticsColumns[i]);
}

// The survey's own fields are checked by ParsePopulationSurvey, as the command line's --survey.
void readSurveyRow(RowReader& r, const std::vector<std::string>& fields, SurveyRow& s)
{
    s.county = static_cast<int>(r.integer(0, "lan", 1, 26));
    s.area = static_cast<int>(r.integer(1, "afo", 0, 99));
    std::string text;
    // Rebuilds the text form that ParsePopulationSurvey reads by joining the year, density, cv and
    // method fields with colons, leaving off an empty method. For example, the fields "2019",
    // "1,2", "0,15" and an empty method give 2019:1,2:0,15. A colon inside a field would shift the
    // parts, so it is refused first.
    for (std::size_t i = 2; i < SurveyFieldCount; ++i) {
        const std::string field = trimmed(fields[i]);
        if (field.find(':') != std::string::npos) {
            r.complain("ett fält innehåller ett kolon: \"" + field + "\"");
            return;
        }
        if (i + 1 < SurveyFieldCount || !field.empty())
            text += (i > 2 ? ":" : "") + field;
    }
    std::string error;
    if (!ParsePopulationSurvey(text, s.survey, error)) {
        // The parser's message starts with a capital letter; lowering it fits the message after
        // the "rad N: " prefix that complain adds.
        error[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(error[0])));
        r.complain(error);
    }
}

// The kind of file whose header `line` is, when `accepted` takes it; otherwise Unknown with
// the complaint in `errors`.
Kind headerKind(const std::string& line, const std::string& fileName, DataFiles accepted,
                std::vector<std::string>& errors)
{
    // The surveys header is matched first because it is accepted in both modes; with SurveysOnly,
    // any other header is refused, even a valid areas or statistics header.
    if (line == SurveysCsvHeader)
        return Kind::Surveys;
    if (accepted == DataFiles::SurveysOnly) {
        errors.push_back(fileName + ": första raden är inte rubrikraden för inventeringar (" + SurveysCsvHeader + ").");
        return Kind::Unknown;
    }
    if (line == AreasCsvHeader)
        return Kind::Areas;
    if (line == StatisticsCsvHeader)
        return Kind::Statistics;
    errors.push_back(fileName + ": första raden är inte rubrikraden för områden (" + AreasCsvHeader
                     + "), för årsstatistik (" + StatisticsCsvHeader + ") eller för inventeringar (" + SurveysCsvHeader
                     + ").");
    return Kind::Unknown;
}

// Reads one record of a file of `kind` into `read`; false when it is malformed.
bool readRecord(Kind kind, RowReader& r, const std::vector<std::string>& fields, ImportData& read)
{
    if (kind == Kind::Areas) {
        AreaRow a;
        readAreaRow(r, a);
        if (r.ok())
            read.areas.push_back(std::move(a));
    } else if (kind == Kind::Statistics) {
        YearRow y;
        readYearRow(r, y);
        if (r.ok())
            read.years.push_back(y);
    } else {
        SurveyRow s;
        readSurveyRow(r, fields, s);
        if (r.ok())
            read.surveys.push_back(s);
    }
    return r.ok();
}

// Unknown never reaches here; any kind other than areas and statistics counts as surveys.
std::size_t fieldCount(Kind kind)
{
    return kind == Kind::Areas ? AreaFieldCount : kind == Kind::Statistics ? StatisticsFieldCount : SurveyFieldCount;
}

} // namespace

bool ReadDataFile(std::istream& in, const std::string& fileName, ImportData& out, std::vector<std::string>& errors,
                  DataFiles accepted)
{
    // Rows are collected in a local ImportData and errors is cleared first, so on any failure out
    // is left as it was and errors holds only this file's messages.
    errors.clear();
    ImportData read;
    std::string line;
    std::vector<std::string> fields;
    int lineNumber = 0;
    Kind kind = Kind::Unknown;
    bool ok = true;
    while (std::getline(in, line)) {
        ++lineNumber;
        // A trailing carriage return is dropped, so files with CRLF line ends read the same as
        // others.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNumber == 1) {
            // A fixed three-byte prefix at the start of the first line is removed before the
            // header is compared.
            if (line.rfind("\xEF\xBB\xBF", 0) == 0)
                line.erase(0, 3);
            kind = headerKind(line, fileName, accepted, errors);
            if (kind == Kind::Unknown)
                return false;
            continue;
        }
        // Blank or whitespace-only lines are skipped anywhere after the header.
        if (trimmed(line).empty())
            continue;
        const std::size_t expected = fieldCount(kind);
        // A line with the wrong field count or bad quoting is reported, and its fields are not
        // read any further.
        if (!splitQuoted(line, ';', fields) || fields.size() != expected) {
            ok = false;
            if (errors.size() < MaxErrors)
                errors.push_back(fileName + ", rad " + std::to_string(lineNumber) + ": raden ska ha "
                                 + std::to_string(expected) + " fält åtskilda med semikolon.");
            continue;
        }
        RowReader r(fileName, lineNumber, fields, errors);
        // readRecord comes first in the conjunction, so rows after a failure are still read and
        // reported; ok stays false once any row has failed.
        ok = readRecord(kind, r, fields, read) && ok;
    }
    if (in.bad()) {
        errors.push_back(fileName + ": filen kunde inte läsas.");
        return false;
    }
    // A file with no lines at all is empty; a file holding only its header is read as valid, with
    // no rows.
    if (lineNumber == 0) {
        errors.push_back(fileName + ": filen är tom.");
        return false;
    }
    if (!ok)
        return false;
    // Reached only when every row passed; the rows are appended, so several files can be read into
    // one ImportData.
    out.areas.insert(out.areas.end(), read.areas.begin(), read.areas.end());
    out.years.insert(out.years.end(), read.years.begin(), read.years.end());
    out.surveys.insert(out.surveys.end(), read.surveys.begin(), read.surveys.end());
    return true;
}

namespace {

// The areas a check knows of: those of the files read, then those of the database.
class KnownAreas
{
public:
    // An area is looked up in the database only when the files lack it. Hits are cached in m_found
    // but misses are not, so each absent area asks the store again.
    KnownAreas(const std::set<std::pair<int, int>>& read, AreaStore& store) : m_read(read), m_store(store) {}

    bool contains(int county, int area)
    {
        const std::pair<int, int> key{county, area};
        if (m_read.count(key) || m_found.count(key))
            return true;
        if (!m_store.area(county, area))
            return false;
        m_found.insert(key);
        return true;
    }

private:
    const std::set<std::pair<int, int>>& m_read;
    AreaStore& m_store;
    std::set<std::pair<int, int>> m_found;
};

void complain(std::vector<std::string>& errors, const std::string& what)
{
    if (errors.size() < MaxErrors)
        errors.push_back(what);
}

std::string areaName(int county, int area)
{
    return std::to_string(county) + "-" + std::to_string(area);
}

// A repeated county, area and year is reported on each repeat. An unknown area is reported once,
// through the unknown set, however many of its years are listed.
void checkYears(const std::vector<YearRow>& rows, KnownAreas& known, std::vector<std::string>& errors)
{
    std::set<std::tuple<int, int, int>> years;
    std::set<std::pair<int, int>> unknown;
    for (const YearRow& y : rows) {
        if (!years.insert({y.county, y.area, y.year}).second)
            complain(errors, "Året " + std::to_string(y.year) + " för område " + areaName(y.county, y.area)
                                 + " förekommer flera gånger.");
        if (!known.contains(y.county, y.area) && unknown.insert({y.county, y.area}).second)
            complain(errors, "Årsstatistiken gäller område " + areaName(y.county, y.area)
                                 + ", som inte finns i områdesfilen eller databasen.");
    }
}

void checkSurveys(const std::vector<SurveyRow>& rows, KnownAreas& known, std::vector<std::string>& errors)
{
    // The key includes the method, so one year may hold one survey of each method; a second survey
    // with the same method is reported.
    std::set<std::tuple<int, int, int, SurveyMethod>> surveys;
    std::set<std::pair<int, int>> unknown;
    for (const SurveyRow& r : rows) {
        const std::string what = "Inventeringen " + std::to_string(r.survey.year) + " ("
                                 + SurveyMethodName(r.survey.method) + ") för område " + areaName(r.county, r.area);
        if (!surveys.insert({r.county, r.area, r.survey.year, r.survey.method}).second)
            complain(errors, what + " förekommer flera gånger.");
        if (!known.contains(r.county, r.area) && unknown.insert({r.county, r.area}).second)
            complain(errors, what + ": området finns inte i områdesfilen eller databasen.");
    }
}

} // namespace

// The areas set collects the files' areas while finding repeats, then serves KnownAreas as the set
// of areas read.
std::vector<std::string> CheckImport(const ImportData& data, AreaStore& store)
{
    std::vector<std::string> errors;
    std::set<std::pair<int, int>> areas;
    for (const AreaRow& a : data.areas) {
        if (!areas.insert({a.county, a.area}).second)
            complain(errors, "Området " + areaName(a.county, a.area) + " förekommer flera gånger.");
    }
    KnownAreas known(areas, store);
    checkYears(data.years, known, errors);
    checkSurveys(data.surveys, known, errors);
    return errors;
}

} // namespace ravik::server
