#include "ui/AreaFetcher.h"

#include "app/area/AreaImport.h"
#include "app/area/StartYear.h"
#include "app/state/Workspace.h"
#include "app/view/InfoWindow.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>
#include <mutex>
#include <thread>

namespace ravik::ui {

namespace {

using Outcome = ravik::LocalDataServer::Outcome;

bool anyUnanswered(const ravik::RecordedAnswers& answers)
{
    const auto& entries = answers.entries();
    return std::any_of(entries.begin(), entries.end(), [](const auto& e) { return !e.answer; });
}

bool firstUnanswered(const ravik::RecordedAnswers& answers)
{
    return !answers.entries().empty() && !answers.entries().front().answer;
}

} // namespace

/// What the threads share with the window: whether the fetcher still exists, under a lock held
/// while an answer is posted, so nothing is posted to an object being destroyed.
struct AreaFetcher::Shared
{
    std::mutex lock;
    bool alive = true;
};

/// A request of the area path on its way: what it asks, what runs with the answers, and whether
/// it has been asked again after the server was started again.
struct AreaFetcher::Pending
{
    std::function<ravik::RecordedAnswers(const ravik::ServerGetFunction&)> fetch;
    std::function<void()> apply;
    unsigned choice = 0; // 0: not a choice
    bool handlerTells = false;
    bool retried = false;
};

AreaFetcher::AreaFetcher(ravik::Workspace& ws, const std::string& serverUrl, Dispatch dispatch, QObject* parent)
    : QObject(parent), m_ws(ws), m_client(serverUrl, WindowServerTimeouts),
      m_uploadClient(serverUrl, WindowUploadTimeouts), m_dispatch(std::move(dispatch)),
      m_shared(std::make_shared<Shared>())
{
    ravik::ServerAddress address;
    m_local = ravik::ParseServerAddress(m_client.DataServerBaseUrl(), address) && address.loopback;
    m_revive = [this, url = m_client.DataServerBaseUrl()] {
        return m_bundled.startIfNeeded(
            url, ravik::DataServerCandidates(QCoreApplication::applicationDirPath().toStdString()),
            ravik::UserDataFolder());
    };
}

AreaFetcher::~AreaFetcher()
{
    // Uploads sent from here on are made in the workspace's own way.
    m_ws.serverSend = nullptr;
    showStatus({});
    const std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->alive = false;
}

void AreaFetcher::install()
{
    ravik::Workspace& ws = m_ws;
    ws.serverGet = ravik::ClientSource(m_client);
    ws.serverSend = [this](std::string script, std::string query, ravik::ServerAnswerHandler done) {
        revive();
        sendUpload(std::move(script), std::move(query), std::move(done), false);
    };
    ravik::WindowHooks& hooks = ws.view.hooks;

    hooks.buildAreaMenu = [this] {
        fetchThen([](const ravik::ServerGetFunction& live) { return ravik::FetchAreaNames(live); },
                  [this] { ravik::LoadAreaNames(m_ws); }, false, true);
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
            [this, county, entry] { ravik::NyttOmrade(m_ws, county, entry); }, true, true);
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
        // Without a stored calibration the start year goes on all the same.
        fetchThen(
            [=](const ravik::ServerGetFunction& live) {
                return ravik::FetchStoredCalibration(live, county, number, year, mortality);
            },
            [this] { ravik::Combo_StartyearChange(m_ws, ravik::StartYearSender::List); }, true, false);
    });
}

void AreaFetcher::fetchThen(std::function<ravik::RecordedAnswers(const ravik::ServerGetFunction&)> fetch,
                            std::function<void()> apply, bool choice, bool handlerTells)
{
    auto pending = std::make_shared<Pending>();
    pending->fetch = std::move(fetch);
    pending->apply = std::move(apply);
    pending->choice = choice ? ++m_latest : 0;
    pending->handlerTells = handlerTells;
    beginWaiting();
    // A bundled server that has stopped since the last request is started before this one.
    revive();
    send(std::move(pending));
}

void AreaFetcher::send(std::shared_ptr<Pending> pending)
{
    const ravik::ServerClient client = m_client;
    offThread([this, client, pending] {
        auto answers = std::make_shared<ravik::RecordedAnswers>(pending->fetch(ravik::ClientSource(client)));
        return std::function<void()>([this, pending, answers] { landed(pending, answers); });
    });
}

void AreaFetcher::landed(const std::shared_ptr<Pending>& pending, const std::shared_ptr<ravik::RecordedAnswers>& answers)
{
    const bool unanswered = anyUnanswered(*answers);
    // The server stopped under the request: once started again, it is asked once more.
    if (unanswered && !pending->retried && revive() == Outcome::Started) {
        pending->retried = true;
        send(pending);
        return;
    }
    endWaiting();
    if (pending->choice != 0 && pending->choice != m_latest)
        return;
    if (!unanswered) {
        m_toldSilent = false;
    } else if (m_local) {
        tellLocalSilence();
        // Without the first answer the handler would only tell its own failure, in words meant
        // for a server elsewhere.
        if (pending->handlerTells && firstUnanswered(*answers))
            return;
    } else if (pending->handlerTells && firstUnanswered(*answers)) {
        // The handler tells the failure; uploads failing after it tell nothing more.
        m_toldSilent = true;
    }
    const ravik::ServerGetFunction live = ravik::ClientSource(m_client);
    m_dispatch([&] {
        m_ws.serverGet = answers->source(live);
        pending->apply();
        m_ws.serverGet = live;
    });
}

void AreaFetcher::sendUpload(std::string script, std::string query, ravik::ServerAnswerHandler done, bool retried)
{
    const ravik::ServerClient client = m_uploadClient;
    offThread([this, client, script = std::move(script), query = std::move(query), done = std::move(done), retried] {
        std::optional<std::string> answer;
        try {
            answer = ravik::ClientSource(client)(script, query);
        } catch (const std::exception&) {
            // No answer: told below.
        }
        return std::function<void()>(
            [this, script, query, done, answer, retried] { uploadLanded(script, query, done, answer, retried); });
    });
}

void AreaFetcher::uploadLanded(const std::string& script, const std::string& query,
                               const ravik::ServerAnswerHandler& done, const std::optional<std::string>& answer,
                               bool retried)
{
    if (!answer && !retried && revive() == Outcome::Started) {
        sendUpload(script, query, done, true);
        return;
    }
    if (answer)
        m_toldSilent = false;
    else if (m_toldSilent)
        return; // told already, and the server has not answered since
    else if (m_local) {
        tellLocalSilence();
        return;
    } else {
        m_toldSilent = true;
    }
    m_dispatch([&] { done(answer); });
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

Outcome AreaFetcher::revive()
{
    if (!m_local || !m_revive)
        return Outcome::NotNeeded;
    const Outcome outcome = m_revive();
    if (outcome != Outcome::NotNeeded)
        m_lastRevival = outcome;
    return outcome;
}

void AreaFetcher::tellLocalSilence()
{
    m_toldSilent = true;
    const bool notStarted = m_lastRevival == Outcome::NotFound || m_lastRevival == Outcome::Failed;
    m_lastRevival = Outcome::NotNeeded;
    m_dispatch([&] { ravik::Visainfo(m_ws, notStarted ? LocalServerNotStarted : LocalServerSilent, "OK", 0); });
}

void AreaFetcher::beginWaiting()
{
    if (m_pending++ == 0)
        showStatus(ServerWaitingText);
    m_ws.host.setBusy(true);
}

void AreaFetcher::endWaiting()
{
    --m_pending;
    m_ws.host.setBusy(false);
    if (m_pending == 0)
        showStatus({});
}

void AreaFetcher::showStatus(const std::string& text)
{
    // At the right of the program's main window's menu bar; without a main window (a fetcher
    // of a tool) the busy cursor is all.
    if (!m_status && !text.empty() && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<MainWindow*>(w)) {
                m_status = new QLabel(window);
                m_status->setObjectName(QStringLiteral("ServerStatus"));
                m_status->setContentsMargins(8, 0, 8, 0);
                window->menuBar()->setCornerWidget(m_status);
                break;
            }
        }
    }
    if (!m_status)
        return;
    m_status->setText(QString::fromStdString(text));
    m_status->setVisible(!text.empty());
    // Drawn now: a start of the server may hold this thread before the event loop turns again.
    m_status->repaint();
}

} // namespace ravik::ui
