#pragma once

#include "scripts/Scripts.h"
#include "store/Records.h"

namespace ravik::server::scripts {

class Query;

/// ravikAFOsql.php: the names of a county's list.
ScriptReply areaNames(const Query& q, const ScriptContext& c);
/// raviksql.php: an area's header, its statistics year by year and its best stored calibration.
ScriptReply areaStatistics(const Query& q, const ScriptContext& c);
/// raviksql_R2.php: the best stored calibration of an area, start year and mortality settings.
ScriptReply storedCalibration(const Query& q, const ScriptContext& c);
/// ravikinv.php: the population surveys of an area, by year.
ScriptReply surveys(const Query& q, const ScriptContext& c);
/// hr2sql.php: checks an upload and keeps it.
ScriptReply upload(const Query& q, const ScriptContext& c);

/// Whether a stored calibration of `startYear` can be handed out for an area whose statistics
/// are served up to `lastYear`.
inline bool servedStartYear(int startYear, int lastYear)
{
    return startYear >= FirstStatisticsYear && startYear <= lastYear;
}

} // namespace ravik::server::scripts
