#include "commands/EstimateLikelihood.h"

#include "app/area/AreaImport.h"
#include "app/state/Workspace.h"
#include "area/AreaEstimate.h"
#include "area/AreaSession.h"
#include "areadata/CalibrationUpload.h"
#include "areadata/ServerFetch.h"
#include "core/Clock.h"
#include "core/NumberFormat.h"
#include "shared/CliSession.h"
#include "shared/JsonWriter.h"

#include <chrono>
#include <ostream>

namespace ravik::cli {

namespace {

std::string pair(const DensityInterval& d)
{
    return "[" + jsonNumber(d.low) + ", " + jsonNumber(d.high) + "]";
}

std::string mortalityJson(const MortalitySetting& m)
{
    JsonObject j;
    j.number("cows", m.cows);
    j.number("bulls", m.bulls);
    j.number("calves_summer", m.calvesSummer);
    j.number("calves_winter", m.calvesWinter);
    return j.finish();
}

// Where the `i`th survey came from (the command line when the outcome does not say).
SurveySource sourceOf(const LikelihoodOutcome& l, std::size_t i)
{
    return i < l.surveySources.size() ? l.surveySources[i] : SurveySource::CommandLine;
}

// The surveys: year, density, CV, method, source, whether the estimate used it, the best
// replay's density of its year and the residual in units of the survey's standard deviation.
std::string surveysJson(const LikelihoodOutcome& l)
{
    const std::vector<SurveyResult>& surveys = l.estimate.surveys;
    std::string out = "[";
    for (std::size_t i = 0; i < surveys.size(); ++i) {
        const SurveyResult& s = surveys[i];
        JsonObject j;
        j.number("year", s.survey.year);
        j.number("density", s.survey.density);
        j.number("cv", s.survey.cv);
        j.raw("method", jsonString(SurveyMethodName(s.survey.method)));
        j.raw("source", jsonString(SurveySourceName(sourceOf(l, i))));
        j.raw("used", s.used ? "true" : "false");
        if (s.used) {
            j.number("replay_density", s.replayDensity);
            j.number("residual", s.residual);
        }
        out += (i ? ", " : "") + j.finish();
    }
    return out + "]";
}

} // namespace

LikelihoodOutcome RunLikelihoodSession(const AreaOptions& o, AreaServer& server, int county,
                                       const LikelihoodEstimateSettings& settings, bool serverSurveys,
                                       std::ostream& err)
{
    LikelihoodOutcome l;
    CliSession session(o.seed);
    Workspace& ws = session.ws;
    if (!StartAreaSession(session, server, err)) {
        l.failed = true;
        return l;
    }
    // The likelihood's own replay needs nothing but the imported area and its start year: the
    // search starts from the import's settings. With the window's replay the chain runs as the
    // window's does when the likelihood is asked for as well: the base estimation hands the area
    // to the classic estimation (through the session's own start, not the button "Skatta
    // älgstam", whose action is taken away here), and the likelihood's search starts from the
    // classic's best settings. The session starts from the area's data alone, not from a
    // calibration someone stored, so that its estimate does not depend on the server's history;
    // and it only reads the server: the classic's calibration is not shared (the upload is
    // refused), since a shared fit would change where a classic estimation of the area starts
    // after it.
    ws.view.hooks.buttonActions[static_cast<std::size_t>(WidgetId::btn_nykalib)] = nullptr;
    const ServerGetFunction read = ws.serverGet;
    ws.serverGet = [read](std::string_view script, std::string_view query) -> std::string {
        if (script == CalibrationUploadScript)
            throw ServerError("Sannolikhetsskattningen delar inga kalibreringar.");
        if (script == StoredCalibrationScript)
            return "Ingen kalibrering";
        return read(script, query);
    };
    // The classic estimation's report and its refused upload are not this command's output, so
    // only the import and the start year can fail here; an area the chain dropped fails below.
    const bool chain = settings.replay == LikelihoodReplay::Window;
    switch ((chain ? ImportAndEstimate(session, o, county, err) : ImportArea(session, o, county, err)).status) {
    case AreaEstimate::Status::ImportFailed:
        err << server.importFailure() << "\n";
        l.failed = true;
        return l;
    case AreaEstimate::Status::NoSuchStartYear:
        l.failed = true;
        return l;
    case AreaEstimate::Status::Done:
        break;
    }
    if (!ws.model.AreaLoaded) {
        err << "Området är inte längre inläst.\n";
        l.failed = true;
        return l;
    }
    // The county board's surveys of the area, which the import asked for.
    std::vector<PopulationSurvey> published;
    if (serverSurveys)
        published = ServerSurveysOf(ws.surveys, err);
    const SourcedSurveys surveys = CombineSurveys(published, settings.surveys);
    LikelihoodEstimateSettings withSurveys = settings;
    withSurveys.surveys = surveys.surveys;
    l.surveySources = surveys.sources;
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = ProcessCpuSeconds();
    l.estimate = EstimateByLikelihood(ws, withSurveys);
    l.cpuSeconds = ProcessCpuSeconds() - cpu;
    l.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    return l;
}

std::string LikelihoodJson(const LikelihoodOutcome& l)
{
    const LikelihoodEstimate& e = l.estimate;
    JsonObject j;
    j.raw("ok", e.ok ? "true" : "false");
    j.number("year", e.lastYear);
    j.number("WinterDensity", e.winterDensity);
    j.number("SummerDensity", e.summerDensity);
    j.raw("interval80", pair(e.fit.winter80));
    j.raw("interval95", pair(e.fit.winter95));
    j.raw("summer_interval80", pair(e.fit.summer80));
    j.raw("summer_interval95", pair(e.fit.summer95));
    j.number("Trk_density", e.densityPosition);
    j.number("Trk_barkraftovrig", e.capacityPosition);
    j.number("CapacityTrend", e.capacityTrend);
    j.raw("mortality", mortalityJson(e.mortality));
    j.raw("surveys", surveysJson(l));
    j.number("neg_log_likelihood", e.fit.best.terms.total);
    j.number("obs_scale", e.fit.best.terms.obsScale);
    j.number("half_saturation", e.fit.best.terms.halfSaturation);
    std::string w = "[";
    for (std::size_t i = 0; i < e.warnings.size(); ++i)
        w += (i ? ", " : "") + jsonString(e.warnings[i]);
    j.raw("warnings", w + "]");
    j.number("evaluations", e.fit.evaluations);
    j.number("wall_s", l.wallSeconds);
    j.number("cpu_s", l.cpuSeconds);
    return j.finish();
}

std::string LikelihoodText(const LikelihoodOutcome& l)
{
    const LikelihoodEstimate& e = l.estimate;
    if (!e.ok)
        return "Ravik:s sannolikhetsskattning: ingen skattning (ingen återspelning nådde sista året).\n";
    std::string t = "Ravik:s sannolikhetsskattning, " + std::to_string(e.lastYear) + ":\n";
    t += "  Vintertäthet " + F6(e.winterDensity, 2) + " per 1000 ha, 80 %: " + F6(e.fit.winter80.low, 2) + "-"
         + F6(e.fit.winter80.high, 2) + ", 95 %: " + F6(e.fit.winter95.low, 2) + "-" + F6(e.fit.winter95.high, 2) + "\n";
    t += "  Sommartäthet " + F6(e.summerDensity, 2) + " per 1000 ha\n";
    t += "  Dödlighet kor " + std::to_string(e.mortality.cows) + " %, tjurar " + std::to_string(e.mortality.bulls)
         + " %, kalvar " + std::to_string(e.mortality.calvesSummer) + " + " + std::to_string(e.mortality.calvesWinter)
         + " %\n";
    for (std::size_t i = 0; i < e.surveys.size(); ++i) {
        const SurveyResult& s = e.surveys[i];
        const bool fromServer = sourceOf(l, i) == SurveySource::DataServer;
        t += "  Inventering " + std::to_string(s.survey.year) + ": " + F6(s.survey.density, 2) + " per 1000 ha ("
             + SurveyMethodName(s.survey.method) + (fromServer ? ", från dataservern" : "") + ")"
             + (s.used ? ", återspelningen " + F6(s.replayDensity, 2) + ", avvikelse " + F6(s.residual, 2) + " sd\n"
                       : ", utanför de återspelade åren: används inte\n");
    }
    for (const std::string& w : e.warnings)
        t += "  Varning: " + w + "\n";
    t += "  Utvärderingar " + std::to_string(e.fit.evaluations) + "\n";
    return t;
}

} // namespace ravik::cli
