#pragma once

// What the tests of the design's maths share: the start-up lines, a design
// worked out for them, the feed line's view through a solution by the tests'
// own line equation, and measured loads written by the tests' own model.

#include "calc/match/design.h"
#include "calc/core/measurement.h"
#include "tests/support/lineoracle.h"

#include <complex>
#include <functional>
#include <numbers>

namespace DesignFixtures {

using Complex = std::complex<double>;

// The start-up cables, RG-58A (8259) for Z0 and RG-6 for Z1, and a load.
inline TWorkingValues StartUp(double rl = 100, double xl = 0)
{
    return {.Z0 = 50, .Z1 = 75, .RL = rl, .XL = xl, .VF0 = 0.66, .VF1 = 0.75};
}

// Design inputs that hold the working values `in`: the lines of the
// user's own, without loss figures, and the load.
inline void SetWorking(TDesignInputs &inputs, const TWorkingValues &in)
{
    inputs.Z0Line = UserDefinedLine(in.Z0, in.VF0);
    inputs.Z1Line = UserDefinedLine(in.Z1, in.VF1);
    inputs.RL = in.RL;
    inputs.XL = in.XL;
}

// The design of a typed load at mhz.
inline TDesignOutcome Outcome(const TWorkingValues &in, double mhz)
{
    TDesignInputs inputs;
    inputs.FreqMHz = mhz;
    SetWorking(inputs, in);
    return WorkOutDesign(inputs);
}

// The reflection the feed line sees through a solution's sections, `lines`
// giving Z0, Z1, VF0 and VF1, with `load` at the far end.
inline Complex OracleInput(const TWorkingValues &lines, const TDesignSolution &s, Complex load, double mhz)
{
    const Complex junction = Oracle::ThroughLine(load, lines.Z0, s.L1.Metres, lines.VF0, mhz);
    return Oracle::Reflection(Oracle::ThroughLine(junction, lines.Z1, s.L2.Metres, lines.VF1, mhz), lines.Z0);
}

// A series RLC circuit of 30 ohms and 2 uH resonant at 7.1 MHz:
// C = 1 / ((2 pi 7.1 MHz)^2 2 uH) = 251.24276840492404 pF.
inline Complex SeriesRlc(double mhz)
{
    const double r = 30, henries = 2e-6, farads = 2.5124276840492404e-10;
    const double w = 2 * std::numbers::pi * mhz * 1e6;
    return {r, w * henries - 1 / (w * farads)};
}

// A resistor, the same at every frequency.
inline std::function<Complex(double)> Resistor(double ohms)
{
    return [ohms](double) { return Complex(ohms, 0); };
}

// count points, from fromMHz to toMHz evenly, of a load z(f) against r0.
inline TMeasurement Sweep(double fromMHz, double toMHz, int count, double r0,
                          const std::function<Complex(double)> &z)
{
    TMeasurement m;
    m.ReferenceOhms = r0;
    for (int k = 0; k < count; ++k) {
        const double f = fromMHz + (toMHz - fromMHz) * k / (count - 1);
        m.Points.push_back({f, Oracle::Reflection(z(f), r0)});
    }
    return m;
}

} // namespace DesignFixtures
