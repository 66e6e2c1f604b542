#pragma once

// The band design's inner arithmetic, shared by the score of one design and
// the search over many: what the feed line sees of a load through two
// lossless sections, written for speed. Inline, for the two of them alone.

#include "calc/core/rf.h"

#include <cstddef>

namespace BandKernel {

// |Gamma|^2 at an SWR: Gamma = (S - 1) / (S + 1) (Pozar, Microwave
// Engineering, 4th ed., eq. 2.41 inverted).
inline double ReflectionSquaredAt(double swr)
{
    const double gamma = (swr - 1) / (swr + 1);
    return gamma * gamma;
}

// (aRe + j aIm) (bRe + j bIm), into a.
inline void MultiplyInto(double &aRe, double &aIm, double bRe, double bIm)
{
    const double re = aRe * bRe - aIm * bIm;
    aIm = aRe * bIm + aIm * bRe;
    aRe = re;
}

// The share of the band's width that one evenly spaced sample stands for by
// the trapezoid rule: half an interval at either edge, a whole one between.
inline double TrapezoidWeight(std::size_t k, std::size_t count)
{
    return (k == 0 || k + 1 == count) ? 0.5 : 1.0;
}

// The lossless two sections in the reflection domain: a Z0 section of
// electrical length t1 turns the load's reflection g (against Z0) to
// g e^{-2j t1}; the junction's reflection against Z1 is (g + rho) / (1 + rho g)
// with rho = (Z0 - Z1) / (Z0 + Z1) (the change of reference impedance of a
// reflection coefficient, from Gamma = (Z - Zc) / (Z + Zc), Pozar eq. 2.35);
// the Z1 section turns that by e^{-2j t2}; and back against Z0 it is
// (G - rho) / (1 - rho G). Written over the common divisor |1 + rho g|^2 as
// h / n, the feed line sees |h - rho n|^2 / |n - rho h|^2: one division.
struct TJunction {
    double HRe, HIm; // (g + rho) conj(1 + rho g), before the Z1 section's turn
    double N;        // |1 + rho g|^2
};

inline TJunction Junction(double gRe, double gIm, double rho)
{
    const double aRe = gRe + rho, aIm = gIm;
    const double bRe = 1 + rho * gRe, bIm = rho * gIm;
    return {aRe * bRe + aIm * bIm, aIm * bRe - aRe * bIm, bRe * bRe + bIm * bIm};
}

// |Gamma_in|^2 from the junction turned by (cRe, cIm), the Z1 section's e^{-2j t2}.
inline double FeedReflectionSquared(const TJunction &j, double cRe, double cIm, double rho)
{
    const double hRe = j.HRe * cRe - j.HIm * cIm;
    const double hIm = j.HRe * cIm + j.HIm * cRe;
    const double numRe = hRe - rho * j.N;
    const double denRe = j.N - rho * hRe, denIm = rho * hIm;
    return (numRe * numRe + hIm * hIm) / (denRe * denRe + denIm * denIm);
}

// |Gamma_in|^2 for a load reflection g, turned by e^{-2j t1} = (r1Re, r1Im)
// in the Z0 section and e^{-2j t2} = (r2Re, r2Im) in the Z1 section.
inline double FeedReflectionSquared(double gRe, double gIm, double r1Re, double r1Im, double r2Re, double r2Im,
                                    double rho)
{
    const double jRe = gRe * r1Re - gIm * r1Im, jIm = gRe * r1Im + gIm * r1Re;
    return FeedReflectionSquared(Junction(jRe, jIm, rho), r2Re, r2Im, rho);
}

// The same |Gamma_in|^2 in fewer operations, for the search, which asks for
// it at millions of designs: what depends on the load alone is worked out once
// per load. With G = g e^{-2j t1} (so |G| = |g|), A = G + rho, B = 1 + rho G
// and the Z1 section's turn c = e^{-2j t2} (|c| = 1), the feed line sees
// |A c - rho B|^2 / |B - rho A c|^2, and expanding both sizes gives
//   |Gamma_in|^2 = n / (n + K),
//   n = M + (1 - Re c) (B0 + X) + Y Im c,
// with X = 2 rho (1 + rho^2) Re G and Y = 2 rho (1 - rho^2) Im G, and per
// load M = |g|^2 (1 - rho^2)^2, B0 = 2 rho^2 (1 + |g|^2) and
// K = (1 - |g|^2) (1 - rho^2)^2 (above 0 for a load that is not Hopeless()).
// n comes out as a difference of terms of order 1, so it keeps about 1e-16 of
// them, not of itself: |Gamma_in|^2 to some 1e-12 of its value around an SWR
// of 1.2, which ranks designs as well, while the score of a design is worked
// out with FeedReflectionSquared() above.
struct TFeedTerms {
    double XRe = 0, XIm = 0; // X = XRe Re(e^{-2j t1}) - XIm Im(e^{-2j t1})
    double YRe = 0, YIm = 0; // Y = YRe Im(e^{-2j t1}) + YIm Re(e^{-2j t1})
    double M = 0, B0 = 0, K = 1;
};

inline TFeedTerms FeedTerms(double gRe, double gIm, double rho)
{
    const double size2 = gRe * gRe + gIm * gIm, q = 1 - rho * rho;
    const double x = 2 * rho * (1 + rho * rho), y = 2 * rho * q;
    return {x * gRe, x * gIm, y * gRe, y * gIm, size2 * q * q, 2 * rho * rho * (1 + size2), (1 - size2) * q * q};
}

// X and Y for the Z0 section's turn e^{-2j t1} = (r1Re, r1Im).
inline void FeedTurned(const TFeedTerms &t, double r1Re, double r1Im, double &x, double &y)
{
    x = t.XRe * r1Re - t.XIm * r1Im;
    y = t.YRe * r1Im + t.YIm * r1Re;
}

// |Gamma_in|^2 from X, Y and the Z1 section's turn, given as 1 - Re c and Im c.
inline double FeedReflectionSquared(const TFeedTerms &t, double x, double y, double oneLessCRe, double cIm)
{
    const double n = t.M + oneLessCRe * (t.B0 + x) + y * cIm;
    return n / (n + t.K);
}

// A load reflection the sections can do nothing for: |Gamma| of 1 or more
// stays so through lossless lines, an SWR that is infinite whatever the
// lengths.
inline bool Hopeless(Complex gamma)
{
    return !(Finite(gamma) && std::norm(gamma) < 1);
}

} // namespace BandKernel
