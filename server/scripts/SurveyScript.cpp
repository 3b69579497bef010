#include "scripts/ScriptHandlers.h"

#include "scripts/ScriptQuery.h"

#include <string>
#include <vector>

namespace ravik::server::scripts {

// ravikinv.php: the population surveys a county board published for an area, by year, one
// SurveyAnswerLine a line; an area without surveys has an empty answer.
ScriptReply surveys(const Query& q, const ScriptContext& c)
{
    q.key("c");
    const int county = q.integer("a", "länskod", 1, LastCounty);
    const int area = q.integer("b", "områdesnummer", 0, 99);
    if (!c.store.area(county, area))
        refuse("Området finns inte.", 404);
    std::string body;
    for (const PopulationSurvey& s : c.store.surveys(county, area))
        body += SurveyAnswerLine(s) + '\n';
    return {200, body};
}

} // namespace ravik::server::scripts
