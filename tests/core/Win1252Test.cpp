#include "core/Win1252.h"

#include <gtest/gtest.h>

#include <string>

namespace ravik {
namespace {

TEST(Win1252, ConvertsBothWays)
{
    struct Case
    {
        const char* utf8;
        const char* bytes;
    };
    const Case cases[] = {
        {"Moose 42", "Moose 42"},
        {"åäöÅÄÖé", "\xE5\xE4\xF6\xC5\xC4\xD6\xE9"},
        {"Älgförvaltningsområde", "\xC4lgf\xF6rvaltningsomr\xE5" "de"},
        {"€", "\x80"},
        {"„citat“ – ”slut”", "\x84" "citat\x93 \x96 \x94slut\x94"},
        {"™Ÿ", "\x99\x9F"},
        {"\xC2\xA0", "\xA0"}, // no-break space
        {"ÿ", "\xFF"},
        {"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", "\x81\x8D\x8F\x90\x9D"}, // unassigned bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToWin1252(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(win1252ToUtf8(c.bytes), c.utf8) << c.utf8;
    }
}

// The assigned bytes 0x80-0x9F against the characters as they are printed in the code page chart.
TEST(Win1252, HighControlRangeMatchesCodePage)
{
    std::string bytes;
    for (int b = 0x80; b <= 0x9F; ++b)
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            bytes.push_back(static_cast<char>(b));
    const std::string glyphs = "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ";
    EXPECT_EQ(win1252ToUtf8(bytes), glyphs);
    EXPECT_EQ(utf8ToWin1252(glyphs), bytes);
}

TEST(Win1252, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(utf8ToWin1252(win1252ToUtf8(all)), all);
}

TEST(Win1252, UnrepresentableAndMalformedInputBecomesQuestionMarks)
{
    struct Case
    {
        const char* utf8;
        const char* bytes;
    };
    const Case cases[] = {
        // Well-formed characters the code page lacks: one '?' each.
        {"Ω", "?"},
        {"Ā", "?"},
        {"日本", "??"},
        {"a😀b", "a?b"},
        {"\xC2\x80", "?"}, // U+0080: the byte 0x80 is the euro sign, not this control
        // Malformed UTF-8: one '?' per offending byte.
        {"\xFF", "?"},
        {"a\x80" "b", "a?b"},         // stray continuation byte
        {"\xE2\x82", "??"},           // truncated sequence at the end
        {"\xE2\x82" "x", "??x"},      // truncated sequence before ASCII
        {"\xC3", "?"},                // lead byte at the end
        {"\xC0\xAF", "??"},           // overlong '/'
        {"\xED\xA0\x80", "???"},      // UTF-16 surrogate
        {"\xF4\x90\x80\x80", "????"}, // above U+10FFFF
        {"\xE5" "lg", "?lg"},         // Windows-1252 text passed by mistake
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToWin1252(c.utf8), c.bytes) << "input " << ::testing::PrintToString(std::string(c.utf8));
}

} // namespace
} // namespace ravik
