#pragma once

namespace ravik::cli {

/// Exit statuses of ravik-cli.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

} // namespace ravik::cli
