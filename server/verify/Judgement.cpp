/*
 * Turns a replay's result into the server's verdict on a claimed calibration, with Swedish
 * reasons, and derives the density spread the server will serve.
 */
#include "verify/Judgement.h"

#include "core/NumberFormat.h"

#include <algorithm>

namespace ravik::server {

double ServerDensitySpread(const ReplayedFit& replayed)
{
    // The negated comparisons also catch NaN. For example, a fit of 0.8 and a winter density of 4
    // give 0.5 × 4 / 1.6 = 1.25.
    if (!(replayed.fit > 0) || !(replayed.winterDensity > 0))
        return MinDensitySpread;
    return std::max(MinDensitySpread, MaxDensityBandShare * replayed.winterDensity / (2 * replayed.fit));
}

Settlement Judge(const Calibration& claimed, const ReplayedFit& replayed)
{
    Settlement j;
    if (!replayed.replayed) {
        j.reason = "Kalibreringen kunde inte återspelas: " + replayed.why;
        return j;
    }
    j.serverFit = replayed.fit;
    // A fit must lie in (0, 1]. The server's fit is already recorded on this refusal and the next.
    if (!(replayed.fit > 0) || replayed.fit > 1) {
        j.reason = "Återspelningen ger ingen anpassning (" + ServerReal(replayed.fit) + ").";
        return j;
    }
    // For example, a claim of 0.85 against a replayed 0.7 exceeds 0.8 and is refused.
    if (claimed.fit > replayed.fit + MaxClaimAboveServerFit) {
        j.reason = "Den uppgivna anpassningen " + ServerReal(claimed.fit) + " ligger mer än "
                   + ServerReal(MaxClaimAboveServerFit) + " över dataserverns egen " + ServerReal(replayed.fit) + ".";
        return j;
    }
    j.verified = true;
    j.winterDensity = replayed.winterDensity;
    j.course = CourseText(replayed.course);
    const double own = ServerDensitySpread(replayed);
    if (claimed.densitySpread >= MinDensitySpread && claimed.densitySpread <= own) {
        j.spread = claimed.densitySpread;
    } else {
        j.spread = own;
        // The upload stays verified, but it carries a reason that its spread was replaced.
        j.reason = "Den uppgivna spridningen " + ServerReal(claimed.densitySpread)
                   + " stämmer inte med återspelningen; dataserverns " + ServerReal(own) + " lämnas ut.";
    }
    return j;
}

} // namespace ravik::server
