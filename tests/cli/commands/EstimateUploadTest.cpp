// ravik-cli estimate shares the calibration it ends with, once, with a server of default options:
// estimates in a row are each served with their own fit, and an upload the server refuses is
// told on standard error while the estimate and its exit status stand.
#include "cli/CliTestSupport.h"
#include "cli/FreshServer.h"

#include "areadata/CalibrationUpload.h"
#include "areadata/ServerClient.h"
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace ravik::cli;
using namespace ravik::cli::test;

namespace {

// The calibration the server hands out for the estimate's area and start year (import mortality).
std::string served(const FreshServer& s, const CliResult& estimate)
{
    const auto number = [&](const char* name) { return std::to_string(static_cast<int>(jsonValue(estimate.out, name))); };
    return ravik::ServerClient(s.url).ServerGet("raviksql_R2.php", "a=" + number("county") + "&b=" + number("area_number")
                                                                       + "&c=" + number("start_year")
                                                                       + "&d=tkwjooqio&e=8&f=2&g=2");
}

} // namespace

TEST(CliEstimateUpload, EstimatesInARowOnADefaultServerAreEachServedWithTheirOwnFit)
{
    FreshServer s;
    for (const char* area : {"14/4", "14/1", "1/1"}) {
        const CliResult r = cli({"estimate", "--area", area, "--server", s.url, "--json"});
        ASSERT_EQ(r.status, ExitOk) << area << ": " << r.err;
        EXPECT_EQ(r.err.find("Dataservern tog inte emot"), std::string::npos) << r.err;
        const std::string answer = served(s, r);
        EXPECT_EQ(answer.rfind("R2;" + ravik::ServerReal(jsonValue(r.out, "BestFit")) + ";", 0), 0u)
            << area << ": " << answer;
    }
}

TEST(CliEstimateUpload, ARefusedUploadIsOneLineOnStandardErrorAndTheEstimateStands)
{
    FreshServer s;
    const std::string database = (s.data.path() / "dataserver.sqlite").string();
    const std::string ban = std::string(RAVIK_DATASERVER_EXE) + " admin --db " + database + " ban "
                            + ravik::LocalInstallationIdentity().second + " > /dev/null";
    ASSERT_EQ(std::system(ban.c_str()), 0);
    const CliResult r = cli({"estimate", "--area", "14/1", "--server", s.url});
    EXPECT_EQ(r.status, ExitOk) << r.err;
    EXPECT_NE(r.out.find("Älgstammen har beräknats till:"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "Dataservern tog inte emot kalibreringen (HTTP/1.1 403 Forbidden).\n");
}
