#include "scripts/ScriptHandlers.h"

#include "core/NumberFormat.h"
#include "scripts/ScriptQuery.h"
#include "scripts/WireNumbers.h"
#include "text/NetworkAddress.h"
#include "text/Utf8.h"
#include "uploads/HonestCalibration.h"
#include "verify/VerificationQueue.h"

#include <mutex>
#include <optional>
#include <string>

namespace ravik::server::scripts {

namespace {

std::string identity(const Query& q, const char* name, std::size_t maxLength)
{
    const std::string& v = q.text(name, "installationens identitet");
    if (Utf8Length(v) > maxLength || HasControlCharacter(v))
        refuse(std::string("Parametern ") + name + " (installationens identitet) får ha högst "
               + std::to_string(maxLength) + " tecken och inga styrtecken.");
    return v;
}

// The upload's values, each within the range of the control it sets; refuses the request
// otherwise.
Upload readUpload(const Query& q, const ScriptContext& c)
{
    const CalibrationBounds bounds = HonestCalibrationBounds();
    Upload u;
    u.identityA = identity(q, "a", 9);
    // The program sends 16 lower-case hex digits; anything else (upper case too) is refused, so
    // that one installation has one written identity and a ban on it holds.
    u.identityB = q.text("b", "installationens identitet");
    if (!IsInstallationIdentity(u.identityB))
        refuse("Parametern b (installationens identitet) ska vara 16 hexadecimala siffror 0-9 och a-f.");
    u.values.fit = q.real("c", "anpassning", 0, 1, "0 och 1");
    u.values.capacity = q.integer("d", "bärkraft", 0, bounds.maxCapacity);
    u.values.startDensity = q.real("e", "täthet", 0, bounds.maxDensity,
                                   "0 och " + ServerReal(bounds.maxDensity) + " älgar per 1000 ha");
    const std::string& code = q.text("f", "område och startår");
    const std::optional<std::int64_t> codeValue = ParseWireInteger(code);
    if (!codeValue || *codeValue < 0 || code.size() < 7 || code.size() > 8)
        refuse("Parametern f ska vara länskod × 100 + områdesnummer följt av startåret, till exempel 14052013.");
    u.key.startYear = static_cast<int>(*codeValue % 10000);
    u.key.county = static_cast<int>(*codeValue / 10000 / 100);
    u.key.area = static_cast<int>(*codeValue / 10000 % 100);
    if (u.key.county < 1 || u.key.county > LastCounty)
        refuse("Parametern f anger ett län som inte finns.");
    if (u.key.startYear < FirstStatisticsYear || u.key.startYear > c.currentYear)
        refuse("Parametern f anger ett startår utanför " + std::to_string(FirstStatisticsYear) + "-"
               + std::to_string(c.currentYear) + ".");
    const std::string trendRange = ServerReal(bounds.minTrend) + " och " + ServerReal(bounds.maxTrend) + " per år";
    u.values.capacityTrend = q.real("h", "bärkraftens förändring", bounds.minTrend, bounds.maxTrend, trendRange);
    const Mortality m = mortality(q, "i", "j", "k");
    u.key.calfMortality = m.calf;
    u.key.bullMortality = m.bull;
    u.key.cowMortality = m.cow;
    u.values.densitySpread = q.real("l", "täthetens spridning", 0, 999999, "0 och 999999");
    u.years = q.integer("m", "antal år", 0, 200);
    // A result that claims a fit must say where the population started, within the controls'
    // ranges; the manual upload (fit 0) sends a density of 0.
    if (u.values.fit > 0
        && (u.values.startDensity < bounds.minDensity || u.values.capacity < bounds.minCapacity))
        refuse("En kalibrering med anpassning över 0 måste ha täthet mellan " + ServerReal(bounds.minDensity) + " och "
               + ServerReal(bounds.maxDensity) + " och bärkraft mellan " + std::to_string(bounds.minCapacity) + " och "
               + std::to_string(bounds.maxCapacity) + ".");
    return u;
}

} // namespace

// hr2sql.php: keeps the upload with the installation that sent it, when it is a calibration the
// program could have made: every value within the range of the control it sets, for a start
// year the area's statistics cover, from an installation and address that are not banned.
ScriptReply upload(const Query& q, const ScriptContext& c)
{
    q.key("g");
    const Upload u = readUpload(q, c);
    if (!c.store.area(u.key.county, u.key.area))
        refuse("Området finns inte.", 404);
    const std::optional<int> lastYear = c.store.lastYear(u.key.county, u.key.area, c.currentYear - 1);
    if (!lastYear || !servedStartYear(u.key.startYear, *lastYear))
        refuse("Parametern f anger ett startår som områdets statistik inte har.");
    if (c.uploadGate && !c.uploadGate->allow(c.clientAddress, u.identityA, u.identityB, c.store.uploadCounts()))
        refuse("För många uppladdningar; försök igen om en stund.", 429, "rate_limit");
    std::unique_lock<std::mutex> write;
    if (c.writeLock)
        write = std::unique_lock(*c.writeLock);
    UploadLedger& ledger = c.store.uploads();
    if (ledger.banned(c.clientAddress, u.identityB)) {
        const std::string why = "Uppladdningar från den här installationen eller adressen tas inte emot.";
        ledger.record(u, c.clientAddress, Verdict::Banned, why);
        refuse(why, 403, "banned");
    }
    // A place in the replay queue is taken before the upload is stored: an upload acknowledged
    // is one the queue holds until its verdict.
    const UploadOrigin origin{c.clientAddress, SharedNetworkOf(c.clientAddress),
                              std::to_string(u.key.county) + "/" + std::to_string(u.key.area)};
    const bool replayed = c.verification && u.values.fit > 0;
    std::string full;
    if (replayed && !c.verification->reserve(origin, full))
        refuse(full, 429, "queue_full");
    // Stored as pending; it is served only after the server's own replay has verified it. The
    // acknowledgement waits for that verdict when this server replays it (see the front end).
    std::int64_t id = 0;
    try {
        id = ledger.add(u, c.clientAddress, c.keep);
    } catch (...) {
        if (replayed)
            c.verification->release(origin);
        throw;
    }
    if (write)
        write.unlock();
    if (replayed) {
        c.verification->submit(id, origin);
        return {200, std::string(UploadAccepted), id};
    }
    return {200, std::string(UploadAccepted)};
}

} // namespace ravik::server::scripts
