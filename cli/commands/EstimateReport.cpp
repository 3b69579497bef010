/*
 * Formats what `ravik-cli estimate` prints. estimateJson builds one JSON object from the session's
 * workspace, the options, the estimate, the replayed years and the likelihood outcome when there
 * is one. writeEstimateText writes the short text form. Both read the fit and the found settings
 * from the workspace's calibration state, so they show whatever the estimation left there. Each
 * replayed season is paired, through yearRecord, with the area's yearly record counted from the
 * start-year index.
 */
#include "commands/EstimateReport.h"

#include "app/area/AreaImport.h"
#include "app/state/Workspace.h"
#include "core/NumberFormat.h"
#include "shared/JsonWriter.h"

#include <ostream>

namespace ravik::cli {

namespace {

// Builds one compact entry of the years array and drops the last character of finish()'s output
// before replayJson splices it in.
std::string yearJson(const Workspace& ws, const ReplayedYear& y, std::int64_t index)
{
    JsonObject o(true);
    const TStatistics* r = yearRecord(ws, index);
    o.number("year", y.year);
    o.number("SummerDensity", y.SummerDensity);
    o.number("WinterDensity", y.WinterDensity);
    // Ravikdens and Stddens fall back to 0 when the area has no record at this index, for example
    // when the replay runs past the end of AreaYears.
    o.number("Ravikdens", r ? r->Ravikdens : 0);
    o.number("Stddens", r ? r->Stddens : 0);
    std::string s = o.finish();
    s.pop_back();
    return s;
}

// The model's totals and densities, the fit and the settings the estimation found.
void writeEstimateFit(JsonObject& j, const Workspace& ws)
{
    const ModelState& m = ws.model;
    const CalibrationState& c = ws.calibration;
    j.number("SummerTotal", m.SummerTotal);
    j.number("SummerDensity", m.SummerDensity);
    j.number("WinterTotal", m.WinterTotal);
    j.number("WinterDensity", m.WinterDensity);
    j.number("DensitySpread", c.estimation.DensitySpread);
    j.number("BestFit", c.estimation.BestFit);
    j.number("Modelfit", c.Modelfit);
    j.number("ObsFit", c.fit.ObsFit);
    j.number("ReprodFit", c.fit.ReprodFit);
    j.number("SexratioFit", c.fit.SexratioFit);
    j.number("ReprodAVG", c.fit.ReprodAVG);
    j.number("SlopeDiff", c.fit.SlopeDiff);
    j.number("ReprodDiff", c.fit.ReprodDiff);
    j.number("SexAVG", c.fit.SexAVG);
    j.number("CapacityTrend", c.CapacityTrend);
    j.number("Trk_density", ws.controls[ControlId::Trk_density]);
    j.number("Trk_barkraftovrig", ws.controls[ControlId::Trk_barkraftovrig]);
    j.number("evaluations", c.estimation.Evaluations);
}

// Replay entry k is paired with area record StartYearIndex + k: with StartYearIndex 3, the third
// entry (k = 2) reads record 5. The sum is taken in 64 bits before yearRecord checks the range.
std::string replayJson(const Workspace& ws, const std::vector<ReplayedYear>& replay)
{
    std::string years = "[";
    for (std::size_t k = 0; k < replay.size(); ++k)
        years += (k ? ",\n    " : "\n    ")
                 + yearJson(ws, replay[k], std::int64_t{ws.area.StartYearIndex} + static_cast<std::int64_t>(k));
    // An empty replay gives "[]". Otherwise the closing bracket goes on its own indented line.
    return years + (replay.empty() ? "]" : "\n  ]");
}

std::string messagesJson(const ScriptedHost& host)
{
    std::string messages = "[";
    // A size above 1 means at least one message follows the "[", so only the second and later
    // messages get a leading ", ".
    for (const ScriptedHost::Message& m : host.messages())
        messages += (messages.size() > 1 ? ", " : "") + jsonString(m.text);
    return messages + "]";
}

} // namespace

const TStatistics* yearRecord(const Workspace& ws, std::int64_t index)
{
    // Negative indices and indices past the end give nullptr. The size is cast to signed so the
    // comparison never mixes signed and unsigned.
    return index >= 0 && index < static_cast<std::int64_t>(ws.area.AreaYears.size())
               ? &ws.area.AreaYears[static_cast<std::size_t>(index)]
               : nullptr;
}

std::string importFailureJson(const AreaOptions& o, const std::string& failure)
{
    JsonObject j;
    j.raw("county", jsonNumber(o.county));
    j.raw("position", jsonNumber(o.position));
    j.raw("failure", jsonString(failure));
    return j.finish();
}

std::string estimateJson(const CliSession& session, const AreaOptions& o, const AreaEstimate& estimate,
                         const std::vector<ReplayedYear>& replay, const std::optional<LikelihoodOutcome>& likelihood)
{
    const Workspace& ws = session.ws;
    JsonObject j;
    j.raw("name", jsonString(estimate.name));
    j.raw("county_name", jsonString(estimate.countyName));
    j.raw("county", jsonNumber(o.county));
    j.raw("position", jsonNumber(o.position));
    j.raw("area_number", jsonNumber(ws.area.AreaHeader.AreaNumber));
    // A start year whose text is empty is written as JSON null. Any other text is inserted raw,
    // not quoted.
    j.raw("start_year", StartYearText(ws).empty() ? "null" : StartYearText(ws));
    writeEstimateFit(j, ws);
    j.raw("report", jsonString(estimate.report));
    j.raw("years", replayJson(ws, replay));
    j.raw("messages", messagesJson(session.host));
    // "failure" is always present: null when the estimate has none, otherwise the quoted message.
    j.raw("failure", estimate.failure ? jsonString(*estimate.failure) : "null");
    if (likelihood)
        j.raw("likelihood", LikelihoodJson(*likelihood));
    return j.finish();
}

void writeEstimateText(std::ostream& out, const Workspace& ws, const AreaEstimate& estimate,
                       const std::optional<LikelihoodOutcome>& likelihood)
{
    const std::string& report = estimate.report;
    const CalibrationState& c = ws.calibration;
    // One header line (area label and start year), then the report when it is not empty, then the
    // best fit and the number of evaluations.
    out << ws.view.label(LabelId::LOmrade) << ", startår " << StartYearText(ws) << "\n"
        << (report.empty() ? std::string() : report + "\n") << "Modelfit " << F6(c.estimation.BestFit, 3)
        << ", utvärderingar " << c.estimation.Evaluations << "\n";
    if (estimate.failure)
        out << "Fel: " << *estimate.failure << "\n";
    if (likelihood)
        out << LikelihoodText(*likelihood);
}

} // namespace ravik::cli
