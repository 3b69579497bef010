#pragma once

#include <functional>

namespace ravik::ui::test {

/// Processes events until `done()` holds or `limitMs` have passed; whether it held.
bool waitFor(const std::function<bool()>& done, int limitMs = 5000);

/// Processes events for `ms` milliseconds.
void pump(int ms);

} // namespace ravik::ui::test
