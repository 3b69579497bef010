/*
 * Builds the Swedish report section, the progress panel items and the chart band for the
 * likelihood estimate. LikelihoodSectionText chooses between no text, a note that the run was
 * cancelled, a note that no estimate was made, and the full section. LikelihoodReportSection feeds
 * it the latest run's outcome and estimate. The panel reads the run's counters and the session's
 * timers. The band reads only an estimate that CurrentLikelihoodEstimate accepts.
 */
#include "app/estimation/LikelihoodView.h"

#include "app/estimation/LikelihoodStatus.h"
#include "app/state/Workspace.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>

namespace ravik {

namespace {

// CRLF line ends; a paragraph is one empty line between blocks.
const std::string Line = "\r\n";
const std::string Paragraph = Line + Line;
// The band stands a third of a year to the right of the last year's classic bar.
constexpr double BandOffsetYears = 0.35;

// An interval whose end is NaN or infinite, or whose low is above its high, is printed as unknown
// and left out of the band.
bool sound(const DensityInterval& d)
{
    return std::isfinite(d.low) && std::isfinite(d.high) && d.low <= d.high;
}

std::string interval(const DensityInterval& d, char sep)
{
    return sound(d) ? F6(d.low, 1, sep) + "–" + F6(d.high, 1, sep) : "okänt";
}

// "Före jakt 2023: 8,4 per 1000 hektar" and, on the next line, its two intervals.
std::string densityLines(const std::string& season, int year, double density, const DensityInterval& i80,
                         const DensityInterval& i95, char sep)
{
    // A year of 0 or less leaves the year out, giving "Före jakt: …".
    return season + (year > 0 ? " " + std::to_string(year) : std::string()) + ": " + F6(density, 1, sep)
           + " per 1000 hektar" + Line + "Intervall: " + interval(i80, sep) + " (80 %) och " + interval(i95, sep)
           + " (95 %)";
}

// Each survey with the best replay's density of its year and the residual, or why it was not used.
std::string surveyLines(const std::vector<SurveyResult>& surveys, char sep)
{
    // Without surveys the whole block, heading and closing paragraph included, is left out.
    if (surveys.empty())
        return {};
    std::string t = "Inventeringar (täthet efter jakt, älgar per 1000 hektar):";
    for (const SurveyResult& r : surveys) {
        const PopulationSurvey& s = r.survey;
        // The CV is stored as a fraction and printed as whole per cent: 0.15 gives "15".
        t += Line + std::to_string(s.year) + " " + SurveyMethodName(s.method) + ": " + F6(s.density, 1, sep) +
             " (CV " + F6(100 * s.cv, 0, sep) + " %)";
        if (r.used)
            t += ", återspelningen " + F6(r.replayDensity, 1, sep) + ", residual " + F6(r.residual, 2, sep);
        else
            t += ", användes inte (utanför de återspelade åren)";
    }
    return t + Line + "Residualen är log(inventering / återspelning) i inventeringens standardavvikelser." + Paragraph;
}

} // namespace

std::string LikelihoodSectionText(LikelihoodRun::Outcome outcome, const LikelihoodEstimate* e, char sep)
{
    // The outcome is checked before the estimate, so a cancelled run shows its note even when an
    // older estimate exists.
    if (outcome == LikelihoodRun::Outcome::None)
        return {};
    std::string t = Paragraph + "Ravik:s sannolikhetsskattning" + Paragraph;
    if (outcome == LikelihoodRun::Outcome::Cancelled)
        return t + "Skattningen avbröts innan den blev klar.";
    if (!e || !e->ok)
        return t + "Ingen skattning: ingen återspelning av historiken nådde sista året med data.";
    // The season before the hunt comes first, then the one after it.
    t += densityLines("Före jakt", e->lastYear, e->summerDensity, e->fit.summer80, e->fit.summer95, sep) + Paragraph;
    t += densityLines("Efter jakt", e->lastYear, e->winterDensity, e->fit.winter80, e->fit.winter95, sep) + Paragraph;
    t += surveyLines(e->surveys, sep);
    for (const std::string& w : e->warnings)
        t += "Varning: " + w + Paragraph;
    t += "Med 80 % respektive 95 % sannolikhet ligger tätheten inom intervallen, om modellen beskriver "
         "området väl. Under Funktioner väljer du vilken skattning simuleringen fortsätter från.";
    return t;
}

std::string LikelihoodReportSection(const Workspace& ws)
{
    const LikelihoodState& l = ws.likelihood;
    return LikelihoodSectionText(l.run.outcome, l.estimate.get(), ws.view.decimalSeparator);
}

bool LikelihoodPanelShown(const Workspace& ws)
{
    // While the classic calibration runs, its panel is shown and this one is not.
    return LikelihoodRunning(ws) && !ws.calibrationRunning();
}

void AddLikelihoodPanelItems(const Workspace& ws, int W, int H, ProgressPanelContent& p)
{
    const LikelihoodRun& r = ws.likelihood.run;
    const std::string title = r.cancelling ? "Avbryter Ravik:s sannolikhetsskattning …"
                                           : "Beräknar Ravik:s sannolikhetsskattning";
    p.texts.push_back({title, W / 2 - 140, H / 2 - 45, 15, PanelText::Font::Default});
    p.texts.push_back({"Den klassiska skattningen är klar. Rapporten visas när båda skattningarna är färdiga.",
                       W / 2 - 280, H / 2 + 15, 15, PanelText::Font::Default});
    p.barLeft = W / 3;
    p.barTop = H / 2 - 20;
    p.barRight = 2 * W / 3;
    p.barBottom = H / 2;
    // With W = 900, done = 50 and planned = 200, share = 0.25 and the fill is Round(0.25 × 300) =
    // 75 of the bar's 300 pixels. Planned 0 gives an empty bar, and the clamp keeps an overrun
    // from spilling past the bar.
    const double share = r.planned > 0 ? std::clamp(static_cast<double>(r.done) / r.planned, 0.0, 1.0) : 0;
    p.barFill = static_cast<int>(Round(share * (static_cast<double>(W) / 3)));
    // The timers count milliseconds while startSeconds is in seconds; a negative difference is
    // printed as 0 below.
    const auto seconds = static_cast<std::int64_t>(static_cast<double>(ws.timers.now()) / 1000 - r.startSeconds);
    const PanelText::Font courier = PanelText::Font::Courier;
    p.texts.push_back({"Tid: " + I(std::max<std::int64_t>(0, seconds)) + " s", 50, 25, 15, courier});
    // The "av cirka" part is added only when the planned count is known.
    p.texts.push_back({"Utvärderingar: " + I(r.done) + (r.planned > 0 ? " av cirka " + I(r.planned) : std::string()),
                       50, 45, 15, courier});
}

std::optional<DensityBand> LikelihoodBand(const Workspace& ws)
{
    const LikelihoodEstimate* e = CurrentLikelihoodEstimate(ws);
    // There is no band without a year to place it at or without a finite central density.
    if (!e || e->lastYear <= 0 || !std::isfinite(e->winterDensity))
        return std::nullopt;
    DensityBand b;
    // A last year of 2023 places the band at x = 2023.35.
    b.x = e->lastYear + BandOffsetYears;
    b.estimate = e->winterDensity;
    // Each interval is optional: an unsound one is left empty while the central estimate is still
    // drawn.
    if (sound(e->fit.winter80))
        b.interval80 = {{e->fit.winter80.low, e->fit.winter80.high}};
    if (sound(e->fit.winter95))
        b.interval95 = {{e->fit.winter95.low, e->fit.winter95.high}};
    return b;
}

} // namespace ravik
