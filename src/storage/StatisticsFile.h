#pragma once

#include <string>

namespace ravik {

/// "Jaktstat.csv", the season statistics of the output folder: a header and one line per
/// season run, fields separated by ";", Windows-1252, CR LF.
inline constexpr const char* StatisticsFileName = "Jaktstat.csv";
inline constexpr const char* StatisticsHeader =
    "År;Område;Delområde;Tjur Sommar;Hondjur Sommar;Kalv Sommar;Sommarstam;Tjur vinter;Hondjur Vinter;"
    "Kalv vinter;Vinterstam;Jakt tjur;Jakt hondjur;Jakt kalv;Avskj per kha;Tjurandel (sim.);"
    "Reproduktion (sim.); Älgobs; Tjurandel (enl. Älgobs); Kalvperko (enl. Älgobs); Trafikdöda;"
    "Vargdödade; Björndödade; Annan dödlighet";

enum class StatisticsDirection { Forward, Backward };

/// Forward appends `line` (UTF-8) as the newest season; backward removes the newest line.
/// `startNew` (the first season of a series) or a missing or empty file starts over from the
/// header. The file is replaced whole, so a failure leaves it as it was; returns false then.
bool updateStatisticsFile(const std::string& path, StatisticsDirection direction, bool startNew,
                          const std::string& line);

} // namespace ravik
