#pragma once

#include <string>

#include "area/AreaOptions.h"
#include "areadata/LocalDataServer.h"
#include "areadata/ServerClient.h"
#include "areadata/ServerFetch.h"
#include "shared/CliPlaces.h"

namespace ravik::cli {

/// What the command line tells when the data server on this machine does not answer.
inline constexpr const char* LocalServerSilent = "Dataservern på den här datorn svarar inte";

/// The data server of an area command. Without --server it is the default address, and when that
/// address is on this machine and nothing answers there, the bundled server is started as the
/// window starts it (LocalDataServer, with the user's data folder), waited for, and stopped when
/// this object goes; with --server nothing is started. It remembers whether a request got no
/// answer, so that a failed import is told in the right words: a server on this machine that does
/// not answer is named as such, the internet is asked about only for a server elsewhere.
class AreaServer
{
public:
    AreaServer(const AreaOptions& o, const CliPlaces& places);
    AreaServer(const AreaServer&) = delete;
    AreaServer& operator=(const AreaServer&) = delete;

    /// Starts the bundled server when it is needed and not yet running (see above).
    void startIfNeeded();
    /// How the session asks the server: the client's requests, noting those without an answer.
    ServerGetFunction source();

    const std::string& url() const { return m_client.DataServerBaseUrl(); }
    /// The message of an import that failed, with the server's address.
    std::string importFailure() const;

private:
    ServerClient m_client;
    bool m_given;
    bool m_local = false;
    CliPlaces m_places;
    LocalDataServer m_bundled;
    LocalDataServer::Outcome m_outcome = LocalDataServer::Outcome::NotNeeded;
    bool m_unanswered = false;
};

} // namespace ravik::cli
