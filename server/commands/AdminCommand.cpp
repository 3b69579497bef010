/*
 * Runs the administrative command line over the upload ledger: listing uploads, pinning, unpinning
 * and revoking calibrations, and managing bans. RunAdmin removes a leading --db option, answers
 * help and unknown commands without opening any database, then opens the store and passes its
 * ledger to run. run recognises each form by its argument count and first word and prints the
 * outcome. The exit status is 0 on success, 1 when an operation or the database fails, and 2 for
 * usage errors, which also print the usage text.
 */
#include "commands/AdminCommand.h"

#include "core/NumberFormat.h"
#include "store/AreaStore.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <set>

namespace ravik::server {

namespace {

const char* const Usage =
    "Användning: ravik-dataserver admin [--db DATABAS] list LÄN/OMRÅDE|refused|recent\n"
    "            ravik-dataserver admin [--db DATABAS] pin LÄN/OMRÅDE STARTÅR ID\n"
    "            ravik-dataserver admin [--db DATABAS] unpin LÄN/OMRÅDE STARTÅR\n"
    "            ravik-dataserver admin [--db DATABAS] revoke ID\n"
    "            ravik-dataserver admin [--db DATABAS] ban INSTALLATION|ADRESS|NÄT\n"
    "            ravik-dataserver admin [--db DATABAS] unban INSTALLATION|ADRESS|NÄT\n"
    "            ravik-dataserver admin [--db DATABAS] bans\n"
    "  list    uppladdningarna av ett område (länskod/områdesnummer, t.ex. 14/5), de avvisade eller de\n"
    "          senaste, nyast först: nummer, tid, adress, installation, startår, uppgiven och egen\n"
    "          anpassning, täthet, bärkraft, förändring, utslag och skäl\n"
    "  pin     lämnar ut kalibrering ID för området och startåret vad som än laddas upp\n"
    "  unpin   lämnar åter ut den bästa prövade kalibreringen för området och startåret\n"
    "  revoke  lämnar aldrig mer ut kalibrering ID\n"
    "  ban     tar inte emot fler uppladdningar från installationen (dess identitet b, 16\n"
    "          hexadecimala siffror), adressen (t.ex. 10.0.0.77 eller 2001:db8::1; en port tas bort)\n"
    "          eller nätet (t.ex. 10.0.0.0/24 eller 2001:db8::/64) och återkallar det den har skickat\n"
    "  unban   tar åter emot uppladdningar från installationen, adressen eller nätet\n"
    "  bans    avstängningarna: slag, värde och tid\n"
    "Utan --db används standarddatabasen. --help visar den här hjälpen utan att öppna någon databas.\n";

// The whole string must be a decimal number. An empty string, a sign, trailing text and negative
// values give nothing.
std::optional<std::int64_t> number(const std::string& s)
{
    std::int64_t v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && v >= 0 ? std::optional(v) : std::nullopt;
}

// "14/5": a county code and an area number.
bool parseArea(const std::string& s, int& county, int& area)
{
    // For example, "14/5" gives county 14 and area 5. "14/5/3" is refused because "5/3" is not a
    // number. County and area are only limited to 99 here.
    const std::size_t slash = s.find('/');
    if (slash == std::string::npos)
        return false;
    const auto c = number(s.substr(0, slash)), a = number(s.substr(slash + 1));
    if (!c || !a || *c > 99 || *a > 99)
        return false;
    county = static_cast<int>(*c);
    area = static_cast<int>(*a);
    return true;
}

void print(const std::vector<AuditRow>& rows)
{
    // One tab-separated line per row. An upload without a fit computed by the server shows '-' in
    // that field.
    for (const AuditRow& r : rows)
        std::cout << r.id << '\t' << r.received << '\t' << r.clientAddress << '\t' << r.identityA << ':' << r.identityB
                  << '\t' << r.key.county << '/' << r.key.area << ' ' << r.key.startYear << '\t'
                  << ServerReal(r.claimedFit) << '\t' << (r.serverFit ? ServerReal(*r.serverFit) : "-") << '\t'
                  << ServerReal(r.startDensity) << '\t' << r.capacity << '\t' << ServerReal(r.capacityTrend) << '\t'
                  << r.verdict << '\t' << r.reason << '\n';
}

int run(UploadLedger& ledger, const std::vector<std::string>& a)
{
    // Each listing shows at most this many rows.
    constexpr int Listed = 200;
    int county = 0, area = 0;
    if (a.size() == 2 && a[0] == "list") {
        if (a[1] == "refused")
            print(ledger.auditWithVerdict(Verdict::Refused, Listed));
        else if (a[1] == "recent")
            print(ledger.auditRecent(Listed));
        else if (parseArea(a[1], county, area))
            print(ledger.auditOfArea(county, area, Listed));
        else
            return 2;
        return 0;
    }
    // The pin, unpin and revoke forms must match in full, with valid numbers. If they do not,
    // control falls through to the final return of 2.
    if (a.size() == 4 && a[0] == "pin" && parseArea(a[1], county, area) && number(a[2]) && number(a[3])) {
        std::string why;
        // The start year is narrowed to int. When the ledger refuses, its own explanation is
        // printed.
        if (!ledger.pin(county, area, static_cast<int>(*number(a[2])), *number(a[3]), why)) {
            std::cerr << why << "\n";
            return 1;
        }
        std::cout << "Kalibrering " << a[3] << " lämnas ut för " << a[1] << " startår " << a[2] << ".\n";
        return 0;
    }
    if (a.size() == 2 && a[0] == "revoke" && number(a[1])) {
        if (!ledger.revoke(*number(a[1]))) {
            std::cerr << "Kalibrering " << a[1] << " finns inte.\n";
            return 1;
        }
        std::cout << "Kalibrering " << a[1] << " lämnas inte ut mer.\n";
        return 0;
    }
    if (a.size() == 3 && a[0] == "unpin" && parseArea(a[1], county, area) && number(a[2])) {
        if (!ledger.unpin(county, area, static_cast<int>(*number(a[2])))) {
            std::cerr << "Ingen kalibrering är låst för " << a[1] << " startår " << a[2] << ".\n";
            return 1;
        }
        std::cout << "Den bästa prövade kalibreringen lämnas åter ut för " << a[1] << " startår " << a[2] << ".\n";
        return 0;
    }
    // BanOf decides from the text whether it names an installation, an address or a net, and the
    // same parsing is used for ban and unban.
    if (a.size() == 2 && (a[0] == "ban" || a[0] == "unban")) {
        const std::optional<Ban> ban = BanOf(a[1]);
        if (!ban) {
            std::cerr << "Varken en installation (16 hexadecimala siffror), en adress eller ett nät: " << a[1] << "\n";
            return 2;
        }
        const char* what = ban->kind == Ban::Kind::Installation ? "Installationen "
                           : ban->kind == Ban::Kind::Address    ? "Adressen "
                                                                : "Nätet ";
        if (a[0] == "ban") {
            // Banning also revokes what was sent from the banned source, and the number of revoked
            // calibrations is printed.
            const std::int64_t revoked = ledger.ban(*ban);
            std::cout << what << ban->value << " är avstängd; " << revoked << " kalibreringar återkallade.\n";
            return 0;
        }
        if (!ledger.unban(*ban)) {
            std::cerr << what << ban->value << " är inte avstängd.\n";
            return 1;
        }
        std::cout << what << ban->value << " är inte längre avstängd.\n";
        return 0;
    }
    if (a.size() == 1 && a[0] == "bans") {
        for (const BanRow& r : ledger.bans())
            std::cout << BanKindName(r.ban.kind) << '\t' << r.ban.value << '\t' << r.banned << '\n';
        return 0;
    }
    // A form that matches nothing ends with status 2, after which RunAdmin prints the usage text.
    return 2;
}

} // namespace

int RunAdmin(const std::vector<std::string>& args, const std::function<std::string()>& defaultDatabase)
{
    std::vector<std::string> rest = args;
    std::optional<std::string> database;
    // --db is recognised only as the first argument and must be followed by a value.
    if (rest.size() >= 2 && rest[0] == "--db") {
        database = rest[1];
        rest.erase(rest.begin(), rest.begin() + 2);
    }
    // Help, and a command that does not exist, touch no database (not even the default's folder).
    static const std::set<std::string> Commands{"list", "pin", "unpin", "revoke", "ban", "unban", "bans"};
    // An empty command line counts as an error. Help, asked for with --help or -h, goes to
    // standard output with status 0, and anything else goes to standard error with status 2.
    if (rest.empty() || rest[0] == "--help" || rest[0] == "-h" || !Commands.count(rest[0])) {
        const bool help = !rest.empty() && (rest[0] == "--help" || rest[0] == "-h");
        (help ? std::cout : std::cerr) << Usage;
        return help ? 0 : 2;
    }
    // The default database is looked up only once a real command is known.
    if (!database)
        database = defaultDatabase();
    try {
        AreaStore store(*database, false);
        const int status = run(store.uploads(), rest);
        // Status 2 from run means the arguments did not fit any form, so the usage text follows.
        if (status == 2)
            std::cerr << Usage;
        return status;
    } catch (const DatabaseError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}

} // namespace ravik::server
