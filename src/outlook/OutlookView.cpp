#include "outlook/OutlookView.h"

#include "core/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace ravik {

namespace {

// A number typed with a decimal comma or point, within [low, high].
std::optional<double> readNumber(std::string text, double low, double high)
{
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < low
        || value > high)
        return std::nullopt;
    return value;
}

// A number with one decimal and a decimal comma, however large (no exponent form).
std::string oneDecimal(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", x);
    std::string s = text;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

std::string alternativeName(int index)
{
    return "Alternativ " + std::to_string(index + 1);
}

} // namespace

OutlookPage OutlookPageFrom(const Workspace& ws)
{
    OutlookPage page;
    OutlookAlternativeFields& first = page.alternatives[0];
    first.used = true;
    first.quota = F4(ws.targets.QuotaPerKha, 1);
    first.calves = std::to_string(ws.model.CalfShareTarget);
    first.bulls = F4(100.0 * ws.targets.BullShareTarget, 0);
    first.kvotering = ws.controls[ControlId::chk_kvotering] != 0;
    return page;
}

std::optional<OutlookRequest> OutlookBegin(OutlookPage& page)
{
    if (page.running)
        return std::nullopt;
    OutlookRequest request;
    auto fail = [&page](const std::string& message) {
        page.status = message;
        return std::nullopt;
    };
    for (std::size_t a = 0; a < page.alternatives.size(); ++a) {
        const OutlookAlternativeFields& f = page.alternatives[a];
        if (!f.used)
            continue;
        const std::string name = alternativeName(static_cast<int>(a));
        const auto quota = readNumber(f.quota, 0, 100);
        const auto calves = readNumber(f.calves, 0, 100);
        const auto bulls = readNumber(f.bulls, 0, 100);
        if (!quota)
            return fail(name + ": tilldelningen ska vara 0 till 100 djur per 1000 ha.");
        if (!calves)
            return fail(name + ": andelen kalv ska vara 0 till 100 %.");
        if (!bulls)
            return fail(name + ": andelen tjur ska vara 0 till 100 %.");
        HuntChoice choice;
        choice.quotaPerKha = static_cast<float>(*quota);
        choice.calfSharePct = static_cast<std::uint32_t>(std::lround(*calves));
        choice.bullShare = static_cast<float>(*bulls / 100.0);
        choice.kvotering = f.kvotering;
        request.choices.push_back(choice);
        request.alternatives.push_back(static_cast<int>(a));
    }
    if (request.choices.empty())
        return fail("Välj minst ett alternativ.");
    const auto runs = readNumber(page.runs, 1, 100000);
    const auto years = readNumber(page.years, 1, 100);
    if (!runs || *runs != std::floor(*runs))
        return fail("Antal framtider ska vara ett heltal 1 till 100000.");
    if (!years || *years != std::floor(*years))
        return fail("År framåt ska vara ett heltal 1 till 100.");
    // Every future keeps its seasons until the run is summarised: the product bounds the memory
    // (a few tens of MB with four alternatives) and the time of one run.
    if (*runs * *years > OutlookMaxFutureSeasons)
        return fail("Antal framtider gånger år framåt får vara högst " + std::to_string(OutlookMaxFutureSeasons)
                    + ".");
    request.settings.runs = static_cast<int>(*runs);
    request.settings.years = static_cast<int>(*years);
    if (page.threshold.find_first_not_of(' ') != std::string::npos) {
        const auto threshold = readNumber(page.threshold, 0, 1000);
        if (!threshold)
            return fail("Tröskeln ska vara 0 till 1000 älgar per 1000 ha, eller tom för halva starttätheten.");
        request.settings.threshold = *threshold;
    }
    page.running = true;
    page.done = 0;
    page.total = request.settings.runs * static_cast<int>(request.choices.size());
    page.status = "Beräknar …";
    return request;
}

bool OutlookCancel(OutlookPage& page)
{
    if (!page.running)
        return false;
    page.status = "Avbryter …";
    return true;
}

void OutlookProgressUpdate(OutlookPage& page, int done, int total)
{
    if (!page.running)
        return;
    page.done = std::max(page.done, done);
    page.total = total;
}

void OutlookFinish(OutlookPage& page, const OutlookRequest& request, const std::optional<OutlookResult>& result)
{
    page.running = false;
    if (!result) {
        page.status = "Modellen blev inte klar; prognosen kunde inte beräknas.";
        return;
    }
    if (result->cancelled) {
        page.status = "Beräkningen avbröts.";
        return;
    }
    page.fans.clear();
    page.risks.clear();
    page.thresholdUsed = result->threshold;
    constexpr auto winter = static_cast<std::size_t>(OutlookQuantity::WinterDensity);
    constexpr auto harvest = static_cast<std::size_t>(OutlookQuantity::HarvestTotal);
    for (std::size_t a = 0; a < result->alternatives.size() && a < request.alternatives.size(); ++a) {
        const OutlookAlternativeResult& alt = result->alternatives[a];
        OutlookFan fan;
        fan.alternative = request.alternatives[a];
        double harvestSum = 0, meat = 0;
        for (const OutlookSeason& s : alt.seasons) {
            fan.years.push_back(s.year);
            fan.bands.push_back(s.bands[winter]);
            harvestSum += s.bands[harvest].p50;
            meat += s.expectedMeatKg;
        }
        const std::size_t n = alt.seasons.size();
        OutlookRiskRow row;
        row.alternative = alternativeName(fan.alternative);
        row.risk = n ? F4(100.0 * alt.seasons.back().pBelowThreshold, 1) + " %" : "-";
        row.harvest = n ? std::to_string(std::llround(harvestSum / static_cast<double>(n))) : "-";
        row.meat = oneDecimal(meat / 1000);
        page.fans.push_back(std::move(fan));
        page.risks.push_back(std::move(row));
    }
    page.status = "Klar: " + std::to_string(request.settings.runs) + " framtider per alternativ, tröskel "
                  + F4(result->threshold, 2) + " älgar per 1000 ha.";
}

std::vector<std::string> OutlookRiskHeaders(const OutlookPage& page)
{
    const std::string last = page.fans.empty() || page.fans.front().years.empty()
                                  ? std::string()
                                  : " år " + std::to_string(page.fans.front().years.back());
    return {"Alternativ", "Risk att vinterstammen understiger tröskeln" + last, "Avskjutning per år (median)",
            "Förväntat kött (ton, alla år)"};
}

OutlookSnapshot::OutlookSnapshot(const Workspace& from)
    : m_ws(m_host, m_clock, from.seedValue), m_ok(m_ws.copyStateFrom(from))
{
}

OutlookStart OutlookSnapshot::start() const
{
    return [this](Workspace& ws, const std::string&) { return m_ok && ws.copyStateFrom(m_ws); };
}

} // namespace ravik
