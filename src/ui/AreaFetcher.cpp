#include "ui/AreaFetcher.h"

#include "app/area/AreaImport.h"
#include "app/area/StartYear.h"
#include "app/state/Workspace.h"

#include <QMetaObject>

#include <mutex>
#include <thread>

namespace ravik::ui {

/// What the threads share with the window: whether the fetcher still exists, under a lock held
/// while an answer is posted, so nothing is posted to an object being destroyed.
struct AreaFetcher::Shared
{
    std::mutex lock;
    bool alive = true;
};

AreaFetcher::AreaFetcher(ravik::Workspace& ws, const std::string& serverUrl, Dispatch dispatch, QObject* parent)
    : QObject(parent), m_ws(ws), m_client(serverUrl), m_dispatch(std::move(dispatch)),
      m_shared(std::make_shared<Shared>())
{
}

AreaFetcher::~AreaFetcher()
{
    // Uploads sent from here on are made in the workspace's own way.
    m_ws.serverSend = nullptr;
    const std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->alive = false;
}

void AreaFetcher::install()
{
    ravik::Workspace& ws = m_ws;
    ws.serverGet = ravik::ClientSource(m_client);
    ws.serverSend = [this](std::string script, std::string query, ravik::ServerAnswerHandler done) {
        const ravik::ServerClient client = m_client;
        offThread([this, client, script = std::move(script), query = std::move(query), done = std::move(done)] {
            std::optional<std::string> answer;
            try {
                answer = ravik::ClientSource(client)(script, query);
            } catch (const std::exception&) {
                // No answer: `done` tells the user.
            }
            return std::function<void()>([this, done, answer] { m_dispatch([&] { done(answer); }); });
        });
    };
    ravik::WindowHooks& hooks = ws.view.hooks;

    hooks.buildAreaMenu = [this] {
        fetchThen([](const ravik::ServerGetFunction& live) { return ravik::FetchAreaNames(live); },
                  [this] { ravik::LoadAreaNames(m_ws); }, false);
    };

    hooks.areaChosen = [this](int county, int entry) {
        // The request is made as the handler will make it, from the settings of this moment.
        const ravik::TLanAFO chosen = ravik::ChosenAreaEntry(m_ws, county, entry);
        const std::optional<int> code = ravik::CountyCodeOf(chosen.S_Lan);
        const ravik::MortalitySettings mortality = ravik::CurrentMortalitySettings(m_ws);
        const bool lastStartYear = m_ws.controls[ravik::ControlId::chk_trimming] != 0;
        fetchThen(
            [=](const ravik::ServerGetFunction& live) {
                return ravik::FetchArea(live, code, chosen.I_Afo, mortality, lastStartYear);
            },
            [this, county, entry] { ravik::NyttOmrade(m_ws, county, entry); }, true);
    };

    ws.controls.setHandler(ravik::ControlId::Combo_Startyear, [this](int index) {
        const ravik::AreaState& a = m_ws.area;
        if (index < 0 || static_cast<std::size_t>(index) >= a.StartYears.size() || a.AreaFromFile) {
            ravik::Combo_StartyearChange(m_ws, ravik::StartYearSender::List);
            return;
        }
        const int year = std::stoi(a.StartYears[static_cast<std::size_t>(index)]);
        const int county = a.AreaHeader.CountyCode;
        const int number = a.AreaHeader.AreaNumber;
        const ravik::MortalitySettings mortality = ravik::CurrentMortalitySettings(m_ws);
        fetchThen(
            [=](const ravik::ServerGetFunction& live) {
                return ravik::FetchStoredCalibration(live, county, number, year, mortality);
            },
            [this] { ravik::Combo_StartyearChange(m_ws, ravik::StartYearSender::List); }, true);
    });
}

void AreaFetcher::fetchThen(std::function<ravik::RecordedAnswers(const ravik::ServerGetFunction&)> fetch,
                            std::function<void()> apply, bool choice)
{
    const unsigned request = choice ? ++m_latest : 0;
    ++m_pending;
    m_ws.host.setBusy(true);
    const ravik::ServerClient client = m_client;
    offThread([this, client, fetch = std::move(fetch), apply = std::move(apply), request] {
        auto answers = std::make_shared<ravik::RecordedAnswers>(fetch(ravik::ClientSource(client)));
        return std::function<void()>([this, answers, apply, request] {
            --m_pending;
            m_ws.host.setBusy(false);
            if (request != 0 && request != m_latest)
                return;
            const ravik::ServerGetFunction live = ravik::ClientSource(m_client);
            m_dispatch([&] {
                m_ws.serverGet = answers->source(live);
                apply();
                m_ws.serverGet = live;
            });
        });
    });
}

void AreaFetcher::offThread(std::function<std::function<void()>()> work)
{
    std::thread([this, shared = m_shared, work = std::move(work)] {
        std::function<void()> then = work();
        const std::lock_guard<std::mutex> guard(shared->lock);
        if (!shared->alive)
            return;
        QMetaObject::invokeMethod(this, std::move(then), Qt::QueuedConnection);
    }).detach();
}

} // namespace ravik::ui
