#include "WindowFixture.h"

#include "app/area/AreaImport.h"
#include "app/estimation/CalibrationUploadHandler.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "support/AreaAnswers.h"
#include "support/FreePort.h"
#include "support/TempDir.h"
#include "ui/AreaFetcher.h"

#include <httplib.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>

namespace ravik::ui::test {
namespace {

using namespace std::chrono_literals;

/// A slow data server: the area lists, an area's statistics and its stored calibration, each
/// after a pause, so that a window that waited for them on its interface thread would freeze.
class SlowServer
{
public:
    SlowServer()
    {
        m_server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            ++requests;
            std::string body;
            if (req.path.find("ravikAFOsql.php") != std::string::npos) {
                const std::string a = req.get_param_value("a");
                if (a == "1")
                    std::this_thread::sleep_for(300ms);
                body = a == "26" ? "26|Hela landet" : a == "1" ? "1|Län|Testområdet" : "";
            } else if (req.path.find("hr2sql.php") != std::string::npos) {
                ++uploads;
                std::this_thread::sleep_for(400ms);
                body = "Registrerat";
                ++uploadsAnswered;
            } else if (req.path.find("raviksql_R2.php") != std::string::npos) {
                std::this_thread::sleep_for(200ms);
                body = "Ingen kalibrering";
            } else if (req.path.find("ravikinv.php") != std::string::npos) {
                std::this_thread::sleep_for(200ms); // no survey published
            } else {
                std::this_thread::sleep_for(400ms);
                body = ravik::test::AreaAnswerText(12).text();
            }
            res.set_content(body, "text/plain; charset=utf-8");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~SlowServer()
    {
        m_server.stop();
        m_thread.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/produktion/"; }
    std::atomic<int> requests{0};
    std::atomic<int> uploads{0};
    std::atomic<int> uploadsAnswered{0};

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

/// A data server on a port of its own that can stop, as a killed server does, and be started
/// again on the same port, as the window starts its bundled server.
class StoppableServer
{
public:
    StoppableServer() { start(); }
    ~StoppableServer() { stop(); }
    void start()
    {
        m_server = std::make_unique<httplib::Server>();
        m_server->Get(".*", [](const httplib::Request& req, httplib::Response& res) {
            std::string body;
            if (req.path.find("ravikAFOsql.php") != std::string::npos) {
                const std::string a = req.get_param_value("a");
                body = a == "26" ? "26|Hela landet" : a == "1" ? "1|Län|Testområdet" : "";
            } else if (req.path.find("hr2sql.php") != std::string::npos) {
                body = "Registrerat";
            } else if (req.path.find("raviksql_R2.php") != std::string::npos) {
                body = "Ingen kalibrering";
            } else if (req.path.find("ravikinv.php") != std::string::npos) {
                // No survey published.
            } else {
                body = ravik::test::AreaAnswerText(12).text();
            }
            res.set_content(body, "text/plain; charset=utf-8");
        });
        if (m_port == 0)
            m_port = m_server->bind_to_any_port("127.0.0.1");
        else
            EXPECT_TRUE(m_server->bind_to_port("127.0.0.1", m_port));
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        while (!m_server->is_running())
            std::this_thread::sleep_for(1ms);
        ++starts;
    }
    void stop()
    {
        if (!m_server)
            return;
        m_server->stop();
        m_thread.join();
        m_server.reset();
    }
    bool running() const { return m_server != nullptr; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/produktion/"; }
    int starts = 0;

private:
    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
    std::thread m_thread;
};

/// A server that takes connections and never answers, as a frozen one does: the connections
/// wait in its queue, never accepted.
class FrozenServer
{
public:
    FrozenServer()
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        EXPECT_EQ(bind(m_fd, reinterpret_cast<sockaddr*>(&a), len), 0);
        EXPECT_EQ(listen(m_fd, 16), 0);
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
    ~FrozenServer() { close(m_fd); }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/produktion/"; }

private:
    int m_fd = -1;
    int m_port = 0;
};

/// The main window over a test workspace with its fetcher, started as the program starts.
struct FetcherWindow
{
    explicit FetcherWindow(const std::string& url)
        : window(t.ws), fetcher(t.ws, url, [this](const std::function<void()>& call) { window.dispatch(call); })
    {
        fetcher.install();
        window.setStartup({t.dir.folder(), t.dir.folder(), t.dir.folder()}, "1.0.0.1");
        window.show();
    }
    /// Starts the window and waits past the area lists, the welcome and the hunt reset; the
    /// import then runs without the estimations.
    bool start()
    {
        window.startUp();
        const bool listed = waitFor([&] { return !fetcher.waiting(); }, 20000);
        t.ws.infoFlags.fill(0);
        for (ravik::WidgetId id : {ravik::WidgetId::btn_nykalib, ravik::WidgetId::btn_berakna})
            t.ws.view.hooks.buttonActions[static_cast<std::size_t>(id)] = nullptr;
        return listed && waitFor([&] { return !t.ws.timers.enabled(t.ws.huntResetTimer); }, 5000);
    }
    /// The message windows that showed `text`.
    long told(const std::string& text) const
    {
        const auto& shown = t.host.infoWindows();
        return std::count_if(shown.begin(), shown.end(), [&](const auto& c) { return c.text == text; });
    }
    long messages(const std::string& text) const
    {
        const auto& shown = t.host.messages();
        return std::count_if(shown.begin(), shown.end(), [&](const auto& m) { return m.text == text; });
    }

    ravik::test::TestWorkspace t;
    MainWindow window;
    AreaFetcher fetcher;
};

/// The longest stretch the interface thread spends busy between two turns of the event loop: a
/// 5 ms timer notes the thread's own processor time between its ticks. Processor time, not wall
/// time, so that a machine busy with other tests does not count as a frozen window. A thread that
/// waited for the server would spend no processor time; the checks that the import is still
/// pending right after the click, and that the start-up does not wait, catch that.
class StallMeter
{
public:
    StallMeter()
    {
        m_last = threadCpuMs();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double now = threadCpuMs();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start(5);
    }
    double longest() const { return m_longest; }

private:
    static double threadCpuMs()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
    }

    QTimer m_timer;
    double m_last = 0;
    double m_longest = 0;
};

TEST(AreaFetcher, TheMenuAndTheImportNeverFreezeTheWindow)
{
    SlowServer server;
    ravik::test::TestWorkspace t;
    MainWindow window(t.ws);
    AreaFetcher fetcher(t.ws, server.base(), [&window](const std::function<void()>& call) { window.dispatch(call); });
    fetcher.install();
    auto* statistics = window.findChild<QGroupBox*>(QStringLiteral("GroupStatistik"));
    auto* startYears = window.findChild<QComboBox*>(QStringLiteral("Combo_Startyear"));
    ASSERT_TRUE(statistics && startYears);
    EXPECT_TRUE(statistics->isHidden()) << "no statistics before an area";
    ravik::FolderEnvironment env{t.dir.folder(), t.dir.folder(), t.dir.folder()};
    window.setStartup(env, "1.0.0.1");
    window.show();

    window.startUp();
    EXPECT_TRUE(fetcher.waiting()) << "the start-up does not wait for the area lists";
    EXPECT_TRUE(t.host.busy());
    ASSERT_TRUE(waitFor([&] { return !t.ws.view.countyEntries[1].empty(); }, 10000));
    EXPECT_EQ(t.ws.view.countyEntries[0], (std::vector<std::string>{"Hela landet"}));
    EXPECT_EQ(t.ws.view.countyEntries[1], (std::vector<std::string>{"Län", "Testområdet"}));
    t.ws.infoFlags.fill(0);
    // Past the welcome and the hunt reset that follow the start.
    ASSERT_TRUE(waitFor([&] { return !t.ws.timers.enabled(t.ws.huntResetTimer); }, 5000));

    // From here on the event loop is watched: the start-up's own first run is not part of it.
    StallMeter meter;
    // The import and its replay alone (EstimationViewTest runs the whole chain in the window).
    for (ravik::WidgetId id : {ravik::WidgetId::btn_nykalib, ravik::WidgetId::btn_berakna})
        t.ws.view.hooks.buttonActions[static_cast<std::size_t>(id)] = nullptr;
    window.dispatch([&] { ravik::AreaMenuClick(t.ws, 1, 1); });
    EXPECT_FALSE(t.ws.model.AreaLoaded) << "the import waits for its answers off the interface thread";
    ASSERT_TRUE(waitFor([&] { return t.ws.model.AreaLoaded; }, 10000));
    EXPECT_EQ(window.label(ravik::LabelId::LOmrade)->text(), QStringLiteral("Område: Testområdet, Stockholms län"));
    EXPECT_FALSE(statistics->isHidden());
    EXPECT_EQ(statistics->title(), QStringLiteral("Statistik: Medelvärde de senaste tre åren"));
    ASSERT_EQ(startYears->count(), 7);
    EXPECT_EQ(startYears->itemText(0), QStringLiteral("2013"));
    EXPECT_EQ(startYears->currentIndex(), 0);
    EXPECT_TRUE(startYears->isEnabled());
    // The history is replayed 400 ms later into the year charts.
    ASSERT_TRUE(waitFor([&] { return t.ws.hunt.SeasonIndex == 11; }, 10000));
    EXPECT_FALSE(t.host.busy());
    EXPECT_EQ(t.ws.view.chart(ravik::ChartId::Chart5).series[0].points.size(), 11u);
    const int requests = server.requests;
    EXPECT_EQ(requests, 21 + 3) << "the lists, the statistics, the area's surveys and one stored calibration";

    // A new start year asks for its calibration off the interface thread too.
    startYears->setCurrentIndex(2); // as a person picks 2015
    EXPECT_EQ(t.ws.area.StartYearIndex, 2) << "not yet applied";
    ASSERT_TRUE(waitFor([&] { return t.ws.area.StartYearIndex == 4; }, 10000));
    ASSERT_TRUE(waitFor([&] { return t.ws.hunt.SeasonIndex == 9; }, 10000));

    // An upload (Ctrl+R) is sent off the interface thread: the window goes on at once.
    QElapsedTimer sending;
    sending.start();
    window.dispatch([&] { t.ws.view.hooks.uploadCalibration(); });
    EXPECT_LT(sending.elapsed(), 300) << "the window does not wait for the upload's answer";
    EXPECT_EQ(server.uploadsAnswered, 0);
    ASSERT_TRUE(waitFor([&] { return server.uploadsAnswered == 1; }, 10000));
    const auto failureTold = [&] {
        const auto& told = t.host.messages();
        return std::any_of(told.begin(), told.end(), [](const auto& m) { return m.text == UploadFailureMessage; });
    };
    EXPECT_FALSE(waitFor(failureTold, 300)) << "the answer came, and nothing is told";
    EXPECT_EQ(server.uploads, 1);

    std::printf("[ stall ] längsta upptagna stund i händelseloopen: %.0f ms\n", meter.longest());
    // The import and the replay themselves take a few milliseconds each, with their drawing.
    EXPECT_LT(meter.longest(), 100) << "the window never waits for the server";
}

TEST(AreaFetcher, ABundledServerThatStoppedIsStartedAgainAndTheRequestGoesThrough)
{
    // Its stop is found before the request (nothing answers on the port), or only when the
    // request gets no answer.
    for (const bool foundBefore : {true, false}) {
        SCOPED_TRACE(foundBefore ? "found before the request" : "found when the request failed");
        StoppableServer server;
        FetcherWindow w(server.base());
        int revivals = 0;
        w.fetcher.setRevive([&] {
            ++revivals;
            if (server.running() || (!foundBefore && revivals == 1))
                return ravik::LocalDataServer::Outcome::NotNeeded;
            server.start();
            return ravik::LocalDataServer::Outcome::Started;
        });
        ASSERT_TRUE(w.start());
        ASSERT_EQ(w.t.ws.view.countyEntries[1], (std::vector<std::string>{"Län", "Testområdet"}));
        EXPECT_TRUE(w.fetcher.localServer());

        server.stop(); // killed between two requests
        revivals = 0;
        w.window.dispatch([&] { ravik::AreaMenuClick(w.t.ws, 1, 1); });
        ASSERT_TRUE(waitFor([&] { return w.t.ws.model.AreaLoaded; }, 10000));
        EXPECT_EQ(server.starts, 2);
        EXPECT_EQ(w.told(ravik::AreaImportFailure), 0);
        EXPECT_EQ(w.told(LocalServerNotStarted) + w.told(LocalServerSilent), 0) << "it answered once started";
        // The history is replayed 400 ms later; then nothing waits.
        ASSERT_TRUE(waitFor([&] { return w.t.ws.hunt.SeasonIndex == 11; }, 10000));
        EXPECT_FALSE(w.fetcher.waiting());
        EXPECT_FALSE(w.t.host.busy());
        ASSERT_TRUE(w.fetcher.statusLabel());
        EXPECT_FALSE(w.fetcher.statusLabel()->isVisible()) << "nothing waits";
    }
}

TEST(AreaFetcher, TheRealBundledServerKilledBetweenTwoChoicesIsStartedAgain)
{
    // The program's own server from the build tree, started from the interface thread as the
    // window starts it.
    const std::filesystem::path program =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "server" / "ravik-dataserver";
    if (!std::filesystem::exists(program))
        GTEST_SKIP() << "ravik-dataserver is not built";
    const std::string url = "http://127.0.0.1:" + std::to_string(ravik::test::FreeLoopbackPort()) + "/produktion/";
    ravik::test::TempDir data;
    ravik::LocalDataServer bundled;
    FetcherWindow w(url);
    w.fetcher.setRevive([&] { return bundled.startIfNeeded(url, {program.string()}, data.path().string()); });
    ASSERT_TRUE(w.start()) << "the first request starts it";
    ASSERT_TRUE(bundled.running());
    const auto& stockholm = w.t.ws.view.countyEntries[1];
    ASSERT_GT(stockholm.size(), 2u);

    const int killed = bundled.pid();
    ASSERT_EQ(kill(killed, SIGKILL), 0);
    // Killed between two choices: gone before the next one. On a loaded machine a process killed
    // a moment ago may still be there when the choice asks whether the server runs, and is then
    // taken for a server that runs and does not answer.
    ASSERT_TRUE(waitFor([&] { return !bundled.running(); }, 5000));
    w.window.dispatch([&] { ravik::AreaMenuClick(w.t.ws, 1, 2); });
    ASSERT_TRUE(waitFor([&] { return w.t.ws.model.AreaLoaded; }, 20000)) << [&] {
        std::string told = "told:";
        for (const auto& m : w.t.host.messages())
            told += " [" + m.text + "]";
        return told;
    }();
    EXPECT_EQ(w.t.ws.area.AreaHeader.CountyCode, 1);
    EXPECT_NE(bundled.pid(), killed);
    EXPECT_EQ(w.told(ravik::AreaImportFailure) + w.told(LocalServerNotStarted) + w.told(LocalServerSilent), 0);
    ASSERT_TRUE(waitFor([&] { return !w.fetcher.waiting(); }, 10000));
}

TEST(AreaFetcher, AServerThatCannotBeStartedIsToldOnceForAllUploads)
{
    StoppableServer server;
    FetcherWindow w(server.base());
    w.fetcher.setRevive([&] {
        return server.running() ? ravik::LocalDataServer::Outcome::NotNeeded : ravik::LocalDataServer::Outcome::NotFound;
    });
    ASSERT_TRUE(w.start());
    server.stop();
    w.t.host.clear();

    // Four better fits of an estimation, each sent without waiting, all without an answer.
    for (int upload = 0; upload < 4; ++upload)
        w.window.dispatch([&] { w.t.ws.view.hooks.uploadCalibration(); });
    ASSERT_TRUE(waitFor([&] { return w.told(LocalServerNotStarted) > 0; }, 10000));
    EXPECT_FALSE(waitFor([&] { return w.told(LocalServerNotStarted) > 1; }, 1000)) << "told once, not per upload";
    EXPECT_EQ(w.messages(UploadFailureMessage), 0) << "the server's silence is what the user needs to know";

    // A choice of an area is the person's own: its failure is told, in the words for this
    // machine's server, and the session stays as it was.
    w.window.dispatch([&] { ravik::AreaMenuClick(w.t.ws, 1, 1); });
    ASSERT_TRUE(waitFor([&] { return w.told(LocalServerNotStarted) == 2; }, 10000));
    EXPECT_EQ(w.told(ravik::AreaImportFailure), 0) << "the internet message is for a server elsewhere";
    EXPECT_FALSE(w.t.ws.model.AreaLoaded);

    // Once it answers again, an upload that fails is told again.
    server.start();
    w.window.dispatch([&] { ravik::AreaMenuClick(w.t.ws, 1, 1); });
    ASSERT_TRUE(waitFor([&] { return w.t.ws.model.AreaLoaded; }, 10000));
    ASSERT_TRUE(waitFor([&] { return !w.fetcher.waiting(); }, 5000));
    server.stop();
    w.window.dispatch([&] { w.t.ws.view.hooks.uploadCalibration(); });
    ASSERT_TRUE(waitFor([&] { return w.told(LocalServerNotStarted) == 3; }, 10000));
}

TEST(AreaFetcher, AFrozenServerIsGivenUpInAFewSecondsWithTheWaitShown)
{
    FrozenServer server;
    FetcherWindow w(server.base());
    w.fetcher.setRevive([] { return ravik::LocalDataServer::Outcome::NotNeeded; }); // it holds its port
    QElapsedTimer waited;
    waited.start();
    w.window.startUp();
    ASSERT_TRUE(w.fetcher.waiting());
    EXPECT_TRUE(w.t.host.busy());
    ASSERT_TRUE(w.fetcher.statusLabel());
    EXPECT_TRUE(w.fetcher.statusLabel()->isVisible());
    EXPECT_EQ(w.fetcher.statusLabel()->text().toStdString(), ServerWaitingText);
    ASSERT_TRUE(waitFor([&] { return w.told(LocalServerSilent) > 0; }, 15000));
    const auto seconds = static_cast<double>(waited.elapsed()) / 1000;
    std::printf("[ frozen ] uppgivet efter %.1f s\n", seconds);
    EXPECT_LT(seconds, 10) << "a few seconds, not half a minute";
    EXPECT_EQ(w.messages(ravik::AreaNamesFailure), 0);
    EXPECT_FALSE(w.fetcher.waiting());
    EXPECT_FALSE(w.fetcher.statusLabel()->isVisible());
    EXPECT_FALSE(w.t.host.busy());
}

} // namespace
} // namespace ravik::ui::test
