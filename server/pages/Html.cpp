/*
 * Shared HTML helpers for the pages: escaping, Swedish-style number and date formatting, the page
 * frame with its breadcrumb and footer, the county title, and the stylesheet and sort script as
 * constant strings. Page links stil.css and sortera.js through the same relative prefix as the
 * breadcrumb. Each caller therefore passes the prefix that leads from its own depth back to the
 * root.
 */
#include "pages/Html.h"

#include <cmath>
#include <cstdio>

namespace ravik::server::pages {

// Replaces the five characters that are special in HTML text and in quoted attributes; every other
// byte, non-ASCII ones included, is copied unchanged.
std::string Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Decimal(std::optional<double> x, int decimals)
{
    if (!x || !std::isfinite(*x))
        return "–";
    // A value that rounds to zero is written without a sign.
    const double shown = std::fabs(*x) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : *x;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, shown);
    std::string text = buffer;
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

// Keeps the first ten characters, which for a time starting YYYY-MM-DD is the date, and gives a
// dash for anything shorter.
std::string DateOf(const std::string& utcTime)
{
    return utcTime.size() >= 10 ? utcTime.substr(0, 10) : "–";
}

// Only the title is escaped here. trail and body are inserted as given, so callers must already
// have escaped any text in them. up is put before both asset links.
std::string Page(std::string_view title, std::string_view up, const std::string& trail, const std::string& body)
{
    std::string page = "<!DOCTYPE html>\n<html lang=\"sv\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    page += Escape(title);
    page += " – Älgförvaltning</title>\n<link rel=\"stylesheet\" href=\"";
    page += up;
    page += "stil.css\">\n<script src=\"";
    page += up;
    page += "sortera.js\" defer></script>\n</head>\n<body>\n<header><nav aria-label=\"Sökväg\">";
    page += trail;
    page += "</nav></header>\n<main>\n";
    page += body;
    page += "</main>\n<footer><p>Skattningarna är dataserverns egna återspelningar av de verifierade "
            "kalibreringarna.</p></footer>\n</body>\n</html>\n";
    return page;
}

// Rules for the classes the pages use: .n right-aligns numbers, .none greys placeholders and
// .scroll lets wide tables scroll sideways. The aria-sort arrows follow the attribute the sort
// script sets.
const char* const Stylesheet = R"css(:root { color-scheme: light; }
body { font-family: system-ui, sans-serif; margin: 0; color: #1a1a1a; background: #fff; line-height: 1.45; }
header, main, footer { max-width: 72rem; margin: 0 auto; padding: 0.5rem 1rem; }
header { border-bottom: 1px solid #bbb; }
footer { color: #444; font-size: 0.9rem; }
a { color: #0b4f8a; }
a:focus, button:focus { outline: 3px solid #e0a000; outline-offset: 2px; }
h1 { font-size: 1.6rem; margin: 0.8rem 0; }
h2 { font-size: 1.25rem; margin-top: 1.6rem; }
.scroll { overflow-x: auto; }
table { border-collapse: collapse; margin: 0.5rem 0; }
caption { text-align: left; font-weight: bold; padding: 0.3rem 0; }
th, td { padding: 0.3rem 0.6rem; border-bottom: 1px solid #ccc; text-align: left; vertical-align: middle; }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }
td.n, td.d { white-space: nowrap; }
th { background: #eef2f5; }
th button { font: inherit; font-weight: bold; background: none; border: 0; padding: 0; cursor: pointer; color: inherit; }
th[aria-sort="ascending"] button::after { content: " ▲"; }
th[aria-sort="descending"] button::after { content: " ▼"; }
.none { color: #555; font-style: italic; }
svg { max-width: 100%; height: auto; }
svg text { font-family: system-ui, sans-serif; }
figure { margin: 1rem 0; }
figcaption { font-size: 0.95rem; color: #333; }
dl.facts { display: grid; grid-template-columns: max-content 1fr; gap: 0.2rem 1rem; }
dl.facts dt { font-weight: bold; }
dl.facts dd { margin: 0; }
.charts { display: flex; flex-wrap: wrap; gap: 1rem; }
.charts figure { flex: 1 1 20rem; }
@media (max-width: 40rem) {
  header, main, footer { padding: 0.4rem 0.6rem; }
  th, td { padding: 0.25rem 0.35rem; }
  h1 { font-size: 1.35rem; }
  dl.facts { grid-template-columns: 1fr; }
  dl.facts dd { margin-bottom: 0.4rem; }
}
)css";

// Makes the header of every table with class "sortable" a button that sorts its rows by that
// column: by each cell's data-v (a number when every value of the column is one), else its text.
const char* const SortScript = R"js('use strict';
document.querySelectorAll('table.sortable').forEach(function (table) {
  var heads = table.tHead.rows[0].cells;
  Array.prototype.forEach.call(heads, function (th, column) {
    var button = document.createElement('button');
    button.type = 'button';
    while (th.firstChild) button.appendChild(th.firstChild);
    th.appendChild(button);
    button.addEventListener('click', function () {
      var ascending = th.getAttribute('aria-sort') !== 'ascending';
      Array.prototype.forEach.call(heads, function (h) { h.removeAttribute('aria-sort'); });
      th.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
      var body = table.tBodies[0];
      var rows = Array.prototype.slice.call(body.rows);
      var key = function (row) {
        var cell = row.cells[column];
        return cell.hasAttribute('data-v') ? cell.getAttribute('data-v') : cell.textContent.trim();
      };
      var numeric = rows.every(function (row) { var k = key(row); return k !== '' && !isNaN(Number(k)); });
      rows.sort(function (a, b) {
        var x = key(a), y = key(b);
        var order = numeric ? Number(x) - Number(y) : x.localeCompare(y, 'sv');
        return ascending ? order : -order;
      });
      rows.forEach(function (row) { body.appendChild(row); });
    });
  });
});
)js";

// The five county numbers listed take " län" straight after the name; every other number takes "s
// län", so county 3 named X gives "X län".
std::string CountyTitle(int county, const std::string& name)
{
    switch (county) {
    case 3:
    case 8:
    case 10:
    case 12:
    case 18:
        return name + " län";
    default:
        return name + "s län";
    }
}

} // namespace ravik::server::pages
