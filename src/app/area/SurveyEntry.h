#pragma once

#include <optional>
#include <string>

#include "calibration/PopulationSurvey.h"

namespace ravik {

/// What the user typed into the entry row of the table "Inventeringar".
struct SurveyEntry
{
    std::string year;
    std::string density;
    /// The CV as a share ("0,2") or in per cent ("20 %"), or the survey's 95 % interval ("7–12").
    std::string spread;
    SurveyMethod method = SurveyMethod::Aerial;
};

/// Reads an entry: the year, the density (moose per 1000 ha) and the CV, an interval converted to
/// the CV of a log-normal density with that 95 % interval (the density must lie inside it).
/// Nothing and a Swedish message in `error` naming the field that is wrong otherwise.
std::optional<PopulationSurvey> ParseSurveyEntry(const SurveyEntry& entry, std::string& error);

} // namespace ravik
