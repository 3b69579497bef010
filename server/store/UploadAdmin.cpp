// The official's side of the uploads: reading the record, pinning, revoking and banning. Rare
// calls; their statements are prepared when they run.
#include "store/UploadLedger.h"

#include "store/UtcTime.h"

namespace ravik::server {

namespace {

const char* const AuditSelect =
    "SELECT id, received, client_address, identity_a, identity_b, county, area, start_year, calf_mortality, "
    "bull_mortality, cow_mortality, claimed_fit, start_density, capacity, capacity_trend, server_fit, verdict, reason "
    "FROM audit ";

} // namespace

std::vector<AuditRow> UploadLedger::readAudit(SqlStatement& s)
{
    std::vector<AuditRow> rows;
    while (s.step()) {
        AuditRow r;
        r.id = s.integer(0);
        r.received = s.text(1);
        r.clientAddress = s.text(2);
        r.identityA = s.text(3);
        r.identityB = s.text(4);
        r.key = {static_cast<int>(s.integer(5)), static_cast<int>(s.integer(6)), static_cast<int>(s.integer(7)),
                 static_cast<int>(s.integer(8)), static_cast<int>(s.integer(9)), static_cast<int>(s.integer(10))};
        r.claimedFit = s.real(11);
        r.startDensity = s.real(12);
        r.capacity = s.integer(13);
        r.capacityTrend = s.real(14);
        r.serverFit = s.optionalReal(15);
        r.verdict = s.text(16);
        r.reason = s.text(17);
        rows.push_back(std::move(r));
    }
    s.reset();
    return rows;
}

std::vector<AuditRow> UploadLedger::auditOfArea(int county, int area, int limit)
{
    const auto s = m_db.prepare(std::string(AuditSelect) + "WHERE county = ?1 AND area = ?2 ORDER BY id DESC LIMIT ?3");
    return readAudit(s->bind(1, county).bind(2, area).bind(3, limit));
}

std::vector<AuditRow> UploadLedger::auditWithVerdict(Verdict verdict, int limit)
{
    const auto s = m_db.prepare(std::string(AuditSelect) + "WHERE verdict = ?1 ORDER BY id DESC LIMIT ?2");
    return readAudit(s->bind(1, std::string(VerdictName(verdict))).bind(2, limit));
}

std::vector<AuditRow> UploadLedger::auditRecent(int limit)
{
    const auto s = m_db.prepare(std::string(AuditSelect) + "ORDER BY id DESC LIMIT ?1");
    return readAudit(s->bind(1, limit));
}

bool UploadLedger::pin(int county, int area, int startYear, std::int64_t id, std::string& why)
{
    Transaction t(m_db);
    const auto kept = m_db.prepare("SELECT count(*) FROM calibrations WHERE id = ?1 AND county = ?2 AND area = ?3 "
                                   "AND start_year = ?4 AND status <> 'revoked'");
    kept->bind(1, id).bind(2, county).bind(3, area).bind(4, startYear);
    if (!kept->step() || kept->integer(0) == 0) {
        why = "Kalibrering " + std::to_string(id) + " av området och startåret finns inte (eller är återkallad).";
        return false;
    }
    kept->reset();
    m_db.prepare("INSERT INTO pins (county, area, start_year, calibration, pinned) VALUES (?1, ?2, ?3, ?4, ?5) "
                 "ON CONFLICT (county, area, start_year) DO UPDATE SET calibration = excluded.calibration, "
                 "pinned = excluded.pinned")
        ->bind(1, county)
        .bind(2, area)
        .bind(3, startYear)
        .bind(4, id)
        .bind(5, UtcNow())
        .run();
    t.commit();
    return true;
}

bool UploadLedger::revoke(std::int64_t id)
{
    Transaction t(m_db);
    const auto s = m_db.prepare("UPDATE calibrations SET status = 'revoked' WHERE id = ?1 RETURNING id");
    const bool found = s->bind(1, id).step();
    s->reset();
    if (!found)
        return false;
    m_db.prepare("UPDATE audit SET verdict = 'revoked' WHERE id = ?1")->bind(1, id).run();
    m_db.prepare("DELETE FROM pins WHERE calibration = ?1")->bind(1, id).run();
    t.commit();
    return true;
}

std::int64_t UploadLedger::ban(bool address, const std::string& value)
{
    Transaction t(m_db);
    m_db.prepare("INSERT INTO bans (kind, value, banned) VALUES (?1, ?2, ?3) ON CONFLICT (kind, value) DO NOTHING")
        ->bind(1, std::string(address ? "address" : "installation"))
        .bind(2, value)
        .bind(3, UtcNow())
        .run();
    const char* const sent = address ? "SELECT id FROM audit WHERE client_address = ?1"
                                     : "SELECT id FROM audit WHERE identity_b = ?1";
    const auto revoked = m_db.prepare(std::string("UPDATE calibrations SET status = 'revoked' WHERE status <> 'revoked' "
                                                  "AND id IN (")
                                      + sent + ") RETURNING id");
    std::vector<std::int64_t> ids;
    revoked->bind(1, value);
    while (revoked->step())
        ids.push_back(revoked->integer(0));
    revoked->reset();
    for (std::int64_t id : ids) {
        m_db.prepare("UPDATE audit SET verdict = 'revoked', reason = 'Avstängd.' WHERE id = ?1")->bind(1, id).run();
        m_db.prepare("DELETE FROM pins WHERE calibration = ?1")->bind(1, id).run();
    }
    t.commit();
    return static_cast<std::int64_t>(ids.size());
}

} // namespace ravik::server
