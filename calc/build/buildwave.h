#pragma once

// The build room's inner arithmetic: the voltage and current carried along
// a line by its two-port matrix, and the reflection a feed sees of them.
// Shared by the tolerance of a design and the trim of a built one; inline,
// for the two of them alone.

#include "calc/cables/lossyline.h"
#include "calc/core/rf.h"

#include <cmath>
#include <limits>

namespace BuildWave {

// The voltage and current at one point of the match, in any common scale:
// only their ratio counts.
struct TWave {
    Complex V;
    Complex I;
};

// The wave at the near end of a line from the wave at its far end, by the
// line's two-port (ABCD) matrix
//   V1 = cosh(gl) V2 + Zc sinh(gl) I2,  I1 = sinh(gl) / Zc V2 + cosh(gl) I2
// (S. J. Orfanidis, Electromagnetic Waves and Antennas, ch. 11, the
// transmission matrix of a line segment).
inline TWave Through(const TWave &far, const TLineConstants &line, const TScaledHyperbolic &h)
{
    return {h.Cosh * far.V + line.Zc * h.Sinh * far.I, h.Sinh / line.Zc * far.V + h.Cosh * far.I};
}

inline TWave Through(const TWave &far, const TLineConstants &line, double metres)
{
    return Through(far, line, ScaledHyperbolic(line.Gamma * metres));
}

// A line seen from its near end against a real reference r: for the wave
// (V, I) at its far end, the reflection there is (P V + Q I) / (R V + S I),
// which is (V1 - r I1) / (V1 + r I1) by the line's two-port matrix (above)
// and Gamma = (Z - r) / (Z + r) (Pozar, Microwave Engineering, 4th ed.,
// eq. 2.35).
struct TFeed {
    Complex P, Q, R, S;
};

inline TFeed Feed(const TLineConstants &line, double metres, double reference)
{
    const TScaledHyperbolic h = ScaledHyperbolic(line.Gamma * metres);
    const Complex a = h.Cosh, b = line.Zc * h.Sinh, c = h.Sinh / line.Zc, d = h.Cosh;
    return {a - reference * c, b - reference * d, a + reference * c, b + reference * d};
}

// The numerator and the divisor of that reflection, in real parts: the
// inner loops run it thousands of times a sample.
struct TRatio {
    double NumRe, NumIm, DenRe, DenIm;
};

inline TRatio RatioOf(const TFeed &feed, double vRe, double vIm, double iRe, double iIm)
{
    const double pRe = feed.P.real(), pIm = feed.P.imag(), qRe = feed.Q.real(), qIm = feed.Q.imag();
    const double rRe = feed.R.real(), rIm = feed.R.imag(), sRe = feed.S.real(), sIm = feed.S.imag();
    return {pRe * vRe - pIm * vIm + qRe * iRe - qIm * iIm, pRe * vIm + pIm * vRe + qRe * iIm + qIm * iRe,
            rRe * vRe - rIm * vIm + sRe * iRe - sIm * iIm, rRe * vIm + rIm * vRe + sRe * iIm + sIm * iRe};
}

// |Gamma|^2 that the feed sees, |P V + Q I|^2 / |R V + S I|^2. A wave that
// leaves no finite ratio reads as a reflection beyond 1, an infinite SWR.
inline double ReflectionSquared(const TFeed &feed, double vRe, double vIm, double iRe, double iIm)
{
    const TRatio r = RatioOf(feed, vRe, vIm, iRe, iIm);
    const double g2 = (r.NumRe * r.NumRe + r.NumIm * r.NumIm) / (r.DenRe * r.DenRe + r.DenIm * r.DenIm);
    return std::isnan(g2) ? std::numeric_limits<double>::infinity() : g2;
}

inline double ReflectionSquared(const TFeed &feed, const TWave &wave)
{
    return ReflectionSquared(feed, wave.V.real(), wave.V.imag(), wave.I.real(), wave.I.imag());
}

} // namespace BuildWave
