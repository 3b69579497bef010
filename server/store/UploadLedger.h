#pragma once

#include "store/Records.h"
#include "store/Sql.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ravik::server {

/// The uploads of one database connection: the calibrations kept, with the server's verdict on
/// each, and the record of every upload (the audit table), the pinned calibrations and the bans.
/// An upload is stored as pending; the server's replay then verifies it (it is served, ranked by
/// the server's fit) or refuses it (it goes, its record stays). Every statement is prepared once.
class UploadLedger
{
public:
    explicit UploadLedger(SqlDatabase& db);
    ~UploadLedger();

    /// Stores an upload from `address` as pending (a manual one, fit 0, as manual), with its
    /// record, in its own transaction, and keeps of its key only the `keep` best verified, the
    /// `keep` latest and the pinned calibrations (an installation left without any goes too).
    /// Returns its number once committed.
    std::int64_t add(const Upload& upload, const std::string& address, int keep);
    /// Records an upload that is not stored, with its verdict and reason.
    void record(const Upload& upload, const std::string& address, Verdict verdict, const std::string& reason);
    /// The upload numbered `id` while it is pending.
    std::optional<PendingUpload> pending(std::int64_t id);
    /// The pending uploads received at or before `receivedBy` (a UtcNow time; "9" for all),
    /// oldest first (at most `limit`).
    std::vector<std::int64_t> pendingIds(int limit, const std::string& receivedBy = "9");
    /// The server's verdict on a pending upload: verified with its fit and the spread to serve,
    /// or refused for its reason (it goes; its record keeps the reason). Nothing changes for an
    /// upload no longer pending.
    void settle(const PendingUpload& upload, const Settlement& verdict);
    /// The calibration served for `key`: the pinned one of its area and start year when it has
    /// `key`'s mortality settings, else the verified one with the best server's fit in (0, 1]
    /// (the earliest among equals: a copy cannot take the place of what it copied); only within
    /// `bounds`. Its fit is the server's.
    std::optional<Calibration> best(const CalibrationKey& key, const CalibrationBounds& bounds);
    /// Whether uploads from `address` (normalised) or of the installation `identityB` are
    /// banned, by the address itself or a banned network that holds it.
    bool banned(const std::string& address, const std::string& identityB);

    /// The records of an area, of refused uploads, or all, newest first (at most `limit`).
    std::vector<AuditRow> auditOfArea(int county, int area, int limit);
    std::vector<AuditRow> auditWithVerdict(Verdict verdict, int limit);
    std::vector<AuditRow> auditRecent(int limit);
    /// Serves calibration `id` for its area and start year from now on, whatever else is
    /// uploaded; false with a reason when no such calibration of that area and start year is kept.
    bool pin(int county, int area, int startYear, std::int64_t id, std::string& why);
    /// Never serves calibration `id` again (and unpins it); false when it is not kept.
    bool revoke(std::int64_t id);
    /// Refuses every later upload of an installation (its identity b), from an address or from
    /// a network ("10.0.0.0/24"; all written as BanOf writes them), and revokes what it has sent.
    /// Returns the number of calibrations revoked.
    std::int64_t ban(const Ban& ban);
    /// Lifts a ban; false when there was none.
    bool unban(const Ban& ban);
    /// Every ban, oldest first.
    std::vector<BanRow> bans();
    /// Serves again the best verified calibration of an area and start year; false when none was
    /// pinned.
    bool unpin(int county, int area, int startYear);
    /// Removes the records received before `before` (a UtcNow time) whose upload is settled and
    /// no longer kept; returns how many went.
    std::int64_t forgetAuditBefore(const std::string& before);
    /// Writes and commits a row of its own for `server`: whether the database takes writes.
    void probeWrite(const std::string& server);

private:
    struct Statements;
    std::int64_t insert(const Upload& upload, const std::string& address, Verdict verdict, const std::string& reason);
    std::vector<AuditRow> readAudit(SqlStatement& s);
    void prune(const CalibrationKey& key, int keep);
    void dropInstallation(std::int64_t installation);
    void lockKey(const CalibrationKey& key);
    void writeVerdict(std::int64_t id, const Settlement& verdict);
    std::vector<std::int64_t> revokeSentBy(const Ban& ban);

    SqlDatabase& m_db;
    std::unique_ptr<Statements> m_st;
};

} // namespace ravik::server
