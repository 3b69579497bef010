/*
 * Merges the data server's population surveys with those given on the command line, tagging each
 * survey with its source in a parallel vector. It also reads the server's surveys out of the
 * survey table and warns when the server reported a problem.
 */
#include "commands/EstimateSurveys.h"

#include <algorithm>
#include <ostream>

namespace ravik::cli {

const char* SurveySourceName(SurveySource source)
{
    return source == SurveySource::DataServer ? "dataserver" : "kommandorad";
}

SourcedSurveys CombineSurveys(const std::vector<PopulationSurvey>& server,
                              const std::vector<PopulationSurvey>& commandLine)
{
    SourcedSurveys out;
    for (const PopulationSurvey& s : server) {
        // A server survey is dropped when any command-line survey has the same year and method.
        // For example, a server survey and a --survey for the same year and method leave only the
        // command-line one, placed after all server surveys.
        const bool replaced = std::any_of(commandLine.begin(), commandLine.end(), [&s](const PopulationSurvey& c) {
            return c.year == s.year && c.method == s.method;
        });
        if (replaced)
            continue;
        out.surveys.push_back(s);
        out.sources.push_back(SurveySource::DataServer);
    }
    for (const PopulationSurvey& c : commandLine) {
        out.surveys.push_back(c);
        out.sources.push_back(SurveySource::CommandLine);
    }
    return out;
}

std::vector<PopulationSurvey> ServerSurveysOf(const SurveyTableState& table, std::ostream& err)
{
    // The warning does not stop anything: table.server is still returned, whatever it holds.
    if (!table.serverProblem.empty())
        err << "Varning: " << table.serverProblem << "; sannolikhetsskattningen görs utan dataserverns inventeringar.\n";
    return table.server;
}

} // namespace ravik::cli
