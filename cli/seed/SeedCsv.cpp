/*
 * Turns the simulated area results into the texts of areas.csv, statistics.csv and
 * ground_truth.csv, plus observation_model.csv for the realistic set. The results are ordered by
 * county and area number. Each county's run of areas is preceded by a whole-county entry built by
 * aggregate, and a whole-country entry built from every area comes last. Each entry adds one line
 * to the area file and one line per year to the statistics and truth files. These go through three
 * string streams that writeHeaders fills first.
 */
#include "seed/SeedCsv.h"

#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "seed/Aggregation.h"
#include "seed/CountyProfiles.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

namespace ravik::cli::seed {

namespace {

// The code and names of the whole-country entry, and the name of each whole-county entry.
constexpr int NationalCode = 26;
const char* const NationalCountyName = "Nationellt";
const char* const NationalAreaName = "Hela landet";
const char* const CountyAreaName = "Län";

std::string real3(double x)
{
    return ServerReal(x);
}

std::string optionalReal(const std::optional<double>& x)
{
    // An absent value becomes an empty field, so every line keeps the same number of columns.
    return x ? real3(*x) : std::string();
}

std::string optionalInt(const std::optional<double>& x)
{
    return x ? std::to_string(Round(*x)) : std::string();
}

std::string ratio(double a, double b)
{
    // A zero or negative denominator gives an empty field; for example, an entry with no summer
    // cows gets no calves per cow.
    return b > 0 ? real3(a / b) : std::string();
}

void writeArea(std::ostringstream& areas, const AreaResult& a)
{
    const AreaPlan& p = a.plan;
    // Forest is whatever land is not open or built on. For example, 100000 ha of land with 5000,
    // 3000 and 2000 ha of open A, open B and urban land gives 90000 ha.
    const double forestHa = p.landHa - p.openAHa - p.openBHa - p.urbanHa;
    // Twelve fields, matching the header. The last one, the capacity trend, is always written as
    // 0.
    areas << p.county << ';' << p.number << ';' << p.name << ';' << p.countyName << ';' << Round(p.huntingHa) << ';'
          << Round(p.landHa) << ';' << Round(forestHa) << ';' << Round(p.openAHa) << ';' << Round(p.openBHa) << ';'
          << Round(p.urbanHa) << ';' << p.defaultCapacity << ";0\n";
}

void writeStatistics(std::ostringstream& out, const AreaResult& a)
{
    for (const YearRecord& y : a.years) {
        // Thirteen fields come first, then four weights, four traffic counts, wolves and bears, 23
        // in all like the header.
        out << a.plan.county << ';' << a.plan.number << ';' << y.year << ';' << y.tjur << ';' << y.ko << ';'
            << y.tjurkalv << ';' << y.kvigkalv << ';' << y.totalt << ';' << optionalReal(y.tjurobs) << ';'
            << optionalReal(y.reprod) << ';' << optionalReal(y.obs) << ';' << y.ungskog << ';' << y.regarea;
        for (const auto& w : y.weights)
            out << ';' << optionalInt(w);
        for (long long t : y.traffic)
            out << ';' << t;
        out << ';' << real3(y.varg) << ';' << real3(y.bjorn) << '\n';
    }
}

void writeTruth(std::ostringstream& out, const AreaResult& a, bool withParameters)
{
    const AreaPlan& p = a.plan;
    for (const TruthRecord& t : a.truth) {
        out << p.county << ';' << p.number << ';' << t.year << ';' << real3(t.winterTotal / t.kha) << ';'
            << real3(t.summerTotal / t.kha) << ';' << Round(t.winterTotal) << ';' << Round(t.summerTotal) << ';'
            << Round(t.harvest) << ';' << ratio(t.summerCalves, t.summerCows) << ';'
            << ratio(t.summerBulls, t.summerAdults) << ';' << real3(t.capacity) << ';' << real3(t.capacityDensity)
            << ';' << real3(t.youngForestShare) << ';';
        // Without parameters, the four semicolons leave the five parameter columns empty, so
        // aggregate lines still have the header's 18 fields.
        if (withParameters) {
            out << p.cowMortality << ';' << p.bullMortality << ';' << p.calfSummer << ';' << p.calfWinter << ';'
                << real3(t.harvestRate);
        } else {
            out << ";;;;";
        }
        out << '\n';
    }
}

// The three files as they are written, each begun with its header line.
struct SeedStreams
{
    std::ostringstream areas, statistics, truth;
};

void writeHeaders(SeedStreams& s)
{
    s.areas << "lan;afo;namn;lansnamn;jaktareal_ha;landareal_ha;skogsmark_ha;oppen_mark_a_ha;oppen_mark_b_ha;"
               "bebyggd_mark_ha;barkraft;barkraft_trend\n";
    s.statistics << "lan;afo;ar;tjur;ko;tjurkalv;kvigkalv;totalt;tjurobs;reprod;obs;ungskog_ha;regareal_ha;"
                    "slaktvikt_tjur;slaktvikt_ko;slaktvikt_tjurkalv;slaktvikt_kvigkalv;trafik_tjur;trafik_hondjur;"
                    "trafik_kalv;trafik_okand;vargrevir;bjornar\n";
    s.truth << "lan;afo;ar;vintertathet;sommartathet;vinterstam;sommarstam;avskjutning;kalv_per_ko;"
               "tjurandel;barkraft;barkraft_tathet;ungskog_procent;kododlighet;tjurdodlighet;"
               "kalvdodlighet_sommar;kalvdodlighet_vinter;avskjutningstakt\n";
}

// One entry's lines in the three files; an area's truth `withParameters` (its mortalities and
// harvest rate), an aggregate's without.
void writeEntry(SeedStreams& s, const AreaResult& a, bool withParameters)
{
    writeArea(s.areas, a);
    writeStatistics(s.statistics, a);
    writeTruth(s.truth, a, withParameters);
}

// The areas by county and number.
std::vector<std::size_t> outputOrder(const std::vector<AreaResult>& results)
{
    std::vector<std::size_t> order(results.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The sort key is county, then number. `results` is only read; only the index list is
    // reordered.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::pair(results[a].plan.county, results[a].plan.number)
               < std::pair(results[b].plan.county, results[b].plan.number);
    });
    return order;
}

// Each area's true observation model (realistic set): the half-saturation density (0:
// proportional), the log-normal noise of moose seen per hour and the standard deviations of the
// calves per cow and the bull share seen.
std::string observationModel(const std::vector<AreaResult>& results, const std::vector<std::size_t>& order)
{
    std::ostringstream s;
    s << "lan;afo;halvmattnad;obs_brus;kalv_brus;tjur_brus\n";
    for (std::size_t i : order) {
        const AreaPlan& p = results[i].plan;
        s << p.county << ';' << p.number << ';' << real3(p.halfSaturation) << ';' << real3(p.obsNoise) << ';'
          << real3(p.calfNoise) << ';' << real3(p.bullNoise) << '\n';
    }
    return s.str();
}

} // namespace

SeedFiles writeSeedFiles(const std::vector<AreaResult>& results)
{
    const std::vector<std::size_t> order = outputOrder(results);
    SeedStreams s;
    writeHeaders(s);
    std::vector<const AreaResult*> all;
    std::size_t k = 0;
    // Because the order is sorted by county, each county's areas form one run. The inner loop
    // takes that run and leaves k at the first area of the next county.
    while (k < order.size()) {
        const int county = results[order[k]].plan.county;
        std::vector<const AreaResult*> parts;
        for (; k < order.size() && results[order[k]].plan.county == county; ++k)
            parts.push_back(&results[order[k]]);
        writeEntry(s, aggregate(parts, county, findCounty(county)->name, CountyAreaName), false);
        for (const AreaResult* a : parts) {
            writeEntry(s, *a, true);
            // `all` collects every area once, in output order, for the national entry.
            all.push_back(a);
        }
    }
    writeEntry(s, aggregate(all, NationalCode, NationalCountyName, NationalAreaName), false);
    // Realistic output is recognised by a positive obsNoise on the first result, not by the
    // options. An empty result list gives no observation model.
    const bool realistic = !results.empty() && results.front().plan.obsNoise > 0;
    // The braced return fills SeedFiles in its member order: areas, statistics, groundTruth,
    // observationModel.
    return {s.areas.str(), s.statistics.str(), s.truth.str(), realistic ? observationModel(results, order) : ""};
}

} // namespace ravik::cli::seed
