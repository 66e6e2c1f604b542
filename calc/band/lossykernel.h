#pragma once

// The band design's inner arithmetic through lossy lines, for its search: what
// the feed line sees of a load through a section of the Z1 line next to it
// and a section of the Z0 line next to the load, each with its loss, and the
// power that then reaches the load. The lossless kernel (feedreflection.h)
// with complex constants per sample, worked out once a search:
//
// - a section of length l turns a reflection taken against its own
//   characteristic impedance Zc(f) by exp(-2 gamma(f) l) (Pozar, Microwave
//   Engineering, 4th ed., sec. 2.7, the terminated lossy line); with l =
//   theta c VF / (2 pi fc) for an angle theta at the band's centre, that is
//   exp(-2 Q theta), Q = gamma(f) c VF / (2 pi fc) (j f / fc without loss);
// - the junction changes the reference impedance from Zc0 to Zc1: a
//   reflection g becomes (g + rho) / (1 + rho g), rho = (Zc0 - Zc1) / (Zc0 +
//   Zc1), and at the feed line from Zc1 to the nominal Z0 with sigma = (Zc1 -
//   Z0) / (Zc1 + Z0) (from Gamma = (Z - Zc) / (Z + Zc), Pozar eq. 2.35, for
//   a complex Zc as well);
// - the power into a point of reflection x against a complex Zc is, up to
//   |I|^2 / |1 - x|^2, Re(Zc (1 + x)(1 - x)*) = Rc (1 - |x|^2) - 2 Xc Im x
//   (P = 1/2 |I|^2 Re Z, Pozar sec. 2.7); with the line's current
//   I_in / I_L = e^{gamma l} (1 - x T) / (1 - x), T = e^{-2 gamma l}, a
//   section passes on W(x) |T| / W(x T) of the power into it.
//
// Everything here is a pure function of const inputs.

#include "calc/band/bandload.h"
#include "calc/band/feedreflection.h"
#include "calc/cables/lossyline.h"
#include "calc/core/constants.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace BandKernel {

// One frequency of the band as the lossy search takes it.
struct TLossySample {
    double GRe = 0, GIm = 0;         // the load's reflection against the Z0 line's Zc
    double RhoRe = 0, RhoIm = 0;     // the junction, from Zc0 to Zc1
    double SigmaRe = 0, SigmaIm = 0; // the feed line, from Zc1 to the nominal Z0
    double Q0Re = 0, Q0Im = 0;       // each line's gamma l per radian at the centre
    double Q1Re = 0, Q1Im = 0;
    double Rc0 = 0, Xc0 = 0, Rc1 = 0, Xc1 = 0; // each line's Zc
    // Rc0 (1 - |G|^2) - 2 Xc0 Im G: the power into the load, up to a factor
    // of its own; not above 0 for a load that takes no power.
    double LoadPower = 0;
    // Whether every constant is finite; a sample that is not counts as
    // infinite for every design.
    bool Usable = false;
};

// The band's samples for one pair of lossy lines.
struct TLossyBand {
    std::vector<TLossySample> Even;
    std::vector<double> Weight; // the trapezoid rule's, as in the lossless search
    // Along the even samples each section's turn changes by exp(-2 theta
    // (D + E_k)) from sample k to k + 1: D the mean step of Q, E_k the step's
    // departure from it, and MostE the largest |E_k| (infinite where a
    // sample is not usable).
    double D0Re = 0, D0Im = 0, D1Re = 0, D1Im = 0;
    std::vector<double> E0Re, E0Im, E1Re, E1Im;
    double MostE0 = 0, MostE1 = 0;
    // The measured points in runs (sweepruns.h): a run's first point turned
    // by exponentials, each next one on from the point before by its step's
    // factor, exp(-2 theta D) for the step's first change of Q along the run,
    // and a Taylor series for the small departure E of its own change from
    // that (the loss's part of Q is not linear in frequency); MostE is the
    // largest |E| along the run.
    struct TRunPoint {
        TLossySample Sample;
        double E0Re = 0, E0Im = 0, E1Re = 0, E1Im = 0;
        unsigned char Step = 0;
    };
    struct TRun {
        std::size_t Begin = 0, End = 0; // its points in RunPoints
        std::array<double, BandTuning::RunSteps> D0Re{}, D0Im{}, D1Re{}, D1Im{};
        std::size_t StepCount = 0;
        double MostE0 = 0, MostE1 = 0;
    };
    std::vector<TRun> Runs;
    std::vector<TRunPoint> RunPoints;
    // The measured points in no run, each turned on from the even sample
    // below by exp(-2 theta W), W = Q - Q_base; in increasing order of the
    // sample below.
    struct TExtra {
        std::size_t Base = 0;
        TLossySample Sample;
        double W0Re = 0, W0Im = 0, W1Re = 0, W1Im = 0;
    };
    std::vector<TExtra> Extras;
    double MostW0 = 0, MostW1 = 0;
};

// The band's constants for l2 of z1Line next to the feed line and l1 of
// z0Line next to the load, the mismatch taken against z0Line's nominal
// impedance, each angle at referenceMHz (the band's centre, or the lowest
// band's of several). The samples must be those of a resolved band.
TLossyBand PrepareLossyBand(const TBandSamples &samples, const TLine &z0Line, const TLine &z1Line,
                            double referenceMHz);
inline TLossyBand PrepareLossyBand(const TBandSamples &samples, const TLine &z0Line, const TLine &z1Line)
{
    return PrepareLossyBand(samples, z0Line, z1Line, samples.CentreMHz);
}

// What one design gives across the band.
struct TLossyFigures {
    double Worst2 = 0;     // the worst |Gamma_in|^2
    double WorstPower = 0; // with power: the worst P_available / P_load, infinite where none reaches it
    double Share = 0;      // the trapezoid weights of the even samples with |Gamma_in|^2 <= limit2
    // The share with each crossing of the limit placed between its samples
    // by linear interpolation of |Gamma_in|^2, in intervals.
    double Smooth = 0;
};

// The design of angles t2 (the Z1 section) and t1 (the Z0 section) at the
// band's centre, over the even samples and with `measured` the measured
// points too; with `power` the power as well.
TLossyFigures EvaluateLossy(const TLossyBand &band, double t2, double t1, double limit2, bool measured, bool power);

// exp(re + j im).
inline void ExpComplex(double re, double im, double &outRe, double &outIm)
{
    const double size = std::exp(re);
    outRe = size * std::cos(im);
    outIm = size * std::sin(im);
}

// A sample at the Z0 section's turn T0, before the Z1 section's: the
// junction's reflection against Zc1 as H / N, sigma N, and for the power
// the Z0 section's share and the junction's power form.
struct TLossyJunction {
    double HRe, HIm;   // g' + rho, g' = G T0
    double NRe, NIm;   // 1 + rho g'
    double SnRe, SnIm; // sigma N
    double N2;         // |N|^2
    double Ratio0;     // W0(g') / (|T0| W0(G)): power into the Z0 section over the load's
    double D;          // |N|^2 W1(H / N)
};

inline TLossyJunction LossyJunction(const TLossySample &s, double t0Re, double t0Im, bool power)
{
    TLossyJunction j{};
    const double gRe = s.GRe * t0Re - s.GIm * t0Im, gIm = s.GRe * t0Im + s.GIm * t0Re;
    j.HRe = gRe + s.RhoRe;
    j.HIm = gIm + s.RhoIm;
    j.NRe = 1 + s.RhoRe * gRe - s.RhoIm * gIm;
    j.NIm = s.RhoRe * gIm + s.RhoIm * gRe;
    j.SnRe = s.SigmaRe * j.NRe - s.SigmaIm * j.NIm;
    j.SnIm = s.SigmaRe * j.NIm + s.SigmaIm * j.NRe;
    j.N2 = j.NRe * j.NRe + j.NIm * j.NIm;
    if (power) {
        const double w0 = s.Rc0 * (1 - (gRe * gRe + gIm * gIm)) - 2 * s.Xc0 * gIm;
        const double t0 = std::sqrt(t0Re * t0Re + t0Im * t0Im);
        j.Ratio0 = s.LoadPower > 0 ? w0 / (t0 * s.LoadPower) : std::numeric_limits<double>::infinity();
        j.D = s.Rc1 * (j.N2 - (j.HRe * j.HRe + j.HIm * j.HIm)) - 2 * s.Xc1 * (j.HIm * j.NRe - j.HRe * j.NIm);
    }
    return j;
}

// |Gamma_in|^2 from the junction turned by the Z1 section's T1: with H' =
// H T1, the feed line sees (H' + sigma N) / (N + sigma H'). num2 and den2
// are the two sizes squared.
inline void LossyFeedParts(const TLossyJunction &j, const TLossySample &s, double t1Re, double t1Im, double &hRe,
                           double &hIm, double &num2, double &den2)
{
    hRe = j.HRe * t1Re - j.HIm * t1Im;
    hIm = j.HRe * t1Im + j.HIm * t1Re;
    const double numRe = hRe + j.SnRe, numIm = hIm + j.SnIm;
    const double denRe = j.NRe + s.SigmaRe * hRe - s.SigmaIm * hIm;
    const double denIm = j.NIm + s.SigmaRe * hIm + s.SigmaIm * hRe;
    num2 = numRe * numRe + numIm * numIm;
    den2 = denRe * denRe + denIm * denIm;
}

// num2 / den2, infinite where that is not a number.
inline double LossyQuotient(double num2, double den2)
{
    const double v = num2 / den2;
    return std::isnan(v) ? std::numeric_limits<double>::infinity() : v;
}

inline double LossyFeed2(const TLossyJunction &j, const TLossySample &s, double t1Re, double t1Im, double &hRe,
                         double &hIm, double &num2, double &den2)
{
    LossyFeedParts(j, s, t1Re, t1Im, hRe, hIm, num2, den2);
    return LossyQuotient(num2, den2);
}

// P_available / P_load: the Z0 section's share, the Z1 section's
// W1(H' / N) |N|^2 / (|T1| D), and the mismatch 1 - |Gamma_in|^2 =
// (den2 - num2) / den2; infinite where no power reaches the load.
inline double LossyPower(const TLossyJunction &j, const TLossySample &s, double t1Size, double hRe, double hIm,
                         double num2, double den2)
{
    const double w1 = s.Rc1 * (j.N2 - (hRe * hRe + hIm * hIm)) - 2 * s.Xc1 * (hIm * j.NRe - hRe * j.NIm);
    const double numerator = j.Ratio0 * w1 * den2;
    const double denominator = t1Size * j.D * (den2 - num2);
    const double f = numerator / denominator;
    return denominator > 0 && numerator > 0 && f < std::numeric_limits<double>::infinity()
               ? f
               : std::numeric_limits<double>::infinity();
}

} // namespace BandKernel
