/*
 * Gathers the replay settings, start year, mortality and density spread of the current workspace
 * into one upload and sends it through the workspace's serverGet. The server's answer counts as
 * accepted only when it equals the accepted constant. After any answer the model fit is stored on
 * the start year, and an accepted upload can raise the best uploaded fit.
 */
#include "app/CalibrationUploadHandler.h"

#include "app/AreaImport.h"
#include "areadata/CalibrationUpload.h"

#include <algorithm>
#include <stdexcept>

namespace ravik {

namespace {

const InstallationIdentity& installationIdentity()
{
    // Computed once on first use; a function-local static is initialised only once, even across
    // threads.
    static const InstallationIdentity identity = LocalInstallationIdentity();
    return identity;
}

} // namespace

ReplaySettings CurrentReplaySettings(const Workspace& ws)
{
    // The order of the braces follows the order of the fields in ReplaySettings.
    return {ws.hunt.HuntStartCapacity, ws.hunt.HuntStartTargetDensity, ws.calibration.CapacityTrend};
}

bool UploadCalibration(Workspace& ws, double fit, const std::optional<ReplaySettings>& settings)
{
    CalibrationState& c = ws.calibration;
    AreaState& a = ws.area;
    // Refreshed first because v.densitySpread copies it below.
    c.estimation.DensitySpread = DensitySpreadOf(c.estimation);

    const ReplaySettings s = settings ? *settings : CurrentReplaySettings(ws);
    const int listed = ws.controls[ControlId::Combo_Startyear];
    CalibrationUploadValues v;
    v.identity = installationIdentity();
    v.fit = fit;
    v.huntStartCapacity = s.HuntStartCapacity;
    v.huntStartTargetDensity = s.HuntStartTargetDensity;
    v.countyCode = a.AreaHeader.CountyCode;
    v.areaNumber = a.AreaHeader.AreaNumber;
    // A start-year index outside the list leaves v.startYear at its default.
    if (listed >= 0 && static_cast<std::size_t>(listed) < a.StartYears.size())
        v.startYear = a.StartYears[static_cast<std::size_t>(listed)];
    v.capacityTrend = s.CapacityTrend;
    v.mortality = CurrentMortalitySettings(ws);
    v.densitySpread = c.estimation.DensitySpread;
    // Example: 20 years with harvest and start-year index 3 give 17 years.
    v.years = a.AreaHeader.YearsWithHarvest - listed;

    std::string answer;
    try {
        if (!ws.serverGet)
            throw std::runtime_error("Ingen dataserver är angiven.");
        answer = ws.serverGet(CalibrationUploadScript, CalibrationUploadQuery(v));
    } catch (const std::exception&) {
        ws.host.showMessage(UploadFailureMessage, "Ravik");
        return false;
    }
    const std::int64_t b = a.StartYearIndex;
    // Stores c.Modelfit, not the uploaded `fit`, whether or not the server accepted.
    if (b >= 0 && b < static_cast<std::int64_t>(a.AreaYears.size()))
        a.AreaYears[static_cast<std::size_t>(b)].R2 = c.Modelfit;
    const bool accepted = answer == CalibrationUploadAccepted;
    if (accepted)
        c.BestUploadedFit = std::max(c.BestUploadedFit, fit);
    return accepted;
}

} // namespace ravik
