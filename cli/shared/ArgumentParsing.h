#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "model/Controls.h"

namespace ravik::cli {

// The values the subcommands of ravik-cli read from their arguments.

/// A whole decimal integer, nothing else.
bool parseInt(const std::string& text, long long& value);
/// A finite real, with a decimal point or comma.
bool parseReal(std::string text, double& value);

struct ControlChange
{
    ControlId id;
    int position;
};

/// "CONTROL=POSITION" for a control a person can move, within its range. Complains on `err`
/// and returns nothing otherwise.
std::optional<ControlChange> parseControlChange(const std::string& value, std::ostream& err);

} // namespace ravik::cli
