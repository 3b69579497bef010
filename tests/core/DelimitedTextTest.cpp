/*
 * Checks splitQuoted, which splits one line into fields at each separator, removes the quotes
 * around quoted fields, turns a doubled quote into one, and returns false when a quote is left
 * open.
 */
#include "core/DelimitedText.h"

#include <gtest/gtest.h>

using namespace ravik;

TEST(DelimitedText, SplitsAtEverySeparatorAndReadsQuotedFields)
{
    const struct { const char* line; char sep; std::vector<std::string> fields; bool closed; } cases[] = {
        {"a;b;;c", ';', {"a", "b", "", "c"}, true},
        {" a |b ", '|', {" a ", "b "}, true},
        {"\"x;y\";z", ';', {"x;y", "z"}, true},
        {"\"say \"\"hi\"\"\",2", ',', {"say \"hi\"", "2"}, true},
        {"", ',', {""}, true},
        {"a;\"open", ';', {"a", "open"}, false},
        {"b\"c;d", ';', {"b\"c", "d"}, true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> fields;
        EXPECT_EQ(splitQuoted(c.line, c.sep, fields), c.closed) << c.line;
        EXPECT_EQ(fields, c.fields) << c.line;
    }
}
