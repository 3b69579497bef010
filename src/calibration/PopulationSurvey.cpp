#include "calibration/PopulationSurvey.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace ravik {

namespace {

// The years a survey may name, and the largest CV that still says something.
constexpr int FirstYear = 1900, LastYear = 2200;
constexpr double MaxCv = 2.0;

std::vector<std::string> fields(const std::string& text)
{
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == ':')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

bool real(std::string text, double& value)
{
    for (char& c : text)
        if (c == ',')
            c = '.';
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && p == end && std::isfinite(value);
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
    return "annan";
}

bool ParsePopulationSurvey(const std::string& text, PopulationSurvey& survey, std::string& error)
{
    const std::vector<std::string> f = fields(text);
    const std::string form = "Inventeringen ska anges som ÅR:TÄTHET:CV[:METOD], t.ex. 2020:9,5:0,2:flyginventering: ";
    if (f.size() < 3 || f.size() > 4) {
        error = form + text;
        return false;
    }
    PopulationSurvey s;
    const char* yearEnd = f[0].data() + f[0].size();
    const auto [p, ec] = std::from_chars(f[0].data(), yearEnd, s.year);
    if (f[0].empty() || ec != std::errc() || p != yearEnd || s.year < FirstYear || s.year > LastYear) {
        error = "Inventeringens år ska vara ett årtal: " + f[0];
        return false;
    }
    if (!real(f[1], s.density) || s.density <= 0) {
        error = "Inventeringens täthet ska vara ett tal över 0 (älgar per 1000 ha): " + f[1];
        return false;
    }
    std::string cv = f[2];
    const bool percent = !cv.empty() && cv.back() == '%';
    if (percent)
        cv.pop_back();
    if (!real(cv, s.cv) || s.cv <= 0 || (!percent && s.cv >= 1 && s.cv == std::floor(s.cv))) {
        error = "Inventeringens CV ska vara en andel över 0, t.ex. 0,2 eller 20%: " + f[2];
        return false;
    }
    if (percent)
        s.cv /= 100;
    if (s.cv > MaxCv) {
        error = "Inventeringens CV är för stort (högst 200 %): " + f[2];
        return false;
    }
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

} // namespace ravik
