/*
 * Gives the estimation tests a workspace wired to an in-memory data server. UploadServer answers
 * each server script by name from its own fields and records the query of every calibration upload
 * that is answered. EstimationSession starts a fresh workspace, routes its server requests to that
 * UploadServer, loads the area names and clears the host's output. Tests may change the server's
 * fields, call choose to pick area 1, drive the timers with runUntil or runChain, and then read
 * the report window with report.
 */
#pragma once

#include "app/area/AreaImport.h"
#include "app/estimation/Estimation.h"
#include "areadata/CalibrationUpload.h"
#include "areadata/ServerClient.h"
#include "support/AreaAnswers.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ravik::test {

// A data server for the estimation: one area, no stored calibration, and every upload kept.
struct UploadServer
{
    // The statistics answer for a 12-year area; tests overwrite it before choose to import a
    // different area.
    std::string statistics = AreaAnswerText(12).text();
    std::string uploadAnswer = "Registrerat";
    bool uploadFails = false;
    std::vector<std::string> uploads;
    /// The answer of the survey script: no survey unless a test publishes some.
    std::string surveys;

    ServerGetFunction source()
    {
        // The lambda captures this, so field changes made after the call still shape later
        // answers, and the server must outlive the workspace's use of it.
        return [this](std::string_view script, std::string_view query) -> std::string {
            // Only a query that begins with a=1& gets the single area line; any other query gets
            // an empty answer.
            if (script == AreaNamesScript)
                return query.substr(0, 4) == "a=1&" ? "1|Testområdet|Annat" : "";
            if (script == AreaStatisticsScript)
                return statistics;
            if (script == CalibrationUploadScript) {
                // When uploadFails is set, the throw comes before push_back, so uploads holds only
                // requests that were answered.
                if (uploadFails)
                    throw ServerError("Servern svarade inte.");
                uploads.push_back(std::string(query));
                return uploadAnswer;
            }
            if (script == SurveyScript)
                return surveys;
            // Every script not named above gets this same fallback text.
            return "Ingen kalibrering";
        };
    }
};

struct EstimationSession
{
    TestWorkspace t;
    UploadServer server;
    // Binds to t.ws, so t must stay declared before this member; members initialise in declaration
    // order.
    Workspace& ws = t.ws;

    explicit EstimationSession(bool asWritten = false)
    {
        t.firstStart();
        ws.infoFlags.fill(0);
        ws.timers.advanceTo(ws.timers.now() + 1500);
        ws.serverGet = server.source();
        // Runs through the UploadServer just attached, which sends one area line for a=1 queries.
        EXPECT_TRUE(LoadAreaNames(ws));
        ws.estimationRuntime.asWritten = asWritten;
        // Drops what start-up and name loading left on the host, so tests see only the messages,
        // questions and windows their own steps cause.
        t.host.clear();
    }
    void choose() { NyttOmrade(ws, 1, 0); }
    // Runs the timers while done is false, for at most ms of timer time (by default 20 × 60 × 1000
    // = 1 200 000 ms), and returns what runWhile reports.
    bool runUntil(const std::function<bool()>& done, std::int64_t ms = 20 * 60 * 1000)
    {
        return ws.timers.runWhile([&] { return !done(); }, ws.timers.now() + ms);
    }
    bool runChain() { return runUntil([this] { return !EstimationChainBusy(ws); }); }
    std::string report() const
    {
        // Returns the first info window whose text starts with the report's heading, or an empty
        // string when none was shown.
        for (const InfoWindowContent& w : t.host.infoWindows())
            if (w.text.rfind("Älgstammen har beräknats till:", 0) == 0)
                return w.text;
        return {};
    }
};

} // namespace ravik::test
