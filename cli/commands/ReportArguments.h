#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "area/AreaOptions.h"
#include "commands/LikelihoodArguments.h"
#include "commands/OutlookArguments.h"
#include "commands/PlanArguments.h"
#include "report/ReportFile.h"

namespace ravik::cli {

/// The arguments of `ravik-cli report`: the area and its estimate as for `estimate`, the
/// outlook's alternatives as for `outlook`, the plan's goal as for `plan`, and where the report goes.
struct ReportArgs
{
    AreaOptions area;
    EstimateMethod method = EstimateMethod::Classic;
    unsigned threads = 0;
    LikelihoodEstimateSettings likelihood;
    bool noServerSurveys = false;
    OutlookArgs outlook;
    std::optional<PlanArgs> plan;
    std::string out;
    ReportFormat format = ReportFormat::Pdf;
    bool help = false;
};

/// Reads the arguments; --help prints the usage on `out` and sets `help`. The outlook's and the
/// plan's options are read by their own commands' readers. Returns nothing after a complaint on `err`.
std::optional<ReportArgs> parseReportArgs(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// Whether a file can be made at `path`: its folder exists and may be written in. A Swedish
/// message when it cannot.
std::optional<std::string> ReportPathProblem(const std::string& path);

} // namespace ravik::cli
