#pragma once

// The tests' own lossless line, reflection coefficient and standing-wave
// ratio, written from the textbook and not from the program's code:
// Zin = Zc (ZL + j Zc tan bl) / (Zc + j ZL tan bl) (Pozar, Microwave
// Engineering, 4th ed., eq. 2.44), b l = 2 pi l / (lambda VF).
// The speed of light comes from the program's header, whose value one test
// pins.

#include "calc/constants.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace Oracle {

using Complex = std::complex<double>;

// The free-space wavelength in metres at mhz.
inline double Lambda(double mhz)
{
    return SpeedOfLight / mhz;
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

} // namespace Oracle
