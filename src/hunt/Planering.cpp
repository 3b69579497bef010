#include "hunt/Planering.h"

#include "hunt/BiodataLog.h"
#include "hunt/Hunt.h"
#include "hunt/SeasonPhases.h"
#include "hunt/SeasonQuota.h"
#include "model/Rates.h"

#include <algorithm>

namespace ravik {

namespace {

void clearSeasonResults(ModelState& m, HuntState& h)
{
    m.HarvestBulls = 0;
    m.HarvestCows = 0;
    m.HarvestCalves = 0;
    m.HarvestAdults = 0;
    m.HarvestCapitalBulls = 0;
    h.LegalChancesBulls = 0;
    h.LegalChancesCows = 0;
    h.LegalChancesCalves = 0;
    h.ChancesBulls = 0;
    h.ChancesCows = 0;
    h.ChancesCalves = 0;
    // What the summer phase accumulates, and the calves' entries of the death tables.
    m.SummerCalves = 0;
    m.CalvesBorn = 0;
    m.SummerDeathsFemales[0] = 0;
    m.SummerDeathsMales[0] = 0;
    m.WinterDeathsFemales[0] = 0;
    m.WinterDeathsMales[0] = 0;
    m.OtherDeathsWinterAdults = 0;
    m.OtherDeathsWinterCalves = 0;
    m.OtherDeathsSummerTotal = 0;
    m.OtherDeathsSummerCows = 0;
    m.OtherDeathsSummerBulls = 0;
    m.OtherDeathsSummerCalves = 0;
}

} // namespace

SeasonOutcome Planering(SeasonState& s, const SeasonSettings& settings, std::string* logOut)
{
    ModelState& m = s.model;
    HuntState& h = s.hunt;
    SeasonOutcome outcome;

    // A. Set-up.
    const SeasonQuota quota = ComputeSeasonQuota(s.targets, m.HuntingAreaKha, m.CalfShareTarget);
    clearSeasonResults(m, h);
    SeasonCarry carry;
    const bool logging = !settings.BiodataPath.empty() || logOut;
    BiodataLog log;
    if (logging)
        log.start(static_cast<std::size_t>(std::max(h.SeasonChances, 0)));

    const std::int64_t record = seasonRecordIndex(settings.StartYearIndex, h.SeasonIndex);
    HuntConditions conditions;
    conditions.Kvotering = settings.Kvotering;
    conditions.weekRulesApply = weekRulesApply(record, settings.YearsWithHarvest, h.ManualSeasons);
    conditions.antlerRuleIgnored = settings.HistoricalData && record < settings.YearsWithHarvest;

    // B. Summer phase; a fault here is the caller's to report.
    SummerPhase(m, h, carry);

    try {
        // F. The hunt.
        outcome.hunted = RunHunt(m, h, s.rules, s.random, quota, conditions, carry, logging ? &log : nullptr);

        // G. The log replaces last season's file; a file another program holds is reported
        // and the season goes on without it.
        if (logOut)
            *logOut = log.text();
        if (!settings.BiodataPath.empty()
            && !(settings.saveBiodata && settings.saveBiodata(settings.BiodataPath, log.text()))) {
            s.host.showMessage(BiodataWriteMessage, "Ravik");
            outcome.biodataFailed = true;
        }

        // C. Winter phase.
        WinterPhase(m, h, carry);
    } catch (const ArithmeticFault&) {
        s.host.showMessage(HuntFailureMessage, "Ravik");
        outcome.failed = true;
    }
    return outcome;
}

} // namespace ravik
