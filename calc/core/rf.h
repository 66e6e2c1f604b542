#pragma once

// The small pieces of RF arithmetic every calculation here shares: the
// reflection coefficient and back, the SWR it gives, the lossless line
// equation and the tests that keep a result finite. SI units except where a
// name says MHz. Header-only, so that the file reader can use it without
// the rest of the maths.

#include "calc/core/constants.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

using Complex = std::complex<double>;

// Whether a number, or both parts of a complex number, are finite.
inline bool Finite(double value) noexcept
{
    return std::isfinite(value);
}

inline bool Finite(Complex value) noexcept
{
    return std::isfinite(value.real()) && std::isfinite(value.imag());
}

// Whether a number is finite and above 0: an impedance, a frequency, a length
// that can be worked with.
inline bool PositiveFinite(double value) noexcept
{
    return Finite(value) && value > 0;
}

// Whether a velocity factor is one a line can have: above 0, at most 1.
inline bool ValidVelocityFactor(double vf) noexcept
{
    return PositiveFinite(vf) && vf <= 1;
}

// Whether two frequencies are the same one, within Tuning::FrequencyTolerance
// of the larger.
inline bool SameFrequency(double aMHz, double bMHz) noexcept
{
    return std::abs(aMHz - bMHz) <= Tuning::FrequencyTolerance * std::max(std::abs(aMHz), std::abs(bMHz));
}

// The reflection coefficient of an impedance z on a line of impedance zc,
// Gamma = (z - zc) / (z + zc), and the impedance zc (1 + Gamma) / (1 - Gamma)
// that has it (Pozar, Microwave Engineering, 4th ed., eq. 2.35).
inline Complex Reflection(Complex z, double zc) noexcept
{
    return (z - zc) / (z + zc);
}

inline Complex ImpedanceOf(Complex gamma, double zc) noexcept
{
    return zc * (1.0 + gamma) / (1.0 - gamma);
}

// The standing-wave ratio (1 + |Gamma|) / (1 - |Gamma|) (Pozar, eq. 2.41).
// A reflection of 1 or more (an open circuit, an active load, a lossless load
// measured a hair above 1) or one that is not finite has no standing-wave
// ratio to speak of and reads as infinite, never as a negative number that
// would pass for a good match.
inline double SwrOf(double reflectionSize) noexcept
{
    if (!(reflectionSize < 1))
        return std::numeric_limits<double>::infinity();
    return (1 + reflectionSize) / (1 - reflectionSize);
}

inline double SwrOf(Complex gamma) noexcept
{
    // |Gamma| without hypot's care for overflow: a size that overflows is far
    // beyond 1 and reads as infinite either way.
    return Finite(gamma) ? SwrOf(std::sqrt(std::norm(gamma))) : std::numeric_limits<double>::infinity();
}

// The mismatch loss in dB, -10 log10(1 - |Gamma|^2): the share of the power
// a source matched to the line offers that a reflection sends back (the
// power delivered is P+ (1 - |Gamma|^2), Pozar, Microwave Engineering, 4th
// ed., sec. 2.3). Infinite at |Gamma| of 1 or more, or not a number.
inline double MismatchLossDb(double reflectionSquared) noexcept
{
    if (!(reflectionSquared < 1))
        return std::numeric_limits<double>::infinity();
    return -10 / std::numbers::ln10 * std::log1p(-std::max(reflectionSquared, 0.0));
}

// The impedance seen through an electrical length theta (radians) of a
// lossless line of impedance zc, looking towards `load`.
inline Complex ThroughAngle(Complex load, double zc, double theta) noexcept
{
    // Lossless line equation, Zin = Zc (ZL + j Zc tan bl) / (Zc + j ZL tan bl)
    // (Pozar, Microwave Engineering, 4th ed., eq. 2.44), multiplied through by
    // cos bl so that a quarter wave needs no infinite tangent.
    const Complex j(0, 1);
    const double c = std::cos(theta), s = std::sin(theta);
    return zc * (load * c + j * zc * s) / (zc * c + j * load * s);
}

// The electrical length, in radians, of `metres` of a line of velocity
// factor vf at freqMHz: b l = 2 pi f l / (c VF).
inline double ElectricalLength(double metres, double vf, double freqMHz) noexcept
{
    return 2 * std::numbers::pi * freqMHz * metres / (SpeedOfLightMetresPerMicrosecond * vf);
}

// The impedance seen through `metres` of a lossless line of impedance zc and
// velocity factor vf at freqMHz, looking towards `load` (ohms).
inline Complex ThroughLine(Complex load, double zc, double metres, double vf, double freqMHz) noexcept
{
    return ThroughAngle(load, zc, ElectricalLength(metres, vf, freqMHz));
}
