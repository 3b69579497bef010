/*
 * Builds the queries of the area scripts and fetches their answers ahead of time into
 * RecordedAnswers, which later replays them as a ServerGetFunction. The Fetch functions call fetch
 * in the order the handler will ask, and each stops once a needed answer is missing or unreadable.
 * source copies the entries into shared replay state, so each recorded answer or failure is handed
 * out once before requests fall through to the live source.
 */
#include "areadata/ServerFetch.h"

#include "areadata/AreaAnswer.h"
#include "areadata/ServerClient.h"

#include <memory>

namespace ravik {

namespace {

constexpr std::string_view ClientKey = "tkwjooqio";

// The mortality settings always take the names e, f and g, after the request's own a to d.
void addMortality(ServerQuery& q, const MortalitySettings& m)
{
    q.addInt('e', m.calf).addInt('f', m.bull).addInt('g', m.cow);
}

} // namespace

std::string AreaNamesQuery(int countyCode)
{
    // Built by hand: b and c carry fixed filler text, and d carries the client key.
    return "a=" + std::to_string(countyCode) + "&b=dummy&c=dummy&d=" + std::string(ClientKey);
}

std::string AreaStatisticsQuery(std::optional<int> countyCode, int position, const MortalitySettings& m)
{
    ServerQuery q;
    if (countyCode)
        q.addInt('a', *countyCode);
    else
        q.addText('a', "");
    q.addInt('b', position).addText('c', "1").addText('d', ClientKey);
    addMortality(q, m);
    return q.text();
}

std::string StoredCalibrationQuery(int countyCode, int areaNumber, int startYear, const MortalitySettings& m)
{
    ServerQuery q;
    q.addInt('a', countyCode).addInt('b', areaNumber).addInt('c', startYear).addText('d', ClientKey);
    addMortality(q, m);
    return q.text();
}

std::string SurveyQuery(int countyCode, int areaNumber)
{
    ServerQuery q;
    q.addInt('a', countyCode).addInt('b', areaNumber).addText('c', ClientKey);
    return q.text();
}

std::optional<std::string> RecordedAnswers::fetch(const ServerGetFunction& live, std::string_view script,
                                                  std::string_view query)
{
    Entry e{std::string(script), std::string(query), std::nullopt, {}};
    try {
        // Any std::exception is recorded with its message and not rethrown, so one failure costs
        // only this entry.
        e.answer = live(script, query);
    } catch (const std::exception& error) {
        e.failure = error.what();
    }
    m_entries.push_back(e);
    return e.answer;
}

ServerGetFunction RecordedAnswers::source(ServerGetFunction live) const
{
    struct Replay
    {
        std::vector<Entry> entries;
        std::vector<bool> used;
    };
    // The replay state sits behind a shared pointer, so every copy of the returned function
    // consumes the same entries; two identical requests get their recorded answers in recording
    // order.
    auto replay = std::make_shared<Replay>(Replay{m_entries, std::vector<bool>(m_entries.size(), false)});
    return [replay, live = std::move(live)](std::string_view script, std::string_view query) -> std::string {
        for (std::size_t i = 0; i < replay->entries.size(); ++i) {
            const Entry& e = replay->entries[i];
            if (replay->used[i] || e.script != script || e.query != query)
                continue;
            replay->used[i] = true;
            if (!e.answer)
                throw ServerError(e.failure);
            return *e.answer;
        }
        if (!live)
            throw ServerError("Ingen förbindelse med dataservern.");
        return live(script, query);
    };
}

RecordedAnswers FetchAreaNames(const ServerGetFunction& live)
{
    RecordedAnswers r;
    for (int i = 0; i < AreaNameRequestCount; ++i)
        if (const std::optional<int> code = AreaNameRequestCode(i))
            if (!r.fetch(live, AreaNamesScript, AreaNamesQuery(*code)))
                break;
    return r;
}

RecordedAnswers FetchArea(const ServerGetFunction& live, std::optional<int> countyCode, int position,
                          const MortalitySettings& m, bool lastStartYear)
{
    RecordedAnswers r;
    const std::optional<std::string> answer = r.fetch(live, AreaStatisticsScript, AreaStatisticsQuery(countyCode, position, m));
    if (!answer)
        return r;
    const std::optional<AreaAnswer> area = ParseAreaStatistics(*answer);
    if (!area)
        return r;
    // The population surveys the county board published for the area come with it.
    r.fetch(live, SurveyScript, SurveyQuery(area->AreaHeader.CountyCode, area->AreaHeader.AreaNumber));
    const std::vector<std::int32_t> years = StartYearsOf(area->AreaYears, area->AreaHeader.YearsWithHarvest);
    if (years.empty())
        return r;
    const int year = lastStartYear ? years.back() : years.front();
    r.fetch(live, StoredCalibrationScript,
            StoredCalibrationQuery(area->AreaHeader.CountyCode, area->AreaHeader.AreaNumber, year, AreaImportMortality));
    return r;
}

RecordedAnswers FetchStoredCalibration(const ServerGetFunction& live, int countyCode, int areaNumber, int startYear,
                                       const MortalitySettings& m)
{
    RecordedAnswers r;
    r.fetch(live, StoredCalibrationScript, StoredCalibrationQuery(countyCode, areaNumber, startYear, m));
    return r;
}

ServerGetFunction ClientSource(const ServerClient& client)
{
    // The client is captured by reference, so it must outlive the returned function.
    return [&client](std::string_view script, std::string_view query) { return client.ServerGet(script, query); };
}

} // namespace ravik
