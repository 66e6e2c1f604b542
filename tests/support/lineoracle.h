#pragma once

// The tests' own lossless line, written from the textbook and not from the
// program's code: Zin = Zc (ZL + j Zc tan bl) / (Zc + j ZL tan bl)
// (Pozar, Microwave Engineering, 4th ed., eq. 2.44), b l = 2 pi l / (lambda VF).
// The speed of light comes from the program's header, whose value one test
// pins.

#include "calc/constants.h"

#include <cmath>
#include <complex>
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

// |Gamma| of an impedance on a line of impedance zc.
inline double ReflectionSize(Complex z, double zc)
{
    return std::abs((z - zc) / (z + zc));
}

} // namespace Oracle
