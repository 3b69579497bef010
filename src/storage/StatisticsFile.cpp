/*
 * Rewrites the statistics CSV whole: it reads and splits the existing lines, drops the newest one
 * going backward or appends a UTF-8 line converted to Windows-1252 going forward, then writes
 * everything back with CR LF endings.
 */
#include "storage/StatisticsFile.h"

#include "core/Win1252.h"
#include "storage/BinaryFile.h"

#include <filesystem>
#include <vector>

namespace ravik {

namespace {

// Splits on LF and strips one trailing CR; an unterminated last line is kept, so "a\r\nb" gives
// two lines and "a\r\n" gives one.
std::vector<std::string> splitLines(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::uint8_t b : bytes) {
        if (b == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(b);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

bool updateStatisticsFile(const std::string& path, StatisticsDirection direction, bool startNew,
                          const std::string& line)
{
    std::vector<std::string> lines; // Windows-1252, as in the file
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        const auto bytes = readFileBytes(path);
        if (!bytes)
            return false;
        lines = splitLines(*bytes);
        // With only the header present, popping it empties the list, and the step below puts the
        // header back.
        if (direction == StatisticsDirection::Backward && !lines.empty())
            lines.pop_back();
    }
    if (lines.empty() || startNew)
        lines.assign(1, utf8ToWin1252(StatisticsHeader));
    if (direction == StatisticsDirection::Forward)
        lines.push_back(utf8ToWin1252(line));

    std::vector<std::uint8_t> content;
    for (const std::string& l : lines) {
        content.insert(content.end(), l.begin(), l.end());
        content.push_back('\r');
        content.push_back('\n');
    }
    return replaceFile(path, content);
}

} // namespace ravik
