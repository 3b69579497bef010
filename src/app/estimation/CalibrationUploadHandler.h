#pragma once

#include <optional>
#include <string>

#include "calibration/CalibrationState.h"

namespace ravik {

class Workspace;

/// The message of an upload that could not be sent.
inline constexpr const char* UploadFailureMessage = "Något gick fel R2 värde skulle uppdateras.";
/// The start of the message of an upload the server answered but did not keep (a limit, a ban or
/// a refused value); the server's status line follows in parentheses.
inline constexpr const char* UploadRefusedMessage = "Dataservern tog inte emot kalibreringen";

/// The message that tells the person the server did not keep an upload it answered `answer`.
std::string UploadRefusedText(const std::string& answer);

/// Sends a calibration result to the data server (script "hr2sql.php") with `fit` as its fit and
/// the density spread recomputed from the estimation's band. The settings sent are those of the
/// replay that just ran, or `settings` when given (the end of an estimation sends the settings of
/// its best replay). The start year's record takes the latest `Modelfit` as its stored fit.
/// Returns true when the server answered exactly "Registrerat"; a request that could not be
/// sent tells the user and leaves the record as it was, and any other answer (the server refused
/// it) tells the user too (UploadRefusedText).
/// With `Workspace::serverSend` the upload is sent without waiting: the record takes the fit and
/// the fit counts as uploaded at once, a request that fails or is refused tells the user when its
/// answer comes, and the return is true.
bool UploadCalibration(Workspace& ws, double fit, const std::optional<ReplaySettings>& settings = std::nullopt);

/// The settings of the replay that just ran, as an upload reports them.
ReplaySettings CurrentReplaySettings(const Workspace& ws);

} // namespace ravik
