#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ravik::server::pages {

/// `text` with &, <, >, " and ' written as character references: safe as element text and as
/// a quoted attribute value.
std::string Escape(std::string_view text);
/// `x` with `decimals` decimals and a decimal comma ("5,3"); "–" when missing.
std::string Decimal(std::optional<double> x, int decimals);
/// The date of a UtcNow time ("2026-12-14"); "–" when empty.
std::string DateOf(const std::string& utcTime);

/// A county's name as Swedish writes it with "län": "Stockholms län", "Västra Götalands län",
/// but "Uppsala län", "Kalmar län", "Blekinge län", "Skåne län", "Örebro län" (by county code).
std::string CountyTitle(int county, const std::string& name);

/// A whole page: the title (escaped here), the relative way up to the overview's folder ("",
/// "../../" ...) for the stylesheet and the script, the trail of links above the page (HTML),
/// and the body (HTML).
std::string Page(std::string_view title, std::string_view up, const std::string& trail, const std::string& body);

/// The stylesheet and the sorting script of every page.
extern const char* const Stylesheet;
extern const char* const SortScript;

} // namespace ravik::server::pages
