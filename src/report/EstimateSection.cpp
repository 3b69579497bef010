/*
 * Builds the report's estimate section from the workspace. It holds the classic estimate table,
 * then the likelihood estimate with its intervals and survey residuals when one exists. Two charts
 * taken from the window's view follow, then the fit figures, and last the classic warnings, each
 * with its meaning. Every helper appends to the same ReportSection, so the order of calls in
 * EstimateSection is the printed order. Warning meanings are matched to lines of the estimation
 * report text by prefix.
 */
#include "app/estimation/EstimationReport.h"
#include "app/estimation/LikelihoodStatus.h"
#include "app/state/Workspace.h"
#include "report/ReportSections.h"

#include <cmath>

namespace ravik {

namespace {

// What each warning of the classic estimate means for the person reading the report, by the
// start of the warning's own text.
struct WarningMeaning
{
    // A report line must begin with these exact bytes for the meaning to apply.
    const char* start;
    const char* meaning;
};

// A line that matches several prefixes gets one paragraph and one meaning per match, in this
// order.
constexpr WarningMeaning ClassicMeanings[] = {
    {"Passning mellan Älgobs",
     "Jägarnas observationer följer inte den beräknade tätheten väl; tätheten vilar då mer på avskjutningen "
     "än på observationerna och är osäkrare än ± anger."},
    {"Passning mellan reproduktion",
     "Den observerade kalvproduktionen stämmer dåligt med modellens; stammens tillväxt kan vara över- eller "
     "underskattad, vilket märks mest i prognosen."},
    {"Passning mellan tjurandel",
     "Könsfördelningen i modellen stämmer dåligt med observationerna; vinterstammens storlek beror då på "
     "den dödlighet som är inställd för tjurar och hondjur."},
    {"Kontrollera annan dödlighet",
     "Dödligheten utöver jakten (trafik, rovdjur, sjukdom) är inställd, inte skattad; en annan dödlighet "
     "ger en annan stam."},
};

std::string interval(const DensityInterval& d)
{
    // An interval is printed only when both ends are finite and in order; otherwise the word okänt
    // is shown.
    return std::isfinite(d.low) && std::isfinite(d.high) && d.low <= d.high
               ? ReportNumber(d.low, 1) + "–" + ReportNumber(d.high, 1)
               : "okänt";
}

std::string thousands(double x)
{
    // Rounds to a whole number and groups the digits in threes with no-break spaces, counting from
    // the right. Example: -12345.6 rounds to -12346, digits 12346 get a space at index 2, giving
    // -12 346.
    std::string digits = std::to_string(std::llabs(std::llround(x)));
    // Inserting from the right end first keeps the positions of the later inserts valid.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), "\u00a0");
    return (std::llround(x) < 0 ? "-" : "") + digits;
}

void classicEstimate(ReportSection& s, const Workspace& ws)
{
    const ModelState& m = ws.model;
    // The same ± spread is shown on both rows.
    const std::string spread = ReportNumber(ws.calibration.estimation.DensitySpread, 1);
    s.subheading("Den klassiska skattningen");
    ReportTable t{"", {"", "Antal älgar", "Täthet per 1000 ha", "±"}, {}};
    t.rows.push_back({"Före jakt", thousands(m.SummerTotal), ReportNumber(m.SummerDensity, 1), spread});
    t.rows.push_back({"Efter jakt (vinterstam)", thousands(m.WinterTotal), ReportNumber(m.WinterDensity, 1), spread});
    s.table(std::move(t));
    s.note("± är spridningen mellan de återspelningar som passade nästan lika bra som den bästa; den säger hur "
           "skarpt historiken bestämmer tätheten, inte hur stort felet högst kan vara.");
}

void fitFigures(ReportSection& s, const Workspace& ws)
{
    const CalibrationState& c = ws.calibration;
    ReportTable t{"Passning mellan återspelning och observationer", {"Mått", "Värde"}, {}};
    t.rows = {{"Samlad passning (bästa skattningen)", ReportNumber(c.estimation.BestFit, 3)},
              {"Älgobs per mantimme mot täthet", ReportNumber(c.fit.ObsFit, 3)},
              {"Reproduktion enligt älgobs mot simulerad", ReportNumber(c.fit.ReprodFit, 3)},
              {"Tjurandel enligt älgobs mot simulerad", ReportNumber(c.fit.SexratioFit, 3)},
              {"Antal prövade återspelningar", std::to_string(c.estimation.Evaluations)}};
    s.table(std::move(t));
    s.note("Passningsmåtten går från 0 (ingen överensstämmelse) till 1 (full överensstämmelse).");
}

// The warnings of the estimate's own report, each with what it means.
void classicWarnings(ReportSection& s, const Workspace& ws)
{
    const std::string text = EstimationReportText(ws);
    bool any = false;
    // The text is split on CRLF pairs only, so a line ending in a lone newline stays joined to the
    // next one.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        // Skips the two separator characters. On the last line, end equals size, so at passes size
        // and the loop stops.
        at = end + 2;
        for (const WarningMeaning& w : ClassicMeanings)
            if (line.rfind(w.start, 0) == 0) {
                // The heading is added once, before the first matched warning; with no matches,
                // nothing is added here.
                if (!any)
                    s.subheading("Varningar och vad de betyder");
                any = true;
                s.paragraph(line);
                s.note(w.meaning);
            }
    }
}

void likelihoodEstimate(ReportSection& s, const Workspace& ws)
{
    s.subheading("Ravik:s sannolikhetsskattning");
    const LikelihoodEstimate* e = CurrentLikelihoodEstimate(ws);
    // Without a current likelihood estimate, the subheading gets only a note and all tables are
    // skipped.
    if (!e) {
        s.note("Sannolikhetsskattningen har inte körts för området i den här sessionen och ingår inte.");
        return;
    }
    // The year is added to the row labels only when lastYear is positive.
    const std::string year = e->lastYear > 0 ? " " + std::to_string(e->lastYear) : std::string();
    ReportTable t{"", {"", "Täthet per 1000 ha", "80 % intervall", "95 % intervall"}, {}};
    t.rows.push_back({"Före jakt" + year, ReportNumber(e->summerDensity, 1), interval(e->fit.summer80),
                      interval(e->fit.summer95)});
    t.rows.push_back({"Efter jakt" + year, ReportNumber(e->winterDensity, 1), interval(e->fit.winter80),
                      interval(e->fit.winter95)});
    s.table(std::move(t));
    ReportTable surveys{"Inventeringarna i skattningen", {"År", "Inventering", "Återspelning", "Residual"}, {}};
    // Surveys left out of the fit keep their row, with placeholder text in place of the replay
    // density and residual.
    for (const SurveyResult& r : e->surveys)
        surveys.rows.push_back({std::to_string(r.survey.year), ReportNumber(r.survey.density, 1),
                                r.used ? ReportNumber(r.replayDensity, 1) : "användes inte",
                                r.used ? ReportNumber(r.residual, 2) : "–"});
    // The survey table and its note appear only when there is at least one survey.
    if (!surveys.rows.empty()) {
        s.table(std::move(surveys));
        s.note("Residualen är log(inventering / återspelning) i inventeringens standardavvikelser; värden "
               "över 2 eller under -2 betyder att inventeringen och historiken drar åt olika håll.");
    }
    // Each warning gets its own paragraph, followed by the same note.
    for (const std::string& w : e->warnings) {
        s.paragraph("Varning: " + w);
        s.note("Intervallen förutsätter att modellen beskriver området väl; med den här varningen kan den "
               "verkliga osäkerheten vara större än intervallen visar.");
    }
}

} // namespace

ReportSection EstimateSection(const Workspace& ws)
{
    ReportSection s{"Skattningen", {}};
    classicEstimate(s, ws);
    likelihoodEstimate(s, ws);
    // The chart is copied from the window's view and given a caption before both are moved into
    // the section.
    ReportChart replay{ws.view.chart(ChartId::Chart5), ""};
    replay.caption = "Den återspelade historiken med de bästa inställningarna mot observationerna, med "
                     "inventeringarna och deras 95 % intervall.";
    s.chart(std::move(replay.chart), std::move(replay.caption));
    s.chart(ws.view.chart(ChartId::Chart8), "Kalvar per hondjur och andel tjurar i återspelningen (sim.) mot "
                                            "jägarnas observationer (enl. obs).");
    fitFigures(s, ws);
    classicWarnings(s, ws);
    return s;
}

} // namespace ravik
