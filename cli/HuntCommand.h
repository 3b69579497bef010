#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "CliCommon.h"
#include "model/Controls.h"
#include "outlook/HuntChoice.h"

namespace ravik {
class Workspace;
}

namespace ravik::cli {

/// The options of `ravik-cli hunt`, shared by the commands that run seasons.
struct HuntOptions
{
    std::uint64_t seed = 5489u;
    std::vector<ControlChange> changes;
    HuntChoice choice;
    std::optional<std::string> biodataPath;
    bool json = false;
};

enum class OptionResult { NotMine, Taken, Bad };

/// Reads the option at args[i] (and its value, moving i past it) into `options`. Returns
/// NotMine for an argument it does not know, Bad (with a message on `err`) for a malformed one.
OptionResult parseHuntOption(const std::vector<std::string>& args, std::size_t& i, HuntOptions& options,
                             std::ostream& err);

/// Applies the options to a started workspace: each control change as a person's, followed by
/// the run it starts; then "Kvotering", the rules (through the rules table and its dialog) and
/// "Spara biodata". Returns false when a run does not settle.
bool applyHuntOptions(CliSession& session, const HuntOptions& options, std::ostream& err);

/// One press of the next-season button: the first starts hunting as it does with no area
/// loaded (the generator seeded, the target set taken from the last modelled year's harvest,
/// which the target options override, the season sized at 2.5 opportunities per animal of the
/// quota); every further press runs the next season. Returns the failure message, or nothing.
std::optional<std::string> runSeasonPress(Workspace& ws, const HuntOptions& options);

/// The season's results as one JSON object, under their names: harvest, counters, first-week
/// values, quotas, the summer and winter totals, the population and harvest arrays, the
/// calves at foot, "messages" (the texts shown during the season) and "failure" (null or the
/// failure's message). `oneLine` writes it on a single line.
std::string seasonJson(const Workspace& ws, const std::vector<std::string>& messages,
                       const std::optional<std::string>& failure, bool oneLine);

/// `ravik-cli hunt ...`: one season after the first start. Returns the exit status.
int runHunt(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
