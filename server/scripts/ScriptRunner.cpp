#include "scripts/ScriptRunner.h"

#include <exception>
#include <utility>

namespace ravik::server {

ScriptRunner::ScriptRunner(StorePool& pool, UploadGate* gate, std::function<int()> currentYear, bool oneWriterAtATime,
                           std::function<void(const std::string&)> log)
    : m_pool(pool), m_gate(gate), m_currentYear(std::move(currentYear)), m_oneWriterAtATime(oneWriterAtATime),
      m_log(std::move(log))
{
}

ScriptReply ScriptRunner::run(const std::string& script, const QueryParams& params, const std::string& clientAddress)
{
    try {
        StorePool::Lease lease = m_pool.borrow();
        try {
            std::mutex* lock = m_oneWriterAtATime ? &m_writeLock : nullptr;
            ScriptContext context{*lease, m_currentYear(), lock, m_gate, clientAddress};
            context.verification = m_verification;
            return AnswerScript(script, params, context);
        } catch (...) {
            lease.discard();
            throw;
        }
    } catch (const std::exception& e) {
        if (m_log)
            m_log(std::string("Internt fel: ") + e.what());
        return {500, "Internt fel i dataservern.\n"};
    }
}

} // namespace ravik::server
