#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/state/Workspace.h"
#include "core/Clock.h"
#include "core/Host.h"
#include "shared/ArgumentParsing.h"

namespace ravik::cli {

/// A session without a person: a scripted host, the system clock and a fixed random seed.
struct CliSession
{
    explicit CliSession(std::uint64_t seed);

    ScriptedHost host;
    SystemClock clock;
    Workspace ws;

    /// The first start as the program makes it, run until the model has settled.
    bool start(std::ostream& err);
    /// Each change as a person's, each followed by the run it starts.
    bool apply(const std::vector<ControlChange>& changes, std::ostream& err);
    /// The texts shown since message number `from`.
    std::vector<std::string> messagesSince(std::size_t from) const;
};

} // namespace ravik::cli
