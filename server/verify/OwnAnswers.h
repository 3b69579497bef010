#pragma once

#include "areadata/ServerFetch.h"

#include <functional>

namespace ravik::server {

class AreaStore;

/// The server's own answers to the program's area requests, read from `store` for the calendar
/// year `currentYear()`, as the server's replays ask for them: the statistics carry no stored
/// calibration. A refused request answers its status line, as the program's client does.
ServerGetFunction OwnAnswers(AreaStore& store, std::function<int()> currentYear);

} // namespace ravik::server
