#include "verify/Judgement.h"

#include "core/NumberFormat.h"

namespace ravik::server {

Judgement Judge(double claimedFit, const ReplayedFit& replayed)
{
    Judgement j;
    if (!replayed.replayed) {
        j.reason = "Kalibreringen kunde inte återspelas: " + replayed.why;
        return j;
    }
    j.serverFit = replayed.fit;
    if (!(replayed.fit > 0) || replayed.fit > 1) {
        j.reason = "Återspelningen ger ingen anpassning (" + ServerReal(replayed.fit) + ").";
        return j;
    }
    if (claimedFit > replayed.fit + MaxClaimAboveServerFit) {
        j.reason = "Den uppgivna anpassningen " + ServerReal(claimedFit) + " ligger mer än "
                   + ServerReal(MaxClaimAboveServerFit) + " över dataserverns egen " + ServerReal(replayed.fit) + ".";
        return j;
    }
    j.verified = true;
    return j;
}

} // namespace ravik::server
