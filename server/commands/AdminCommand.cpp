#include "commands/AdminCommand.h"

#include "core/NumberFormat.h"
#include "store/AreaStore.h"

#include <charconv>
#include <iostream>
#include <optional>

namespace ravik::server {

namespace {

const char* const Usage =
    "Användning: ravik-dataserver admin [--db DATABAS] list LÄN/OMRÅDE|refused|recent\n"
    "            ravik-dataserver admin [--db DATABAS] pin LÄN/OMRÅDE STARTÅR ID\n"
    "            ravik-dataserver admin [--db DATABAS] revoke ID\n"
    "            ravik-dataserver admin [--db DATABAS] ban INSTALLATION|ADRESS\n"
    "  list    uppladdningarna av ett område (länskod/områdesnummer, t.ex. 14/5), de avvisade eller de\n"
    "          senaste, nyast först: nummer, tid, adress, installation, startår, uppgiven och egen\n"
    "          anpassning, täthet, bärkraft, förändring, utslag och skäl\n"
    "  pin     lämnar ut kalibrering ID för området och startåret vad som än laddas upp\n"
    "  revoke  lämnar aldrig mer ut kalibrering ID\n"
    "  ban     tar inte emot fler uppladdningar från installationen (dess identitet b) eller adressen\n"
    "          och återkallar det den har skickat\n";

std::optional<std::int64_t> number(const std::string& s)
{
    std::int64_t v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && v >= 0 ? std::optional(v) : std::nullopt;
}

// "14/5": a county code and an area number.
bool parseArea(const std::string& s, int& county, int& area)
{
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
    for (const AuditRow& r : rows)
        std::cout << r.id << '\t' << r.received << '\t' << r.clientAddress << '\t' << r.identityA << ':' << r.identityB
                  << '\t' << r.key.county << '/' << r.key.area << ' ' << r.key.startYear << '\t'
                  << ServerReal(r.claimedFit) << '\t' << (r.serverFit ? ServerReal(*r.serverFit) : "-") << '\t'
                  << ServerReal(r.startDensity) << '\t' << r.capacity << '\t' << ServerReal(r.capacityTrend) << '\t'
                  << r.verdict << '\t' << r.reason << '\n';
}

int run(UploadLedger& ledger, const std::vector<std::string>& a)
{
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
    if (a.size() == 4 && a[0] == "pin" && parseArea(a[1], county, area) && number(a[2]) && number(a[3])) {
        std::string why;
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
    if (a.size() == 2 && a[0] == "ban" && !a[1].empty()) {
        // An address has a dot or a colon; an installation's identity b has neither.
        const bool address = a[1].find_first_of(".:") != std::string::npos;
        const std::int64_t revoked = ledger.ban(address, a[1]);
        std::cout << (address ? "Adressen " : "Installationen ") << a[1] << " är avstängd; " << revoked
                  << " kalibreringar återkallade.\n";
        return 0;
    }
    return 2;
}

} // namespace

int RunAdmin(const std::vector<std::string>& args, const std::string& defaultDatabase)
{
    std::vector<std::string> rest = args;
    std::string database = defaultDatabase;
    if (rest.size() >= 2 && rest[0] == "--db") {
        database = rest[1];
        rest.erase(rest.begin(), rest.begin() + 2);
    }
    try {
        AreaStore store(database, false);
        const int status = run(store.uploads(), rest);
        if (status == 2)
            std::cerr << Usage;
        return status;
    } catch (const DatabaseError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}

} // namespace ravik::server
