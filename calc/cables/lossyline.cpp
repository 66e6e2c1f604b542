#include "calc/cables/lossyline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The phase constant of the line without loss, beta = omega / (c VF), per
// metre (SpeedOfLightMetresPerMicrosecond is in metres per microsecond, so MHz need no scaling).
double LosslessBeta(const TLine &line, double mhz) noexcept
{
    return 2 * std::numbers::pi * mhz / (SpeedOfLightMetresPerMicrosecond * line.VelocityFactor);
}

// A figure in dB per 100 ft, as nepers per metre.
double NepersPerMetre(double dbPer100Ft) noexcept
{
    return dbPer100Ft / (DecibelsPerNeper * MetresPer100Ft);
}

// exp(z) - 1, keeping the digits of a small z:
// e^x (cos y + j sin y) - 1 = (expm1(x) cos y - 2 sin^2(y/2)) + j e^x sin y,
// with cos y = 1 - 2 sin^2(y/2) and sin y = 2 sin(y/2) cos(y/2): one sine and
// cosine of y/2 and one exponential, as this runs at every frequency.
Complex ExpM1(Complex z) noexcept
{
    const double halfSine = std::sin(z.imag() / 2), halfCosine = std::cos(z.imag() / 2);
    const double twiceHalfSineSquared = 2 * halfSine * halfSine;
    const double expM1 = std::expm1(z.real());
    return {expM1 * (1 - twiceHalfSineSquared) - twiceHalfSineSquared,
            (expM1 + 1) * 2 * halfSine * halfCosine};
}

// The voltage and current at one point of the match, both divided by
// exp(LogScale) to keep them in range along a long lossy line.
struct TWave {
    Complex V;
    Complex I;
    double LogScale = 0;
};

// The wave at the near end of `metres` of a line, from the wave at its far
// end, by the line's two-port (ABCD) matrix
//   V1 = cosh(gl) V2 + Zc sinh(gl) I2,  I1 = sinh(gl) / Zc V2 + cosh(gl) I2
// (S. J. Orfanidis, Electromagnetic Waves and Antennas, ch. 11, the
// transmission matrix of a line segment).
void Through(TWave &wave, const TLineConstants &line, double metres) noexcept
{
    const Complex gammaLength = line.Gamma * metres;
    const TScaledHyperbolic h = ScaledHyperbolic(gammaLength);
    const Complex v = h.Cosh * wave.V + line.Zc * h.Sinh * wave.I;
    const Complex i = h.Sinh / line.Zc * wave.V + h.Cosh * wave.I;
    wave.V = v;
    wave.I = i;
    wave.LogScale += gammaLength.real();
}

// The power flowing through a point, P = 1/2 Re(V I*) (Pozar, Microwave
// Engineering, 4th ed., sec. 2.7, power flow on a lossy line), of the
// scaled wave.
double ScaledPower(const TWave &wave) noexcept
{
    return 0.5 * (wave.V * std::conj(wave.I)).real();
}

} // namespace

TScaledHyperbolic ScaledHyperbolic(Complex gammaLength) noexcept
{
    const Complex oneLessE = -ExpM1(-2.0 * gammaLength);
    return {1.0 - 0.5 * oneLessE, 0.5 * oneLessE};
}

TLineConstants LineConstants(const TLine &line, double mhz) noexcept
{
    const double beta = LosslessBeta(line, mhz);
    if (!line.Loss.Known)
        return {Complex(line.Ohms, 0), Complex(0, beta)};
    if (!(mhz > 0))
        return {Complex(NaN, NaN), Complex(NaN, NaN)};

    // Per metre: a low-loss line has alpha = R / (2 Z0) + G Z0 / 2 (Pozar,
    // Microwave Engineering, 4th ed., sec. 2.7, the low-loss line), so the
    // figure's sqrt(f) part gives R and its f part G.
    const double r = 2 * line.Ohms * NepersPerMetre(line.Loss.K1 * std::sqrt(mhz));
    const double g = 2 * NepersPerMetre(line.Loss.K2 * mhz) / line.Ohms;
    // L = Z0 / (c VF) and C = 1 / (Z0 c VF), so omega L = Z0 beta and
    // omega C = beta / Z0. A good conductor's surface impedance is
    // Rs (1 + j) (Pozar, sec. 1.7): its internal reactance equals R.
    const Complex z(r, r + line.Ohms * beta);
    const Complex y(g, beta / line.Ohms);
    // Zc = sqrt(Z / Y) and gamma = sqrt(Z Y) (Pozar, sec. 2.1),
    // taken as roots of Z and Y apart: both lie in the first quadrant, so
    // their quotient has a positive real part and their product positive
    // real and imaginary parts, with no branch cut in between.
    const Complex rootZ = std::sqrt(z), rootY = std::sqrt(y);
    return {rootZ / rootY, rootZ * rootY};
}

double EffectiveVelocityFactor(const TLine &line, double mhz) noexcept
{
    if (!line.Loss.Known)
        return line.VelocityFactor;
    // The phase velocity omega / beta (Pozar, sec. 2.1), as a fraction of c.
    return 2 * std::numbers::pi * mhz / (SpeedOfLightMetresPerMicrosecond * LineConstants(line, mhz).Gamma.imag());
}

double ModelMatchedLossDbPer100Ft(const TLine &line, double mhz) noexcept
{
    return LineConstants(line, mhz).Gamma.real() * DecibelsPerNeper * MetresPer100Ft;
}

Complex ThroughLossyLine(Complex load, const TLine &line, double metres, double mhz) noexcept
{
    return ThroughLossyLine(load, LineAt(line, mhz), metres);
}

TLineAtFrequency LineAt(const TLine &line, double mhz) noexcept
{
    // A line without a figure needs no constants: it takes the lossless path.
    return {line, mhz, line.Loss.Known ? LineConstants(line, mhz) : TLineConstants{}};
}

TLineSection SectionOf(const TLineAtFrequency &line, double metres) noexcept
{
    if (!line.Line.Loss.Known) {
        // cosh(j b l) = cos(b l) and sinh(j b l) = j sin(b l), bounded as they are.
        const double theta = ElectricalLength(metres, line.Line.VelocityFactor, line.MHz);
        return {Complex(line.Line.Ohms, 0), Complex(std::cos(theta), 0), Complex(0, std::sin(theta))};
    }
    const TScaledHyperbolic h = ScaledHyperbolic(line.Constants.Gamma * metres);
    return {line.Constants.Zc, h.Cosh, h.Sinh};
}

Complex ThroughLossyLine(Complex load, const TLineAtFrequency &line, double metres) noexcept
{
    if (!line.Line.Loss.Known)
        return ThroughLine(load, line.Line.Ohms, metres, line.Line.VelocityFactor, line.MHz);
    // Zin = Zc (ZL + Zc tanh gl) / (Zc + ZL tanh gl) (Pozar, sec. 2.7, the
    // terminated lossy line),
    // multiplied through by cosh(gl) exp(-gl) so that neither a long line nor
    // a quarter wave needs an infinite or overflowing term.
    const TLineSection s = SectionOf(line, metres);
    return s.Zc * (load * s.Cosh + s.Zc * s.Sinh) / (s.Zc * s.Cosh + load * s.Sinh);
}

TMatchAtFrequency LossyMatch(const TLine &z0Line, const TLine &z1Line, double l2Metres,
                             double l1Metres, Complex load, double mhz) noexcept
{
    TMatchAtFrequency out;
    if (!z0Line.Loss.Known && !z1Line.Loss.Known) {
        // Lossless lines: the lossless line equation as the rest of the
        // program has it, and no power lost.
        const Complex atJunction = ThroughLine(load, z0Line.Ohms, l1Metres, z0Line.VelocityFactor, mhz);
        out.InputOhms = ThroughLine(atJunction, z1Line.Ohms, l2Metres, z1Line.VelocityFactor, mhz);
        out.LossDb = 0;
        out.ReachesLoad = 100;
    } else {
        // The load's current taken as 1, or less where the load is large,
        // and carried back to the feed line through both sections.
        const double size = std::max(1.0, std::abs(load));
        TWave wave{load / size, Complex(1 / size, 0), 0};
        const double loadPower = ScaledPower(wave);
        Through(wave, LineConstants(z0Line, mhz), l1Metres);
        Through(wave, LineConstants(z1Line, mhz), l2Metres);
        out.InputOhms = wave.V / wave.I;
        // The true input power is this times exp(2 LogScale).
        const double inputPower = ScaledPower(wave);
        if (loadPower > 0 && inputPower > 0) {
            out.LossDb = 10 * std::log10(inputPower / loadPower) + DecibelsPerNeper * wave.LogScale;
            out.ReachesLoad = 100 * loadPower / inputPower * std::exp(-2 * wave.LogScale);
        } else if (loadPower == 0 && inputPower > 0) {
            out.LossDb = std::numeric_limits<double>::infinity();
            out.ReachesLoad = 0;
        } else {
            out.LossDb = NaN;
            out.ReachesLoad = NaN;
        }
    }
    out.InputReflection = Reflection(out.InputOhms, z0Line.Ohms);
    out.Swr = SwrOf(out.InputReflection);
    return out;
}
