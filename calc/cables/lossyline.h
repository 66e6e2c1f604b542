#pragma once

#include "calc/cables/coaxloss.h"
#include "calc/core/constants.h"
#include "calc/core/rf.h"

#include <numbers>

// Transmission lines with loss, built from a line's matched-loss figure:
// the line's constants at a frequency, the impedance seen through it, and a
// whole match (the Z1 section next to the feed line, the Z0 section next to
// the load) with the power it loses and the SWR the feed line sees. SI units
// per metre inside; frequencies in MHz where a name says so. A line whose
// figure is not known is lossless and gives exactly the lossless results.
// Nothing here allocates: it is meant to be called at thousands of
// frequencies in a row.

// Decibels in a neper of amplitude: 20 / ln 10 (about 8.686).
inline constexpr double DecibelsPerNeper = 20 / std::numbers::ln10;

// The length the loss figures are given per: 100 ft, in metres.
inline constexpr double MetresPer100Ft = 100 * MetresPerFoot;

// A line: its nominal (high-frequency) impedance Z-infinity in ohms, its
// velocity factor and its loss figure.
struct TLine {
    double Ohms = 0;
    double VelocityFactor = 0;
    TCableLoss Loss;
    bool operator==(const TLine &) const = default;
};

// A line the models can work with: an impedance above 0 and a velocity
// factor in (0, 1].
inline bool ValidLine(const TLine &line) noexcept
{
    return PositiveFinite(line.Ohms) && ValidVelocityFactor(line.VelocityFactor);
}

// A loss figure the lossy line can be built from: none, or finite parts
// that lose power rather than give it.
inline bool ValidLoss(const TCableLoss &loss) noexcept
{
    return !loss.Known || (Finite(loss.K1) && Finite(loss.K2) && loss.K1 >= 0 && loss.K2 >= 0);
}

// A line's characteristic impedance Zc (ohms) and propagation constant
// gamma = alpha + j beta (per metre) at one frequency.
struct TLineConstants {
    Complex Zc;
    Complex Gamma;
};

// Zc and gamma of the line at mhz (> 0). With loss, Zc is complex and rises
// above the nominal impedance towards low frequencies.
TLineConstants LineConstants(const TLine &line, double mhz) noexcept;

// The speed of the waves on the line as a fraction of c, omega / (c Im gamma):
// below the nominal velocity factor where the conductors' internal
// inductance slows them.
double EffectiveVelocityFactor(const TLine &line, double mhz) noexcept;

// The matched loss in dB per 100 ft that the model itself gives at mhz,
// Re(gamma) in dB per 100 ft: close to, but not the same as, the figure it
// was built from. 0 for a line without a figure.
double ModelMatchedLossDbPer100Ft(const TLine &line, double mhz) noexcept;

// The impedance seen through `metres` of the line at mhz, looking towards
// `load` (ohms). A long lossy line tends to Zc whatever the load.
Complex ThroughLossyLine(Complex load, const TLine &line, double metres, double mhz) noexcept;

// A line at one frequency, its constants worked out once for many lengths
// or loads there.
struct TLineAtFrequency {
    TLine Line;
    double MHz = 0;
    TLineConstants Constants;
};
TLineAtFrequency LineAt(const TLine &line, double mhz) noexcept;

// The same as above, for a line whose constants at the frequency are known.
Complex ThroughLossyLine(Complex load, const TLineAtFrequency &line, double metres) noexcept;

// cosh(gamma l) and sinh(gamma l), each multiplied by exp(-gamma l) so that
// a long lossy line cannot overflow them: with e = exp(-2 gamma l), these are
// (1 + e) / 2 and (1 - e) / 2, both at most 1 in size since Re gamma >= 0;
// 1 - e by expm1, so that a short section keeps its digits. The common
// factor drops out of every ratio taken of them.
struct TScaledHyperbolic {
    Complex Cosh;
    Complex Sinh;
};
TScaledHyperbolic ScaledHyperbolic(Complex gammaLength) noexcept;

// What a length of the line does at its frequency: Zc, and cosh(gamma l) and
// sinh(gamma l) both multiplied by exp(-gamma l), so that a long lossy line
// cannot overflow them (both at most 1 in size); for a line without a
// figure, Zc = Z, cos(beta l) and j sin(beta l). The line's two-port is
//   V1 = Cosh V2 + Zc Sinh I2,  I1 = Sinh / Zc V2 + Cosh I2
// up to the common factor.
struct TLineSection {
    Complex Zc;
    Complex Cosh;
    Complex Sinh;
};
TLineSection SectionOf(const TLineAtFrequency &line, double metres) noexcept;

// What the feed line sees of a whole match at one frequency.
struct TMatchAtFrequency {
    Complex InputOhms;       // at the feed line's end of the Z1 section
    Complex InputReflection; // of InputOhms against the feed line's nominal impedance
    double Swr = 0;          // from InputReflection, as an analyser there reads it
    double LossDb = 0;       // 10 log10(power into the match / power into the load)
    double ReachesLoad = 0;  // the share of the power into the match that reaches the load, %
};

// The match at mhz: l2Metres of z1Line next to the feed line, then l1Metres
// of z0Line next to the load; the feed line is z0Line, and InputReflection is
// taken against z0Line.Ohms. The loss is worked from the voltage and current
// at both ends. With two lines of no figure the loss is 0 dB and 100 % reaches
// the load. A load taking no power (a pure reactance) behind lossy lines
// loses everything: infinite dB, 0 %. An active load, or a zero or negative
// frequency, gives no loss to speak of (not a number).
TMatchAtFrequency LossyMatch(const TLine &z0Line, const TLine &z1Line, double l2Metres,
                             double l1Metres, Complex load, double mhz) noexcept;
