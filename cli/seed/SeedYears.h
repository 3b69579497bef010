#pragma once

namespace ravik::cli {

/// The years the generated statistics cover.
constexpr int SeedFirstYear = 2012;
constexpr int SeedLastYear = 2025;

namespace seed {

constexpr int YearCount = SeedLastYear - SeedFirstYear + 1;

} // namespace seed

} // namespace ravik::cli
