/*
 * Builds data-server answer text for tests. Fields are joined with "|", the header comes first,
 * then each year after a ";", then the calibration line if it is set.
 */
#include "support/AreaAnswers.h"

namespace ravik::test {

namespace {

// Puts "|" only between fields: {"a", "b", "c"} becomes "a|b|c".
template <std::size_t N>
std::string joined(const std::array<std::string, N>& fields)
{
    std::string s;
    for (std::size_t i = 0; i < N; ++i)
        s += (i ? "|" : "") + fields[i];
    return s;
}

} // namespace

std::string AnswerHeader::text() const
{
    return joined(f);
}

std::string AnswerYear::text() const
{
    return joined(f);
}

// Years count up from 2012, so yearCount 3 gives 2012, 2013 and 2014.
AreaAnswerText::AreaAnswerText(int yearCount)
{
    for (int i = 0; i < yearCount; ++i)
        years.emplace_back(2012 + i);
}

std::string AreaAnswerText::text() const
{
    std::string s = header.text();
    for (const AnswerYear& y : years)
        s += ";" + y.text();
    // An empty calibration line adds nothing, not even the separator.
    if (!calibrationLine.empty())
        s += ";" + calibrationLine;
    return s;
}

} // namespace ravik::test
