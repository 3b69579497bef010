#pragma once

#include <iosfwd>
#include <vector>

#include "app/state/SurveyTable.h"
#include "calibration/PopulationSurvey.h"

namespace ravik::cli {

// The population surveys of `ravik-cli estimate`'s likelihood estimate: those the county board
// published on the data server for the area, and those given with --survey.

enum class SurveySource
{
    DataServer,
    CommandLine,
};

/// The source as the JSON names it: "dataserver" or "kommandorad".
const char* SurveySourceName(SurveySource source);

struct SourcedSurveys
{
    std::vector<PopulationSurvey> surveys;
    std::vector<SurveySource> sources; ///< one per survey
};

/// The server's surveys, less those the command line gives for the same year and method, then
/// the command line's in their order (so that, where the estimate takes one survey a year, the
/// command line's counts).
SourcedSurveys CombineSurveys(const std::vector<PopulationSurvey>& server,
                              const std::vector<PopulationSurvey>& commandLine);

/// The surveys the data server published for the imported area (the import asked for them). None
/// from a server without the survey script or one that does not answer; an answer that was not
/// a survey list is told as a warning on `err`, and the estimate goes on without it.
std::vector<PopulationSurvey> ServerSurveysOf(const SurveyTableState& table, std::ostream& err);

} // namespace ravik::cli
