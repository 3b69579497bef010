#include "app/area/AreaSurveys.h"

#include "areadata/ServerClient.h"

namespace ravik {

ServerSurveys FetchAreaSurveys(const ServerGetFunction& get, int countyCode, int areaNumber)
{
    ServerSurveys out;
    std::string answer;
    try {
        answer = get(SurveyScript, SurveyQuery(countyCode, areaNumber));
    } catch (const ServerError&) {
        return out;
    }
    // ServerGet hands back an error status as its status line ("HTTP/1.1 404 Not Found").
    if (answer.rfind("HTTP/", 0) == 0)
        return out;
    if (!ParseSurveyAnswer(answer, out.surveys, out.problem))
        out.surveys.clear();
    return out;
}

} // namespace ravik
