/*
 * Reads the data server's text answers into plain records and averages them. The local split cuts
 * an answer into lines at ';', fieldsOf cuts a line into '|' fields through splitQuoted, and
 * ParseAnswerInteger and ParseAnswerReal turn each field into a number or reject it, while fitting
 * keeps derived sums within 32 bits. ParseAreaStatistics reads the header with readHeader, an
 * optional last calibration line with readCalibrationLine, and each data line with dataRecord.
 * AverageAroundYear and AverageRecentYears then fold chosen rows into AreaAverages through
 * AverageCounters, whose Mean members each keep their own row count.
 */
#include "areadata/AreaAnswer.h"

#include "core/DelimitedText.h"
#include "core/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace ravik {

namespace {

// The menu's counties as name=code pairs joined by commas; CountyCodes splits it once at the
// commas and then splits each pair at its first '='.
const char* const CountyCodesText =
    "Blekinge=10,Dalarna=20,Gävleborg=21,Halland=13,Jämtland=23,Jönköping=6,Kalmar=8,Kronoberg=7,Norrbotten=25,"
    "Skåne=12,Stockholm=1,Södermanland=4,Uppsala=3,Värmland=17,Västerbotten=24,Västernorrland=22,Västmanland=19,"
    "Västra Götaland=14,Örebro=18,Östergötland=5,Nationellt=26";

// A header line must have at least this many '|' fields; any further fields are ignored.
constexpr std::size_t HeaderFieldCount = 19;
// Data lines are read up to field 20.
constexpr std::size_t DataFieldCount = 21;
constexpr std::size_t CalibrationFieldCount = 5;
// A stored calibration is "R2" followed by five values.
constexpr std::size_t StoredCalibrationFieldCount = 6;
// Header names are cut to this many characters, not bytes.
constexpr std::size_t NameLength = 20;

// Splits at every separator and keeps empty fields, so "a;;b" gives three fields and an empty text
// gives one empty field; callers may therefore always read element 0. The views point into `text`,
// which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The fields of one line: "|" splits, a field in double quotes may hold it. Nothing for a
// quote left open.
std::optional<std::vector<std::string>> fieldsOf(std::string_view line)
{
    std::vector<std::string> fields;
    if (!splitQuoted(line, '|', fields))
        return std::nullopt;
    return fields;
}

// An answer may end in a line break (a server's error text does); it is not part of the data.
std::string_view withoutTrailingBreaks(std::string_view s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// At most `n` characters of a UTF-8 name; a character is never cut in two.
std::string firstCharacters(std::string_view s, std::size_t n)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so only lead bytes are counted; the cut
        // falls just before the lead byte of character n + 1, and a two-byte "Ö" counts once.
        const bool continuation = (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
        if (!continuation && ++characters > n)
            return std::string(s.substr(0, i));
    }
    return std::string(s);
}

// Narrows a 64-bit value to 32 bits, or gives nothing when it would not fit. The callers add two
// int32 fields in 64 bits first, so the addition itself cannot overflow.
std::optional<std::int32_t> fitting(std::int64_t v)
{
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

// One data line, its fields already cleared of "NULL" and empty values. `following` is the
// record of the next year (for a young forest of "-1"), or null.
std::optional<TStatistics> dataRecord(const std::vector<std::string>& f, bool readReprod, const TStatistics* following)
{
    // The lambdas write into `y` only on success and report whether they did, so the field checks
    // can be chained with ||. Weights are read as integers and stored as reals.
    TStatistics y;
    auto integer = [&](std::size_t i, std::int32_t& out) {
        const std::optional<std::int32_t> v = ParseAnswerInteger(f[i]);
        if (v)
            out = *v;
        return v.has_value();
    };
    auto real = [&](std::size_t i, double& out) {
        const std::optional<double> v = ParseAnswerReal(f[i]);
        if (v)
            out = *v;
        return v.has_value();
    };
    auto weight = [&](std::size_t i, double& out) {
        std::int32_t v = 0;
        if (!integer(i, v))
            return false;
        out = v;
        return true;
    };
    if (!integer(0, y.year) || !integer(1, y.tjur) || !integer(2, y.ko))
        return std::nullopt;
    // vuxna and kalv are not read from the line but derived as sums; a sum beyond 32 bits rejects
    // the whole line.
    const std::optional<std::int32_t> adults = fitting(std::int64_t{y.tjur} + y.ko);
    if (!adults || !integer(3, y.tjurkalv) || !integer(4, y.kvigkalv) || !integer(5, y.totalt))
        return std::nullopt;
    y.vuxna = *adults;
    const std::optional<std::int32_t> calves = fitting(std::int64_t{y.tjurkalv} + y.kvigkalv);
    if (!calves)
        return std::nullopt;
    y.kalv = *calves;
    // In a year with no harvest the calf share stays 0 rather than dividing by zero.
    if (y.totalt > 0)
        y.kalvandel = static_cast<double>(y.kalv) / y.totalt;
    if (!real(6, y.tjurobs))
        return std::nullopt;
    y.sexratio = y.kalv > 0 ? static_cast<double>(y.kvigkalv) / y.kalv : 0;
    // reprod is read for every line except the answer's last one. When a calibration line comes
    // last, every data line has its reproduction read.
    if (readReprod && !real(7, y.reprod))
        return std::nullopt;
    if (!real(8, y.obs))
        return std::nullopt;
    // A young forest of -1 copies the next year's value. The caller fills that year first by
    // reading the lines backwards; without a following record the value is 0.
    if (f[9] == "-1")
        y.ungskog = following ? following->ungskog : 0;
    else if (!integer(9, y.ungskog))
        return std::nullopt;
    if (!integer(10, y.regarea) || !weight(11, y.tjurvikt) || !weight(12, y.kovikt) || !weight(13, y.tjurkalvvikt)
        || !weight(14, y.kvigkalvvikt) || !integer(15, y.TrafikTjur) || !integer(16, y.TrafikHondjur)
        || !integer(17, y.TrafikKalv) || !integer(18, y.TrafikOkand) || !real(19, y.varg) || !real(20, y.bjorn))
        return std::nullopt;

    // Traffic kills of unknown class are shared out over the classes.
    const std::int64_t u = y.TrafikOkand;
    // For example, 100 unknown kills give 35 to bulls, 46 to females and the remaining 19 to
    // calves. The max stops the calves' part from going negative if the two rounded parts together
    // exceed u.
    const std::int64_t bulls = Round(UnknownTrafficBullShare * static_cast<double>(u));
    const std::int64_t females = Round(UnknownTrafficFemaleShare * static_cast<double>(u));
    const std::int64_t rest = std::max<std::int64_t>(0, u - bulls - females);
    const auto tb = fitting(y.TrafikTjur + bulls), tf = fitting(y.TrafikHondjur + females),
               tc = fitting(y.TrafikKalv + rest);
    if (!tb || !tf || !tc)
        return std::nullopt;
    y.TrafikTjur = *tb;
    y.TrafikHondjur = *tf;
    y.TrafikKalv = *tc;
    return y;
}

// Each Target pairs a field index with the int32 it fills, and any field that is not an integer
// fails the whole header. Fields 9 and 10 are not read, and fields 13 and 14 hold names. Three
// integers are stored scaled: a trend field of 150 becomes 1.5, and fields 17 and 18 are divided
// by 1000.
bool readHeader(const std::optional<std::vector<std::string>>& fields, AreaHeaderRecord& h)
{
    if (!fields || fields->size() < HeaderFieldCount)
        return false;
    const std::vector<std::string>& f = *fields;
    struct Target
    {
        std::size_t field;
        std::int32_t* value;
    };
    std::int32_t trend = 0, value18 = 0, value17 = 0;
    const Target targets[] = {{0, &h.AreaHuntingHa}, {1, &h.HeaderField1},     {2, &h.HeaderField2},
                              {3, &h.LandAreaHa},    {5, &h.HeaderField5},     {4, &h.HeaderField4},
                              {7, &h.OpenAreaBHa},   {8, &h.UrbanAreaHa},      {6, &h.OpenAreaAHa},
                              {11, &h.DefaultCapacity}, {12, &h.CountyCode},   {15, &h.AreaNumber},
                              {16, &trend},          {18, &value18},           {17, &value17}};
    for (const Target& t : targets) {
        const std::optional<std::int32_t> v = ParseAnswerInteger(f[t.field]);
        if (!v)
            return false;
        *t.value = *v;
    }
    h.CountyName = firstCharacters(f[13], NameLength);
    h.AreaName = firstCharacters(f[14], NameLength);
    h.AreaCapacityTrend = trend / 100.0;
    h.HeaderValue18 = value18 / 1000.0;
    h.HeaderValue17 = value17 / 1000.0;
    return true;
}

// Field 0 is not checked here, because the caller already found "R2" in the line. The capacity
// must be an integer; the other values are reals.
std::optional<CalibrationLine> readCalibrationLine(std::string_view line)
{
    const std::optional<std::vector<std::string>> fields = fieldsOf(line);
    if (!fields || fields->size() < CalibrationFieldCount)
        return std::nullopt;
    const std::vector<std::string>& c = *fields;
    const auto cc = ParseAnswerInteger(c[3]);
    const auto startDens = ParseAnswerReal(c[2]);
    const auto r2 = ParseAnswerReal(c[1]);
    const auto trend = ParseAnswerReal(c[4]);
    if (!cc || !startDens || !r2 || !trend)
        return std::nullopt;
    return CalibrationLine{*r2, *startDens, *cc, *trend};
}

// The running mean of one field over the rows where it is above 0.
struct Mean
{
    // Counts the values added so far. Each field has its own Mean, so a field skipped in one row
    // does not dilute the others.
    int m = 0;
    void add(double& a, double value)
    {
        ++m;
        // Adding 4 and then 6 to a zero average gives 4 and then (4·1 + 6)/2 = 5.
        a = (a * (m - 1) + value) / m;
    }
    void add(std::int32_t& a, std::int32_t value)
    {
        ++m;
        // The integer form rounds at every step, so its result can differ from rounding the exact
        // mean once.
        a = static_cast<std::int32_t>(Round((static_cast<double>(a) * (m - 1) + value) / m));
    }
};

struct AverageCounters
{
    Mean totalt, ungskog, kalvandel, tjurobs, reprod, sexratio, tjurvikt, kovikt, tjurkalvvikt, kvigkalvvikt;

    // Folds one row into `a`. A field joins its mean only when it is above 0, so a year with a
    // missing (0) value does not pull the average down. With `startAverages`, a row without bull
    // observations sets the bull share to 0.22 outright, replacing the mean built so far.
    void add(AreaAverages& a, const TStatistics& y, bool startAverages)
    {
        if (y.totalt > 0)
            totalt.add(a.totalt, y.totalt);
        if (y.ungskog > 0)
            ungskog.add(a.ungskog, y.ungskog);
        if (y.kalvandel > 0)
            kalvandel.add(a.kalvandel, y.kalvandel);
        if (y.tjurobs > 0)
            tjurobs.add(a.tjurobs, y.tjurobs);
        else if (startAverages)
            a.tjurobs = 0.22; // a year without bull observations: the usual share
        if (y.reprod > 0)
            reprod.add(a.reprod, y.reprod);
        // The ratio is recomputed from the counts. A sexratio above 0 implies kalv above 0, so
        // this cannot divide by zero.
        if (y.sexratio > 0)
            sexratio.add(a.sexratio, static_cast<double>(y.kvigkalv) / y.kalv);
        const auto weight = [](Mean& mean, double& average, double value) {
            if (value > 0)
                mean.add(average, value);
        };
        weight(tjurvikt, a.tjurvikt, y.tjurvikt);
        weight(kovikt, a.kovikt, y.kovikt);
        weight(tjurkalvvikt, a.tjurkalvvikt, y.tjurkalvvikt);
        weight(kvigkalvvikt, a.kvigkalvvikt, y.kvigkalvvikt);
    }
};

} // namespace

const std::vector<std::pair<std::string, int>>& CountyCodes()
{
    // Built once, on the first call, from CountyCodesText; the dereference relies on every code in
    // that text being an integer.
    static const std::vector<std::pair<std::string, int>> table = [] {
        std::vector<std::pair<std::string, int>> t;
        for (std::string_view pair : split(CountyCodesText, ',')) {
            const std::size_t eq = pair.find('=');
            t.emplace_back(std::string(pair.substr(0, eq)), *ParseAnswerInteger(pair.substr(eq + 1)));
        }
        return t;
    }();
    return table;
}

std::optional<int> CountyCodeOf(std::string_view caption)
{
    for (const auto& [name, code] : CountyCodes())
        if (name == caption)
            return code;
    return std::nullopt;
}

// Request 0 asks for code 26, and requests 2, 9, 11, 15, 16 and 26 ask for nothing. Any other i
// from 1 to 26 asks for its own code (3 asks for 3), and an out-of-range i asks for nothing.
std::optional<int> AreaNameRequestCode(int i)
{
    switch (i) {
    case 0:
        return 26;
    case 2:
    case 9:
    case 11:
    case 15:
    case 16:
    case 26:
        return std::nullopt;
    default:
        if (i < 0 || i >= AreaNameRequestCount)
            return std::nullopt;
        return i;
    }
}

bool AddAreaNames(CountyAreaLists& lists, int& nonEmptyAnswers, std::string_view answer)
{
    if (answer.empty())
        return true;
    const std::optional<std::vector<std::string>> fields = fieldsOf(answer);
    if (!fields)
        return false;
    // The county is the count of non-empty answers before this one, so an earlier empty answer
    // shifts every later list up by one.
    const int county = nonEmptyAnswers++;
    // More answers than counties have nowhere to go.
    if (county >= MenuCountyCount)
        return true;
    for (std::size_t i = 1; i < fields->size(); ++i)
        lists[static_cast<std::size_t>(county)].push_back((*fields)[i]);
    return true;
}

std::optional<AreaAnswer> ParseAreaStatistics(std::string_view answer)
{
    const std::vector<std::string_view> lines = split(withoutTrailingBreaks(answer), ';');
    const std::size_t n = lines.size();
    AreaAnswer a;
    if (!readHeader(fieldsOf(lines[0]), a.AreaHeader))
        return std::nullopt;

    std::size_t lastData = n - 1;
    // A last line containing "R2" anywhere is taken as the calibration line and left out of the
    // data; that line must then read, or the whole answer fails.
    if (n > 1 && lines[n - 1].find("R2") != std::string_view::npos) {
        a.calibration = readCalibrationLine(lines[n - 1]);
        if (!a.calibration)
            return std::nullopt;
        lastData = n - 2;
    }

    // There is one record per line, so index 0 (the header) and, when a calibration line exists,
    // the last index stay default records.
    a.AreaYears.assign(n, TStatistics{});
    std::int32_t withHarvest = 0;
    // Lines are read from the last data line down to 1 so that each year's following record is
    // already filled when a young forest of -1 needs it. With only a header, lastData is 0 and the
    // loop does not run.
    for (std::size_t i = lastData; i >= 1; --i) {
        std::optional<std::vector<std::string>> fields = fieldsOf(lines[i]);
        if (!fields || fields->size() < DataFieldCount)
            return std::nullopt;
        std::vector<std::string>& f = *fields;
        // Empty and "NULL" fields become "0" before any parsing, so they read as zero instead of
        // failing.
        for (std::string& field : f)
            if (field.empty() || field == "NULL")
                field.assign(1, '0');
        // For the last data line before a calibration line, the following record is the default
        // one at n − 1, whose young forest is 0.
        const TStatistics* following = i + 1 < n ? &a.AreaYears[i + 1] : nullptr;
        const std::optional<TStatistics> y = dataRecord(f, i < n - 1, following);
        if (!y)
            return std::nullopt;
        a.AreaYears[i] = *y;
        if (y->totalt > 0)
            ++withHarvest;
    }
    a.AreaHeader.YearsWithHarvest = withHarvest;
    return a;
}

AreaAverages AverageAroundYear(const std::vector<TStatistics>& AreaYears, std::int32_t firstYear, std::int32_t count)
{
    AreaAverages a;
    if (AreaYears.size() < 2)
        return a;
    AverageCounters counters;
    // Turns the year into a row index counted from row 1. If row 1 holds year Y and firstYear is Y
    // + 3, first is 4, and a count of 3 takes rows 4, 5 and 6; rows outside 1 … size − 1 are
    // skipped.
    const std::int64_t first = std::int64_t{firstYear} - AreaYears[1].year + 1;
    for (std::int64_t i = first; i < first + count; ++i) {
        if (i < 1 || i >= static_cast<std::int64_t>(AreaYears.size()))
            continue;
        const TStatistics& y = AreaYears[static_cast<std::size_t>(i)];
        if (y.totalt > 0)
            counters.add(a, y, true);
    }
    // An area without any reproduction data: the usual calves per cow.
    if (a.reprod == 0)
        a.reprod = 0.65;
    return a;
}

AreaAverages AverageRecentYears(const std::vector<TStatistics>& AreaYears, std::int32_t lastIndex)
{
    AreaAverages a;
    AverageCounters counters;
    int considered = 0;
    // Starts at the lower of lastIndex and the last row; with an empty vector, top is −1 and
    // nothing is averaged. Rows without a harvest do not count towards the three.
    const std::int64_t top = std::min<std::int64_t>(lastIndex, static_cast<std::int64_t>(AreaYears.size()) - 1);
    for (std::int64_t i = top; i >= 1 && considered < 3; --i) {
        const TStatistics& y = AreaYears[static_cast<std::size_t>(i)];
        if (y.totalt <= 0)
            continue;
        counters.add(a, y, false);
        ++considered;
    }
    return a;
}

std::optional<StoredCalibration> ParseStoredCalibration(std::string_view answer)
{
    if (answer.empty())
        return std::nullopt;
    const std::vector<std::string_view> f = split(answer, ';');
    // split always yields at least one field, so f[0] can be checked before the size.
    if (f[0] != "R2" || f.size() < StoredCalibrationFieldCount)
        return std::nullopt;
    const auto r2 = ParseAnswerReal(f[1]);
    const auto cc = ParseAnswerInteger(f[3]);
    const auto startDens = ParseAnswerReal(f[2]);
    const auto slope = ParseAnswerReal(f[4]);
    // Only the last field can carry the line break that ends the answer.
    const auto error = ParseAnswerReal(withoutTrailingBreaks(f[5]));
    if (!r2 || !cc || !startDens || !slope || !error)
        return std::nullopt;
    return StoredCalibration{*r2, *startDens, *cc, *slope, *error};
}

std::vector<std::int32_t> StartYearsOf(const std::vector<TStatistics>& AreaYears, std::int32_t YearsWithHarvest)
{
    std::vector<std::int32_t> years;
    // Indices run from 2 to YearsWithHarvest − 4 and must exist in the vector. Eight years with a
    // harvest give the years of rows 2, 3 and 4; below six the range is empty.
    for (std::int64_t i = 2; i <= std::int64_t{YearsWithHarvest} - 4; ++i)
        if (i < static_cast<std::int64_t>(AreaYears.size()))
            years.push_back(AreaYears[static_cast<std::size_t>(i)].year);
    return years;
}

std::optional<std::int32_t> ParseAnswerInteger(std::string_view s)
{
    // At most 10 digits may follow an optional minus, so the magnitude stays below 10^10 and fits
    // int64 before fitting checks the 32-bit range: "-2147483648" passes and "2147483648" does
    // not. A lone "-", a '+' or any other character fails.
    const std::size_t sign = !s.empty() && s[0] == '-' ? 1 : 0;
    if (s.size() == sign || s.size() > sign + 10)
        return std::nullopt;
    std::int64_t v = 0;
    for (std::size_t i = sign; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return std::nullopt;
        v = v * 10 + (s[i] - '0');
    }
    return fitting(sign ? -v : v);
}

std::optional<double> ParseAnswerReal(std::string_view s)
{
    const std::size_t sign = !s.empty() && s[0] == '-' ? 1 : 0;
    const std::size_t comma = s.find(',');
    // Splits at the first comma into a whole part and a fraction; with no comma the fraction is
    // empty. "-0,5" gives whole "0" and fraction "5".
    const std::string_view whole = s.substr(sign, comma == std::string_view::npos ? std::string_view::npos : comma - sign);
    const std::string_view fraction = comma == std::string_view::npos ? std::string_view{} : s.substr(comma + 1);
    const auto digits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Both parts must be bare digits, at most 15 each. A missing whole part (",5") or a comma with
    // no fraction ("3,") fails.
    if (whole.empty() || whole.size() > 15 || fraction.size() > 15 || !digits(whole) || !digits(fraction)
        || (comma != std::string_view::npos && fraction.empty()))
        return std::nullopt;
    // The comma becomes a point so that from_chars, which never depends on the locale, can read
    // it: "0,5" becomes "0.5".
    std::string text(whole);
    if (!fraction.empty()) {
        text.push_back('.');
        text.append(fraction);
    }
    double v = 0;
    // from_chars must consume the whole text; the sign is applied afterwards.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return sign ? -v : v;
}

} // namespace ravik
