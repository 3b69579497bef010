#include "app/estimation/CalibrationUploadHandler.h"

#include "app/area/AreaImport.h"
#include "app/state/Workspace.h"
#include "areadata/CalibrationUpload.h"

#include <algorithm>
#include <stdexcept>

namespace ravik {

namespace {

const InstallationIdentity& installationIdentity()
{
    static const InstallationIdentity identity = LocalInstallationIdentity();
    return identity;
}

// The start year's record takes the latest fit as its stored one; an accepted upload raises the
// best fit uploaded during this estimation.
void takeFit(Workspace& ws, double fit, bool accepted)
{
    AreaState& a = ws.area;
    const std::int64_t b = a.StartYearIndex;
    if (b >= 0 && b < static_cast<std::int64_t>(a.AreaYears.size()))
        a.AreaYears[static_cast<std::size_t>(b)].R2 = ws.calibration.Modelfit;
    if (accepted)
        ws.calibration.BestUploadedFit = std::max(ws.calibration.BestUploadedFit, fit);
}

} // namespace

std::string UploadRefusedText(const std::string& answer)
{
    // The answer is one line: the server's status line, or a text it should not have sent.
    std::string line = answer.substr(0, answer.find_first_of("\r\n"));
    if (line.size() > 120)
        line.resize(120);
    return std::string(UploadRefusedMessage) + " (" + (line.empty() ? "tomt svar" : line) + ").";
}

ReplaySettings CurrentReplaySettings(const Workspace& ws)
{
    return {ws.hunt.HuntStartCapacity, ws.hunt.HuntStartTargetDensity, ws.calibration.CapacityTrend};
}

bool UploadCalibration(Workspace& ws, double fit, const std::optional<ReplaySettings>& settings)
{
    CalibrationState& c = ws.calibration;
    AreaState& a = ws.area;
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
    if (listed >= 0 && static_cast<std::size_t>(listed) < a.StartYears.size())
        v.startYear = a.StartYears[static_cast<std::size_t>(listed)];
    v.capacityTrend = s.CapacityTrend;
    v.mortality = CurrentMortalitySettings(ws);
    v.densitySpread = c.estimation.DensitySpread;
    v.years = a.AreaHeader.YearsWithHarvest - listed;

    if (ws.serverSend) {
        // Nobody waits for the server: a server that is slow or hangs must not stop the window,
        // and the estimation runs on while the upload is under way. The fit counts as uploaded
        // now, so that a fit no better is not sent after it.
        takeFit(ws, fit, true);
        ws.serverSend(std::string(CalibrationUploadScript), CalibrationUploadQuery(v),
                      [&host = ws.host](const std::optional<std::string>& answer) {
                          if (!answer)
                              host.showMessage(UploadFailureMessage, "Ravik");
                          else if (*answer != CalibrationUploadAccepted)
                              host.showMessage(UploadRefusedText(*answer), "Ravik");
                      });
        return true;
    }

    std::string answer;
    try {
        if (!ws.serverGet)
            throw std::runtime_error("Ingen dataserver är angiven.");
        answer = ws.serverGet(CalibrationUploadScript, CalibrationUploadQuery(v));
    } catch (const std::exception&) {
        ws.host.showMessage(UploadFailureMessage, "Ravik");
        return false;
    }
    const bool accepted = answer == CalibrationUploadAccepted;
    takeFit(ws, fit, accepted);
    if (!accepted)
        ws.host.showMessage(UploadRefusedText(answer), "Ravik");
    return accepted;
}

} // namespace ravik
