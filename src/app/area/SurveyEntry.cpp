/*
 * Turns the text of the survey entry row into a PopulationSurvey. The fields are trimmed and
 * checked for presence, and an interval is converted to a CV. The fields are then joined into the
 * colon-separated text that ParsePopulationSurvey reads. Any failure leaves one message in the
 * caller's error string.
 */
#include "app/area/SurveyEntry.h"

#include "app/state/SurveyTable.h"
#include "core/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace ravik {

namespace {

const std::string SpreadHint = "t.ex. 20 %, 0,2 eller ett 95 %-intervall som 7–12";

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // Only spaces and tabs are trimmed; an all-blank field becomes empty.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string withoutSpaces(std::string text)
{
    // Inner spaces go too, so "20 %" becomes "20%" and "7 – 12" becomes "7–12".
    std::erase(text, ' ');
    return text;
}

// The place of the dash between an interval's two ends ("7–12", "7-12", "7—12"), with its
// length in bytes; nothing for a single number.
std::optional<std::pair<std::size_t, std::size_t>> intervalDash(const std::string& text)
{
    // The search starts after the first character so that a leading minus is not taken for a dash.
    // The dash's byte length tells where the high end starts.
    for (const char* dash : {"\u2013", "\u2014", "-"})
        if (const std::size_t at = text.find(dash, 1); at != std::string::npos)
            return std::pair{at, std::string(dash).size()};
    return std::nullopt;
}

// The CV of an interval "LOW–HIGH" around `density`, as a share written with a decimal point.
std::optional<std::string> intervalCv(const std::string& text, std::size_t at, std::size_t dash, double density,
                                      std::string& error)
{
    double low = 0, high = 0;
    if (!ParseDecimal(text.substr(0, at), low) || !ParseDecimal(text.substr(at + dash), high) || low <= 0 || high <= low) {
        error = "Inventeringens 95 %-intervall ska vara två tal över 0, det lägre först, t.ex. 7–12: " + text;
        return std::nullopt;
    }
    if (density < low || density > high) {
        error = "Inventeringens täthet ska ligga inom dess 95 %-intervall: " + text;
        return std::nullopt;
    }
    char buffer[32];
    // to_chars writes the shortest form with a decimal point in any locale; if it fails, the CV is
    // empty.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, CvOfInterval95(low, high));
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

} // namespace

std::optional<PopulationSurvey> ParseSurveyEntry(const SurveyEntry& entry, std::string& error)
{
    const std::string year = trimmed(entry.year), density = trimmed(entry.density);
    std::string spread = withoutSpaces(trimmed(entry.spread));
    if (year.empty())
        error = "Ange inventeringens år.";
    else if (density.empty())
        error = "Ange inventeringens täthet (älgar per 1000 ha).";
    else if (spread.empty())
        error = "Ange inventeringens osäkerhet som CV eller 95 %-intervall, " + SpreadHint + ".";
    else if ((year + density + spread).find(':') != std::string::npos)
        error = "Inventeringens år, täthet och CV ska vara tal, utan kolon.";
    // The error must be empty on entry, since a message already in it also ends the reading here.
    if (!error.empty())
        return std::nullopt;
    // Only an interval needs the density as a number here, to check that it lies inside. A single
    // CV is left to ParsePopulationSurvey.
    if (const auto dash = intervalDash(spread)) {
        double d = 0;
        if (!ParseDecimal(density, d) || d <= 0) {
            error = "Inventeringens täthet ska vara ett tal över 0 (älgar per 1000 ha): " + density;
            return std::nullopt;
        }
        const std::optional<std::string> cv = intervalCv(spread, dash->first, dash->second, d, error);
        if (!cv)
            return std::nullopt;
        spread = *cv;
    }
    PopulationSurvey survey;
    // Fields are joined by colons, which is why a colon in any field is refused above, e.g.
    // "2020:4,5:0,2:" followed by the method's name.
    const std::string text = year + ":" + density + ":" + spread + ":" + SurveyMethodName(entry.method);
    if (!ParsePopulationSurvey(text, survey, error)) {
        // Replaced by a message with the hint and the spread as typed, since an interval has
        // already become a CV here.
        if (error.find(SpreadHint) == std::string::npos && error.rfind("Inventeringens CV ska", 0) == 0)
            error = "Inventeringens CV ska vara en andel över 0 eller ett 95 %-intervall, " + SpreadHint + ": " +
                    trimmed(entry.spread);
        return std::nullopt;
    }
    return survey;
}

} // namespace ravik
