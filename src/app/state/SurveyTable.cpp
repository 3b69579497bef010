/*
 * Builds the survey table's rows from the user's own surveys and the server's, and converts
 * between a survey's CV and its 95 % log-normal interval. SurveyRows merges and orders the two
 * lists, and TableSurveys reuses it so the likelihood estimate sees exactly the rows shown.
 */
#include "app/state/SurveyTable.h"

#include "calibration/LikelihoodObjective.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace ravik {

namespace {

// The quantile of the standard normal distribution at 97.5 %.
constexpr double Z975 = 1.959963984540054;

// Year and method together decide whether an own survey hides a server one; density and CV play no
// part.
bool sameKind(const PopulationSurvey& a, const PopulationSurvey& b)
{
    return a.year == b.year && a.method == b.method;
}

} // namespace

std::vector<SurveyRow> SurveyRows(const SurveyTableState& table)
{
    std::vector<SurveyRow> rows;
    // Own surveys go in first, so after the stable sort an own survey precedes any row that
    // compares equal to it.
    for (const PopulationSurvey& s : table.own)
        rows.push_back({s, false});
    // A server survey is dropped when any own survey shares its year and method, whatever their
    // densities.
    for (const PopulationSurvey& s : table.server)
        if (std::none_of(table.own.begin(), table.own.end(), [&](const PopulationSurvey& o) { return sameKind(o, s); }))
            rows.push_back({s, true});
    // Stable: rows with equal year and method keep their input order (own, then server, each in
    // list order).
    std::stable_sort(rows.begin(), rows.end(), [](const SurveyRow& a, const SurveyRow& b) {
        return std::tuple(a.survey.year, static_cast<int>(a.survey.method))
               < std::tuple(b.survey.year, static_cast<int>(b.survey.method));
    });
    return rows;
}

std::vector<PopulationSurvey> TableSurveys(const SurveyTableState& table)
{
    std::vector<PopulationSurvey> out;
    for (const SurveyRow& r : SurveyRows(table))
        out.push_back(r.survey);
    return out;
}

std::pair<double, double> SurveyInterval95(const PopulationSurvey& survey)
{
    // The interval is symmetric on the log scale: the density times exp(±spread).
    const double spread = Z975 * SurveyLogSd(survey.cv);
    return {survey.density * std::exp(-spread), survey.density * std::exp(spread)};
}

double CvOfInterval95(double low, double high)
{
    // Reverses SurveyInterval95: half the log width over z, e.g. 50 to 200 gives ln 4 / 3.92 ≈
    // 0.354.
    const double sd = std::log(high / low) / (2 * Z975);
    // The log-normal CV from that log sd: sqrt(exp(0.125) − 1) ≈ 0.365 for the example above.
    return std::sqrt(std::exp(sd * sd) - 1);
}

} // namespace ravik
