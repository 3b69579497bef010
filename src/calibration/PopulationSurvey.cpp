/*
 * Reads population surveys in two text forms and writes the data server's form.
 * ParsePopulationSurvey splits user text on ':' and ParseSurveyAnswer splits each answer line on
 * ';', and both hand the fields to parseFields, which checks them and converts the CV.
 * SurveyAnswerLine writes the form ParseSurveyAnswer reads back.
 */
#include "calibration/PopulationSurvey.h"

#include "core/NumberFormat.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

namespace ravik {

namespace {

// The years a survey may name, and the largest CV that still says something.
constexpr int FirstYear = 1900, LastYear = 2200;
// Checked after a per-cent CV is turned into a share, so "250%" (2.5) is refused.
constexpr double MaxCv = 2.0;

std::vector<std::string> fields(const std::string& text, char separator)
{
    // Always at least one field: "" gives one empty field, and "a::b" gives three.
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == separator)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// The shortest text that reads back as the same number, with a decimal point.
std::string shortest(double value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes a point whatever the locale, so the line reads back the same everywhere.
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

} // namespace

const char* SurveyMethodName(SurveyMethod method)
{
    switch (method) {
    case SurveyMethod::Aerial:
        return "flyginventering";
    case SurveyMethod::PelletGroup:
        return "spillningsinventering";
    case SurveyMethod::Other:
        break;
    }
    // Also returned for any value outside the enumeration.
    return "annan";
}

namespace {

// Reads the fields of one survey: year, density, CV and, when there are four, the method.
bool parseFields(const std::vector<std::string>& f, PopulationSurvey& survey, std::string& error)
{
    // Built apart and copied to `survey` only when every field passes, so a failure leaves
    // `survey` untouched.
    PopulationSurvey s;
    const char* yearEnd = f[0].data() + f[0].size();
    const auto [p, ec] = std::from_chars(f[0].data(), yearEnd, s.year);
    // from_chars stops at the first non-digit, so the end check refuses text such as "2020x" or
    // "2020 ".
    if (f[0].empty() || ec != std::errc() || p != yearEnd || s.year < FirstYear || s.year > LastYear) {
        error = "Inventeringens år ska vara ett årtal: " + f[0];
        return false;
    }
    if (!ParseDecimal(f[1], s.density) || s.density <= 0) {
        error = "Inventeringens täthet ska vara ett tal över 0 (älgar per 1000 ha): " + f[1];
        return false;
    }
    std::string cv = f[2];
    const bool percent = !cv.empty() && cv.back() == '%';
    if (percent)
        cv.pop_back();
    // A whole number of 1 or more without "%" is refused: "20" is ambiguous, but "1.5" is read as
    // a share of 1.5.
    if (!ParseDecimal(cv, s.cv) || s.cv <= 0 || (!percent && s.cv >= 1 && s.cv == std::floor(s.cv))) {
        error = "Inventeringens CV ska vara en andel över 0, t.ex. 0,2 eller 20%: " + f[2];
        return false;
    }
    if (percent)
        s.cv /= 100;
    if (s.cv > MaxCv) {
        error = "Inventeringens CV är för stort (högst 200 %): " + f[2];
        return false;
    }
    // With three fields the method keeps its default, Other.
    if (f.size() == 4) {
        if (f[3] == "flyginventering")
            s.method = SurveyMethod::Aerial;
        else if (f[3] == "spillningsinventering")
            s.method = SurveyMethod::PelletGroup;
        else if (f[3] == "annan")
            s.method = SurveyMethod::Other;
        else {
            error = "Inventeringsmetoden ska vara flyginventering, spillningsinventering eller annan: " + f[3];
            return false;
        }
    }
    survey = s;
    return true;
}

} // namespace

bool ParsePopulationSurvey(const std::string& text, PopulationSurvey& survey, std::string& error)
{
    const std::vector<std::string> f = fields(text, ':');
    if (f.size() < 3 || f.size() > 4) {
        error = "Inventeringen ska anges som ÅR:TÄTHET:CV[:METOD], t.ex. 2020:9,5:0,2:flyginventering: " + text;
        return false;
    }
    return parseFields(f, survey, error);
}

std::string SurveyAnswerLine(const PopulationSurvey& survey)
{
    return std::to_string(survey.year) + ';' + shortest(survey.density) + ';' + shortest(survey.cv) + ';' +
           SurveyMethodName(survey.method);
}

bool ParseSurveyAnswer(std::string_view body, std::vector<PopulationSurvey>& surveys, std::string& error)
{
    std::vector<PopulationSurvey> out;
    int lineNumber = 0;
    // Copied by value so the trailing '\r' of a CRLF line can be dropped.
    for (std::string line : fields(std::string(body), '\n')) {
        // Counted before blank lines are skipped, so the message names the body's real line.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        const std::vector<std::string> f = fields(line, ';');
        PopulationSurvey s;
        std::string why;
        if (f.size() != 4)
            why = "raden ska vara ÅR;TÄTHET;CV;METOD";
        else if (!parseFields(f, s, why))
            why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
        if (!why.empty()) {
            error = "Inventeringarna från dataservern gick inte att läsa (rad " + std::to_string(lineNumber) + ": " + why + ')';
            return false;
        }
        out.push_back(s);
    }
    // Assigned only after every line has been read, so a failure leaves `surveys` as it was.
    surveys = std::move(out);
    return true;
}

} // namespace ravik
