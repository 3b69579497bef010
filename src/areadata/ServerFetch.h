#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ravik {

class ServerClient;

/// How the area path asks the data server: a script and its query in, the answer out. Throws
/// ServerError when no answer arrives (as ServerClient::ServerGet does).
using ServerGetFunction = std::function<std::string(std::string_view script, std::string_view query)>;

/// How a request nobody waits for (a calibration upload) is sent: the answer, or none when no
/// answer arrived, is handed to `done` later, on the thread that sent the request. A sender that
/// has told the user itself that the server does not answer may leave `done` out for a request
/// that got no answer, so that one silent server is told once and not once per upload.
using ServerAnswerHandler = std::function<void(std::optional<std::string> answer)>;
using ServerSendFunction = std::function<void(std::string script, std::string query, ServerAnswerHandler done)>;

/// The three mortality settings every area request carries: the sum of the two calf mortality
/// controls, the bull and the cow mortality controls.
struct MortalitySettings
{
    std::int32_t calf = 0;
    std::int32_t bull = 0;
    std::int32_t cow = 0;
};

/// The mortality settings an import gives the model (both calf controls at 4, cows and bulls at
/// 2); the stored calibration of the start year is asked for with them.
inline constexpr MortalitySettings AreaImportMortality{8, 2, 2};

inline constexpr std::string_view AreaNamesScript = "ravikAFOsql.php";
inline constexpr std::string_view AreaStatisticsScript = "raviksql.php";
inline constexpr std::string_view StoredCalibrationScript = "raviksql_R2.php";
/// The population surveys a county board published for an area: "a" the county code, "b" the
/// area number, "c" the client key; one "YEAR;DENSITY;CV;METHOD" line a survey.
inline constexpr std::string_view SurveyScript = "ravikinv.php";

std::string AreaNamesQuery(int countyCode);
/// An empty county code (a county caption not in the table) is sent as "a=".
std::string AreaStatisticsQuery(std::optional<int> countyCode, int position, const MortalitySettings& m);
std::string StoredCalibrationQuery(int countyCode, int areaNumber, int startYear, const MortalitySettings& m);
std::string SurveyQuery(int countyCode, int areaNumber);

/// Answers fetched ahead of the handler that reads them, so that the requests can wait off the
/// interface thread while the handler still runs in one piece on it. A request not fetched ahead
/// goes to the live source; a recorded failure throws ServerError again when it is asked for.
class RecordedAnswers
{
public:
    struct Entry
    {
        std::string script;
        std::string query;
        std::optional<std::string> answer; ///< nothing: the request failed
        std::string failure;               ///< the failure's message
    };

    /// Asks `live` and records the answer or the failure. Returns the answer when there is one.
    std::optional<std::string> fetch(const ServerGetFunction& live, std::string_view script, std::string_view query);

    /// A source answering from the recorded entries, each once and in order of recording, and
    /// from `live` for anything else.
    ServerGetFunction source(ServerGetFunction live) const;

    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

/// Fetches the area lists of the menu, one request per county code, stopping at the first
/// request that fails (the menu's construction stops there too).
RecordedAnswers FetchAreaNames(const ServerGetFunction& live);

/// Fetches what choosing an area asks for: its statistics (with the mortality settings `m` in
/// force before the import), when they can be read the population surveys published for the
/// area and, when they can be read and offer a start year, the stored
/// calibration of the start year the import will choose (the last one when `lastStartYear`,
/// else the first), with the mortality settings the import sets.
RecordedAnswers FetchArea(const ServerGetFunction& live, std::optional<int> countyCode, int position,
                          const MortalitySettings& m, bool lastStartYear);

/// Fetches the stored calibration of one start year.
RecordedAnswers FetchStoredCalibration(const ServerGetFunction& live, int countyCode, int areaNumber, int startYear,
                                       const MortalitySettings& m);

/// A source that asks `client`.
ServerGetFunction ClientSource(const ServerClient& client);

} // namespace ravik
