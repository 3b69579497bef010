#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/state/Workspace.h"
#include "areadata/LocalDataServer.h"
#include "areadata/ServerClient.h"
#include "areadata/ServerFetch.h"

namespace ravik::ui {

/// What the window tells when the data server on this machine does not answer: it stopped
/// answering and could not be started again, or it still holds its port without answering.
inline constexpr const char* LocalServerNotStarted =
    "Dataservern på den här datorn svarar inte. Den gick inte att starta om.";
inline constexpr const char* LocalServerSilent =
    "Dataservern på den här datorn svarar inte. Försök igen om en stund.";
/// What the window shows while a request waits for the data server.
inline constexpr const char* ServerWaitingText = "Väntar på dataservern …";

/// How long the window waits for the data server: a server that takes the connection and then
/// says nothing is given up after a few seconds, not half a minute.
inline constexpr ServerTimeouts WindowServerTimeouts{std::chrono::milliseconds(3000), std::chrono::milliseconds(6000)};
/// An upload's answer may wait while the data server replays the calibration (up to 20 s for
/// the first of an area on a busy server); nobody waits for it, so it is given that long.
inline constexpr ServerTimeouts WindowUploadTimeouts{std::chrono::milliseconds(3000), std::chrono::milliseconds(30000)};

/// Keeps the window responsive while the area path waits for the data server. The requests of
/// the menu "Område", of an area's import and of a start year's stored calibration are made on
/// a thread of their own; once every answer is there, the core's handler runs on the interface
/// thread in one piece and reads the answers as if it had asked itself, so the core's order of
/// effects is kept. A request the handler makes that was not asked ahead goes to the server
/// directly. The busy cursor and a status text show while answers are awaited. Only the latest
/// choice is taken: a choice made while another is awaited replaces it. Uploads are sent on a
/// thread of their own too, and nobody waits for them.
///
/// When the server's address is on this machine the fetcher keeps the bundled server going:
/// before every request, and once more after a request that got no answer, it starts the server
/// again when nothing answers on its port, and asks again once it has. A server that still does
/// not answer is told once: for the server on this machine in the fetcher's own words, in place
/// of the handler's failure message ("Är du ansluten till internet?" is for a remote server);
/// uploads that fail after that, until the server answers again, tell nothing more.
class AreaFetcher : public QObject
{
public:
    using Dispatch = std::function<void(const std::function<void()>&)>;
    /// Starts the bundled server when nothing answers on its port; called on the interface
    /// thread. The outcome says whether it started one.
    using Revive = std::function<ravik::LocalDataServer::Outcome()>;

    AreaFetcher(ravik::Workspace& ws, const std::string& serverUrl, Dispatch dispatch, QObject* parent = nullptr);
    ~AreaFetcher() override;

    /// Takes over the menu's construction, the area entries and the start-year list from the
    /// core's own synchronous wiring, and gives the workspace its server and its way of sending
    /// uploads.
    void install();

    /// Replaces how the bundled server is started again; by default the program's
    /// ravik-dataserver beside it, with the user's data folder, when the address is this
    /// machine's.
    void setRevive(Revive revive) { m_revive = std::move(revive); }

    /// Whether answers are awaited.
    bool waiting() const { return m_pending > 0; }
    /// Whether the server's address is on this machine.
    bool localServer() const { return m_local; }
    /// The status text in the main window's menu bar (made at the first wait), or none.
    QLabel* statusLabel() const { return m_status; }

private:
    struct Shared;
    struct Pending;
    /// Runs `fetch` on a thread of its own, then `apply` with its answers on this object's
    /// thread through the dispatch, unless this object is gone or, for a `choice`, a later
    /// choice replaced it. `handlerTells`: the handler's only answer to a first request that
    /// got no answer is its failure message.
    void fetchThen(std::function<ravik::RecordedAnswers(const ravik::ServerGetFunction&)> fetch,
                   std::function<void()> apply, bool choice, bool handlerTells);
    void send(std::shared_ptr<Pending> pending);
    void landed(const std::shared_ptr<Pending>& pending, const std::shared_ptr<ravik::RecordedAnswers>& answers);
    void sendUpload(std::string script, std::string query, ravik::ServerAnswerHandler done, bool retried);
    void uploadLanded(const std::string& script, const std::string& query, const ravik::ServerAnswerHandler& done,
                      const std::optional<std::string>& answer, bool retried);
    /// Runs `work` on a thread of its own and then what it returns on this object's thread,
    /// unless this object is gone by then.
    void offThread(std::function<std::function<void()>()> work);

    /// Starts the bundled server again when it is this machine's and nothing answers.
    ravik::LocalDataServer::Outcome revive();
    /// Tells the user that the server on this machine does not answer.
    void tellLocalSilence();
    void beginWaiting();
    void endWaiting();
    /// The status text in the main window's menu bar, empty when nothing waits.
    void showStatus(const std::string& text);

    ravik::Workspace& m_ws;
    ravik::ServerClient m_client;
    ravik::ServerClient m_uploadClient; ///< the same server, with WindowUploadTimeouts
    Dispatch m_dispatch;
    std::shared_ptr<Shared> m_shared;
    int m_pending = 0;
    unsigned m_latest = 0;
    bool m_local = false;
    /// The bundled server this fetcher started again, and the way it starts it.
    ravik::LocalDataServer m_bundled;
    Revive m_revive;
    /// The outcome of the latest revival that found nothing answering.
    ravik::LocalDataServer::Outcome m_lastRevival = ravik::LocalDataServer::Outcome::NotNeeded;
    /// The user has been told that the server does not answer, and it has not answered since.
    bool m_toldSilent = false;
    /// Owned by the main window, which may go first.
    QPointer<QLabel> m_status;
};

} // namespace ravik::ui
