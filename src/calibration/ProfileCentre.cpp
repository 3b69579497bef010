#include "calibration/ProfileCentre.h"

#include <array>
#include <cmath>
#include <map>

namespace ravik {

namespace {

struct ProfilePoint
{
    double logDensity = 0, fall = 0;
};

// The lowest trial in each bin of the log density, among those within the cutoff.
std::vector<ProfilePoint> lowerEdge(const std::vector<EvaluatedTrial>& trials, double lowestNll, double cutoff,
                                    double binWidth)
{
    std::map<long, ProfilePoint> bins;
    for (const EvaluatedTrial& t : trials) {
        const double fall = t.terms.total - lowestNll;
        if (!t.feasible || !(t.lastWinterDensity > 0) || 2 * fall > cutoff)
            continue;
        const double u = std::log(t.lastWinterDensity);
        const auto [it, added] = bins.try_emplace(std::lround(u / binWidth), ProfilePoint{u, fall});
        if (!added && fall < it->second.fall)
            it->second = {u, fall};
    }
    std::vector<ProfilePoint> edge;
    for (const auto& [bin, p] : bins)
        edge.push_back(p);
    return edge;
}

// Least squares of fall = a·x² + b·x + c with x centred on the points' mean; returns {a, b} or
// none where the normal equations are singular.
std::optional<std::array<double, 2>> parabola(const std::vector<ProfilePoint>& points, double mean)
{
    // Sums of x^k (k = 0 … 4) and of fall·x^k (k = 0 … 2).
    std::array<double, 5> s{};
    std::array<double, 3> t{};
    for (const ProfilePoint& p : points) {
        const double x = p.logDensity - mean;
        double xk = 1;
        for (std::size_t k = 0; k < 5; ++k, xk *= x) {
            s[k] += xk;
            if (k < 3)
                t[k] += p.fall * xk;
        }
    }
    // The normal equations [s4 s3 s2; s3 s2 s1; s2 s1 s0]·(a b c) = (t2 t1 t0), by Gauss-Jordan.
    std::array<std::array<double, 4>, 3> m{{{s[4], s[3], s[2], t[2]}, {s[3], s[2], s[1], t[1]}, {s[2], s[1], s[0], t[0]}}};
    for (std::size_t i = 0; i < 3; ++i) {
        const double pivot = m[i][i];
        if (!(std::abs(pivot) > 1e-12))
            return std::nullopt;
        for (std::size_t j = 0; j < 3; ++j)
            if (j != i) {
                const double r = m[j][i] / pivot;
                for (std::size_t k = 0; k < 4; ++k)
                    m[j][k] -= r * m[i][k];
            }
    }
    return std::array<double, 2>{m[0][3] / m[0][0], m[1][3] / m[1][1]};
}

} // namespace

std::optional<double> ProfileCentre(const std::vector<EvaluatedTrial>& trials, double lowestNll, double cutoff,
                                    double binWidth)
{
    const std::vector<ProfilePoint> edge = lowerEdge(trials, lowestNll, cutoff, binWidth);
    if (edge.size() < 3)
        return std::nullopt;
    double mean = 0;
    for (const ProfilePoint& p : edge)
        mean += p.logDensity / static_cast<double>(edge.size());
    const auto ab = parabola(edge, mean);
    if (!ab || !((*ab)[0] > 0))
        return std::nullopt;
    const double vertex = mean - (*ab)[1] / (2 * (*ab)[0]);
    // The edge is ordered by bin, so its ends are the lowest and the highest density.
    if (vertex < edge.front().logDensity || vertex > edge.back().logDensity)
        return std::nullopt;
    return vertex;
}

EvaluatedTrial CentralTrial(const std::vector<EvaluatedTrial>& trials, double lowestNll, double cutoff,
                            double binWidth, double tieCutoff)
{
    const std::optional<double> centre = ProfileCentre(trials, lowestNll, cutoff, binWidth);
    EvaluatedTrial chosen;
    double chosenDistance = INFINITY, chosenNll = INFINITY;
    for (const EvaluatedTrial& t : trials) {
        if (!t.feasible || 2 * (t.terms.total - lowestNll) > tieCutoff)
            continue;
        const double distance = centre && t.lastWinterDensity > 0 ? std::abs(std::log(t.lastWinterDensity) - *centre) : 0;
        // Without a centre every distance is 0 and the lowest trial wins.
        if (distance < chosenDistance || (distance == chosenDistance && t.terms.total < chosenNll)) {
            chosen = t;
            chosenDistance = distance;
            chosenNll = t.terms.total;
        }
    }
    return chosen;
}

} // namespace ravik
