/*
 * Stores uploads and their verdicts through one set of statements prepared together for a
 * connection. add writes the audit record, finds or creates the installation, inserts the
 * calibration under the record's id and prunes the key's rows, all in one transaction and, on
 * PostgreSQL, under a per-key advisory lock. settle then writes the verdict to both the
 * calibration and its record, each only while it is still pending. best serves pinned rows first
 * and then ranks by server fit; banned checks exact bans before each banned network.
 */
#include "store/UploadLedger.h"

#include "store/UtcTime.h"
#include "text/NetworkAddress.h"

#include <array>

namespace ravik::server {

namespace {

// Lock numbers of PostgreSQL's advisory locks: one per calibration key, so that two servers
// never prune the same key's rows at once.
std::int64_t keyLock(const CalibrationKey& k)
{
    // The number is built in mixed radix: each field is scaled past the fields after it and added
    // to a fixed offset. County 1, area 2, start year 3 and all mortalities 0 give
    // ((102*10000+3)*201*11)*7 = 15786586431 above the offset. Keys stay distinct only while area
    // is under 100, start year under 10000, calf under 201, bull under 11 and cow under 7.
    return 0x5241564C00000000 + (((((static_cast<std::int64_t>(k.county) * 100 + k.area) * 10000 + k.startYear) * 201
                                         + k.calfMortality) * 11 + k.bullMortality) * 7 + k.cowMortality);
}

const char* const KeyMatch = "county = ?1 AND area = ?2 AND start_year = ?3 AND calf_mortality = ?4 "
                             "AND bull_mortality = ?5 AND cow_mortality = ?6";
// PinOfKey reuses ?1 to ?3, so a pin is found by county, area and start year alone. In best,
// KeyMatch adds the mortality settings.
const char* const PinOfKey = "(SELECT calibration FROM pins WHERE county = ?1 AND area = ?2 AND start_year = ?3)";
// The columns of a record after its number.
const char* const AuditFields =
    "received, client_address, identity_a, identity_b, county, area, start_year, calf_mortality, bull_mortality, "
    "cow_mortality, claimed_fit, start_density, capacity, capacity_trend, server_fit, verdict, reason";

SqlStatement& bindKey(SqlStatement& s, const CalibrationKey& k)
{
    return s.bind(1, k.county)
        .bind(2, k.area)
        .bind(3, k.startYear)
        .bind(4, k.calfMortality)
        .bind(5, k.bullMortality)
        .bind(6, k.cowMortality);
}

std::string bestSql()
{
    // Unpinned rows must be verified with a server fit in (0, 1], so coalesce falls back to the
    // uploaded fit only for a pinned row that has no server fit yet. The order puts the pin first,
    // then the higher server fit, then the lower id among equals. A pinned row must still lie
    // within the bounds and have a spread that is not negative.
    return std::string("SELECT coalesce(server_fit, fit), start_density, capacity, capacity_trend, density_spread "
                       "FROM calibrations WHERE ")
           + KeyMatch + " AND status <> 'revoked' AND ((status = 'verified' AND server_fit > 0 AND server_fit <= 1) "
           + "OR id IN " + PinOfKey + ") AND start_density BETWEEN ?7 AND ?8 AND capacity BETWEEN ?9 AND ?10 "
           + "AND capacity_trend BETWEEN ?11 AND ?12 AND density_spread >= 0 ORDER BY (id IN " + PinOfKey
           + ") DESC, server_fit DESC, id ASC LIMIT 1";
}

std::string pruneSql()
{
    // A pending upload is never pushed out: it was acknowledged, so it gets its verdict (the
    // queues' bounds keep their number small).
    return std::string("DELETE FROM calibrations WHERE ") + KeyMatch + " AND status <> 'pending'"
           + " AND id NOT IN (SELECT id FROM calibrations WHERE " + KeyMatch
           + " AND status = 'verified' ORDER BY server_fit DESC, id DESC LIMIT ?7)"
           + " AND id NOT IN (SELECT id FROM calibrations WHERE " + KeyMatch + " ORDER BY id DESC LIMIT ?7)"
           + " AND id NOT IN (SELECT calibration FROM pins) RETURNING id, installation, status";
}

} // namespace

std::string_view VerdictName(Verdict v)
{
    // The array is indexed by the enumerator's value, so the names must follow the order of
    // Verdict's enumerators. They are the texts stored in the verdict and status columns.
    static constexpr std::array<std::string_view, 7> names{"pending", "verified", "refused", "revoked",
                                                           "banned",  "manual",   "dropped"};
    return names[static_cast<std::size_t>(v)];
}

struct UploadLedger::Statements
{
    // keyLock is prepared only on PostgreSQL and is null elsewhere. installation's DO UPDATE
    // writes a column back with its own value, so RETURNING yields the id of an existing
    // installation as well as a new one. audit leaves server_fit NULL until settle fills it.
    explicit Statements(SqlDatabase& db)
        : keyLock(db.dialect() == SqlDialect::Postgres ? db.prepare("SELECT pg_advisory_xact_lock(?1)") : nullptr),
          installation(db.prepare("INSERT INTO installations (identity_a, identity_b, first_upload) VALUES (?1, ?2, ?3) "
                                  "ON CONFLICT (identity_a, identity_b) DO UPDATE SET identity_a = excluded.identity_a "
                                  "RETURNING id")),
          audit(db.prepare(std::string("INSERT INTO audit (") + AuditFields
                           + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, NULL, ?15, ?16) "
                             "RETURNING id")),
          upload(db.prepare("INSERT INTO calibrations (id, received, installation, county, area, start_year, "
                            "calf_mortality, bull_mortality, cow_mortality, fit, start_density, capacity, capacity_trend, "
                            "density_spread, years, status) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)")),
          prune(db.prepare(pruneSql())),
          orphan(db.prepare("DELETE FROM installations WHERE id = ?1 AND NOT EXISTS "
                            "(SELECT 1 FROM calibrations WHERE installation = ?1)")),
          drop(db.prepare("UPDATE audit SET verdict = 'dropped', reason = ?2 WHERE id = ?1 AND verdict = 'pending'")),
          pending(db.prepare("SELECT id, county, area, start_year, calf_mortality, bull_mortality, cow_mortality, fit, "
                             "start_density, capacity, capacity_trend, density_spread FROM calibrations "
                             "WHERE id = ?1 AND status = 'pending'")),
          pendingIds(db.prepare("SELECT id FROM calibrations WHERE status = 'pending' AND received <= ?2 "
                                "ORDER BY id LIMIT ?1")),
          verify(db.prepare("UPDATE calibrations SET status = 'verified', server_fit = ?2, density_spread = ?3, "
                            "winter_density = ?4, course = ?5 WHERE id = ?1 AND status = 'pending'")),
          refuse(db.prepare("DELETE FROM calibrations WHERE id = ?1 AND status = 'pending' "
                            "AND id NOT IN (SELECT calibration FROM pins) RETURNING installation")),
          settle(db.prepare("UPDATE audit SET server_fit = ?2, verdict = ?3, reason = ?4 "
                            "WHERE id = ?1 AND verdict = 'pending'")),
          best(db.prepare(bestSql())),
          banned(db.prepare("SELECT count(*) FROM bans WHERE (kind = 'address' AND value = ?1) "
                            "OR (kind = 'installation' AND value = ?2)")),
          bannedNetworks(db.prepare("SELECT value FROM bans WHERE kind = 'network'"))
    {
    }

    std::unique_ptr<SqlStatement> keyLock, installation, audit, upload, prune, orphan, drop, pending, pendingIds, verify,
        refuse, settle, best, banned, bannedNetworks;
};

UploadLedger::UploadLedger(SqlDatabase& db) : m_db(db), m_st(std::make_unique<Statements>(db)) {}

UploadLedger::~UploadLedger() = default;

std::int64_t UploadLedger::insert(const Upload& u, const std::string& address, Verdict verdict,
                                  const std::string& reason)
{
    SqlStatement& s = m_st->audit->reset()
                          .bind(1, UtcNow())
                          .bind(2, address)
                          .bind(3, u.identityA)
                          .bind(4, u.identityB)
                          .bind(5, u.key.county)
                          .bind(6, u.key.area)
                          .bind(7, u.key.startYear)
                          .bind(8, u.key.calfMortality)
                          .bind(9, u.key.bullMortality)
                          .bind(10, u.key.cowMortality)
                          .bind(11, u.values.fit)
                          .bind(12, u.values.startDensity)
                          .bind(13, u.values.capacity)
                          .bind(14, u.values.capacityTrend)
                          .bind(15, std::string(VerdictName(verdict)))
                          .bind(16, reason);
    // The statement returns the new record's id; with no row, nothing was recorded.
    if (!s.step())
        throw DatabaseError("uppladdningen kunde inte registreras");
    const std::int64_t id = s.integer(0);
    s.reset();
    return id;
}

std::int64_t UploadLedger::add(const Upload& u, const std::string& address, int keep)
{
    // Two servers on one PostgreSQL database may meet in a deadlock or a serialisation
    // failure; the transaction is then rolled back whole and tried again.
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction t(m_db);
            // The lock is taken before any write. pg_advisory_xact_lock holds it until the
            // transaction ends, so another add or settle of the same key waits here.
            lockKey(u.key);
            // A fit that is not above zero, NaN included, makes the upload manual. It is stored
            // with status manual and never appears among pendingIds.
            const bool manual = !(u.values.fit > 0);
            const Verdict verdict = manual ? Verdict::Manual : Verdict::Pending;
            const std::int64_t id = insert(u, address, verdict, "");
            SqlStatement& inst = m_st->installation->reset().bind(1, u.identityA).bind(2, u.identityB).bind(3, UtcNow());
            if (!inst.step())
                throw DatabaseError("installationen kunde inte registreras");
            const std::int64_t installation = inst.integer(0);
            inst.reset();
            // The calibration takes the audit record's id, which is how revoke and ban reach both
            // rows with one number.
            SqlStatement& s = m_st->upload->reset().bind(1, id).bind(2, UtcNow()).bind(3, installation);
            s.bind(4, u.key.county).bind(5, u.key.area).bind(6, u.key.startYear).bind(7, u.key.calfMortality);
            s.bind(8, u.key.bullMortality).bind(9, u.key.cowMortality).bind(10, u.values.fit);
            s.bind(11, u.values.startDensity).bind(12, u.values.capacity).bind(13, u.values.capacityTrend);
            s.bind(14, u.values.densitySpread).bind(15, u.years).bind(16, std::string(VerdictName(verdict))).run();
            prune(u.key, keep);
            t.commit();
            return id;
        } catch (const DatabaseError& e) {
            // 40P01 is a deadlock and 40001 a serialisation failure. Other errors propagate, and
            // so does a third failed attempt.
            const bool retry = e.state() == "40P01" || e.state() == "40001";
            if (!retry || attempt == 3)
                throw;
        }
    }
}

void UploadLedger::prune(const CalibrationKey& key, int keep)
{
    SqlStatement& prune = bindKey(m_st->prune->reset(), key).bind(7, keep);
    struct Gone
    {
        std::int64_t id, installation;
        bool pending;
    };
    // Every deleted row is read before prune is reset and other statements run. Each deleted row's
    // installation then goes too if it has no calibrations left.
    std::vector<Gone> gone;
    while (prune.step())
        gone.push_back({prune.integer(0), prune.integer(1), prune.text(2) == "pending"});
    prune.reset();
    for (const Gone& g : gone) {
        if (g.pending)
            m_st->drop->reset().bind(1, g.id).bind(2, std::string("Trängdes undan av senare uppladdningar innan den prövades.")).run();
        dropInstallation(g.installation);
    }
}

void UploadLedger::dropInstallation(std::int64_t installation)
{
    // The installation is deleted only when no calibration refers to it, so a call for one still
    // in use does nothing.
    m_st->orphan->reset().bind(1, installation).run();
}

void UploadLedger::record(const Upload& u, const std::string& address, Verdict verdict, const std::string& reason)
{
    // Only the audit record is written; no calibration row is added, so best never serves this
    // upload.
    Transaction t(m_db);
    insert(u, address, verdict, reason);
    t.commit();
}

std::optional<PendingUpload> UploadLedger::pending(std::int64_t id)
{
    SqlStatement& s = m_st->pending->reset().bind(1, id);
    std::optional<PendingUpload> p;
    if (s.step()) {
        p = PendingUpload{};
        p->id = s.integer(0);
        p->key = {static_cast<int>(s.integer(1)), static_cast<int>(s.integer(2)), static_cast<int>(s.integer(3)),
                  static_cast<int>(s.integer(4)), static_cast<int>(s.integer(5)), static_cast<int>(s.integer(6))};
        p->values = {s.real(7), s.real(8), s.integer(9), s.real(10), s.real(11)};
    }
    s.reset();
    return p;
}

std::vector<std::int64_t> UploadLedger::pendingIds(int limit, const std::string& receivedBy)
{
    SqlStatement& s = m_st->pendingIds->reset().bind(1, limit).bind(2, receivedBy);
    std::vector<std::int64_t> ids;
    while (s.step())
        ids.push_back(s.integer(0));
    s.reset();
    return ids;
}

void UploadLedger::lockKey(const CalibrationKey& key)
{
    if (m_st->keyLock)
        m_st->keyLock->reset().bind(1, keyLock(key)).run();
}

void UploadLedger::settle(const PendingUpload& upload, const Settlement& verdict)
{
    // The key's lock orders a verdict with the uploads of its key on PostgreSQL; a deadlock or
    // serialisation failure is retried as for an upload.
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction t(m_db);
            lockKey(upload.key);
            // Writing under the key's lock keeps a verdict from interleaving with an add that
            // prunes the same key.
            writeVerdict(upload.id, verdict);
            t.commit();
            return;
        } catch (const DatabaseError& e) {
            const bool retry = e.state() == "40P01" || e.state() == "40001";
            if (!retry || attempt == 3)
                throw;
        }
    }
}

void UploadLedger::writeVerdict(std::int64_t id, const Settlement& v)
{
    // Each branch acts only on a calibration that is still pending, and the audit update below
    // acts only on a pending record, so a second settle of the same upload changes nothing.
    if (v.verified) {
        m_st->verify->reset().bind(1, id).bind(2, v.serverFit).bind(3, v.spread).bind(4, v.winterDensity)
            .bind(5, v.course).run();
    } else {
        // A refused upload is deleted unless it is pinned. RETURNING gives its installation, so an
        // installation left with no calibration goes too.
        SqlStatement& s = m_st->refuse->reset().bind(1, id);
        std::vector<std::int64_t> installations;
        while (s.step())
            installations.push_back(s.integer(0));
        s.reset();
        for (std::int64_t installation : installations)
            dropInstallation(installation);
    }
    const Verdict verdict = v.verified ? Verdict::Verified : Verdict::Refused;
    // The record gets the server fit in both cases, along with the verdict name and the reason.
    m_st->settle->reset().bind(1, id).bind(2, v.serverFit).bind(3, std::string(VerdictName(verdict))).bind(4, v.reason).run();
}

std::optional<Calibration> UploadLedger::best(const CalibrationKey& k, const CalibrationBounds& b)
{
    SqlStatement& s = bindKey(m_st->best->reset(), k)
                          .bind(7, b.minDensity)
                          .bind(8, b.maxDensity)
                          .bind(9, b.minCapacity)
                          .bind(10, b.maxCapacity)
                          .bind(11, b.minTrend)
                          .bind(12, b.maxTrend);
    std::optional<Calibration> best;
    if (s.step())
        best = Calibration{s.real(0), s.real(1), s.integer(2), s.real(3), s.real(4)};
    s.reset();
    return best;
}

bool UploadLedger::banned(const std::string& address, const std::string& identityB)
{
    SqlStatement& s = m_st->banned->reset().bind(1, address).bind(2, identityB);
    // One count covers both an address ban on the address and an installation ban on identityB.
    bool any = s.step() && s.integer(0) > 0;
    s.reset();
    if (any)
        return true;
    // Networks are few (an official bans them by hand): each is matched here.
    const std::optional<Network> client = ParseNetwork(address);
    SqlStatement& n = m_st->bannedNetworks->reset();
    while (!any && n.step()) {
        const std::optional<Network> network = ParseNetwork(n.text(0));
        any = client && network && network->contains(*client);
    }
    n.reset();
    return any;
}

} // namespace ravik::server
