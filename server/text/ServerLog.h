#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace ravik::server {

enum class LogLevel { Info, Warning, Error };
std::string_view LogLevelName(LogLevel level);

/// Where the server writes its notes and failures (nothing when empty).
using ServerLog = std::function<void(LogLevel level, const std::string& text)>;

/// The time of a log line: UTC to the millisecond, "2026-12-14T16:50:00.123Z".
std::string LogTime(std::chrono::system_clock::time_point t);

/// Writes one line per note to a file: its time (LogTime), its level and its text. Warnings and
/// errors are bounded to `perSecond` lines in a second, so that a failing database (thousands of
/// failed requests a second) cannot fill the disk; those left out are counted in one line when
/// the next is written. Thread-safe.
class LogWriter
{
public:
    explicit LogWriter(std::FILE* out, int perSecond = 20) : m_out(out), m_perSecond(perSecond) {}

    void write(LogLevel level, std::string_view text);
    /// A line with the time and `text` alone (the access log), never left out.
    void writeLine(std::string_view text);

private:
    std::mutex m_mutex;
    std::FILE* m_out;
    int m_perSecond;
    std::int64_t m_second = 0;
    int m_inSecond = 0;
    std::int64_t m_leftOut = 0;
};

} // namespace ravik::server
