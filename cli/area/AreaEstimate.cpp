#include "area/AreaEstimate.h"

#include "app/area/AreaImport.h"
#include "app/estimation/CalibrationUploadHandler.h"
#include "app/estimation/Estimation.h"
#include "app/state/Workspace.h"
#include "area/AreaSession.h"

namespace ravik::cli {

namespace {

// Virtual time an estimation may take before it counts as stuck (a base estimation gives up
// after 400 ticks of 20 ms; an estimation evaluates a replay about every half second).
constexpr std::int64_t EstimationTimeLimitMs = 20 * 60 * 1000;

constexpr const char* ReportStart = "Älgstammen har beräknats till:";

std::string reportOf(const ScriptedHost& host)
{
    std::string report;
    for (const InfoWindowContent& w : host.infoWindows())
        if (w.text.rfind(ReportStart, 0) == 0)
            report = w.text;
    return report;
}

// What went wrong, as the person would have seen it, or nothing.
std::optional<std::string> failureOf(const Workspace& ws, const ScriptedHost& host, const std::string& report,
                                     bool finished)
{
    if (!ws.model.AreaLoaded) {
        std::string why = "Området är inte längre inläst.";
        for (const InfoWindowContent& w : host.infoWindows())
            if (w.question)
                return why + " " + w.text;
        if (!ws.lastFailure.empty())
            why += " " + ws.lastFailure;
        return why;
    }
    for (const ScriptedHost::Message& m : host.messages())
        if (m.text.find("Återställer") != std::string::npos || m.text.find("fabriksinställningar") != std::string::npos)
            return m.text;
    for (const ScriptedHost::Message& q : host.questions())
        return q.text;
    if (!finished) {
        std::string running;
        const EstimationRuntime& r = ws.estimationRuntime;
        for (TimerService::Id id : {ws.runTimer, ws.recoveryTimer, ws.replayTimer, ws.estimationStartTimer,
                                    ws.estimationTimer, r.baseTimer, r.sweepTimer, r.reportTimer})
            if (id >= 0 && ws.timers.enabled(id))
                running += (running.empty() ? " Pågår: " : ", ") + ws.timers.name(id);
        return "Skattningen blev inte klar inom 20 minuter." + running + ".";
    }
    if (report.empty())
        return std::string("Skattningen avbröts utan rapport.");
    return std::nullopt;
}

} // namespace

AreaEstimate ImportArea(CliSession& session, const AreaOptions& o, int countyEntry, std::ostream& err)
{
    Workspace& ws = session.ws;
    AreaEstimate result;
    NyttOmrade(ws, countyEntry, o.position);
    if (!ws.model.AreaLoaded) {
        result.status = AreaEstimate::Status::ImportFailed;
        return result;
    }
    if (!ChooseStartYear(ws, o, err)) {
        result.status = AreaEstimate::Status::NoSuchStartYear;
        return result;
    }
    result.name = ws.area.AreaHeader.AreaName;
    result.countyName = ws.area.AreaHeader.CountyName;
    return result;
}

AreaEstimate ImportAndEstimate(CliSession& session, const AreaOptions& o, int countyEntry, std::ostream& err)
{
    Workspace& ws = session.ws;
    AreaEstimate result = ImportArea(session, o, countyEntry, err);
    if (result.status != AreaEstimate::Status::Done)
        return result;
    const bool finished =
        ws.timers.runWhile([&ws] { return EstimationChainBusy(ws); }, ws.timers.now() + EstimationTimeLimitMs);
    result.report = reportOf(session.host);
    result.failure = failureOf(ws, session.host, result.report, finished);
    // The window shows an upload the server answered but did not keep (a limit, a ban); here it
    // is one line on standard error, and the estimate and the exit status stand.
    for (const ScriptedHost::Message& m : session.host.messages())
        if (m.text.rfind(UploadRefusedMessage, 0) == 0)
            err << m.text << "\n";
    return result;
}

std::string StartYearText(const Workspace& ws)
{
    const int i = ws.controls[ControlId::Combo_Startyear];
    return i >= 0 && static_cast<std::size_t>(i) < ws.area.StartYears.size() ? ws.area.StartYears[static_cast<std::size_t>(i)]
                                                                              : std::string();
}

} // namespace ravik::cli
