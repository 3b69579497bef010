#pragma once

#include "scripts/Scripts.h"
#include "store/StorePool.h"
#include "text/ServerLog.h"
#include "uploads/UploadGate.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace ravik::server {

/// Answers the scripts on database connections borrowed from a pool, one connection per answer.
/// A database failure closes the connection it happened on and gives 500 (a lost connection is
/// first retried once on a new one); its cause goes to the log. Thread-safe.
class ScriptRunner
{
public:
    /// `oneWriterAtATime` has uploads wait for each other on a lock of their own (SQLite takes one
    /// writer at a time anyway: they queue on the lock rather than on the database's busy wait).
    ScriptRunner(StorePool& pool, UploadGate* gate, std::function<int()> currentYear, bool oneWriterAtATime,
                 ServerLog log);

    /// Answers `script` (the file name after /produktion/) for a client at `clientAddress`.
    ScriptReply run(const std::string& script, const QueryParams& params, const std::string& clientAddress);
    /// Answers with `read` on a borrowed connection (given the calendar year) as run() answers a
    /// script: a lost connection is retried once on a new one, any other failure gives 500.
    ScriptReply withStore(const std::function<ScriptReply(AreaStore&, int currentYear)>& read);
    /// Whether the database answers a read and takes a committed write (a row of its own in the
    /// table health_checks, named by `server`), on a new connection when the pooled one has
    /// gone stale; empty when it does, else which part failed, in Swedish.
    std::string unhealthy(const std::string& server);
    /// Database failures met while answering, since the start.
    std::int64_t databaseErrors() const { return m_databaseErrors.load(); }
    /// Where stored uploads go for the server's replay; set before serving.
    void setVerification(VerificationQueue* verification) { m_verification = verification; }
    VerificationQueue* verification() const { return m_verification; }
    /// The lock every write holds, or none when writers may go side by side.
    std::mutex* writeLock() { return m_oneWriterAtATime ? &m_writeLock : nullptr; }

private:
    ScriptReply failed(const std::exception& e, bool database);

    StorePool& m_pool;
    UploadGate* m_gate;
    std::function<int()> m_currentYear;
    bool m_oneWriterAtATime;
    ServerLog m_log;
    std::atomic<std::int64_t> m_databaseErrors{0};
    std::mutex m_writeLock;
    VerificationQueue* m_verification = nullptr;
};

} // namespace ravik::server
