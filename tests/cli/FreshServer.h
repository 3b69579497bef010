#pragma once

#include "support/FreePort.h"
#include "support/TempDir.h"

#include "areadata/LocalDataServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace ravik::cli::test {

/// A fresh bundled data server of its own, with its database in its own folder, for ravik-cli's
/// commands to ask.
struct FreshServer
{
    ravik::test::TempDir data;
    std::string url = "http://127.0.0.1:" + std::to_string(ravik::test::FreeLoopbackPort()) + "/produktion/";
    ravik::LocalDataServer server;

    FreshServer()
    {
        EXPECT_EQ(server.startIfNeeded(url, {RAVIK_DATASERVER_EXE}, data.path().string()),
                  ravik::LocalDataServer::Outcome::Started);
    }

    /// Imports `rows` as a county board's surveys file; true when the import succeeded.
    bool importSurveys(const std::string& rows)
    {
        const std::string file = (data.path() / "inventeringar.csv").string();
        std::ofstream(file) << "lan;afo;ar;tathet;cv;metod\n" << rows;
        const std::string database = (data.path() / "dataserver.sqlite").string();
        const std::string command =
            std::string(RAVIK_DATASERVER_EXE) + " --db " + database + " --import-surveys " + file + " > /dev/null";
        return std::system(command.c_str()) == 0;
    }
};

} // namespace ravik::cli::test
