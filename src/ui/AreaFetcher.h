#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <string>

#include "app/state/Workspace.h"
#include "areadata/ServerClient.h"
#include "areadata/ServerFetch.h"

namespace ravik::ui {

/// Keeps the window responsive while the area path waits for the data server. The requests of
/// the menu "Område", of an area's import and of a start year's stored calibration are made on
/// a thread of their own; once every answer is there, the core's handler runs on the interface
/// thread in one piece and reads the answers as if it had asked itself, so the core's order of
/// effects is kept. A request the handler makes that was not asked ahead goes to the server
/// directly. The busy cursor shows while answers are awaited. Only the latest choice is taken:
/// a choice made while another is awaited replaces it. Uploads are sent on a thread of their own
/// too, and nobody waits for them.
class AreaFetcher : public QObject
{
public:
    using Dispatch = std::function<void(const std::function<void()>&)>;

    AreaFetcher(ravik::Workspace& ws, const std::string& serverUrl, Dispatch dispatch, QObject* parent = nullptr);
    ~AreaFetcher() override;

    /// Takes over the menu's construction, the area entries and the start-year list from the
    /// core's own synchronous wiring, and gives the workspace its server and its way of sending
    /// uploads.
    void install();

    /// Whether answers are awaited.
    bool waiting() const { return m_pending > 0; }

private:
    struct Shared;
    /// Runs `fetch` on a thread of its own, then `apply` with its answers on this object's
    /// thread through the dispatch, unless this object is gone or, for a `choice`, a later
    /// choice replaced it.
    void fetchThen(std::function<ravik::RecordedAnswers(const ravik::ServerGetFunction&)> fetch,
                   std::function<void()> apply, bool choice);
    /// Runs `work` on a thread of its own and then what it returns on this object's thread,
    /// unless this object is gone by then.
    void offThread(std::function<std::function<void()>()> work);

    ravik::Workspace& m_ws;
    ravik::ServerClient m_client;
    Dispatch m_dispatch;
    std::shared_ptr<Shared> m_shared;
    int m_pending = 0;
    unsigned m_latest = 0;
};

} // namespace ravik::ui
