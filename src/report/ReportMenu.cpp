/*
 * Wires up "Skapa rapport": a click checks that a report can be made, asks where to save it, fills
 * in the date, then builds the area report, writes it, and tells the user the outcome.
 */
#include "report/ReportMenu.h"

#include "app/state/Workspace.h"
#include "report/ReportFile.h"

#include <utility>

namespace ravik {

namespace {

// The filter offers PDF first and HTML second; the folder is left empty here and is set on each
// click.
const FileDialogRequest ReportDialog{"Skapa rapport", "", "PDF-fil|*.pdf|HTML-fil|*.html", "pdf", true};

} // namespace

void SkapaRapportClick(Workspace& ws, const ReportInputs& in)
{
    if (const std::optional<std::string> problem = ReportProblem(ws)) {
        ws.host.showMessage(*problem, "Ravik");
        return;
    }
    FileDialogRequest request = ReportDialog;
    request.folder = ws.paths.MyDocs;
    const std::optional<std::string> path = ws.host.chooseSaveFile(request);
    if (!path)
        return;
    ReportInputs inputs = in;
    // The date goes into a copy, so the caller's inputs stay as given; an empty date means today
    // by the session clock.
    if (inputs.date.empty()) {
        const Date today = ws.clock.today();
        inputs.date = ReportDate(today.year, today.month, today.day);
    }
    ws.host.setBusy(true);
    const std::optional<std::string> problem = WriteReport(AreaReport(ws, inputs), *path, ReportFormatOf(*path));
    ws.host.setBusy(false);
    ws.host.showMessage(problem ? *problem : "Rapporten sparades som " + *path + ".", "Ravik");
}

void InstallReportMenu(Workspace& ws, std::function<ReportInputs()> inputs)
{
    // The action holds the workspace by reference, so the workspace must outlive the menu; an
    // empty `inputs` gives default ReportInputs.
    ws.view.hooks.menuActions[static_cast<std::size_t>(MenuId::mnu_skaparapport)] = [&ws, inputs = std::move(inputs)] {
        SkapaRapportClick(ws, inputs ? inputs() : ReportInputs{});
    };
}

} // namespace ravik
