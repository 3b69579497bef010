#pragma once

#include <cstdint>

namespace ravik {

struct Date
{
    int year = 2000;
    int month = 1;
    int day = 1;
};

/// The wall clock as the program sees it: today's date, the current calendar year and a
/// millisecond count for seeding and timing. Tests and ravik-cli fix it.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual Date today() const = 0;
    virtual std::uint64_t milliseconds() const = 0;
    int CurrentYear() const { return today().year; }
};

/// The processor time this process has used so far, over all its threads, in seconds: what a
/// measurement of work on several threads reports beside the wall time.
double ProcessCpuSeconds();

/// The system's clock (local date).
class SystemClock : public Clock
{
public:
    Date today() const override;
    std::uint64_t milliseconds() const override;
};

/// A clock that always tells the same time.
class FixedClock : public Clock
{
public:
    explicit FixedClock(Date d, std::uint64_t ms = 0) : m_date(d), m_ms(ms) {}
    Date today() const override { return m_date; }
    std::uint64_t milliseconds() const override { return m_ms; }
    void set(Date d) { m_date = d; }

private:
    Date m_date;
    std::uint64_t m_ms;
};

} // namespace ravik
