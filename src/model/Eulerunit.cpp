#include "model/Eulerunit.h"

#include "model/Rates.h"

#include <algorithm>
#include <cmath>

namespace ravik {

void ins(ModelState& m)
{
    const double half = 0.5 * m.TickCount;
    const double h2 = half * half;
    m.ControlGain = h2 * h2 * h2;
    TStock& density = m.Stocks[0];
    TStock& harvest = m.Stocks[1];
    density.input[0] = m.SimulatedDensity - density.Level;
    const double dev = m.SimulatedDensity - m.TargetWinterDensity;
    const double signal = dev * dev * dev * m.ControlGain;
    if (!std::isfinite(signal))
        throw ArithmeticFault{"controller signal not finite"};
    m.DensityControl = std::min(0.2, std::max(-1e20, signal));
    m.DensityChange = checkedDiv(m.SimulatedDensity - density.Level, density.Level);
    // The harvest level cannot rise above 1.5 (a harvest rate of 0.5) but can always fall.
    if (harvest.Level > 1.5 && m.DensityControl > 0)
        harvest.input[0] = 0;
    else
        harvest.input[0] = m.DensityControl + m.DensityChange;
}

namespace {

double rateOf(ModelState& m, std::size_t i)
{
    ins(m);
    double r = 0;
    for (double v : m.Stocks[i].input)
        r += v;
    return r;
}

void clampLevel(TStock& s)
{
    if (s.Nonneg && s.Level < 0)
        s.Level = 0;
}

} // namespace

void IntegrateStocks(ModelState& m)
{
    for (std::size_t i = 0; i < m.Stocks.size(); ++i) {
        for (int sub = 0; sub < 4; ++sub) {
            TStock& s = m.Stocks[i];
            s.X1 = s.Level;
            s.Eul1 = rateOf(m, i);
            s.Level = s.X1 + s.Eul1 / 4;
            clampLevel(s);
            s.Eul2 = rateOf(m, i);
            s.Level = s.X1 + (s.Eul1 + s.Eul2) * 0.5 / 4;
            clampLevel(s);
        }
    }
    ins(m);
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
