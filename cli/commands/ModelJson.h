#pragma once

#include <string>

namespace ravik {
class Workspace;
}

namespace ravik::cli {

/// The model's results as one JSON object: every total and result of the latest year, the
/// parameters a run derives, the age arrays, and "failure" (null or the text of the message a
/// recovery path showed). Reals carry 17 significant digits; a non-finite value is null.
std::string modelJson(const Workspace& ws);

/// A short human-readable summary of the same run.
std::string modelSummary(const Workspace& ws);

} // namespace ravik::cli
