#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calibration/PopulationSurvey.h"

namespace ravik {

/// One row of the table "Inventeringar": a survey and whether it came from the data server (the
/// county board's) rather than from the user.
struct SurveyRow
{
    PopulationSurvey survey;
    bool fromServer = false;
};

/// The population surveys of the loaded area: the user's own (typed in, or read from the area
/// file's sidecar or the working folder) and those the data server published for the area. The
/// table shows both; a survey of the user's for the same year and method hides the server's.
struct SurveyTableState
{
    std::vector<PopulationSurvey> own;
    std::vector<PopulationSurvey> server;
    /// Why the data server's survey answer for the area was not read (empty when it was, or when
    /// there was none).
    std::string serverProblem;
    /// The county and area the user's surveys are kept under in the working folder; 0 and 0
    /// while no area is loaded.
    int countyCode = 0;
    int areaNumber = 0;
    /// The data server's unreadable survey answers already told this session, so that one fault
    /// of the server is told once.
    std::set<std::string> toldProblems;
};

/// The table's rows: the user's surveys and the server's not hidden by one of them, by year and
/// then method.
std::vector<SurveyRow> SurveyRows(const SurveyTableState& table);

/// The surveys of the table's rows, as the likelihood estimate takes them.
std::vector<PopulationSurvey> TableSurveys(const SurveyTableState& table);

/// The 95 % interval of a survey's density, log-normal with the survey's CV: (low, high).
std::pair<double, double> SurveyInterval95(const PopulationSurvey& survey);

/// The CV of a log-normal density whose 95 % interval runs from `low` to `high` (0 < low < high).
double CvOfInterval95(double low, double high);

} // namespace ravik
