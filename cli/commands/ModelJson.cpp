/*
 * Renders the workspace's model state for output. modelJson gives one JSON object with the scalar
 * and per-age array fields of ModelState listed here, plus the last failure. modelSummary gives a
 * few text lines of the main totals, densities, harvest, carrying capacity and years simulated.
 * Both only read the workspace.
 */
#include "commands/ModelJson.h"

#include "app/state/Workspace.h"
#include "core/NumberFormat.h"
#include "shared/JsonWriter.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace ravik::cli {

std::string modelJson(const Workspace& ws)
{
    const ModelState& m = ws.model;
    JsonObject w;
// Stringizes the member name, so each JSON key equals the field's name. The cast to double sends
// integer fields such as StepCount through the same number writer.
#define RAVIK_NUMBER(field) w.number(#field, static_cast<double>(m.field))
    RAVIK_NUMBER(SummerCows);
    RAVIK_NUMBER(SummerBulls);
    RAVIK_NUMBER(SummerAdults);
    RAVIK_NUMBER(SummerCalves);
    RAVIK_NUMBER(SummerTotal);
    RAVIK_NUMBER(SummerDensity);
    RAVIK_NUMBER(SummerBullShare);
    RAVIK_NUMBER(CalvesBorn);
    RAVIK_NUMBER(CalvesPerCow);
    RAVIK_NUMBER(WinterCows);
    RAVIK_NUMBER(WinterBulls);
    RAVIK_NUMBER(WinterAdults);
    RAVIK_NUMBER(WinterCalves);
    RAVIK_NUMBER(WinterTotal);
    RAVIK_NUMBER(WinterDensity);
    RAVIK_NUMBER(WinterCowMeanAge);
    RAVIK_NUMBER(WinterBullMeanAge);
    RAVIK_NUMBER(HarvestCows);
    RAVIK_NUMBER(HarvestBulls);
    RAVIK_NUMBER(HarvestAdults);
    RAVIK_NUMBER(HarvestCalves);
    RAVIK_NUMBER(HarvestTotal);
    RAVIK_NUMBER(HarvestPerKha);
    RAVIK_NUMBER(HarvestCowMeanAge);
    RAVIK_NUMBER(HarvestBullMeanAge);
    RAVIK_NUMBER(HarvestCapitalBulls);
    RAVIK_NUMBER(HarvestWeightCows);
    RAVIK_NUMBER(HarvestWeightBulls);
    RAVIK_NUMBER(HarvestWeightCalves);
    RAVIK_NUMBER(OtherDeathsSummerCows);
    RAVIK_NUMBER(OtherDeathsSummerBulls);
    RAVIK_NUMBER(OtherDeathsSummerTotal);
    RAVIK_NUMBER(OtherDeathsWinterCows);
    RAVIK_NUMBER(OtherDeathsWinterBulls);
    RAVIK_NUMBER(OtherDeathsWinterAdults);
    RAVIK_NUMBER(NaturalDeathsSummerCows);
    RAVIK_NUMBER(NaturalDeathsSummerBulls);
    RAVIK_NUMBER(NaturalDeathsWinterCows);
    RAVIK_NUMBER(NaturalDeathsWinterBulls);
    RAVIK_NUMBER(SummerMortalityCows);
    RAVIK_NUMBER(SummerMortalityBulls);
    RAVIK_NUMBER(WinterMortalityCows);
    RAVIK_NUMBER(WinterMortalityBulls);
    RAVIK_NUMBER(StepCount);
    RAVIK_NUMBER(FecundityFactor);
    RAVIK_NUMBER(CurrentCarryingCapacity);
    RAVIK_NUMBER(YoungForestShare);
    RAVIK_NUMBER(UrbanShare);
    RAVIK_NUMBER(OpenLandShare);
    RAVIK_NUMBER(ForestLandShare);
    RAVIK_NUMBER(HarvestRate);
    RAVIK_NUMBER(BullShareAdjust);
    RAVIK_NUMBER(TargetWinterDensity);
#undef RAVIK_NUMBER
    // The per-age vectors are written as JSON arrays under their member names, after all the
    // scalars.
    w.array("WinterFemales", m.WinterFemales);
    w.array("WinterMales", m.WinterMales);
    w.array("SummerFemales", m.SummerFemales);
    w.array("SummerMales", m.SummerMales);
    w.array("HarvestFemalesByAge", m.HarvestFemalesByAge);
    w.array("HarvestMalesByAge", m.HarvestMalesByAge);
    w.array("Fecundity", m.Fecundity);
    w.array("MortalityByAgeFemales", m.MortalityByAgeFemales);
    w.array("MortalityByAgeMales", m.MortalityByAgeMales);
    w.array("SlaughterWeightFemales", m.SlaughterWeightFemales);
    w.array("SlaughterWeightMales", m.SlaughterWeightMales);
    // An empty lastFailure is written as null; otherwise the failure is quoted.
    w.raw("failure", ws.lastFailure.empty() ? "null" : jsonString(ws.lastFailure));
    return w.finish();
}

std::string modelSummary(const Workspace& ws)
{
    const ModelState& m = ws.model;
    std::ostringstream out;
    // The winter line carries both the density per 1000 ha and the target winter density for
    // comparison.
    out << "Vinterstam: " << F4(m.WinterTotal, 0) << " (" << F4(m.WinterDensity, 2) << " per 1000 ha, mål "
        << F4(m.TargetWinterDensity, 1) << ")\n";
    out << "Sommarstam: " << F4(m.SummerTotal, 0) << " (" << F4(m.SummerDensity, 2) << " per 1000 ha)\n";
    out << "Avskjutning: " << F4(m.HarvestTotal, 0) << " (" << F4(m.HarvestPerKha, 2) << " per 1000 ha; tjur "
        << F4(m.HarvestBulls, 0) << ", hondjur " << F4(m.HarvestCows, 0) << ", kalv " << F4(m.HarvestCalves, 0)
        << ")\n";
    out << "Kalv/hondjur: " << F4(m.CalvesPerCow, 2) << "\n";
    out << "Bärkraft: " << F4(m.CurrentCarryingCapacity, 2) << " per 1000 ha\n";
    out << "År simulerade: " << m.StepCount << "\n";
    // The failure line appears only when the workspace recorded one.
    if (!ws.lastFailure.empty())
        out << "Fel: " << ws.lastFailure << "\n";
    return out.str();
}

} // namespace ravik::cli
