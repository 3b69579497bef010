#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ravik {

/// The opportunity log of one season, "Biodata.csv": a header and one line per opportunity,
/// fields separated by ";", lines ended by CR LF. Kept as UTF-8 while the season runs; the
/// storage layer writes it in Windows-1252 (BiodataFile). Space for the expected lines is reserved at the start, so adding
/// a line does not allocate.
class BiodataLog
{
public:
    static constexpr std::string_view Header =
        "HT;MHT;DAG;Vecka;Totalt;Fälld (J/N);Kumul;Djur;Ålder/kons ålder);Taggar/kalvar";

    /// Starts a new log with its header, with room for `expectedLines` lines.
    void start(std::size_t expectedLines);

    /// One opportunity: its number, the season's opportunities, day and week, the rounded
    /// harvest so far, 'J' or 'N', the rounded harvest of the animal's class, the animal
    /// ("Ko", "Kalv" or "Tjur"), its age (the mother's for a calf), and its antler points or
    /// the calves at foot.
    void line(std::int64_t chanceNo, std::int64_t seasonChances, std::int64_t day, std::int64_t week,
              std::int64_t total, char mark, std::int64_t cumulative, std::string_view animal, std::int64_t age,
              std::int64_t extra);

    const std::string& text() const { return m_text; }

private:
    void field(std::int64_t value);

    std::string m_text;
};

} // namespace ravik
