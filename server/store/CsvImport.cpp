#include "store/CsvImport.h"

#include "text/Utf8.h"
#include "core/DelimitedText.h"
#include "core/Rounding.h"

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

namespace {

constexpr std::size_t MaxErrors = 10;
constexpr std::size_t AreaFieldCount = 12;
constexpr std::size_t StatisticsFieldCount = 3 + StatisticsValueCount;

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
        m_ok = false;
        if (m_errors.size() < MaxErrors)
            m_errors.push_back(m_file + ", rad " + std::to_string(m_line) + ": " + what + ".");
    }

private:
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
    if (r.ok() && a.openAHa + a.openBHa + a.urbanHa > a.landHa)
        r.complain("öppen och bebyggd mark är större än landarealen");
}

void readYearRow(RowReader& r, YearRow& y)
{
    y.county = static_cast<int>(r.integer(0, "lan", 1, 26));
    y.area = static_cast<int>(r.integer(1, "afo", 0, 99));
    y.year = static_cast<int>(r.integer(2, "ar", FirstStatisticsYear, 2100));
    for (std::size_t i = 0; i < StatisticsValueCount; ++i)
        y.values[i] = r.value(i + 3, StatisticsColumns[i]);
}

} // namespace

bool ReadDataFile(std::istream& in, const std::string& fileName, ImportData& out, std::vector<std::string>& errors)
{
    errors.clear();
    ImportData read;
    std::string line;
    std::vector<std::string> fields;
    int lineNumber = 0;
    enum class Kind { Unknown, Areas, Statistics } kind = Kind::Unknown;
    bool ok = true;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNumber == 1) {
            if (line.rfind("\xEF\xBB\xBF", 0) == 0)
                line.erase(0, 3);
            if (line == AreasCsvHeader) {
                kind = Kind::Areas;
            } else if (line == StatisticsCsvHeader) {
                kind = Kind::Statistics;
            } else {
                errors.push_back(fileName + ": första raden är varken rubrikraden för områden (" + AreasCsvHeader
                                 + ") eller för årsstatistik (" + StatisticsCsvHeader + ").");
                return false;
            }
            continue;
        }
        if (trimmed(line).empty())
            continue;
        const std::size_t expected = kind == Kind::Areas ? AreaFieldCount : StatisticsFieldCount;
        if (!splitQuoted(line, ';', fields) || fields.size() != expected) {
            ok = false;
            if (errors.size() < MaxErrors)
                errors.push_back(fileName + ", rad " + std::to_string(lineNumber) + ": raden ska ha "
                                 + std::to_string(expected) + " fält åtskilda med semikolon.");
            continue;
        }
        RowReader r(fileName, lineNumber, fields, errors);
        if (kind == Kind::Areas) {
            AreaRow a;
            readAreaRow(r, a);
            if (r.ok())
                read.areas.push_back(std::move(a));
        } else {
            YearRow y;
            readYearRow(r, y);
            if (r.ok())
                read.years.push_back(y);
        }
        ok = ok && r.ok();
    }
    if (in.bad()) {
        errors.push_back(fileName + ": filen kunde inte läsas.");
        return false;
    }
    if (lineNumber == 0) {
        errors.push_back(fileName + ": filen är tom.");
        return false;
    }
    if (!ok)
        return false;
    out.areas.insert(out.areas.end(), read.areas.begin(), read.areas.end());
    out.years.insert(out.years.end(), read.years.begin(), read.years.end());
    return true;
}

std::vector<std::string> CheckImport(const ImportData& data, AreaStore& store)
{
    std::vector<std::string> errors;
    std::set<std::pair<int, int>> areas;
    for (const AreaRow& a : data.areas) {
        if (!areas.insert({a.county, a.area}).second && errors.size() < MaxErrors)
            errors.push_back("Området " + std::to_string(a.county) + "-" + std::to_string(a.area)
                             + " förekommer flera gånger.");
    }
    std::set<std::tuple<int, int, int>> years;
    std::set<std::pair<int, int>> unknown;
    for (const YearRow& y : data.years) {
        if (!years.insert({y.county, y.area, y.year}).second && errors.size() < MaxErrors)
            errors.push_back("Året " + std::to_string(y.year) + " för område " + std::to_string(y.county) + "-"
                             + std::to_string(y.area) + " förekommer flera gånger.");
        const std::pair<int, int> key{y.county, y.area};
        if (!areas.count(key) && !unknown.count(key) && !store.area(y.county, y.area)) {
            unknown.insert(key);
            if (errors.size() < MaxErrors)
                errors.push_back("Årsstatistiken gäller område " + std::to_string(y.county) + "-"
                                 + std::to_string(y.area) + ", som inte finns i områdesfilen eller databasen.");
        }
    }
    return errors;
}

} // namespace ravik::server
