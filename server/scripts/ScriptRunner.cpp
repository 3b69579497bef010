#include "scripts/ScriptRunner.h"

#include <exception>
#include <utility>

namespace ravik::server {

ScriptRunner::ScriptRunner(StorePool& pool, UploadGate* gate, std::function<int()> currentYear, bool oneWriterAtATime,
                           ServerLog log)
    : m_pool(pool), m_gate(gate), m_currentYear(std::move(currentYear)), m_oneWriterAtATime(oneWriterAtATime),
      m_log(std::move(log))
{
}

ScriptReply ScriptRunner::run(const std::string& script, const QueryParams& params, const std::string& clientAddress)
{
    return withStore([&](AreaStore& store, int currentYear) {
        std::mutex* lock = m_oneWriterAtATime ? &m_writeLock : nullptr;
        ScriptContext context{store, currentYear, lock, m_gate, clientAddress};
        context.verification = m_verification;
        return AnswerScript(script, params, context);
    });
}

ScriptReply ScriptRunner::withStore(const std::function<ScriptReply(AreaStore&, int currentYear)>& read)
{
    // A pooled connection may have gone stale (PostgreSQL restarted meanwhile): the request is
    // answered once more on a new connection before it is given up with 500. The lost connection
    // cannot have committed a write that was not acknowledged to it.
    for (int attempt = 0;; ++attempt) {
        try {
            StorePool::Lease lease = m_pool.borrow(attempt > 0);
            try {
                return read(*lease, m_currentYear());
            } catch (...) {
                lease.discard();
                throw;
            }
        } catch (const DatabaseError& e) {
            if (attempt == 0 && e.connectionLost()) {
                m_pool.dropIdle();
                continue;
            }
            return failed(e, true);
        } catch (const std::exception& e) {
            return failed(e, false);
        }
    }
}

ScriptReply ScriptRunner::failed(const std::exception& e, bool database)
{
    if (database)
        ++m_databaseErrors;
    if (m_log)
        m_log(LogLevel::Error, std::string(database ? "Databasfel: " : "Internt fel: ") + e.what());
    return {500, "Internt fel i dataservern.\n"};
}

std::string ScriptRunner::unhealthy(const std::string& server)
{
    for (int attempt = 0;; ++attempt) {
        const char* part = "Databasen svarar inte";
        try {
            StorePool::Lease lease = m_pool.borrow(attempt > 0);
            try {
                (*lease).database().exec("SELECT 1");
                part = "Databasen tar inte emot skrivningar";
                // SQLite takes one writer at a time: the probe waits its turn as an upload does.
                std::unique_lock<std::mutex> write;
                if (m_oneWriterAtATime)
                    write = std::unique_lock(m_writeLock);
                (*lease).uploads().probeWrite(server);
                return {};
            } catch (...) {
                lease.discard();
                throw;
            }
        } catch (const DatabaseError& e) {
            if (attempt == 0 && e.connectionLost()) {
                m_pool.dropIdle();
                continue;
            }
            failed(e, true);
            return std::string(part) + ": " + e.what();
        }
    }
}

} // namespace ravik::server
