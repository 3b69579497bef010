// ravik-screenshots: renders the main window offscreen to PNG files, so a person can look at
// what users see: the start window, every page in advanced mode (at the designed size), the
// pages at the smallest size, large text, and the message window. It also reports how long the
// start-up takes until the first run has finished and the window has drawn it.
//
//   ravik-screenshots OUTPUT_FOLDER

#include "app/WindowHandlers.h"
#include "storage/FolderSetup.h"
#include "support/TempDir.h"
#include "ui/DarkTheme.h"
#include "ui/InfoDialog.h"
#include "ui/MainWindow.h"
#include "ui/RavikApplication.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QPixmap>
#include <QTabWidget>

#include <cstdio>
#include <filesystem>

namespace {

// Records messages instead of showing them: no dialog may block a tool that runs unattended.
class SilentHost : public ravik::ScriptedHost
{
};

bool settled(const ravik::Workspace& ws, const ravik::ui::MainWindow& w)
{
    return w.started() && ws.model.RunFinished && !ws.timers.enabled(ws.runTimer) &&
           !ws.timers.enabled(ws.recoveryTimer);
}

void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool save(QWidget& w, const QString& folder, const QString& name)
{
    pump(50);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool ok = w.grab().save(path);
    std::printf("%s %s\n", ok ? "skrev" : "kunde inte skriva", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ravik::ui::RavikApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Ravik"));
    ravik::ui::applyDarkTheme(app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);

    ravik::test::TempDir work;
    SilentHost host;
    ravik::SystemClock clock;
    ravik::Workspace ws(host, clock, 42);
    ravik::ui::MainWindow window(ws);
    ravik::FolderEnvironment env;
    env.programFolder = work.folder();
    env.documentsFolder = work.folder();
    env.appDataFolder = work.folder();
    window.setStartup(env, "1.0.0.1");
    const int menu = window.menuBar()->sizeHint().height();
    window.resize(1105, 779 + menu);
    window.show();

    // Start-up: from the program's start to the first steady state drawn.
    QElapsedTimer limit;
    limit.start();
    while (!settled(ws, window) && limit.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    window.repaint();
    const qint64 startup = sinceStart.elapsed();
    if (!settled(ws, window)) {
        std::printf("starten blev inte klar inom 10 s\n");
        return 1;
    }
    // Also the wall-clock moment, so a caller can add the time the process took to load.
    std::printf("start till första stabila tillstånd: %lld ms (från main), klockan %lld ms\n",
                static_cast<long long>(startup), static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));

    bool ok = save(window, folder, QStringLiteral("start"));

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
        ok &= save(window, folder, QStringLiteral("avancerat-%1-%2").arg(model[i], second[j]));
    }

    // The smallest window, with the pages that hold the most.
    window.resize(ravik::MinimumClientWidth, ravik::MinimumClientHeight + menu);
    pump(100);
    const std::pair<int, int> small[] = {{0, 1}, {4, 0}, {1, 2}, {2, 3}};
    for (auto [i, j] : small) {
        window.dispatch([&] {
            ravik::SelectModelPage(ws, static_cast<ravik::ModelPage>(i));
            ravik::SelectSecondPage(ws, static_cast<ravik::SecondPage>(j));
        });
        ok &= save(window, folder, QStringLiteral("minsta-%1-%2").arg(model[i], second[j]));
    }

    // Large text at the designed size.
    window.resize(1105, 779 + menu);
    pump(100);
    window.dispatch([&] {
        ravik::SelectModelPage(ws, ravik::ModelPage::AnnanDodlighet);
        ravik::SelectSecondPage(ws, ravik::SecondPage::TeoriOchStrategi);
        ravik::mnu_stortextClick(ws);
    });
    ok &= save(window, folder, QStringLiteral("stor-text"));

    // The message window with a numbered message and with a question.
    ravik::InfoWindowContent message;
    message.text = "Välkommen till Ravik AI vadaziulator \r\n\r\nDu kan antingen starta en fiktiv älgstam genom att "
                   "klicka på pil höger eller ladda ner uppgifter från ett älgförvaltningsområde från menyn.";
    message.checkBoxVisible = true;
    message.number = 1;
    ravik::ui::InfoDialog info(message, {}, &window);
    info.show();
    ok &= save(info, folder, QStringLiteral("meddelande"));
    ravik::InfoWindowContent question;
    question.text = "Vinterstammen är bortskjuten. Återställer.\r\n\r\nDödlighet nollställs. Inget område är längre inläst.";
    question.okCaption = "OK";
    question.cancelCaption = "Avbryt";
    question.cancelVisible = true;
    question.question = true;
    ravik::ui::InfoDialog ask(question, {}, &window);
    ask.show();
    ok &= save(ask, folder, QStringLiteral("fraga"));

    for (const auto& m : host.messages())
        std::printf("meddelande: %s\n", m.text.c_str());
    return ok && host.messages().empty() ? 0 : 1;
}
