/*
 * Implements the generate-seed command. It parses the arguments into a SeedArgs, reads the source
 * area list, makes sure the output folder exists and runs GenerateSeedData. Each resulting text is
 * written to a temporary file that is then renamed over its target. Every step reports its own
 * failure on `err` and returns early, so nothing is written unless parsing, reading and the whole
 * simulation have succeeded. A parse error gives ExitUsage; every later failure gives ExitFailure.
 */
#include "seed/GenerateSeedCommand.h"

#include "core/ArithmeticFault.h"
#include "seed/SeedGenerator.h"
#include "shared/ExitStatus.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>

namespace ravik::cli {

namespace {

const char* const SeedUsage =
    "Användning: ravik-cli generate-seed [--areas FIL] [--out MAPP] [--seed N] [--harder|--realistic]\n"
    "  Simulerar älgstammen i varje förvaltningsområde 2012-2025 med populationsmodellen och skriver\n"
    "  areas.csv, statistics.csv och ground_truth.csv för dataserverns startdata.\n"
    "  --areas  områdeslistan (standard: server/data/source/afo_2022_areas.csv)\n"
    "  --out    mappen som filerna skrivs till (standard: server/data)\n"
    "  --seed   slumpfrö (standard: 2012)\n"
    "  --harder svårare områden: älgobs som mättas över cirka 10 älgar per 1000 ha, större brus i\n"
    "           inventeringarna och en bärkraft som ändras ojämnt (inte startdata, för mätningar)\n"
    "  --realistic en realistisk blandning: dödlighet som varierar mellan områdena, älgobs som\n"
    "           mättas i vissa områden, 10-20 % brus i inventeringarna, trender åt båda håll och\n"
    "           rovdjur; skriver även observation_model.csv (för mätningar)\n";

// Any option that is not given keeps the default below. `help` tells the caller to stop with
// success once the usage has been printed.
struct SeedArgs
{
    std::string areasPath = "server/data/source/afo_2022_areas.csv";
    std::string outDir = "server/data";
    std::uint64_t seed = 2012;
    SeedOptions options;
    bool help = false;
};

// The arguments; --help prints the usage and sets `help`. False after a complaint on `err`.
bool parseSeedArgs(const std::vector<std::string>& args, SeedArgs& s, std::ostream& out, std::ostream& err)
{
    // args[0] is never read as an option; scanning starts at index 1.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // "--help" returns at once, so the arguments after it are never checked. An error in an
        // earlier argument has already returned false.
        if (a == "--help" || a == "-h") {
            out << SeedUsage;
            s.help = true;
            return true;
        }
        if (a == "--harder" || a == "--realistic") {
            (a == "--harder" ? s.options.harder : s.options.realistic) = true;
            // This check runs after either flag is set, so both orders, such as "--realistic
            // --harder", are refused. Repeating the same flag is accepted.
            if (s.options.harder && s.options.realistic) {
                err << "Välj --harder eller --realistic, inte båda.\n";
                return false;
            }
            continue;
        }
        // A value option given as the last argument has no value, so it falls through to the
        // unknown-argument complaint below.
        if ((a == "--areas" || a == "--out" || a == "--seed") && i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (a == "--areas") {
                s.areasPath = v;
            } else if (a == "--out") {
                s.outDir = v;
            } else {
                double n = 0;
                // The seed must be a whole, non-negative number no larger than 9e15, which is
                // below 2^53, so the double holds it exactly before the conversion. A parsed 12.5
                // or -1 is refused.
                if (!seed::parseNumber(v, n) || n < 0 || n != std::floor(n) || n > 9e15) {
                    err << "Ogiltigt frö: " << v << "\n";
                    return false;
                }
                s.seed = static_cast<std::uint64_t>(n);
            }
            continue;
        }
        err << "Okänt argument eller värde saknas: " << a << "\n" << SeedUsage;
        return false;
    }
    return true;
}

// The source list of areas at `path`; false after a complaint on `err`.
bool readAreaList(const std::string& path, std::vector<SourceArea>& areas, std::ostream& err)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << "Kunde inte öppna områdeslistan " << path << "\n";
        return false;
    }
    std::string error;
    if (!ReadSourceAreas(in, areas, error)) {
        err << error << "\n";
        return false;
    }
    return true;
}

// Writes beside the target and renames, so an interrupted run never leaves half a file.
bool writeWhole(const std::filesystem::path& path, const std::string& text, std::ostream& err)
{
    // The temporary name is the target's full path plus ".tmp", for example areas.csv.tmp in the
    // same folder, so the rename stays within one folder.
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f << text;
        // Flushing before the state check makes a failed write of buffered text show up in `f`
        // while the file is still open.
        f.flush();
        if (!f) {
            err << "Kunde inte skriva " << temp.string() << "\n";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        err << "Kunde inte byta namn på " << temp.string() << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

// The three files into the folder `dir`; false after a complaint on `err`.
bool writeFiles(const std::filesystem::path& dir, const SeedFiles& files, std::ostream& err)
{
    // The && chain writes the files in this order and stops at the first failure, so files written
    // earlier may already have been replaced. observation_model.csv is written only when its text
    // is non-empty.
    return writeWhole(dir / "areas.csv", files.areas, err) && writeWhole(dir / "statistics.csv", files.statistics, err)
           && writeWhole(dir / "ground_truth.csv", files.groundTruth, err)
           && (files.observationModel.empty() || writeWhole(dir / "observation_model.csv", files.observationModel, err));
}

} // namespace

int runGenerateSeed(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    SeedArgs s;
    if (!parseSeedArgs(args, s, out, err))
        return ExitUsage;
    if (s.help)
        return ExitOk;
    std::vector<SourceArea> areas;
    // The area list is read before the folder is created, so a bad list leaves the file system
    // untouched.
    if (!readAreaList(s.areasPath, areas, err))
        return ExitFailure;
    std::error_code ec;
    std::filesystem::create_directories(s.outDir, ec);
    if (ec) {
        err << "Kunde inte skapa mappen " << s.outDir << ": " << ec.message() << "\n";
        return ExitFailure;
    }

    SeedFiles files;
    // Only ArithmeticFault is caught here and turned into a failure exit. The simulation throws it
    // when a year's step fails.
    try {
        files = GenerateSeedData(areas, s.seed, s.options);
    } catch (const ArithmeticFault& f) {
        err << "Simuleringen misslyckades: " << f.what() << "\n";
        return ExitFailure;
    }
    if (!writeFiles(std::filesystem::path(s.outDir), files, err))
        return ExitFailure;
    out << "Skrev " << areas.size() << " områden, " << SeedFirstYear << "-" << SeedLastYear << ", till "
        << s.outDir << "\n";
    return ExitOk;
}

} // namespace ravik::cli
