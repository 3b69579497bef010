#pragma once

#include <optional>
#include <string>
#include <vector>

#include "outlook/OutlookEngine.h"

namespace ravik {

// The management goal a harvest plan is measured against, and how one future meets it.

/// The goal of a plan of K seasons. The winter density and the optional bull share and calves
/// per cow are measured in the plan's last season; the floor in every season.
struct PlanGoal
{
    double low = 0, high = 0; // winter density, moose per 1000 ha
    /// The summer bull share of the adults at least this (0..1).
    std::optional<double> minBullShare;
    std::optional<double> minCalvesPerCow;
    /// The winter density never below this in any season.
    std::optional<double> floor;
};

/// The parts of a goal, each of which a plan may reach or miss on its own.
enum class GoalPart { Interval, BullShare, CalvesPerCow, Floor };

/// What the futures of one plan reach of one part of the goal: the share of them that meet it,
/// and the median of what they reach (the last season's winter density, bull share or calves per
/// cow; for the floor the lowest winter density of each future).
struct GoalPartReach
{
    GoalPart part = GoalPart::Interval;
    double share = 0;
    double median = 0;
};

/// Every part the goal has (the interval always, the others when set), in the order of GoalPart,
/// measured alone over `futures`; nothing without futures.
std::vector<GoalPartReach> GoalPartsReached(const std::vector<std::vector<FutureSeason>>& futures, const PlanGoal& goal);

/// The highest density a goal may name (moose per 1000 ha).
inline constexpr double PlanGoalMaxDensity = 30;

/// What is wrong with a goal, as a Swedish message, or nothing when it can be planned for.
std::optional<std::string> PlanGoalProblem(const PlanGoal& goal);

/// Whether one future (its seasons in order) meets every part of the goal.
bool MeetsGoal(const std::vector<FutureSeason>& seasons, const PlanGoal& goal);

/// A smooth stand-in for MeetsGoal (0..1), for the optimiser: each part a logistic step a
/// little wider than the goal's own resolution, so that nearby plans can be told apart even
/// where none of the futures crosses a limit.
double GoalScore(const std::vector<FutureSeason>& seasons, const PlanGoal& goal);

/// "8–10" with a decimal comma where needed.
std::string GoalIntervalText(const PlanGoal& goal);

} // namespace ravik
