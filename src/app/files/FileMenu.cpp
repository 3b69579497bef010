/*
 * Connects the file items of the menu "Arkiv" to their handlers and writes the population export.
 * WireFileMenu puts one closure per item into the view's menu-action table, at the item's MenuId.
 * Each closure holds the Workspace by reference, so the Workspace must outlive the menu. The
 * recent-file entries look up their path by position when clicked, not when wired, so they follow
 * later changes to the list.
 */
#include "app/files/FileMenu.h"

#include "app/files/AreaFiles.h"
#include "app/files/RecentAreaFiles.h"
#include "app/files/Scenarios.h"
#include "app/state/Workspace.h"
#include "storage/PopulationExport.h"

#include <filesystem>

namespace ravik {

namespace {

const FileDialogRequest ExportDialog{"Spara demografisk data till disk", "", "CSV-fil|*.csv", "csv", false};

void setMenuAction(Workspace& ws, MenuId id, void (*handler)(Workspace&))
{
    ws.view.hooks.menuActions[static_cast<std::size_t>(id)] = [&ws, handler] { handler(ws); };
}

} // namespace

bool ExportPopulation(Workspace& ws, const std::string& path)
{
    if (savetofile(path, ws.model, ws.view.decimalSeparator))
        return true;
    ws.host.showMessage("Kan inte skriva till filen " + path + ". Kontrollera om den är öppen i annat program!",
                        "Ravik");
    return false;
}

void SparaDemografiClick(Workspace& ws)
{
    FileDialogRequest request = ExportDialog;
    request.folder = ws.paths.MyDocs;
    // A cancelled dialog gives no path, and nothing is written.
    if (const std::optional<std::string> path = ws.host.chooseSaveFile(request))
        ExportPopulation(ws, *path);
}

void WireFileMenu(Workspace& ws)
{
    setMenuAction(ws, MenuId::mnu_oppnaomrade, OppnaOmradeClick);
    setMenuAction(ws, MenuId::mnu_sparaomrade, SparaOmradeClick);
    setMenuAction(ws, MenuId::mnu_sparademografi, SparaDemografiClick);
    setMenuAction(ws, MenuId::mnu_laddascenario, LaddaScenarioClick);
    setMenuAction(ws, MenuId::mnu_sparascenario, SparaScenarioClick);
    // The recent area files: each entry opens its file as "Öppna område" does after its dialog.
    for (std::size_t i = 0; i < RecentAreaFileCount; ++i)
        ws.view.hooks.menuActions[static_cast<std::size_t>(RecentAreaFileEntries[i])] = [&ws, i] {
            // A click on an entry past the list's end does nothing; the list may hold fewer than
            // four files.
            if (i >= ws.view.recentAreaFiles.size())
                return;
            const std::string path = ws.view.recentAreaFiles[i]; // the open reorders the list
            std::error_code ec;
            if (!std::filesystem::exists(path, ec)) {
                ws.host.showMessage("Områdesfilen finns inte längre: " + path, "Ravik");
                // Dropping the missing file redraws the entries, so the dead one leaves the menu.
                ForgetAreaFile(ws, path);
                return;
            }
            OpenAreaFile(ws, path);
        };
}

} // namespace ravik
