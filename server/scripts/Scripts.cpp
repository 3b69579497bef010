/*
 * Sends a request to the handler named by its script file and turns any Refusal thrown while
 * checking it into a reply with a status, a one-line reason and a label for the counters. Database
 * errors are not caught here.
 */
#include "scripts/Scripts.h"

#include "scripts/ScriptHandlers.h"
#include "scripts/ScriptQuery.h"

namespace ravik::server {

ScriptReply AnswerScript(std::string_view script, const QueryParams& params, const ScriptContext& context)
{
    try {
        // The Query is built inside the try, so its UTF-8 and duplicate-name refusals become
        // replies too.
        const scripts::Query q(params);
        if (script == "ravikAFOsql.php")
            return scripts::areaNames(q, context);
        if (script == "raviksql.php")
            return scripts::areaStatistics(q, context);
        if (script == "raviksql_R2.php")
            return scripts::storedCalibration(q, context);
        if (script == "ravikinv.php")
            return scripts::surveys(q, context);
        if (script == "hr2sql.php")
            return scripts::upload(q, context);
        scripts::refuse("Skriptet finns inte.", 404);
    } catch (const scripts::Refusal& r) {
        ScriptReply reply{r.status, r.reason + "\n"};
        // Without an explicit label, the status picks one: 404 gives "not_found", 403 gives
        // "forbidden", and every other status gives "invalid".
        reply.refusal = r.label ? r.label : r.status == 404 ? "not_found" : r.status == 403 ? "forbidden" : "invalid";
        return reply;
    }
}

} // namespace ravik::server
