#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ravik {

struct LikelihoodEstimate;
class LikelihoodJob;

/// Which estimate the replay and the outlook continue from.
enum class EstimateSource { Classic, Likelihood };

/// The area an estimate belongs to: an estimate of another area, start year or history is not
/// offered.
struct EstimateOwner
{
    std::int32_t countyCode = 0;
    std::int32_t areaNumber = 0;
    std::string countyName;
    std::string areaName;
    std::int64_t startYearIndex = -1;
    std::int32_t lastRecord = -1;
    bool operator==(const EstimateOwner&) const = default;
};

/// A likelihood estimate on its way: the job the view runs off the interface thread, its
/// progress, and the classic report held until it ends. Never copied with a workspace.
struct LikelihoodRun
{
    std::shared_ptr<LikelihoodJob> job; ///< set while the job runs
    /// Grows with every job; the end of a job that is no longer the latest is ignored.
    int serial = 0;
    int done = 0;
    int planned = 0;
    double startSeconds = 0;
    bool cancelling = false;
    EstimateOwner owner;
    /// What became of the latest job since the classic estimation last started.
    enum class Outcome { None, Finished, Cancelled } outcome = Outcome::None;
    /// The classic report waits for the job, with the text it had when it was due.
    bool reportWaiting = false;
    std::string classicReport;
};

/// Ravik's likelihood estimate beside the classic estimation: whether it runs after the classic
/// one, its latest result and the area it belongs to, and which estimate the session continues
/// from.
struct LikelihoodState
{
    /// The menu check "Skatta även med Ravik:s sannolikhetsskattning".
    bool enabled = false;
    EstimateSource continueFrom = EstimateSource::Classic;
    /// The latest finished estimate (shared read-only, so a copy of the workspace may keep it).
    std::shared_ptr<const LikelihoodEstimate> estimate;
    EstimateOwner owner;
    LikelihoodRun run;
};

} // namespace ravik
