#pragma once

// What the tests of the build window share. A built match as an analyser
// at its input reads it, written by the tests' own lossy lines
// (tests/support/bandfixtures.h, lossyoracle.h): the load's voltage and
// current carried back through l1 of the Z0 cable and l2 of the Z1 cable,
// Z = V / I, and Gamma = (Z - R) / (Z + R) against the sweep's reference
// (Pozar, Microwave Engineering, 4th ed., eq. 2.35), with seeded noise added
// to each part of Gamma. Also the lengths of a design, by the textbook
// series-section formula.

#include "calc/core/measurement.h"
#include "tests/support/bandfixtures.h"

#include <QString>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <numbers>

namespace BuildFixtures {

using Complex = std::complex<double>;

// The impedance at the input of the match.
inline Complex BuiltInput(const Oracle::TLossyCable &z0, const Oracle::TLossyCable &z1, double l2Metres,
                          double l1Metres, Complex load, double mhz)
{
    Complex v = load, i = 1;
    BandFixtures::ThroughCable(v, i, z0, l1Metres, mhz);
    BandFixtures::ThroughCable(v, i, z1, l2Metres, mhz);
    return v / i;
}

struct TBuiltSweep {
    double FromMHz = 0;
    double ToMHz = 0;
    int Points = 201;
    double ReferenceOhms = 50;
    double Noise = 0;       // each part of Gamma moved by up to this much
    std::uint32_t Seed = 1;
};

// The sweep of the built match, l2Metres and l1Metres long, on `load(f)`.
inline TMeasurement BuiltSweep(const Oracle::TLossyCable &z0, const Oracle::TLossyCable &z1, double l2Metres,
                               double l1Metres, const std::function<Complex(double)> &load, const TBuiltSweep &plan)
{
    TMeasurement sweep;
    sweep.ReferenceOhms = plan.ReferenceOhms;
    Oracle::TNoise noise(plan.Seed);
    for (int k = 0; k < plan.Points; ++k) {
        const double mhz = plan.FromMHz + (plan.ToMHz - plan.FromMHz) * k / (plan.Points - 1);
        const Complex z = BuiltInput(z0, z1, l2Metres, l1Metres, load(mhz), mhz);
        Complex gamma = (z - plan.ReferenceOhms) / (z + plan.ReferenceOhms);
        const double re = noise.Next(), im = noise.Next();
        gamma += plan.Noise * Complex(re, im);
        sweep.Points.push_back({mhz, gamma});
    }
    return sweep;
}

// The two ways of matching a load zl on a z0 line with a z1 section
// (n = z1 / z0, r + jx = zl / z0):
//   tan^2(b l2) = ((r - 1)^2 + x^2) / (r (n - 1/n)^2 - (r - 1)^2 - x^2),
//   tan(b l1) = ((n - r/n) tan(b l2) + x) / (r + x n tan(b l2) - 1)
// (F. A. Regier, "Series-Section Transmission-Line Impedance Matching", QST,
// July 1978), solution 1 with the positive root and solution 2 with the
// negative, each angle taken in [0, pi); as lengths in metres at mhz.
struct TLengths {
    double L2 = 0;
    double L1 = 0;
};

inline TLengths Matched(Complex zl, double z0, double z1, double vf0, double vf1, double mhz, int solution)
{
    constexpr double pi = std::numbers::pi;
    const double r = zl.real() / z0, x = zl.imag() / z0, n = z1 / z0;
    const double t2 = (solution == 1 ? 1 : -1) * std::sqrt(((r - 1) * (r - 1) + x * x) /
                                                           (r * (n - 1 / n) * (n - 1 / n) - (r - 1) * (r - 1) - x * x));
    const double t1 = ((n - r / n) * t2 + x) / (r + x * n * t2 - 1);
    const auto angle = [](double t) { return std::fmod(std::atan(t) + pi, pi); };
    const auto metres = [mhz](double theta, double vf) { return theta / (2 * pi) * Oracle::Lambda(mhz) * vf; };
    return {metres(angle(t2), vf1), metres(angle(t1), vf0)};
}

} // namespace BuildFixtures
