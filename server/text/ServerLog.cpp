/*
 * Formats log lines and writes them to a file under one mutex. Each line carries a millisecond UTC
 * time from LogTime. write caps warnings and errors per wall-clock second and counts those it
 * leaves out; writeLine always writes.
 */
#include "text/ServerLog.h"

#include <ctime>

namespace ravik::server {

std::string_view LogLevelName(LogLevel level)
{
    // Error, and any value outside the enum, falls through to "ERROR".
    switch (level) {
    case LogLevel::Info:
        return "INFO";
    case LogLevel::Warning:
        return "WARNING";
    case LogLevel::Error:
        break;
    }
    return "ERROR";
}

std::string LogTime(std::chrono::system_clock::time_point t)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    // Whole seconds go to strftime and the remainder is added by hand: a count ending in 123 gives
    // ".123Z".
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms % 1000));
    return text;
}

void LogWriter::write(LogLevel level, std::string_view text)
{
    const auto now = std::chrono::system_clock::now();
    const std::int64_t second = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    std::lock_guard lock(m_mutex);
    // Each new second starts its count from zero.
    if (second != m_second) {
        m_second = second;
        m_inSecond = 0;
    }
    // Info lines are never counted or left out, because the increment runs only for warnings and
    // errors; with perSecond 20, the 21st warning in one second is dropped.
    if (level != LogLevel::Info && ++m_inSecond > m_perSecond) {
        ++m_leftOut;
        return;
    }
    const std::string time = LogTime(now);
    // The count of dropped lines is reported just before the next line that gets through, even if
    // that comes seconds later.
    if (m_leftOut > 0) {
        std::fprintf(m_out, "%s WARNING %lld fel- och varningsrader utelämnade (högst %d i sekunden).\n", time.c_str(),
                     static_cast<long long>(m_leftOut), m_perSecond);
        m_leftOut = 0;
    }
    const std::string_view name = LogLevelName(level);
    std::fprintf(m_out, "%s %.*s %.*s\n", time.c_str(), static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
    std::fflush(m_out);
}

void LogWriter::writeLine(std::string_view text)
{
    const std::string time = LogTime(std::chrono::system_clock::now());
    // This shares the mutex with write, so lines from the two never interleave.
    std::lock_guard lock(m_mutex);
    std::fprintf(m_out, "%s %.*s\n", time.c_str(), static_cast<int>(text.size()), text.data());
    std::fflush(m_out);
}

} // namespace ravik::server
