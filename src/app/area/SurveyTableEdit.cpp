/*
 * Edits the two lists of the shared SurveyTableState: the user's own surveys and the data
 * server's. The own list is written to a per-area file after each change to it, while the server
 * list lives only in memory. AddSurvey and RemoveSurvey change a list and redraw the table. The
 * Take functions set which area the table belongs to, and the own list is written under the county
 * code and area number they store.
 */
#include "app/area/SurveyTableEdit.h"

#include "app/state/Workspace.h"
#include "app/view/SurveyView.h"
#include "storage/SurveyFile.h"

#include <algorithm>

namespace ravik {

namespace {

bool sameKind(const PopulationSurvey& a, const PopulationSurvey& b)
{
    // One own survey per year and method: a new one of the same kind replaces the old.
    return a.year == b.year && a.method == b.method;
}

// Keeps the user's surveys of the loaded area in their data folder; tells when it cannot.
void keepOwnSurveys(Workspace& ws)
{
    const SurveyTableState& t = ws.surveys;
    // The whole own list is written each time, so the file matches the table.
    const std::string path = StoredSurveysPath(ws.paths, t.countyCode, t.areaNumber);
    if (path.empty()) {
        ws.host.showMessage("Inventeringarna kan inte sparas: det finns ingen datamapp för användaren. De gäller "
                            "ändå under denna session.",
                            SurveyMessageCaption);
        return;
    }
    if (!WriteSurveyFile(path, t.own))
        ws.host.showMessage("Inventeringarna kunde inte sparas i " + path + ". De gäller ändå under denna session.",
                            SurveyMessageCaption);
}

} // namespace

bool AddSurvey(Workspace& ws, const SurveyEntry& entry)
{
    if (!ws.model.AreaLoaded) {
        ws.host.showMessage("Välj eller öppna ett område innan du lägger till inventeringar.", SurveyMessageCaption);
        return false;
    }
    std::string error;
    const std::optional<PopulationSurvey> survey = ParseSurveyEntry(entry, error);
    if (!survey) {
        ws.host.showMessage(error, SurveyMessageCaption);
        return false;
    }
    // Both ends of the range are allowed.
    if (const auto [first, last] = SurveyYearRange(ws); survey->year < first || survey->year > last) {
        ws.host.showMessage("Inventeringens år ska vara " + std::to_string(first) + " till " + std::to_string(last)
                                + ": områdets data och de kommande säsongerna. " + std::to_string(survey->year)
                                + " ligger utanför.",
                            SurveyMessageCaption);
        return false;
    }
    std::vector<PopulationSurvey>& own = ws.surveys.own;
    std::erase_if(own, [&](const PopulationSurvey& s) { return sameKind(s, *survey); });
    own.push_back(*survey);
    // Kept by year and method, as the table shows them.
    std::stable_sort(own.begin(), own.end(), [](const PopulationSurvey& a, const PopulationSurvey& b) {
        // Year first, then method; the stable sort keeps equal entries in their order.
        return a.year != b.year ? a.year < b.year : a.method < b.method;
    });
    keepOwnSurveys(ws);
    ShowSurveyTable(ws);
    return true;
}

std::pair<int, int> SurveyYearRange(const Workspace& ws)
{
    int first = 0, last = 0;
    // Records with year 0 are skipped.
    for (const TStatistics& y : ws.area.AreaYears)
        if (y.year > 0) {
            first = first == 0 ? y.year : std::min(first, y.year);
            last = std::max(last, y.year);
        }
    if (first == 0)
        first = ws.CurrentYear;
    // Records 2011…2022 with current year 2024 give 2011…2025; with no record year, the range is
    // 2024…2025.
    return {first, std::max(last, static_cast<int>(ws.CurrentYear)) + 1};
}

void RemoveSurvey(Workspace& ws, int row)
{
    // The rows are rebuilt from the state to find which list and which survey `row` stands for.
    const std::vector<SurveyRow> rows = SurveyRows(ws.surveys);
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return;
    const SurveyRow& r = rows[static_cast<std::size_t>(row)];
    std::vector<PopulationSurvey>& list = r.fromServer ? ws.surveys.server : ws.surveys.own;
    // A server survey removed here is not written anywhere, so it returns when the area is
    // imported again.
    std::erase_if(list, [&](const PopulationSurvey& s) { return sameKind(s, r.survey); });
    if (!r.fromServer)
        keepOwnSurveys(ws);
    ShowSurveyTable(ws);
}

void TakeImportedSurveys(Workspace& ws, int countyCode, int areaNumber, ServerSurveys server)
{
    SurveyTableState& t = ws.surveys;
    t.countyCode = countyCode;
    t.areaNumber = areaNumber;
    // Cleared first so that the previous area's surveys never remain when there is no path or no
    // file.
    t.own.clear();
    t.server = std::move(server.surveys);
    t.serverProblem = std::move(server.problem);
    std::string error;
    if (const std::string path = StoredSurveysPath(ws.paths, countyCode, areaNumber); !path.empty())
        if (ReadSurveyFile(path, t.own, error) == SurveyFileResult::Unreadable)
            TellUnreadableSurveyFile(ws, path, error);
    ShowSurveyTable(ws);
}

void TellUnreadableSurveyFile(Workspace& ws, const std::string& path, const std::string& error)
{
    const std::string aside = SetAsideSurveyFile(path);
    // When the file could not be set aside, the message leaves out the new name.
    ws.host.showMessage(error + " Området läses in utan inventeringarna i den." +
                            (aside.empty() ? std::string() : " Filen har döpts om till " + aside + " så att inget går förlorat."),
                        SurveyMessageCaption);
}

void TakeFileSurveys(Workspace& ws, int countyCode, int areaNumber, std::vector<PopulationSurvey> own)
{
    SurveyTableState& t = ws.surveys;
    t.countyCode = countyCode;
    t.areaNumber = areaNumber;
    t.own = std::move(own);
    t.server.clear();
    ShowSurveyTable(ws);
}

} // namespace ravik
