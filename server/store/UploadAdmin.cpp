// The official's side of the uploads: reading the record, pinning, revoking and banning. Rare
// calls; their statements are prepared when they run.
#include "store/UploadLedger.h"

#include "store/UtcTime.h"
#include "text/NetworkAddress.h"

#include <cctype>

namespace ravik::server {

namespace {

// readAudit reads the columns by their position in this list, so a change here needs the same
// change there. Each caller appends its own WHERE, ORDER BY and LIMIT.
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
        // The six key columns are narrowed to int in the same order they have in AuditSelect.
        r.key = {static_cast<int>(s.integer(5)), static_cast<int>(s.integer(6)), static_cast<int>(s.integer(7)),
                 static_cast<int>(s.integer(8)), static_cast<int>(s.integer(9)), static_cast<int>(s.integer(10))};
        r.claimedFit = s.real(11);
        r.startDensity = s.real(12);
        r.capacity = s.integer(13);
        r.capacityTrend = s.real(14);
        // server_fit stays NULL in a record until its upload is settled, so it is read as
        // optional.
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
    // Records are matched by the stored verdict name, which is the text VerdictName gives when a
    // record is written.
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
    // Only a calibration that is not revoked and belongs to exactly this area and start year can
    // be pinned. Its mortality settings may be any.
    const auto kept = m_db.prepare("SELECT count(*) FROM calibrations WHERE id = ?1 AND county = ?2 AND area = ?3 "
                                   "AND start_year = ?4 AND status <> 'revoked'");
    kept->bind(1, id).bind(2, county).bind(3, area).bind(4, startYear);
    // A count without GROUP BY yields one row, so a failed step and a zero count both mean that no
    // such calibration exists.
    if (!kept->step() || kept->integer(0) == 0) {
        why = "Kalibrering " + std::to_string(id) + " av området och startåret finns inte (eller är återkallad).";
        return false;
    }
    kept->reset();
    // There is one pin per county, area and start year: pinning again replaces the calibration and
    // the pin time. A pinned calibration is left out of prune's deletes and ranks first in best.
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
    // RETURNING gives a row only when some id matched, so a single step tells whether the
    // calibration exists.
    const auto s = m_db.prepare("UPDATE calibrations SET status = 'revoked' WHERE id = ?1 RETURNING id");
    const bool found = s->bind(1, id).step();
    s->reset();
    if (!found)
        return false;
    // The audit record shares the calibration's id, so the same number marks the record as
    // revoked.
    m_db.prepare("UPDATE audit SET verdict = 'revoked' WHERE id = ?1")->bind(1, id).run();
    // When its pin goes, best falls back to the verified ranking for that area and start year.
    m_db.prepare("DELETE FROM pins WHERE calibration = ?1")->bind(1, id).run();
    t.commit();
    return true;
}

std::string_view BanKindName(Ban::Kind kind)
{
    // Network is returned after the switch, so any other value also maps to "network".
    switch (kind) {
    case Ban::Kind::Installation:
        return "installation";
    case Ban::Kind::Address:
        return "address";
    case Ban::Kind::Network:
        break;
    }
    return "network";
}

std::optional<Ban> BanOf(std::string_view text)
{
    // An official may copy an identity in upper case: it names the same installation.
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The identity is tested on the lowered text; addresses and networks are tried on the text as
    // it was given.
    if (IsInstallationIdentity(lower))
        return Ban{Ban::Kind::Installation, lower};
    // Text that contains a slash never counts as a plain address and goes to the network parser.
    if (text.find('/') == std::string_view::npos)
        if (const std::optional<std::string> address = NormalisedAddress(text))
            return Ban{Ban::Kind::Address, *address};
    // A network that holds a single address is stored as an address ban, in the network's own
    // written form.
    if (const std::optional<Network> network = ParseNetwork(text))
        return Ban{network->single() ? Ban::Kind::Address : Ban::Kind::Network, network->text()};
    return std::nullopt;
}

std::vector<std::int64_t> UploadLedger::revokeSentBy(const Ban& ban)
{
    // The calibrations kept are few per key: those sent from a network are found here.
    const auto kept = m_db.prepare("SELECT c.id, a.client_address, a.identity_b FROM calibrations c "
                                   "JOIN audit a ON a.id = c.id WHERE c.status <> 'revoked'");
    // The ban value is parsed once for all rows. When it does not parse, no row matches a network
    // ban.
    const std::optional<Network> network = ParseNetwork(ban.value);
    std::vector<std::int64_t> ids;
    while (kept->step()) {
        const std::string address = kept->text(1);
        bool sent = false;
        // An installation ban compares with the record's identity_b. An address ban compares with
        // the normalised address, or with the raw one when it does not normalise. A network ban
        // tests whether the network contains the address.
        if (ban.kind == Ban::Kind::Installation)
            sent = kept->text(2) == ban.value;
        else if (ban.kind == Ban::Kind::Address)
            sent = NormalisedAddress(address).value_or(address) == ban.value;
        else if (const std::optional<Network> from = ParseNetwork(NormalisedAddress(address).value_or(address)))
            sent = network && network->contains(*from);
        if (sent)
            ids.push_back(kept->integer(0));
    }
    // Only ids are collected here. The updates that revoke them run in ban once this scan is
    // finished and reset.
    kept->reset();
    return ids;
}

std::int64_t UploadLedger::ban(const Ban& ban)
{
    Transaction t(m_db);
    // Banning a value a second time keeps its row and its first ban time, yet it still revokes
    // whatever that source has kept since.
    m_db.prepare("INSERT INTO bans (kind, value, banned) VALUES (?1, ?2, ?3) ON CONFLICT (kind, value) DO NOTHING")
        ->bind(1, std::string(BanKindName(ban.kind)))
        .bind(2, ban.value)
        .bind(3, UtcNow())
        .run();
    // The revocations run in the insert's transaction, so the ban and the revocations commit
    // together.
    const std::vector<std::int64_t> ids = revokeSentBy(ban);
    for (std::int64_t id : ids) {
        m_db.prepare("UPDATE calibrations SET status = 'revoked' WHERE id = ?1")->bind(1, id).run();
        // The record is marked revoked and given a fixed reason, which replaces any earlier
        // verdict and reason.
        m_db.prepare("UPDATE audit SET verdict = 'revoked', reason = 'Avstängd.' WHERE id = ?1")->bind(1, id).run();
        m_db.prepare("DELETE FROM pins WHERE calibration = ?1")->bind(1, id).run();
    }
    t.commit();
    // The result counts calibrations revoked, not ban rows. It is zero when nothing kept came from
    // that source.
    return static_cast<std::int64_t>(ids.size());
}

bool UploadLedger::unban(const Ban& ban)
{
    Transaction t(m_db);
    // RETURNING yields a row only when a ban was deleted, and that row gives the found flag.
    const auto s = m_db.prepare("DELETE FROM bans WHERE kind = ?1 AND value = ?2 RETURNING value");
    const bool found = s->bind(1, std::string(BanKindName(ban.kind))).bind(2, ban.value).step();
    s->reset();
    t.commit();
    return found;
}

std::vector<BanRow> UploadLedger::bans()
{
    // Bans made in the same second still come in a fixed order, by kind and then value.
    const auto s = m_db.prepare("SELECT kind, value, banned FROM bans ORDER BY banned, kind, value");
    std::vector<BanRow> rows;
    while (s->step()) {
        const std::string kind = s->text(0);
        // Kinds are read back from the names BanKindName writes; any other text becomes a network
        // ban.
        const Ban::Kind k = kind == "installation" ? Ban::Kind::Installation
                            : kind == "address"    ? Ban::Kind::Address
                                                   : Ban::Kind::Network;
        rows.push_back({{k, s->text(1)}, s->text(2)});
    }
    s->reset();
    return rows;
}

bool UploadLedger::unpin(int county, int area, int startYear)
{
    Transaction t(m_db);
    const auto s = m_db.prepare("DELETE FROM pins WHERE county = ?1 AND area = ?2 AND start_year = ?3 RETURNING calibration");
    const bool found = s->bind(1, county).bind(2, area).bind(3, startYear).step();
    s->reset();
    t.commit();
    return found;
}

std::int64_t UploadLedger::forgetAuditBefore(const std::string& before)
{
    Transaction t(m_db);
    // A record stays while it is pending or while its calibration is kept in any status. received
    // is compared as text, which follows time order for UtcNow strings.
    const auto s = m_db.prepare("DELETE FROM audit WHERE received < ?1 AND verdict <> 'pending' "
                                "AND id NOT IN (SELECT id FROM calibrations) RETURNING id");
    // Each returned id is one deleted record, so counting the steps gives the number removed.
    std::int64_t gone = 0;
    s->bind(1, before);
    while (s->step())
        ++gone;
    s->reset();
    t.commit();
    return gone;
}

void UploadLedger::probeWrite(const std::string& server)
{
    Transaction t(m_db);
    // There is one row per server, overwritten on each probe, so the table does not grow with
    // probes.
    m_db.prepare("INSERT INTO health_checks (server, checked) VALUES (?1, ?2) "
                 "ON CONFLICT (server) DO UPDATE SET checked = excluded.checked")
        ->bind(1, server)
        .bind(2, UtcNow())
        .run();
    t.commit();
}

} // namespace ravik::server
