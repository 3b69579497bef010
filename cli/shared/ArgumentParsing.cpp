/*
 * Reads ravik-cli's argument values strictly. Bad input gives a message on the error stream and a
 * false or empty result. takeValueOptions strips the known options and their values out of the
 * list, leaving the rest for later parsing.
 */
#include "shared/ArgumentParsing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

namespace ravik::cli {

bool takeValueOptions(std::vector<std::string>& args, std::initializer_list<std::string_view> names,
                      const std::function<bool(const std::string& option, const std::string& value)>& take,
                      std::ostream& err)
{
    for (std::size_t i = 1; i < args.size();) {
        // A copy, since the erase below would leave a reference to the removed element dangling.
        const std::string a = args[i];
        if (std::find(names.begin(), names.end(), a) == names.end()) {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            err << "Värde saknas efter " << a << "\n";
            return false;
        }
        if (!take(a, args[i + 1]))
            return false;
        // The option and its value are removed and i stays put, so the argument that moves into
        // that place is examined next.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    return true;
}

bool parseInt(const std::string& text, long long& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars takes a leading minus but no plus or spaces, and the end check rejects trailing
    // text: "-3" parses and "3x" fails.
    return ec == std::errc() && ptr == end && !text.empty();
}

bool parseReal(std::string text, double& value)
{
    // Commas become points, so "2,5" reads as 2.5. from_chars also accepts "inf" and "nan", which
    // the finite check refuses.
    std::replace(text.begin(), text.end(), ',', '.');
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(value);
}

std::optional<ControlChange> parseControlChange(const std::string& value, std::ostream& err)
{
    const auto eq = value.find('=');
    if (eq == std::string::npos) {
        err << "Skriv --set KONTROLL=POSITION, inte: " << value << "\n";
        return std::nullopt;
    }
    const std::string name = value.substr(0, eq);
    const auto id = Controls::find(name);
    // List controls are refused in the same way as unknown names.
    if (!id || Controls::info(*id).kind == ControlKind::List) {
        err << "Okänd kontroll: " << name << "\n";
        return std::nullopt;
    }
    long long pos = 0;
    if (!parseInt(value.substr(eq + 1), pos)) {
        err << "Positionen för " << name << " är inget heltal: " << value.substr(eq + 1) << "\n";
        return std::nullopt;
    }
    // The range comes from a default-constructed Controls, not from any session's controls.
    const Controls defaults;
    if (pos < defaults.min(*id) || pos > defaults.max(*id)) {
        err << "Positionen " << pos << " ligger utanför " << name << "s intervall " << defaults.min(*id) << ".."
            << defaults.max(*id) << "\n";
        return std::nullopt;
    }
    return ControlChange{*id, static_cast<int>(pos)};
}

} // namespace ravik::cli
