#include "WindowFixture.h"

#include "app/estimation/CalibrationUploadHandler.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "support/AreaAnswers.h"
#include "ui/AreaFetcher.h"

#include <httplib.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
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
    EXPECT_EQ(requests, 21 + 2) << "the lists, the statistics and one stored calibration";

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

} // namespace
} // namespace ravik::ui::test
