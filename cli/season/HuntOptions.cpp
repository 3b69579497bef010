/*
 * Turns command-line arguments of the hunt commands into a HuntOptions, one option per call.
 * parseHuntOption first handles the two flags that take no value. It then checks the argument
 * against the list of options that take one, reads the next argument as its value, and converts
 * and range-checks it for that option. --rule is handed to parseRule, which splits NAME=FROM-TO.
 * Every rejection writes a Swedish message to err and yields Bad, so the caller decides whether to
 * stop.
 */
#include "season/HuntOptions.h"

#include "hunt/HuntRules.h"

#include <algorithm>
#include <iterator>
#include <ostream>
#include <utility>

namespace ravik::cli {

namespace {

// Expects NAME=FROM-TO. For example, with "twin=2-5" eq is 4, the dash is searched from eq and
// found at 6, the name "twin" maps to 2, and the rule {2, 2, 5} is appended. A missing '=' or '-',
// an unknown name or non-numeric bounds give the format message.
bool parseRule(const std::string& value, HuntOptions& options, std::ostream& err)
{
    static const std::pair<const char*, int> Names[] = {{"single", 1}, {"twin", 2}, {"cow", 3}, {"antler", 4}};
    const auto eq = value.find('=');
    const auto dash = value.find('-', eq == std::string::npos ? 0 : eq);
    const std::string name = value.substr(0, eq);
    const auto known = std::find_if(std::begin(Names), std::end(Names), [&](const auto& n) { return name == n.first; });
    long long low = 0, high = 0;
    if (eq == std::string::npos || dash == std::string::npos || known == std::end(Names)
        || !parseInt(value.substr(eq + 1, dash - eq - 1), low) || !parseInt(value.substr(dash + 1), high)) {
        err << "Skriv --rule single|twin|cow|antler=FRÅN-TILL, inte: " << value << "\n";
        return false;
    }
    // Bounds are checked while still long long, before the narrowing casts below.
    if (low < 1 || low > RuleDialogFromMax || high < low || high > RuleDialogToMax) {
        err << "Intervallet " << low << "-" << high << " går inte: FRÅN 1.." << RuleDialogFromMax << ", TILL FRÅN.."
            << RuleDialogToMax << "\n";
        return false;
    }
    // Rules are appended in the order given, and a repeated name adds another rule rather than
    // replacing one.
    options.choice.rules.push_back({known->second, static_cast<int>(low), static_cast<int>(high)});
    return true;
}

} // namespace

OptionResult parseHuntOption(const std::vector<std::string>& args, std::size_t& i, HuntOptions& options,
                             std::ostream& err)
{
    const std::string& a = args[i];
    if (a == "--json") {
        options.json = true;
        return OptionResult::Taken;
    }
    if (a == "--no-kvotering") {
        options.choice.kvotering = false;
        return OptionResult::Taken;
    }
    static const char* const WithValue[] = {"--seed", "--set", "--quota", "--calves", "--bulls", "--rule", "--biodata"};
    if (std::find(std::begin(WithValue), std::end(WithValue), a) == std::end(WithValue))
        return OptionResult::NotMine;
    // The value is missing only when the option is the last argument, and i is then left
    // unchanged.
    if (i + 1 >= args.size()) {
        err << "Värde saknas efter " << a << "\n";
        return OptionResult::Bad;
    }
    // From here on i points at the consumed value, even when that value is then rejected.
    const std::string value = args[++i];
    bool ok = true;
    if (a == "--seed") {
        long long s = 0;
        // Negative seeds are refused, so the cast to unsigned keeps the number as given.
        ok = parseInt(value, s) && s >= 0;
        if (ok)
            options.seed = static_cast<std::uint64_t>(s);
        else
            err << "Ogiltigt frö: " << value << "\n";
    } else if (a == "--set") {
        const auto change = parseControlChange(value, err);
        ok = change.has_value();
        if (change)
            options.changes.push_back(*change);
    } else if (a == "--quota") {
        double q = 0;
        ok = parseReal(value, q) && q >= 0 && q <= 1000;
        if (ok)
            options.choice.quotaPerKha = static_cast<float>(q);
        else
            err << "Avskjutningsmålet ska vara 0 till 1000 djur per 1000 ha, inte: " << value << "\n";
    } else if (a == "--calves") {
        long long p = 0;
        ok = parseInt(value, p) && p >= 0 && p <= 100;
        if (ok)
            options.choice.calfSharePct = static_cast<std::uint32_t>(p);
        else
            err << "Andelen kalv ska vara ett heltal 0 till 100, inte: " << value << "\n";
    } else if (a == "--bulls") {
        double b = 0;
        ok = parseReal(value, b) && b >= 0 && b <= 10;
        if (ok)
            options.choice.bullShare = static_cast<float>(b);
        else
            err << "Andelen tjur ska vara en andel av de vuxna, 0 till 10, inte: " << value << "\n";
    } else if (a == "--rule") {
        ok = parseRule(value, options, err);
    } else if (a == "--biodata") {
        ok = !value.empty();
        if (ok)
            options.biodataPath = value;
        else
            err << "Ange en fil efter --biodata\n";
    }
    return ok ? OptionResult::Taken : OptionResult::Bad;
}

} // namespace ravik::cli
