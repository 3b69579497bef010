/*
 * Parses the command-line options that shape the likelihood estimate, and the choice of method and
 * thread count. TakeLikelihoodOptions walks the arguments and sends each known option to its
 * reader in a static table. It then erases the option and its value from `args`, so later parsing
 * sees only what remains. --fit-mortality takes no value and is handled apart. Its effect is
 * applied after the walk, so --mortality wins whatever the order. TakeMethodOptions hands --method
 * and --threads to takeValueOptions with a single validating callback.
 */
#include "commands/LikelihoodArguments.h"

#include "calibration/EstimationLoop.h"
#include "shared/ArgumentParsing.h"

#include <cstddef>
#include <functional>
#include <map>
#include <ostream>

namespace ravik::cli {

const char* const LikelihoodUsage =
    "  --observations proportional|saturating\n"
    "                  hur älgobs per mantimme följer tätheten i sannolikhetsskattningen:\n"
    "                  proportionellt (standard) eller mättat vid höga tätheter.\n"
    "  --survey ÅR:TÄTHET:CV[:METOD]\n"
    "                  en inventering av vinterstammen (älgar per 1000 ha, CV som andel eller\n"
    "                  procent, metod flyginventering, spillningsinventering eller annan) som\n"
    "                  sannolikhetsskattningen tar med; kan upprepas.\n"
    "  --fit-mortality skattar också de vuxnas dödlighet (1 procentenhet under till 4 över\n"
    "                  områdets egen, svag prior); som standard är den fast som inläst.\n"
    "  --replay deterministic|window\n"
    "                  sannolikhetsskattningens återspelning: den egna utan slump (standard,\n"
    "                  utan den klassiska skattningen före) eller fönstrets med jakten, efter\n"
    "                  den klassiska skattningen (som förut).\n"
    "  --capacity-walk SD\n"
    "                  låter bärkraftens förlopp böja sig som en slumpvandring med\n"
    "                  standardavvikelsen SD per år (logskala); 0: rak trend.\n"
    "  --trend-prior SD en svag prior (normal kring 0, SD reglagesteg per år) på bärkraftens\n"
    "                  trend; som standard ingen.\n"
    "  För mätningar mot en känd sanning: --mortality KO:TJUR:KALV_SOMMAR:KALV_VINTER (procent,\n"
    "  fast), --half-saturation H, --noise OBS:KALV:TJUR (kända brusnivåer), --capacity-trend T.\n";

namespace {

// "A:B:…" as `count` reals.
bool reals(const std::string& text, std::size_t count, std::vector<double>& out)
{
    // Splits on ':' and parses each field. The loop runs to text.size() inclusive so the last
    // field is parsed at the end. "1:2:3:4" with count 4 succeeds; "1:2:3" fails on the size check
    // even when every field parses.
    out.clear();
    std::string field;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ':') {
            double v = 0;
            if (!parseReal(field, v))
                return false;
            out.push_back(v);
            field.clear();
        } else {
            field += text[i];
        }
    }
    return out.size() == count;
}

bool readReplay(const std::string& v, LikelihoodEstimateSettings& s, std::ostream& err)
{
    if (v != "deterministic" && v != "window") {
        err << "Återspelningen är deterministic eller window: " << v << "\n";
        return false;
    }
    // Only the two listed words are accepted, and "window" is the only one that selects Window.
    s.replay = v == "window" ? LikelihoodReplay::Window : LikelihoodReplay::Deterministic;
    return true;
}

bool readCapacityWalk(const std::string& v, LikelihoodEstimateSettings& s, std::ostream& err)
{
    // parseReal writes straight into the settings. A negative walk standard deviation is refused;
    // 0 means a straight trend.
    if (!parseReal(v, s.course.yearlySd) || s.course.yearlySd < 0) {
        err << "Bärkraftens slumpvandring ska vara en standardavvikelse per år, minst 0: " << v << "\n";
        return false;
    }
    return true;
}

using OptionReader = std::function<bool(const std::string&, LikelihoodEstimateSettings&, std::ostream&)>;

const std::map<std::string, OptionReader>& readers()
{
    // The table is built once, on first use, and looked up by the exact option name. Each reader
    // returns false after writing its own complaint to err.
    static const std::map<std::string, OptionReader> r{
        {"--observations",
         [](const std::string& v, LikelihoodEstimateSettings& s, std::ostream& err) {
             if (v != "proportional" && v != "saturating") {
                 err << "Älgobs följer tätheten proportional eller saturating: " << v << "\n";
                 return false;
             }
             s.options.response = v == "saturating" ? ObservationResponse::Saturating : ObservationResponse::Proportional;
             return true;
         }},
        {"--survey",
         [](const std::string& v, LikelihoodEstimateSettings& s, std::ostream& err) {
             PopulationSurvey survey;
             std::string error;
             if (!ParsePopulationSurvey(v, survey, error)) {
                 err << error << "\n";
                 return false;
             }
             s.surveys.push_back(survey);
             return true;
         }},
        {"--mortality",
         [](const std::string& v, LikelihoodEstimateSettings& s, std::ostream& err) {
             std::vector<double> m;
             // All four percentages must lie from 0 to 50. The int casts then truncate fractions
             // toward zero: 12.7 becomes 12.
             if (!reals(v, 4, m) || m[0] < 0 || m[1] < 0 || m[2] < 0 || m[3] < 0 || m[0] > 50 || m[1] > 50
                 || m[2] > 50 || m[3] > 50) {
                 err << "Dödligheten anges som KO:TJUR:KALV_SOMMAR:KALV_VINTER i procent: " << v << "\n";
                 return false;
             }
             s.mortality = {static_cast<int>(m[0]), static_cast<int>(m[1]), static_cast<int>(m[2]), static_cast<int>(m[3])};
             // Zeroing the range below and above keeps the given mortality fixed. This also makes
             // the fit-mortality step after the walk skip it, since the mortality is no longer the
             // default.
             s.adultMortalityBelow = s.adultMortalityAbove = 0;
             return true;
         }},
        {"--half-saturation",
         [](const std::string& v, LikelihoodEstimateSettings& s, std::ostream& err) {
             if (!parseReal(v, s.options.halfSaturation) || s.options.halfSaturation < 0) {
                 err << "Halvmättnadstätheten ska vara ett tal, minst 0: " << v << "\n";
                 return false;
             }
             return true;
         }},
        {"--noise",
         [](const std::string& v, LikelihoodEstimateSettings& s, std::ostream& err) {
             std::vector<double> n;
             // The noise levels must be strictly positive; 0 is refused.
             if (!reals(v, 3, n) || n[0] <= 0 || n[1] <= 0 || n[2] <= 0) {
                 err << "Brusnivåerna anges som OBS:KALV:TJUR, alla över 0: " << v << "\n";
                 return false;
             }
             s.options.obsNoise = n[0];
             s.options.calfNoise = n[1];
             s.options.bullNoise = n[2];
             return true;
         }},
        {"--replay", readReplay},
        {"--capacity-walk", readCapacityWalk},
        {"--trend-prior",
         [](const std::string& v, LikelihoodEstimateSettings& s, std::ostream& err) {
             if (!parseReal(v, s.search.trendPriorSd) || s.search.trendPriorSd < 0) {
                 err << "Trendens prior ska vara en standardavvikelse, minst 0: " << v << "\n";
                 return false;
             }
             return true;
         }},
        {"--capacity-trend",
         [](const std::string& v, LikelihoodEstimateSettings& s, std::ostream& err) {
             // The trend must lie within ±MaxCapacityTrend. fixedTrend records that it was given,
             // so it is held rather than estimated.
             if (!parseReal(v, s.trend) || s.trend < -MaxCapacityTrend || s.trend > MaxCapacityTrend) {
                 err << "Bärkraftens trend ska vara -15 till 15: " << v << "\n";
                 return false;
             }
             s.fixedTrend = true;
             return true;
         }},
    };
    return r;
}

} // namespace

bool TakeLikelihoodOptions(std::vector<std::string>& args, LikelihoodEstimateSettings& settings, std::ostream& err)
{
    // The command line estimates with the likelihood's own replay unless told otherwise.
    settings.replay = LikelihoodReplay::Deterministic;
    bool fitMortality = false;
    // i advances only past arguments that are not ours. After an erase, the next argument slides
    // into position i and is examined in the same place.
    for (std::size_t i = 1; i < args.size();) {
        if (args[i] == "--fit-mortality") {
            fitMortality = true;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const auto reader = readers().find(args[i]);
        if (reader == readers().end()) {
            ++i;
            continue;
        }
        // Every option in the table needs a following value; a trailing option is refused.
        if (i + 1 >= args.size()) {
            err << "Värde saknas efter " << args[i] << "\n";
            return false;
        }
        if (!reader->second(args[i + 1], settings, err))
            return false;
        // Removes the option and its value together, so nothing later sees them.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    // A mortality given with --mortality stays fixed.
    if (fitMortality && settings.mortality == MortalitySetting{}) {
        // Reached only when the mortality is still the default MortalitySetting, that is when no
        // --mortality was given. --fit-mortality then opens the fitted range around the area's own
        // adult mortality.
        settings.adultMortalityBelow = FittedAdultMortalityBelow;
        settings.adultMortalityAbove = FittedAdultMortalityAbove;
    }
    return true;
}

bool TakeMethodOptions(std::vector<std::string>& args, EstimateMethod& method, unsigned& threads, std::ostream& err)
{
    // One callback serves both options: an unknown --method word, or a thread count outside 1 to
    // 256 (or not an integer), is refused with its own message.
    const auto take = [&](const std::string& a, const std::string& v) {
        long long n = 0;
        if (a == "--method") {
            if (v == "classic")
                method = EstimateMethod::Classic;
            else if (v == "likelihood")
                method = EstimateMethod::Likelihood;
            else if (v == "both")
                method = EstimateMethod::Both;
            else {
                err << "Metoden ska vara classic, likelihood eller both: " << v << "\n";
                return false;
            }
        } else if (!parseInt(v, n) || n < 1 || n > 256) {
            err << "Antalet trådar ska vara 1 till 256: " << v << "\n";
            return false;
        } else {
            threads = static_cast<unsigned>(n);
        }
        return true;
    };
    // takeValueOptions finds --method and --threads in args and calls take with each one's value.
    return takeValueOptions(args, {"--method", "--threads"}, take, err);
}

} // namespace ravik::cli
