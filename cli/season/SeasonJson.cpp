/*
 * Serialises a workspace's season results into a single JSON object. seasonJson reads the model,
 * hunt and target state and passes one JsonObject through a fixed sequence of helpers, so the keys
 * appear in that order. The macro stringizes each member name, which makes the JSON key identical
 * to the field, and converts its value to double. The messages list and the failure are assembled
 * as raw JSON text at the end, before finish returns the document.
 */
#include "season/SeasonJson.h"

#include "app/state/Workspace.h"
#include "shared/JsonWriter.h"

namespace ravik::cli {

namespace {

// A field of the model, the hunt or the targets under its own name.
#define RAVIK_FIELD(owner, field) w.number(#field, static_cast<double>(owner.field))

// Counters of the hunt's progress through the season, read from the hunt state.
void writeSeasonCounters(JsonObject& w, const HuntState& h)
{
    RAVIK_FIELD(h, SeasonIndex);
    RAVIK_FIELD(h, SeasonChances);
    RAVIK_FIELD(h, ChanceNo);
}

// The model's harvest totals, mean ages and weights.
void writeHarvest(JsonObject& w, const ModelState& m)
{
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
}

// The chances to shoot over the season and in its first week, and how much of the target the
// harvest used.
void writeChances(JsonObject& w, const HuntState& h)
{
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
}

// Quotas come from the target set, while the calf share target is read from the model state.
void writeTargets(JsonObject& w, const TargetSet& t, const ModelState& m)
{
    RAVIK_FIELD(t, QuotaPerKha);
    RAVIK_FIELD(t, BullShareTarget);
    RAVIK_FIELD(m, CalfShareTarget);
    RAVIK_FIELD(t, QuotaBulls);
    RAVIK_FIELD(t, QuotaCows);
    RAVIK_FIELD(t, QuotaCalves);
}

// Summer population, calves born, and the summer deaths and mortalities.
void writeSummer(JsonObject& w, const ModelState& m)
{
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
}

// Winter population with its mean ages, deaths and mortalities.
void writeWinter(JsonObject& w, const ModelState& m)
{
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
}

#undef RAVIK_FIELD

// The harvest and the population by age, and the cows by the calves at foot.
void writeAgeArrays(JsonObject& w, const ModelState& m, const HuntState& h)
{
    w.array("HarvestFemalesByAge", m.HarvestFemalesByAge);
    w.array("HarvestMalesByAge", m.HarvestMalesByAge);
    w.array("WinterFemales", m.WinterFemales);
    w.array("WinterMales", m.WinterMales);
    w.array("SummerFemales", m.SummerFemales);
    w.array("SummerMales", m.SummerMales);
    w.array("CowsNoCalf", h.CowsNoCalf);
    w.array("CowsOneCalf", h.CowsOneCalf);
    w.array("CowsTwoCalves", h.CowsTwoCalves);
}

} // namespace

std::string seasonJson(const Workspace& ws, const std::vector<std::string>& messages,
                       const std::optional<std::string>& failure, bool oneLine)
{
    const ModelState& m = ws.model;
    const HuntState& h = ws.hunt;
    JsonObject w(oneLine);
    writeSeasonCounters(w, h);
    writeHarvest(w, m);
    writeChances(w, h);
    writeTargets(w, ws.targets, m);
    writeSummer(w, m);
    writeWinter(w, m);
    // The macro is undefined by this point, so the key and the cast are written out here.
    w.number("FecundityFactor", static_cast<double>(m.FecundityFactor));
    writeAgeArrays(w, m, h);
    // The list is built as text and inserted raw: jsonString escapes and quotes each message, and
    // they are joined with ", ", so two messages give ["a", "b"] and none gives [].
    std::string list = "[";
    for (std::size_t i = 0; i < messages.size(); ++i)
        list += (i ? ", " : "") + jsonString(messages[i]);
    w.raw("messages", list + "]");
    // A JSON null when the season had no failure, otherwise the escaped message.
    w.raw("failure", failure ? jsonString(*failure) : "null");
    // oneLine, passed to the constructor, decides whether finish returns the object on a single
    // line.
    return w.finish();
}

} // namespace ravik::cli
