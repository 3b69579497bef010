#pragma once

#include <vector>

namespace ravik {

// The likelihood of an area's observed series given one replay of its history. Each series is
// compared with its simulated counterpart under a noise level estimated from the residuals
// themselves (the level that maximises the likelihood), so that no series needs a weight of
// its own; the scale of the hunters' observations is profiled out in log space, since moose seen
// per hunter hour is an index of the density, not the density.

/// What the area's statistics say about one replayed year. A value that is not above 0 is missing.
struct ObservedYear
{
    double obsPerHour = 0;   // moose seen per hunter hour
    double calvesPerCow = 0; // calves per cow seen
    double bullShare = 0;    // bull share of the adults seen
    double harvest = 0;      // animals shot
    /// A population survey of the year (an aerial or a pellet-group count): the winter density
    /// it found, moose per 1000 ha, and its coefficient of variation. 0: no survey.
    double surveyDensity = 0;
    double surveyCv = 0;
};

/// What one replay gives for the same year.
struct SimulatedYear
{
    double summerDensity = 0;
    double winterDensity = 0;
    double calvesPerCow = 0;
    double bullShare = 0;
    double harvest = 0; // animals the replay shot
};

/// One replay of the history: a value per replayed year, and whether it reached the last year
/// (a replay that shot the population out or failed did not).
struct ReplayRun
{
    std::vector<SimulatedYear> years;
    bool complete = false;
    /// What a bend of the replay's capacity course costs (its random walk's negative log
    /// density; 0 for a straight course).
    double coursePenalty = 0;
};

/// How moose seen per hunter hour follows the summer density: proportionally, or saturating as
/// a·S / (1 + S/H), with the half-saturation density H chosen from a few levels by the likelihood.
enum class ObservationResponse
{
    Proportional,
    Saturating,
};

struct LikelihoodOptions
{
    ObservationResponse response = ObservationResponse::Proportional;
    /// A saturating response's half-saturation density when it is known (0: chosen among the
    /// levels by the likelihood).
    double halfSaturation = 0;
    /// Noise levels when they are known (0: each estimated from its own residuals): moose seen
    /// per hour on the log scale, and the standard deviations of calves per cow and the bull share.
    double obsNoise = 0, calfNoise = 0, bullNoise = 0;
};

/// The parts of one negative log-likelihood (each up to a constant).
struct LikelihoodTerms
{
    double observations = 0; // moose seen per hour against the summer density (log space)
    double calves = 0;       // calves per cow
    double bulls = 0;        // bull share
    double harvest = 0;      // penalty for real harvest the replay could not take
    double surveys = 0;      // population surveys against the winter density (log-normal)
    double prior = 0;        // the priors of the settings (added by the search)
    double course = 0;       // the bend of the capacity's course
    double total = 0;
    double obsScale = 0;          // a: observations per hour per moose per 1000 ha (at low density)
    double halfSaturation = 0;    // H of a saturating response; 0 when proportional
    int observationYears = 0;     // years with moose seen per hour in the comparison
};

/// The smallest noise level each series is given, so that a replay that fits exactly (data
/// simulated by the replay itself) has a finite likelihood.
inline constexpr double MinLogObservationNoise = 0.01;
inline constexpr double MinShareNoise = 0.002;

/// The log-normal standard deviation of a survey with coefficient of variation `cv`.
double SurveyLogSd(double cv);

/// The negative log-likelihood of `observed` given `run`, year by year over the shorter of the
/// two. A run that did not reach the last year, or that has no simulated density where
/// observations exist, gives an infinite total.
LikelihoodTerms NegativeLogLikelihood(const std::vector<ObservedYear>& observed, const ReplayRun& run,
                                      const LikelihoodOptions& options = {});

} // namespace ravik
