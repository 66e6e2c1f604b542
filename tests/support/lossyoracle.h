#pragma once

// The tests' own lossy line, written from the textbook and not from the
// program's code. Per metre, from a matched-loss figure k1 sqrt(f) + k2 f dB
// per 100 ft (f in MHz) split into a conductor part alpha_c and a dielectric
// part alpha_d in nepers per metre:
//   R = 2 Z alpha_c, G = 2 alpha_d / Z, L = Z / (c VF), C = 1 / (Z c VF),
//   the skin effect's internal inductance w L_int = R,
//   Z' = R + j (w L + w L_int), Y' = G + j w C,
//   Zc = sqrt(Z' / Y'), gamma = sqrt(Z' Y')
// (telegrapher's equations: Pozar, Microwave Engineering, 4th ed., sec. 2.1),
// and the input impedance of a line open or shorted at its far end,
// Zc coth(gamma l) and Zc tanh(gamma l) (Pozar, sec. 2.7). A connector in
// front of the cable is a short lossless line (tests/support/lineoracle.h).
// The sweeps it writes are what an analyser at the near end would read.

#include "calc/core/constants.h"
#include "calc/core/measurement.h"
#include "tests/support/lineoracle.h"

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>

namespace Oracle {

// 20 / ln 10 dB in a neper (of amplitude) and 30.48 m in 100 ft.
inline const double DbPerNeper = 20 / std::log(10.0);
inline constexpr double MetresPer100Ft = 30.48;

struct TLossyCable {
    double Ohms = 50;           // Z-infinity
    double VelocityFactor = 0.66;
    double K1 = 0;              // dB / 100 ft / sqrt(MHz)
    double K2 = 0;              // dB / 100 ft / MHz
    double Metres = 1;
};

struct TConnector {
    double Ohms = 50;
    double VelocityFactor = 0.7;
    double Metres = 0;
};

struct TPerMetre {
    Complex Zc;
    Complex Gamma;
};

// Zc and gamma per metre at mhz. Of the two roots of Z'Y', gamma is the one
// whose wave advances (Im gamma > 0): for a passive line that is also the
// one with Re gamma > 0, and it keeps a line with gain (negative figures)
// growing in the direction it runs. Zc takes the root with Re Zc > 0.
inline TPerMetre PerMetre(const TLossyCable &cable, double mhz)
{
    const double c = SpeedOfLightMetresPerMicrosecond * 1e6; // m/s
    const double w = 2 * std::numbers::pi * mhz * 1e6;
    const double alphaC = cable.K1 * std::sqrt(mhz) / (DbPerNeper * MetresPer100Ft);
    const double alphaD = cable.K2 * mhz / (DbPerNeper * MetresPer100Ft);
    const double r = 2 * cable.Ohms * alphaC;
    const double g = 2 * alphaD / cable.Ohms;
    const double l = cable.Ohms / (c * cable.VelocityFactor);
    const double cap = 1 / (cable.Ohms * c * cable.VelocityFactor);
    const Complex series(r, w * l + r), shunt(g, w * cap);
    Complex zc = std::sqrt(series / shunt);
    if (zc.real() < 0)
        zc = -zc;
    Complex gamma = std::sqrt(series * shunt);
    if (gamma.imag() < 0)
        gamma = -gamma;
    return {zc, gamma};
}

enum class TEnd { Open, Short };

// The impedance at the near end of the cable with its far end open or shorted.
inline Complex CableInput(const TLossyCable &cable, TEnd end, double mhz)
{
    const TPerMetre line = PerMetre(cable, mhz);
    const Complex t = std::tanh(line.Gamma * cable.Metres);
    return end == TEnd::Open ? line.Zc / t : line.Zc * t;
}

// The impedance at the near end of the cable with `load` at its far end,
// Zc (ZL + Zc tanh gl) / (Zc + ZL tanh gl), and the load at the far end that
// an impedance `seen` at the near end means,
// Zc (Zin - Zc tanh gl) / (Zc - Zin tanh gl) (Pozar, sec. 2.7).
inline Complex ThroughCable(Complex load, const TLossyCable &cable, double mhz)
{
    const TPerMetre line = PerMetre(cable, mhz);
    const Complex t = std::tanh(line.Gamma * cable.Metres);
    return line.Zc * (load + line.Zc * t) / (line.Zc + load * t);
}

inline Complex FarEndOfCable(Complex seen, const TLossyCable &cable, double mhz)
{
    const TPerMetre line = PerMetre(cable, mhz);
    const Complex t = std::tanh(line.Gamma * cable.Metres);
    return line.Zc * (seen - line.Zc * t) / (line.Zc - seen * t);
}

// A fixed-seed generator and its own mapping to [-1, 1), so that the noise
// is the same on every platform (std::mt19937's sequence is fixed by the
// standard; the library's distributions are not).
class TNoise {
public:
    explicit TNoise(std::uint32_t seed) : Generator(seed) {}
    double Next() { return double(Generator()) / 2147483648.0 - 1; }

private:
    std::mt19937 Generator;
};

struct TSweepPlan {
    double FromMHz = 1;
    double ToMHz = 30;
    double StepMHz = 0.1;
    double ReferenceOhms = 50;
    double Noise = 0;           // each part of Gamma moved by up to this much
    std::uint32_t Seed = 1;
};

// The sweep the analyser reads through the connector into the cable, its far
// end open or shorted.
inline TMeasurement CableSweep(const TLossyCable &cable, TEnd end, const TSweepPlan &plan,
                               const TConnector &connector = {})
{
    TMeasurement sweep;
    sweep.ReferenceOhms = plan.ReferenceOhms;
    TNoise noise(plan.Seed);
    const int count = int(std::lround((plan.ToMHz - plan.FromMHz) / plan.StepMHz)) + 1;
    sweep.Points.reserve(std::size_t(count));
    for (int k = 0; k < count; ++k) {
        const double mhz = plan.FromMHz + k * plan.StepMHz;
        Complex z = CableInput(cable, end, mhz);
        if (connector.Metres > 0)
            z = ThroughLine(z, connector.Ohms, connector.Metres, connector.VelocityFactor, mhz);
        Complex gamma = (z - plan.ReferenceOhms) / (z + plan.ReferenceOhms);
        const double re = noise.Next(), im = noise.Next();
        gamma += plan.Noise * Complex(re, im);
        sweep.Points.push_back({mhz, gamma});
    }
    return sweep;
}

} // namespace Oracle
