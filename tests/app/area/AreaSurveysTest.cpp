/*
 * Checks FetchAreaSurveys against a ServerGetFunction that records the request and returns a fixed
 * body. A good answer gives its surveys, and an HTTP error text or a thrown ServerError gives none
 * and leaves problem empty. An unreadable line drops every survey and names its row in problem.
 */
#include "app/area/AreaSurveys.h"

#include "areadata/ServerClient.h"

#include <gtest/gtest.h>

using namespace ravik;

TEST(AreaSurveys, TheServersSurveysOrNoneWhenTheServerHasNoScriptOrNoAnswer)
{
    std::string asked;
    const auto answering = [&asked](const std::string& body) {
        return ServerGetFunction([&asked, body](std::string_view script, std::string_view query) {
            asked = std::string(script) + '?' + std::string(query);
            return body;
        });
    };
    ServerSurveys got = FetchAreaSurveys(answering("2018;8.5;0.2;flyginventering\n"), 5, 3);
    // Only the prefix of the request is checked: the script and its a and b parameters.
    EXPECT_EQ(asked.rfind("ravikinv.php?a=5&b=3&c=", 0), 0u) << asked;
    ASSERT_EQ(got.surveys.size(), 1u);
    EXPECT_EQ(got.surveys[0].year, 2018);
    EXPECT_TRUE(got.problem.empty());

    got = FetchAreaSurveys(answering("HTTP/1.1 404 Not Found"), 5, 3);
    EXPECT_TRUE(got.surveys.empty());
    EXPECT_TRUE(got.problem.empty());

    got = FetchAreaSurveys(
        [](std::string_view, std::string_view) -> std::string { throw ServerError("ingen förbindelse"); }, 5, 3);
    EXPECT_TRUE(got.surveys.empty());
    EXPECT_TRUE(got.problem.empty());

    got = FetchAreaSurveys(answering("2018;8.5;0.2;flyginventering\nskräp\n"), 5, 3);
    EXPECT_TRUE(got.surveys.empty());
    EXPECT_NE(got.problem.find("rad 2"), std::string::npos) << got.problem;
}
