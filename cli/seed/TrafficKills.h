#pragma once

#include <array>
#include <cstddef>

#include "areadata/AreaRecords.h"
#include "model/ModelState.h"

namespace ravik::cli::seed {

/// A year's traffic kills by class, with the kills of unknown class shared out as the area
/// import shares them.
struct TrafficKills
{
    double bulls = 0, females = 0, calves = 0;
};

/// `reported`: bulls, females, calves and unknown, as the statistics count them.
template <class Count>
TrafficKills classified(const std::array<Count, 4>& reported)
{
    const auto n = [&](std::size_t k) { return static_cast<double>(reported[k]); };
    const double calfShare = 1 - UnknownTrafficBullShare - UnknownTrafficFemaleShare;
    return {n(0) + UnknownTrafficBullShare * n(3), n(1) + UnknownTrafficFemaleShare * n(3), n(2) + calfShare * n(3)};
}

// The police's shares of the classes: bulls, females, calves, unknown.
inline constexpr std::array<double, 4> TrafficClassShares = {0.22, 0.33, 0.25, 0.20};

/// The kills an area can expect in a year, `trafficRate` of the winter population.
TrafficKills expectedTraffic(const ModelState& m, double trafficRate);

/// The traffic kills fall as the replay of an area's history takes them: a third of the adults in
/// summer, before the hunt, from the animals entering the year (before the model ages them; the
/// 19-year-olds do not live to another summer)...
void trafficBeforeTheYear(ModelState& m, const TrafficKills& k);

/// ...and the other two thirds of the adults, with all the calves, after the hunt. The year's
/// winter population is counted after the hunt, before these losses, as the replay counts it.
void trafficAfterTheYear(ModelState& m, const TrafficKills& k);

} // namespace ravik::cli::seed
