/*
 * Runs one hunting season from the command line. runHunt reads each argument through
 * parseHuntOption into a HuntOptions and starts a CliSession. It then applies the control changes
 * and the hunt choice with applyHuntOptions, and presses next season once through runSeasonPress.
 * Counting messages before the press separates the season's texts from those of the start.
 * Afterwards seasonJson or plain text reports the model, hunt and target state.
 */
#include "HuntCommand.h"

#include "CliRun.h"

#include "app/seasons/TargetHandlers.h"
#include "app/seasons/RuleHandlers.h"
#include "app/seasons/SeasonDriver.h"
#include "app/state/Workspace.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "model/Rates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

namespace ravik::cli {

namespace {

const char* const Usage =
    "Användning: ravik-cli hunt [--seed N] [--set KONTROLL=POSITION]... [--quota PER_KHA] [--calves PROCENT]\n"
    "                          [--bulls ANDEL] [--no-kvotering] [--rule single|twin|cow|antler=FRÅN-TILL]...\n"
    "                          [--biodata FIL] [--json]\n"
    "  hunt  startar modellen som vid första start, kör den klar, och jagar sedan en säsong så som\n"
    "        första tryck på knappen för nästa säsong gör: målet tas från den senast modellerade\n"
    "        avskjutningen om inte --quota (djur per 1000 ha), --calves (andel kalv i procent) eller\n"
    "        --bulls (andel tjur av vuxna, 0,54 = 54 %) anges.\n"
    "  --no-kvotering  jagar utan könskvotering av vuxna.\n"
    "  --rule          slår på en regel med ett intervall av jaktveckor (single, twin, cow) eller\n"
    "                  taggar (antler), t.ex. --rule antler=2-4.\n"
    "  --biodata       skriver skottillfällena till FIL (som \"Biodata.csv\").\n"
    "  --json          skriver säsongens resultat som ett JSON-objekt.\n";

// Reads NAME=FROM-TO. For antler=2-4, eq is 6 and dash is 8, so FROM is "2", TO is "4", and the
// rule {4, 2, 4} is added.
bool parseRule(const std::string& value, HuntOptions& options, std::ostream& err)
{
    // The rule kinds, with the numbers 1 to 4 that the rule list stores.
    static const std::pair<const char*, int> Names[] = {{"single", 1}, {"twin", 2}, {"cow", 3}, {"antler", 4}};
    const auto eq = value.find('=');
    // The dash is searched for from the = onward, so a dash inside the name cannot be taken as the
    // separator.
    const auto dash = value.find('-', eq == std::string::npos ? 0 : eq);
    const std::string name = value.substr(0, eq);
    const auto known = std::find_if(std::begin(Names), std::end(Names), [&](const auto& n) { return name == n.first; });
    long long low = 0, high = 0;
    // Any of these breaks the format: no =, no dash, an unknown name, or a bound that is not a
    // whole number. An example is antler=-2-4, whose FROM is empty.
    if (eq == std::string::npos || dash == std::string::npos || known == std::end(Names)
        || !parseInt(value.substr(eq + 1, dash - eq - 1), low) || !parseInt(value.substr(dash + 1), high)) {
        err << "Skriv --rule single|twin|cow|antler=FRÅN-TILL, inte: " << value << "\n";
        return false;
    }
    // FROM must lie in 1..RuleDialogFromMax and TO between FROM and RuleDialogToMax, so a single
    // week such as 3-3 is allowed.
    if (low < 1 || low > RuleDialogFromMax || high < low || high > RuleDialogToMax) {
        err << "Intervallet " << low << "-" << high << " går inte: FRÅN 1.." << RuleDialogFromMax << ", TILL FRÅN.."
            << RuleDialogToMax << "\n";
        return false;
    }
    // Rules accumulate, so several --rule options add several rules, duplicates included.
    options.choice.rules.push_back({known->second, static_cast<int>(low), static_cast<int>(high)});
    return true;
}


} // namespace

// Looks only at args[i]. NotMine leaves i alone for the caller to report. An option with a value
// moves i onto that value, so the caller's ++i then goes past it.
OptionResult parseHuntOption(const std::vector<std::string>& args, std::size_t& i, HuntOptions& options,
                             std::ostream& err)
{
    const std::string& a = args[i];
    // The two flags without a value are handled before the value check.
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
    // A value option in last place has nothing to read and is Bad.
    if (i + 1 >= args.size()) {
        err << "Värde saknas efter " << a << "\n";
        return OptionResult::Bad;
    }
    const std::string value = args[++i];
    bool ok = true;
    if (a == "--seed") {
        long long s = 0;
        // Negative seeds are refused before the cast to an unsigned type.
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
        // The quota is per 1000 ha, from 0 to 1000, and a comma is allowed as the decimal point:
        // 2,5 gives 2.5.
        ok = parseReal(value, q) && q >= 0 && q <= 1000;
        if (ok)
            options.choice.quotaPerKha = static_cast<float>(q);
        else
            err << "Avskjutningsmålet ska vara 0 till 1000 djur per 1000 ha, inte: " << value << "\n";
    } else if (a == "--calves") {
        long long p = 0;
        // A whole percentage, so 12.5 is refused.
        ok = parseInt(value, p) && p >= 0 && p <= 100;
        if (ok)
            options.choice.calfSharePct = static_cast<std::uint32_t>(p);
        else
            err << "Andelen kalv ska vara ett heltal 0 till 100, inte: " << value << "\n";
    } else if (a == "--bulls") {
        double b = 0;
        // A share of adults as a fraction, where 0,54 means 54 %; values up to 10 pass.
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

bool applyHuntOptions(CliSession& session, const HuntOptions& options, std::ostream& err)
{
    // Control changes go first, each run until the model settles. If one fails, the hunt choice is
    // not applied.
    if (!session.apply(options.changes, err))
        return false;
    Workspace& ws = session.ws;
    ApplyHuntChoice(ws, options.choice);
    // The biodata checkbox is switched on exactly when a file was asked for, and off otherwise.
    ws.controls.set(ControlId::chk_biodata, options.biodataPath ? 1 : 0);
    return true;
}

std::optional<std::string> runSeasonPress(Workspace& ws, const HuntOptions& options)
{
    // The file is set on the workspace before the press, so the season's biodata goes there.
    if (options.biodataPath)
        ws.biodataFile = *options.biodataPath;
    // Returns the failure text of the press, which runHunt treats as a failed season.
    return PressNextSeason(ws, options.choice);
}

std::string seasonJson(const Workspace& ws, const std::vector<std::string>& messages,
                       const std::optional<std::string>& failure, bool oneLine)
{
    const ModelState& m = ws.model;
    const HuntState& h = ws.hunt;
    const TargetSet& t = ws.targets;
    JsonObject w(oneLine);
// Each field becomes a member named after the field itself: RAVIK_FIELD(h, SeasonIndex) writes
// "SeasonIndex" with h.SeasonIndex as a double.
#define RAVIK_FIELD(owner, field) w.number(#field, static_cast<double>(owner.field))
    RAVIK_FIELD(h, SeasonIndex);
    RAVIK_FIELD(h, SeasonChances);
    RAVIK_FIELD(h, ChanceNo);
    RAVIK_FIELD(m, HarvestBulls);
    RAVIK_FIELD(m, HarvestCows);
    RAVIK_FIELD(m, HarvestCalves);
    RAVIK_FIELD(m, HarvestTotal);
    RAVIK_FIELD(m, HarvestAdults);
    RAVIK_FIELD(m, HarvestPerKha);
    RAVIK_FIELD(m, HarvestCapitalBulls);
    RAVIK_FIELD(m, HarvestBullMeanAge);
    RAVIK_FIELD(m, HarvestCowMeanAge);
    RAVIK_FIELD(m, HarvestWeightBulls);
    RAVIK_FIELD(m, HarvestWeightCows);
    RAVIK_FIELD(m, HarvestWeightCalves);
    RAVIK_FIELD(h, ChancesBulls);
    RAVIK_FIELD(h, ChancesCows);
    RAVIK_FIELD(h, ChancesCalves);
    RAVIK_FIELD(h, LegalChancesBulls);
    RAVIK_FIELD(h, LegalChancesCows);
    RAVIK_FIELD(h, LegalChancesCalves);
    RAVIK_FIELD(h, Week1HarvestBulls);
    RAVIK_FIELD(h, Week1HarvestCows);
    RAVIK_FIELD(h, Week1HarvestCalves);
    RAVIK_FIELD(h, Week1BullChanceShare);
    RAVIK_FIELD(h, TargetUtilisation);
    RAVIK_FIELD(t, QuotaPerKha);
    RAVIK_FIELD(t, BullShareTarget);
    // The calf share target is read from the model state, while the other targets come from
    // ws.targets.
    RAVIK_FIELD(m, CalfShareTarget);
    RAVIK_FIELD(t, QuotaBulls);
    RAVIK_FIELD(t, QuotaCows);
    RAVIK_FIELD(t, QuotaCalves);
    RAVIK_FIELD(m, SummerCows);
    RAVIK_FIELD(m, SummerBulls);
    RAVIK_FIELD(m, SummerAdults);
    RAVIK_FIELD(m, SummerCalves);
    RAVIK_FIELD(m, SummerTotal);
    RAVIK_FIELD(m, SummerDensity);
    RAVIK_FIELD(m, CalvesBorn);
    RAVIK_FIELD(m, CalvesPerCow);
    RAVIK_FIELD(m, NaturalDeathsSummerCows);
    RAVIK_FIELD(m, NaturalDeathsSummerBulls);
    RAVIK_FIELD(m, OtherDeathsSummerCows);
    RAVIK_FIELD(m, OtherDeathsSummerBulls);
    RAVIK_FIELD(m, OtherDeathsSummerCalves);
    RAVIK_FIELD(m, OtherDeathsSummerTotal);
    RAVIK_FIELD(m, SummerMortalityCows);
    RAVIK_FIELD(m, SummerMortalityBulls);
    RAVIK_FIELD(m, WinterCows);
    RAVIK_FIELD(m, WinterBulls);
    RAVIK_FIELD(m, WinterAdults);
    RAVIK_FIELD(m, WinterCalves);
    RAVIK_FIELD(m, WinterTotal);
    RAVIK_FIELD(m, WinterDensity);
    RAVIK_FIELD(m, WinterCowMeanAge);
    RAVIK_FIELD(m, WinterBullMeanAge);
    RAVIK_FIELD(m, NaturalDeathsWinterCows);
    RAVIK_FIELD(m, NaturalDeathsWinterBulls);
    RAVIK_FIELD(m, OtherDeathsWinterCows);
    RAVIK_FIELD(m, OtherDeathsWinterBulls);
    RAVIK_FIELD(m, OtherDeathsWinterCalves);
    RAVIK_FIELD(m, OtherDeathsWinterAdults);
    RAVIK_FIELD(m, WinterMortalityCows);
    RAVIK_FIELD(m, WinterMortalityBulls);
    RAVIK_FIELD(m, FecundityFactor);
#undef RAVIK_FIELD
    // Per-age arrays are written as JSON number arrays through JsonObject::array, one element per
    // entry.
    w.array("HarvestFemalesByAge", m.HarvestFemalesByAge);
    w.array("HarvestMalesByAge", m.HarvestMalesByAge);
    w.array("WinterFemales", m.WinterFemales);
    w.array("WinterMales", m.WinterMales);
    w.array("SummerFemales", m.SummerFemales);
    w.array("SummerMales", m.SummerMales);
    w.array("CowsNoCalf", h.CowsNoCalf);
    w.array("CowsOneCalf", h.CowsOneCalf);
    w.array("CowsTwoCalves", h.CowsTwoCalves);
    std::string list = "[";
    for (std::size_t i = 0; i < messages.size(); ++i)
        list += (i ? ", " : "") + jsonString(messages[i]);
    w.raw("messages", list + "]");
    // failure is null when the press reported none.
    w.raw("failure", failure ? jsonString(*failure) : "null");
    return w.finish();
}

int runHunt(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    HuntOptions options;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // --help is honoured wherever it appears, but the options before it are parsed first, so a
        // bad earlier option ends with ExitUsage instead.
        if (args[i] == "--help" || args[i] == "-h") {
            out << Usage;
            return ExitOk;
        }
        const OptionResult r = parseHuntOption(args, i, options, err);
        // Only NotMine needs a complaint here, because parseHuntOption has already reported a Bad
        // result.
        if (r == OptionResult::NotMine)
            err << "Okänt argument: " << args[i] << "\n" << Usage;
        if (r != OptionResult::Taken)
            return ExitUsage;
    }

    CliSession session(options.seed);
    // A start or control change that does not settle is a failure, not a usage error.
    if (!session.start(err) || !applyHuntOptions(session, options, err))
        return ExitFailure;
    Workspace& ws = session.ws;

    // Counting the start's messages first lets messagesSince return only what the season press
    // showed.
    const std::size_t shownBefore = session.host.messages().size();
    const std::optional<std::string> failure = runSeasonPress(ws, options);
    const std::vector<std::string> messages = session.messagesSince(shownBefore);

    if (options.json) {
        out << seasonJson(ws, messages, failure, false);
    } else {
        const ModelState& m = ws.model;
        out << "Avskjutningsmål: tjur " << F4(ws.targets.QuotaBulls, 0) << ", hondjur " << F4(ws.targets.QuotaCows, 0)
            << ", kalv " << F4(ws.targets.QuotaCalves, 0) << "\n";
        out << "Fällda: tjur " << R(m.HarvestBulls) << ", hondjur " << R(m.HarvestCows) << ", kalv "
            << R(m.HarvestCalves) << " (" << ws.hunt.TargetUtilisation << " % av målet)\n";
        out << "Skottillfällen: " << ws.hunt.ChanceNo << " av " << ws.hunt.SeasonChances << "\n";
        out << "Sommarstam: " << F4(m.SummerTotal, 0) << ", vinterstam: " << F4(m.WinterTotal, 0) << " ("
            << F4(m.WinterDensity, 2) << " per 1000 ha)\n";
        for (const std::string& text : messages)
            out << "Meddelande: " << text << "\n";
        if (failure)
            out << "Fel: " << *failure << "\n";
    }
    // The biodata write message among the season's texts counts as lost biodata. It fails the
    // command even when the press reported no failure.
    const bool biodataLost = options.biodataPath
                             && std::find(messages.begin(), messages.end(), BiodataWriteMessage) != messages.end();
    return failure || biodataLost ? ExitFailure : ExitOk;
}

} // namespace ravik::cli
