#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ravik {

// A population survey of a management area: an aerial count or a pellet-group count of the
// winter population, a density with its own uncertainty. The likelihood estimate takes surveys
// as data beside the hunters' observations (a log-normal term with the survey's CV).

enum class SurveyMethod
{
    Aerial,      // flyginventering
    PelletGroup, // spillningsinventering
    Other,       // annan
};

struct PopulationSurvey
{
    int year = 0;        // the hunting year whose winter population was counted
    double density = 0;  // moose per 1000 ha
    double cv = 0;       // coefficient of variation, as a share (0.2 for 20 %)
    SurveyMethod method = SurveyMethod::Other;
};

/// The method's Swedish name as the user writes it: flyginventering, spillningsinventering, annan.
const char* SurveyMethodName(SurveyMethod method);

/// Reads "YEAR:DENSITY:CV[:METHOD]" (the density and the CV with a decimal point or comma; the
/// CV as a share, or in per cent with a "%"). False with a Swedish message in `error` when it is
/// malformed or out of range.
bool ParsePopulationSurvey(const std::string& text, PopulationSurvey& survey, std::string& error);

/// One line of the data server's survey answer: "YEAR;DENSITY;CV;METHOD", the numbers with a
/// decimal point and the CV as a share, e.g. "2020;9.5;0.2;flyginventering".
std::string SurveyAnswerLine(const PopulationSurvey& survey);

/// Reads the data server's survey answer: one survey a line as SurveyAnswerLine writes it (a
/// decimal comma is read too; blank lines are skipped; an empty answer holds no survey). False
/// with a Swedish message naming the first unreadable line; `surveys` is then left as it was.
bool ParseSurveyAnswer(std::string_view body, std::vector<PopulationSurvey>& surveys, std::string& error);

} // namespace ravik
