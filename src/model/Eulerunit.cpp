#include "model/Eulerunit.h"

#include "model/Rates.h"

#include <algorithm>
#include <cmath>

namespace ravik {

namespace {

// What the controller's rates hold fixed through one integration: the gain, the signal and the
// density control depend only on the simulated density, its target and the tick, which the
// integration does not change, so IntegrateStocks computes them once for its 16 evaluations of
// the rates; each evaluation recomputes only what the levels change, with the same arithmetic
// and the same faults, in the same order, as when it computed everything.
struct ControllerSignal
{
    double gain = 0;
    double control = 0;
    bool finite = true;
};

ControllerSignal controllerSignal(const ModelState& m)
{
    ControllerSignal c;
    const double half = 0.5 * m.TickCount;
    const double h2 = half * half;
    c.gain = h2 * h2 * h2;
    const double dev = m.SimulatedDensity - m.TargetWinterDensity;
    const double signal = dev * dev * dev * c.gain;
    c.finite = std::isfinite(signal);
    c.control = std::min(0.2, std::max(-1e20, signal));
    return c;
}

// The inflows of both stocks from the current levels, with the fixed part taken from `c`.
void applyRates(ModelState& m, const ControllerSignal& c)
{
    m.ControlGain = c.gain;
    TStock& density = m.Stocks[0];
    TStock& harvest = m.Stocks[1];
    density.input[0] = m.SimulatedDensity - density.Level;
    if (!c.finite)
        throw ArithmeticFault{"controller signal not finite"};
    m.DensityControl = c.control;
    m.DensityChange = checkedDiv(m.SimulatedDensity - density.Level, density.Level);
    // The harvest level cannot rise above 1.5 (a harvest rate of 0.5) but can always fall.
    if (harvest.Level > 1.5 && m.DensityControl > 0)
        harvest.input[0] = 0;
    else
        harvest.input[0] = m.DensityControl + m.DensityChange;
}

// The inflow of stock i at the current levels: the term applyRates puts into the stock's inflow,
// with the faults applyRates raises. A substep reads nothing else of an evaluation, and
// IntegrateStocks ends with a whole one that writes every field; so its 16 evaluations a year
// compute just the inflow. (A stock's terms are summed from +0, which would turn a -0 term into
// +0; no term here is ever -0: the simulated density is positive, the levels are never negative,
// and a difference of two equal numbers is +0.)
double inflowOf(const ModelState& m, const ControllerSignal& c, std::size_t i)
{
    const double density = m.Stocks[0].Level;
    const double toTarget = m.SimulatedDensity - density;
    if (!c.finite)
        throw ArithmeticFault{"controller signal not finite"};
    const double change = checkedDiv(m.SimulatedDensity - density, density);
    if (i == 0)
        return toTarget;
    if (m.Stocks[1].Level > 1.5 && c.control > 0)
        return 0.0;
    return c.control + change;
}

void clampLevel(TStock& s)
{
    if (s.Nonneg && s.Level < 0)
        s.Level = 0;
}

} // namespace

void ins(ModelState& m)
{
    applyRates(m, controllerSignal(m));
}

void IntegrateStocks(ModelState& m)
{
    const ControllerSignal c = controllerSignal(m);
    for (std::size_t i = 0; i < m.Stocks.size(); ++i) {
        for (int sub = 0; sub < 4; ++sub) {
            TStock& s = m.Stocks[i];
            s.X1 = s.Level;
            s.Eul1 = inflowOf(m, c, i);
            s.Level = s.X1 + s.Eul1 / 4;
            clampLevel(s);
            s.Eul2 = inflowOf(m, c, i);
            s.Level = s.X1 + (s.Eul1 + s.Eul2) * 0.5 / 4;
            clampLevel(s);
        }
    }
    applyRates(m, c);
    for (TStock& s : m.Stocks)
        std::fill(s.Output.begin(), s.Output.end(), 0.0);
}

void ResetStocks(ModelState& m)
{
    m.Stocks.assign(2, TStock{});
    for (TStock& s : m.Stocks) {
        s.input.assign(1, 0.0);
        s.Output.assign(1, 0.0);
        s.Level = 1.0;
        s.Nonneg = true;
    }
}

} // namespace ravik
