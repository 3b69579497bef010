/*
 * Runs the command-line tool in-process and checks its JSON output for a first start and after
 * controls are set, the usage status for bad arguments, and the failure status when output cannot
 * be written.
 */
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <stdexcept>
#include <streambuf>

using namespace ravik::cli;

using ravik::cli::test::CliResult;
using ravik::cli::test::jsonValue;

namespace {
CliResult run(const std::vector<std::string>& args)
{
    return ravik::cli::test::cli(args);
}
} // namespace

TEST(CliRun, FirstStartAndControlChangesAsJson)
{
    const CliResult first = run({"run", "--json"});
    ASSERT_EQ(first.status, ExitOk) << first.err;
    EXPECT_NEAR(jsonValue(first.out, "WinterDensity"), 8.0, 0.05);
    EXPECT_DOUBLE_EQ(jsonValue(first.out, "CurrentCarryingCapacity"), 26.4);
    EXPECT_EQ(jsonValue(first.out, "StepCount"), 4000);
    EXPECT_NE(first.out.find("\"failure\": null"), std::string::npos);
    EXPECT_NE(first.out.find("\"SlaughterWeightMales\": [65, 138,"), std::string::npos);

    // Setting Trk_density to 150 gives a winter density of 15, so the control is read in tenths of
    // a moose per 1000 ha, and the target density follows it.
    const CliResult moved = run({"run", "--set", "Trk_density=150", "--set", "trk_kododlighet=4", "--json"});
    ASSERT_EQ(moved.status, ExitOk) << moved.err;
    EXPECT_NEAR(jsonValue(moved.out, "WinterDensity"), 15.0, 0.05);
    EXPECT_EQ(jsonValue(moved.out, "StepCount"), 12000);
    EXPECT_NEAR(jsonValue(moved.out, "TargetWinterDensity"), 15.0, 1e-12);
}

TEST(CliRun, RefusesUnknownControlsAndPositionsOutOfRange)
{
    // The cases are an unknown control, a value out of range, a negative value, a value that is
    // not a number, a missing value, a missing argument, an unknown option, an unknown command and
    // no arguments; each must give ExitUsage, an error message and no output.
    const std::vector<std::vector<std::string>> bad = {
        {"run", "--set", "trk_nothing=3"},
        {"run", "--set", "Trk_density=301"},
        {"run", "--set", "trk_kododlighet=-1"},
        {"run", "--set", "Trk_density=ten"},
        {"run", "--set", "Trk_density"},
        {"run", "--set"},
        {"run", "--frobnicate"},
        {"walk"},
        {},
    };
    for (const auto& args : bad) {
        const CliResult r = run(args);
        EXPECT_EQ(r.status, ExitUsage) << (args.empty() ? "" : args.back());
        EXPECT_FALSE(r.err.empty());
        EXPECT_TRUE(r.out.empty());
    }
}

namespace {
// An output that fails on its first write, as a closed pipe or a full disk would.
class FailingBuffer : public std::streambuf
{
protected:
    // Both write paths throw, so that a write of one character and a write of a block both fail.
    int_type overflow(int_type) override { throw std::runtime_error("utdata kan inte skrivas"); }
    std::streamsize xsputn(const char*, std::streamsize) override { throw std::runtime_error("utdata kan inte skrivas"); }
};
} // namespace

TEST(CliRun, AnExceptionEndsTheRunWithAMessageAndStatusOne)
{
    FailingBuffer failing;
    std::ostream out(&failing);
    // A stream catches an exception from its buffer and sets badbit; enabling badbit exceptions
    // makes it rethrow the buffer's exception to runCli.
    out.exceptions(std::ios::badbit);
    std::ostringstream err;
    // runCli must catch the exception, report its message on the error stream and return
    // ExitFailure.
    EXPECT_EQ(runCli({"run", "--json"}, out, err), ExitFailure);
    EXPECT_NE(err.str().find("utdata kan inte skrivas"), std::string::npos) << err.str();
}
