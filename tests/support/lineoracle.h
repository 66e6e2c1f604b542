#pragma once

// The tests' own lossless line, reflection coefficient and standing-wave
// ratio, written from the textbook and not from the program's code:
// Zin = Zc (ZL + j Zc tan bl) / (Zc + j ZL tan bl) (Pozar, Microwave
// Engineering, 4th ed., eq. 2.44), b l = 2 pi l / (lambda VF).
// The speed of light comes from the program's header, whose value one test
// pins. Also the load a measured sweep describes between its points.

#include "calc/core/constants.h"
#include "calc/core/measurement.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <optional>

namespace Oracle {

using Complex = std::complex<double>;

// The free-space wavelength in metres at mhz.
inline double Lambda(double mhz)
{
    return SpeedOfLightMetresPerMicrosecond / mhz;
}

// The impedance seen through `metres` of a line of impedance zc and velocity
// factor vf at mhz, looking towards `load`.
inline Complex ThroughLine(Complex load, double zc, double metres, double vf, double mhz)
{
    const double tanBl = std::tan(2 * std::numbers::pi * metres / (Lambda(mhz) * vf));
    const Complex j(0, 1);
    return zc * (load + j * zc * tanBl) / (zc + j * load * tanBl);
}

// The reflection coefficient of an impedance z on a line of impedance zc,
// Gamma = (Z - Zc) / (Z + Zc), and the impedance that has a given one,
// Z = Zc (1 + Gamma) / (1 - Gamma) (Pozar, Microwave Engineering, 4th ed.,
// eq. 2.35).
inline Complex Reflection(Complex z, double zc)
{
    return (z - zc) / (z + zc);
}

inline Complex Impedance(Complex gamma, double zc)
{
    return zc * (1.0 + gamma) / (1.0 - gamma);
}

// |Gamma| of an impedance on a line of impedance zc.
inline double ReflectionSize(Complex z, double zc)
{
    return std::abs(Reflection(z, zc));
}

// The standing-wave ratio (1 + |Gamma|) / (1 - |Gamma|) (Pozar, eq. 2.41);
// a reflection of 1 or more (an open circuit, an active load) has no standing
// wave ratio and counts as infinite here.
inline double Swr(double reflectionSize)
{
    return reflectionSize < 1 ? (1 + reflectionSize) / (1 - reflectionSize)
                              : std::numeric_limits<double>::infinity();
}

// A sweep's reflection coefficient at mhz as the sweep describes the load:
// a point's own within Tuning::FrequencyTolerance of it, linear in its real
// and imaginary parts between two points, nothing outside the sweep.
inline std::optional<Complex> SweepGamma(const TMeasurement &m, double mhz)
{
    const auto &p = m.Points;
    const auto near = [&](double at) { return std::abs(at - mhz) <= Tuning::FrequencyTolerance * mhz; };
    const auto above = std::lower_bound(p.begin(), p.end(), mhz,
                                        [](const TMeasuredPoint &a, double f) { return a.MHz < f; });
    if (above != p.end() && near(above->MHz))
        return above->Gamma;
    if (above != p.begin() && near((above - 1)->MHz))
        return (above - 1)->Gamma;
    if (above == p.begin() || above == p.end())
        return std::nullopt;
    const TMeasuredPoint &a = *(above - 1), &b = *above;
    return a.Gamma + (mhz - a.MHz) / (b.MHz - a.MHz) * (b.Gamma - a.Gamma);
}

// The sweep's load in ohms at mhz; nothing outside the sweep or for an open
// circuit (Gamma = 1).
inline std::optional<Complex> SweepLoad(const TMeasurement &m, double mhz)
{
    const std::optional<Complex> gamma = SweepGamma(m, mhz);
    if (!gamma || *gamma == Complex(1, 0))
        return std::nullopt;
    return Impedance(*gamma, m.ReferenceOhms);
}

} // namespace Oracle
