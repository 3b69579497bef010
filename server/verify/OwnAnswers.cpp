/*
 * Answers the server's own script requests in-process through AnswerScript, without calibration
 * data. The store is held by reference and must outlive the function. A failed decode becomes a
 * 400 text, and any non-200 status becomes an "HTTP/1.1 <status>" text.
 */
#include "verify/OwnAnswers.h"

#include "http/PercentDecoding.h"
#include "scripts/Scripts.h"
#include "store/AreaStore.h"

#include <string>
#include <utility>

namespace ravik::server {

ServerGetFunction OwnAnswers(AreaStore& store, std::function<int()> currentYear)
{
    return [&store, year = std::move(currentYear)](std::string_view script, std::string_view query) -> std::string {
        const std::optional<QueryParams> params = DecodeQuery(query);
        if (!params)
            return "HTTP/1.1 400 Bad Request";
        ScriptContext context{store, year()};
        context.withCalibration = false;
        const ScriptReply reply = AnswerScript(script, *params, context);
        return reply.status == 200 ? reply.body : "HTTP/1.1 " + std::to_string(reply.status);
    };
}

} // namespace ravik::server
