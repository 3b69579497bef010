#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "outlook/HuntChoice.h"
#include "shared/ArgumentParsing.h"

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

} // namespace ravik::cli
