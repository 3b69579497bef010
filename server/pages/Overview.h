#pragma once

#include "store/AreaStore.h"

#include <string>
#include <string_view>

namespace ravik::server::pages {

constexpr const char* HtmlType = "text/html; charset=utf-8";
constexpr const char* CssType = "text/css; charset=utf-8";
constexpr const char* ScriptType = "text/javascript; charset=utf-8";
constexpr const char* CsvType = "text/csv; charset=utf-8";

/// The policy of every answer of the overview: its own stylesheet and script, nothing else,
/// from nowhere else (the pages work on an intranet without internet).
constexpr const char* ContentPolicy = "default-src 'none'; style-src 'self'; script-src 'self'; img-src 'self'; "
                                      "base-uri 'none'; form-action 'none'; frame-ancestors 'self'";

/// An answer of the overview.
struct PageReply
{
    int status = 200;
    std::string body;
    const char* contentType = HtmlType;
    std::string attachment; ///< the file name of a download
};

/// The overview's answer for `path`, what follows "/oversikt/": "" the country, "lan/C/" a county,
/// "lan/C/omraden.csv" its table, "lan/C/omrade/A/" an area, "stil.css" and "sortera.js"; a
/// Swedish 404 page for anything else. Statistics are shown up to the year before `currentYear`.
/// Throws only for database failures.
PageReply AnswerOverview(std::string_view path, AreaStore& store, int currentYear);

/// The pages, each from what the store holds (see OverviewReader).
PageReply CountryPage(AreaStore& store, int lastYear);
PageReply CountyPage(AreaStore& store, const AreaRow& county, int lastYear);
PageReply CountyCsv(AreaStore& store, const AreaRow& county, int lastYear);
PageReply AreaPage(AreaStore& store, const AreaRow& area, int lastYear);
PageReply NotFound(std::string_view what);

} // namespace ravik::server::pages
