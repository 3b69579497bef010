#pragma once

#include <string>
#include <vector>

#include "areadata/ServerFetch.h"
#include "calibration/PopulationSurvey.h"

namespace ravik {

/// The surveys the data server holds for an area, and what kept them from being read.
struct ServerSurveys
{
    std::vector<PopulationSurvey> surveys;
    /// Empty when the answer was read or when there was none to read (no answer, or a server
    /// without the survey script); a Swedish message when the server answered something that is
    /// not a survey list.
    std::string problem;
};

/// Asks the data server for the population surveys a county board published for the area. A
/// server older than the survey script answers with a status line and one that does not answer
/// throws; both simply give no survey, so an area is estimated from its harvest and observations
/// as before.
ServerSurveys FetchAreaSurveys(const ServerGetFunction& get, int countyCode, int areaNumber);

} // namespace ravik
