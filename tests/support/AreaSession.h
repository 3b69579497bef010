#pragma once

#include "app/area/AreaImport.h"
#include "areadata/ServerClient.h"
#include "support/AreaAnswers.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ravik::test {

inline constexpr const char* NoStoredCalibration = "Ingen kalibrering";

// A data server that answers from a table: the answer of a script, or a failure.
struct FakeServer
{
    std::string areaNames = "1|Testområdet|Annat";
    std::string statistics = AreaAnswerText(12).text();
    std::string calibration = NoStoredCalibration;
    /// The answer of the survey script: no survey unless a test publishes some.
    std::string surveys;
    bool statisticsFails = false;
    std::vector<std::string> requests;

    ServerGetFunction source()
    {
        return [this](std::string_view script, std::string_view query) -> std::string {
            requests.push_back(std::string(script) + "?" + std::string(query));
            if (script == AreaNamesScript)
                return query.substr(0, 4) == "a=1&" ? areaNames : query.substr(0, 5) == "a=26&" ? "26|Län" : "";
            if (script == AreaStatisticsScript) {
                if (statisticsFails)
                    throw ServerError("Servern svarade inte i tid.");
                return statistics;
            }
            if (script == SurveyScript)
                return surveys;
            return calibration;
        };
    }
};

struct AreaSession
{
    TestWorkspace t;
    FakeServer server;

    AreaSession()
    {
        t.firstStart();
        t.ws.infoFlags.fill(0); // no guidance windows in the way
        // Past the welcome and the hunt reset that follow the start.
        t.ws.timers.advanceTo(t.ws.timers.now() + 1500);
        t.ws.serverGet = server.source();
        EXPECT_TRUE(LoadAreaNames(t.ws));
        t.host.clear();
        // The import and its replay alone: without the two estimations the start year replays.
        for (WidgetId id : {WidgetId::btn_nykalib, WidgetId::btn_berakna})
            t.ws.view.hooks.buttonActions[static_cast<std::size_t>(id)] = nullptr;
    }
    Workspace& ws() { return t.ws; }
    // Chooses "Testområdet" of Stockholm (county entry 1, area 0).
    void choose() { NyttOmrade(t.ws, 1, 0); }
    // Lets the timers run: the model run, then the replay 400 ms later.
    void runTimers(std::int64_t ms = 3000) { t.ws.timers.advanceTo(t.ws.timers.now() + ms); }
};

} // namespace ravik::test
