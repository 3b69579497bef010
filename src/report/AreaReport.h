#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "report/ReportDocument.h"

namespace ravik {

class Workspace;
struct OutlookPage;

/// What a report needs beside the workspace: who made it and when, where the area came from,
/// how to make it again, and the outlook's and planner's last results.
struct ReportInputs
{
    std::string version;
    std::string date; // "2026-12-14"
    /// The data server the area was read from (empty when it came from a file).
    std::string server;
    /// The area as ravik-cli takes it ("5/3"), when known.
    std::string areaArgument;
    /// The seed of the outlook's and planner's futures, when they ran.
    std::optional<std::uint64_t> seed;
    /// The outlook's last run and the last plan, or nothing when the session made neither.
    const OutlookPage* outlook = nullptr;
};

/// Why no report can be made of the workspace as it is (no area, or an area that has not been
/// estimated), as a Swedish message; nothing when it can.
std::optional<std::string> ReportProblem(const Workspace& ws);

/// The report of the workspace's estimated area: "Området", "Underlaget", "Skattningen",
/// "Prognosen", "Avskjutningsplanen" and "Förutsättningar". A part the session has not computed
/// stands as a line saying so.
ReportDocument AreaReport(const Workspace& ws, const ReportInputs& in);

/// "2026-12-14".
std::string ReportDate(int year, int month, int day);

} // namespace ravik
