// ravik-screenshots: renders the main window offscreen to PNG files, so a person can look at
// what users see: the start window, every page in advanced mode (at the designed size), the
// pages at the smallest size, large text, the charts with drawn predators and eight seasons in
// every view of "Visa", the help and about windows, and the message window. It also reports how
// long the start-up takes until the first run has finished and the window has drawn it.
//
//   ravik-screenshots OUTPUT_FOLDER

#include "ScreenshotSession.h"

#include "app/files/AreaFiles.h"
#include "app/model/BarEditors.h"
#include "app/files/FileMenu.h"
#include "app/files/Scenarios.h"
#include "app/view/Guidance.h"
#include "app/seasons/TargetHandlers.h"
#include "app/seasons/RuleHandlers.h"
#include "app/model/PredatorChart.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "ui/HelpWindowsView.h"
#include "ui/InfoDialog.h"
#include "ui/MainWindow.h"
#include "ui/QtHost.h"
#include "ui/RuleDialog.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QTabWidget>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>

namespace {

bool settled(const ravik::Workspace& ws, const ravik::ui::MainWindow& w)
{
    return w.started() && ws.model.RunFinished && !ws.timers.enabled(ws.runTimer) &&
           !ws.timers.enabled(ws.recoveryTimer);
}

// Processes events, a millisecond at a time, until the window has settled or ten seconds have
// passed.
void settle(const ravik::Workspace& ws, const ravik::ui::MainWindow& w)
{
    QElapsedTimer limit;
    limit.start();
    while (!settled(ws, w) && limit.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    ravik::ui::test::ScreenshotApplication app(argc, argv);
    // The toolkit's own dialogs in Swedish, as the program has them.
    app.translateDialogs();
    ravik::ui::test::ScreenshotWindow shot;
    ravik::ScriptedHost& host = shot.host;
    ravik::Workspace& ws = shot.ws;
    ravik::ui::MainWindow& window = shot.window;
    shot.show(app.work.folder());
    const int menu = shot.menuHeight;

    // Start-up: from the program's start to the first steady state drawn.
    settle(ws, window);
    window.repaint();
    const qint64 startup = sinceStart.elapsed();
    if (!settled(ws, window)) {
        std::printf("starten blev inte klar inom 10 s\n");
        return 1;
    }
    // Also the wall-clock moment, so a caller can add the time the process took to load.
    std::printf("start till första stabila tillstånd: %lld ms (från main), klockan %lld ms\n",
                static_cast<long long>(startup), static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));

    bool ok = app.save(window, QStringLiteral("start"));

    // Every page in advanced mode, the model pages and the second pages side by side.
    window.dispatch([&] { ravik::mnu_avanceratClick(ws); });
    const char* model[] = {"jaga", "markanvandning", "reproduktion", "slaktvikt", "annan-dodlighet", "rovdjur"};
    const char* second[] = {"omrade", "teori-och-strategi", "mal-och-regler", "resultat-och-utvardering"};
    for (int i = 0; i < ravik::ModelPageCount; ++i) {
        const int j = i % ravik::SecondPageCount;
        window.dispatch([&] {
            ravik::SelectModelPage(ws, static_cast<ravik::ModelPage>(i));
            ravik::SelectSecondPage(ws, static_cast<ravik::SecondPage>(j));
        });
        ok &= app.save(window, QStringLiteral("avancerat-%1-%2").arg(model[i], second[j]));
    }

    // The smallest window, with the pages that hold the most.
    window.resize(ravik::MinimumClientWidth, ravik::MinimumClientHeight + menu);
    ravik::ui::test::pump(100);
    const std::pair<int, int> small[] = {{0, 1}, {4, 0}, {1, 2}, {2, 3}, {3, 1}, {5, 2}};
    for (auto [i, j] : small) {
        window.dispatch([&] {
            ravik::SelectModelPage(ws, static_cast<ravik::ModelPage>(i));
            ravik::SelectSecondPage(ws, static_cast<ravik::SecondPage>(j));
        });
        ok &= app.save(window, QStringLiteral("minsta-%1-%2").arg(model[i], second[j]));
    }

    // Large text at the designed size.
    window.resize(1105, 779 + menu);
    ravik::ui::test::pump(100);
    window.dispatch([&] {
        ravik::SelectModelPage(ws, ravik::ModelPage::AnnanDodlighet);
        ravik::SelectSecondPage(ws, ravik::SecondPage::TeoriOchStrategi);
        ravik::mnu_stortextClick(ws);
    });
    ok &= app.save(window, QStringLiteral("stor-text"));
    // Every page with large text, the second pages in the order the model pages' turn comes.
    for (int i = 0; i < ravik::ModelPageCount; ++i) {
        const int j = (i + 2) % ravik::SecondPageCount;
        window.dispatch([&] {
            ravik::SelectModelPage(ws, static_cast<ravik::ModelPage>(i));
            ravik::SelectSecondPage(ws, static_cast<ravik::SecondPage>(j));
        });
        ok &= app.save(window, QStringLiteral("stor-text-%1-%2").arg(model[i], second[j]));
    }

    // The charts: the predators drawn on their chart, eight seasons, then every view of "Visa".
    window.dispatch([&] {
        ravik::mnu_stortextClick(ws);
        const double wolves[] = {0.5, 1, 1, 1.5, 2, 2, 2.5, 3, 3, 3.5};
        const double bears[] = {6, 6, 7, 8, 8, 9, 10, 10, 11, 12};
        for (int i = 0; i < 10; ++i) {
            const double year = ws.CurrentYear - 1 + i;
            ravik::PredatorChartMouseDown(ws, ravik::MouseButton::Left, year, wolves[i], 0);
            ravik::PredatorChartMouseUp(ws, ravik::MouseButton::Left);
            ravik::PredatorChartMouseDown(ws, ravik::MouseButton::Right, year, 0, bears[i]);
            ravik::PredatorChartMouseUp(ws, ravik::MouseButton::Right);
        }
        ravik::SelectModelPage(ws, ravik::ModelPage::Rovdjur);
        ravik::SelectSecondPage(ws, ravik::SecondPage::Omrade);
    });
    settle(ws, window);
    ok &= app.save(window, QStringLiteral("rovdjur-ritade"));

    // Seasons come from the next-season button, when the season driver is there.
    for (int season = 0; season < 8; ++season)
        window.dispatch([&] { ravik::ButtonClick(ws, ravik::WidgetId::SpeedButton1); });
    std::printf("säsonger: %d\n", static_cast<int>(ws.hunt.SeasonIndex));
    window.dispatch([&] { ravik::SelectModelPage(ws, ravik::ModelPage::Jaga); });
    // "Foder och älgbonitet" waits for an area; here it is shown as an area would leave it.
    ws.view.menuItem(ravik::MenuId::mnu_foder).enabled = true;
    const std::pair<ravik::MenuId, const char*> views[] = {
        {ravik::MenuId::mnu_reproduktion, "visa-reproduktion-tathet"},
        {ravik::MenuId::mnu_medelalder, "visa-medelalder"},
        {ravik::MenuId::mnu_avskjutning, "visa-avskjutning"},
        {ravik::MenuId::mnu_dodlighet, "visa-dodlighet"},
        {ravik::MenuId::mnu_foder, "visa-foder"},
        {ravik::MenuId::mnu_demografi, "visa-demografi"},
    };
    for (auto [item, name] : views) {
        window.dispatch([&] { ravik::MenuClick(ws, item); });
        ok &= app.save(window, QString::fromLatin1(name));
    }
    window.dispatch([&] {
        ravik::MenuClick(ws, ravik::MenuId::mnu_tathet);
        ravik::SelectModelPage(ws, ravik::ModelPage::Rovdjur);
        ravik::mnu_stortextClick(ws);
    });
    ok &= app.save(window, QStringLiteral("rovdjur-efter-sasonger-stor-text"));
    window.dispatch([&] { ravik::mnu_stortextClick(ws); });

    // The help windows and the about window.
    const std::pair<ravik::HelpWindowId, const char*> helps[] = {
        {ravik::HelpWindowId::Hjalp, "hjalp"},
        {ravik::HelpWindowId::HalsaOchDodlighet, "halsa-och-dodlighet"},
        {ravik::HelpWindowId::Kvalitet, "kvalitet"},
        {ravik::HelpWindowId::Ekosystemet, "ekosystemet"},
    };
    for (auto [id, name] : helps) {
        window.dispatch([&] { ravik::ShowHelpWindow(ws, id); });
        ok &= app.save(*window.helpWindows()->window(id), QString::fromLatin1(name));
        window.dispatch([&] { ravik::CloseHelpWindow(ws, id); });
    }
    window.dispatch([&] { ravik::ShowAboutWindow(ws); });
    ok &= app.save(*window.helpWindows()->about(), QStringLiteral("om-ravik"));
    window.dispatch([&] { ravik::CloseAboutWindow(ws); });

    // The hunting pages after five seasons from a fresh start ("Återställ"), and the rule dialog.
    window.dispatch([&] { ravik::ButtonClick(ws, ravik::WidgetId::btn_rensa); });
    settle(ws, window);
    for (int season = 0; season < 5; ++season)
        window.dispatch([&] { ravik::ButtonClick(ws, ravik::WidgetId::SpeedButton1); });
    std::printf("säsonger efter Återställ: %d\n", static_cast<int>(ws.hunt.SeasonIndex));
    window.dispatch([&] {
        ravik::SelectModelPage(ws, ravik::ModelPage::Jaga);
        ravik::StringGrid3SelectCell(ws, 1, 1);
        ravik::StringGrid3SelectCell(ws, 1, 3);
        ravik::StringGrid3SelectCell(ws, 2, 3);
        ravik::RegelformFromChange(ws, 2);
        ravik::RegelformToChange(ws, 4);
        ravik::RegelformSave(ws);
        ravik::StringGrid2Click(ws, ravik::TargetsEditColumn(ws), 1);
        ravik::Stringgrid5Click(ws, 1, 2);
    });
    for (auto [page, name] : {std::pair{ravik::SecondPage::MalOchRegler, "fem-sasonger-jaga-mal-och-regler"},
                              std::pair{ravik::SecondPage::Resultat, "fem-sasonger-jaga-resultat-och-utvardering"}}) {
        window.dispatch([&] { ravik::SelectSecondPage(ws, page); });
        ok &= app.save(window, QString::fromLatin1(name));
    }
    window.dispatch([&] {
        ravik::SelectSecondPage(ws, ravik::SecondPage::MalOchRegler);
        ravik::StringGrid3SelectCell(ws, 2, 1);
    });
    ok &= app.save(*window.ruleDialog(), QStringLiteral("regeldialog"));
    window.dispatch([&] { ravik::RegelformClose(ws); });

    // The message window with a numbered message and with a question.
    ravik::InfoWindowContent message;
    message.text = "Välkommen till Ravik AI vadaziulator \r\n\r\nDu kan antingen starta en fiktiv älgstam genom att "
                   "klicka på pil höger eller ladda ner uppgifter från ett älgförvaltningsområde från menyn.";
    message.checkBoxVisible = true;
    message.number = 1;
    ravik::ui::InfoDialog info(message, {}, &window);
    info.show();
    ok &= app.save(info, QStringLiteral("meddelande"));
    ravik::InfoWindowContent question;
    question.text = "Vinterstammen är bortskjuten. Återställer.\r\n\r\nDödlighet nollställs. Inget område är längre inläst.";
    question.okCaption = "OK";
    question.cancelCaption = "Avbryt";
    question.cancelVisible = true;
    question.question = true;
    ravik::ui::InfoDialog ask(question, {}, &window);
    ask.show();
    ok &= app.save(ask, QStringLiteral("fraga"));

    // The file dialogs of the menu "Arkiv", as their handlers ask for them (the recording host
    // answers each with a cancel), opened in the program's folder.
    host.clear();
    window.dispatch([&] {
        ravik::OppnaOmradeClick(ws);
        ravik::LaddaScenarioClick(ws);
        ravik::SparaDemografiClick(ws);
        ravik::SparaOmradeClick(ws);
        ravik::SparaScenarioClick(ws);
    });
    const char* const dialogNames[] = {"dialog-oppna-omrade", "dialog-ladda-scenario", "dialog-spara-demografi",
                                       "dialog-spara-omrade", "dialog-spara-scenario"};
    const auto& dialogs = host.fileDialogs();
    ok &= dialogs.size() == std::size(dialogNames);
    for (std::size_t i = 0; i < dialogs.size() && i < std::size(dialogNames); ++i) {
        ravik::FileDialogRequest request = dialogs[i].request;
        if (request.folder.empty())
            request.folder = app.work.folder();
        std::unique_ptr<QFileDialog> dialog(ravik::ui::QtHost::makeFileDialog(&window, request, dialogs[i].save));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->resize(760, 480);
        dialog->show();
        ok &= app.save(*dialog, QString::fromLatin1(dialogNames[i]));
    }

    for (const auto& m : host.messages())
        std::printf("meddelande: %s\n", m.text.c_str());
    return ok && host.messages().empty() ? 0 : 1;
}
