#pragma once

// What the tests of the band design share: the 80 m case (a dipole-like
// series RLC load swept at 1 kHz steps), the tests' own model of a load
// across a band, the feed line's SWR by the tests' own line equation, and the
// same through the tests' own lossy lines.
//
// The loads are the tests' own: a series RLC circuit, Z = R + j R Q (f/f0 -
// f0/f) (X = wL - 1/(wC) with L = R Q / w0 and C = 1 / (w0 R Q), any circuits
// text), swept as Gamma = (Z - 50) / (Z + 50), and typed loads. The feed
// line's reflection comes from the line equation in tests/support/lineoracle.h
// on the tests' own model of the sweep (Gamma linear between points).

#include "calc/band/bandcandidates.h"
#include "calc/band/bandload.h"
#include "calc/band/bandsearch.h"
#include "calc/core/measurement.h"
#include "tests/support/lineoracle.h"
#include "tests/support/lossyoracle.h"

#include <QtGlobal>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace BandFixtures {

using Complex = std::complex<double>;
constexpr double Pi = std::numbers::pi;
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr int EvenCount = 201;

// The 80 m case: a dipole-like load of 60 ohms and Q 13 at 3.75 MHz, swept
// at 1 kHz steps from 3.0 to 4.5 MHz, designed for 3.5 to 4.0 MHz.
constexpr double RlcOhms = 60, RlcQ = 13, RlcMHz = 3.75;
constexpr double BandLower = 3.5, BandUpper = 4.0, BandCentre = 3.75;

inline Complex SeriesRlc(double mhz, double r = RlcOhms, double q = RlcQ, double f0 = RlcMHz)
{
    return {r, r * q * (mhz / f0 - f0 / mhz)};
}

// Points every stepMHz from fromMHz to toMHz of a load z(f), against 50 ohms.
inline TMeasurement Sweep(double fromMHz, double toMHz, double stepMHz, const std::function<Complex(double)> &z)
{
    TMeasurement m;
    m.ReferenceOhms = 50;
    const int count = static_cast<int>(std::lround((toMHz - fromMHz) / stepMHz)) + 1;
    for (int k = 0; k < count; ++k) {
        const double mhz = fromMHz + stepMHz * k;
        m.Points.push_back({mhz, Oracle::Reflection(z(mhz), 50)});
    }
    return m;
}

inline const TMeasurement &Rlc80()
{
    static const TMeasurement sweep = Sweep(3.0, 4.5, 0.001, [](double f) { return SeriesRlc(f); });
    return sweep;
}

// The same with one point, at 3.751 MHz between two of the evenly spaced
// frequencies (3.7500 and 3.7525), reflecting far more: the band's worst lies
// there, Gamma being linear between points.
inline const TMeasurement &Spiked80()
{
    static const TMeasurement sweep = [] {
        TMeasurement m = Rlc80();
        for (TMeasuredPoint &p : m.Points)
            if (std::abs(p.MHz - 3.751) < 1e-9)
                p.Gamma = std::polar(0.95, 0.3);
        return m;
    }();
    return sweep;
}

// Two bands at once, as a fan dipole is: two series RLC branches in
// parallel, 50 ohms and Q 10 at 7.1 and at 14.2 MHz, which together
// resonate (X = 0, rising) at 7.12 and 14.15 MHz; swept at 5 kHz steps from
// 6.5 to 15 MHz and designed for 40 m and 20 m.
constexpr double FanLowMHz = 7.1, FanHighMHz = 14.2, FanOhms = 50, FanQ = 10;
inline Complex FanDipole(double mhz)
{
    const Complex a = SeriesRlc(mhz, FanOhms, FanQ, FanLowMHz), b = SeriesRlc(mhz, FanOhms, FanQ, FanHighMHz);
    return a * b / (a + b);
}

inline const TMeasurement &FanSweep()
{
    static const TMeasurement sweep = Sweep(6.5, 15.0, 0.005, FanDipole);
    return sweep;
}

struct TFanBand {
    double Lower, Upper;
};
inline const std::vector<TFanBand> FanBands{{7.0, 7.3}, {14.0, 14.35}};
// Where the lengths are given: the centre of the lowest band.
constexpr double FanReference = 7.15;

// The tests' own load across a band: a sweep as the tests model it, or one
// typed impedance.
struct TTestLoad {
    const TMeasurement *Measured = nullptr;
    Complex Typed;

    Complex At(double mhz) const
    {
        return Measured ? Oracle::SweepLoad(*Measured, mhz).value() : Typed;
    }
};

// The band's frequencies: 201 evenly spaced with both edges, and for a sweep
// its points strictly between the edges.
inline std::vector<double> EvenFrequencies(double lower, double upper)
{
    std::vector<double> f;
    for (int k = 0; k < EvenCount; ++k)
        f.push_back(lower + (upper - lower) * k / (EvenCount - 1));
    return f;
}

inline std::vector<double> BandFrequencies(const TTestLoad &load, double lower, double upper)
{
    std::vector<double> f = EvenFrequencies(lower, upper);
    if (load.Measured)
        for (const TMeasuredPoint &p : load.Measured->Points)
            if (p.MHz > lower * (1 + 1e-9) && p.MHz < upper * (1 - 1e-9))
                f.push_back(p.MHz);
    return f;
}

struct TLines {
    double Z0 = 50, VF0 = 0.66, Z1 = 75, VF1 = 0.75;
};

// The feed line's SWR through l2Metres of Z1 and l1Metres of Z0.
inline double OracleSwr(const TLines &lines, double l2Metres, double l1Metres, Complex load, double mhz)
{
    const Complex junction = Oracle::ThroughLine(load, lines.Z0, l1Metres, lines.VF0, mhz);
    const Complex feed = Oracle::ThroughLine(junction, lines.Z1, l2Metres, lines.VF1, mhz);
    return Oracle::Swr(Oracle::ReflectionSize(feed, lines.Z0));
}

// A length of a line given as wavelengths in it at the band's centre.
inline double Metres(double wavelengths, double vf)
{
    return wavelengths * Oracle::Lambda(BandCentre) * vf;
}

struct TOracleScore {
    double Worst = 0;
    double WorstMHz = 0;
    double Share = 0;
};

// The worst SWR over the band's frequencies, and the share of the band under
// the limit by the trapezoid rule over the evenly spaced ones.
inline TOracleScore OracleScore(const TTestLoad &load, double lower, double upper, const TLines &lines, double l2Metres,
                         double l1Metres, double limit)
{
    TOracleScore score;
    const std::vector<double> even = EvenFrequencies(lower, upper);
    double under = 0;
    for (std::size_t k = 0; k < even.size(); ++k)
        if (OracleSwr(lines, l2Metres, l1Metres, load.At(even[k]), even[k]) <= limit)
            under += (k == 0 || k + 1 == even.size()) ? 0.5 : 1;
    score.Share = under / (EvenCount - 1);
    for (const double f : BandFrequencies(load, lower, upper)) {
        const double swr = OracleSwr(lines, l2Metres, l1Metres, load.At(f), f);
        if (swr > score.Worst) {
            score.Worst = swr;
            score.WorstMHz = f;
        }
    }
    return score;
}

inline TWorkingValues WorkingLines(const TLines &lines)
{
    return {.Z0 = lines.Z0, .Z1 = lines.Z1, .RL = 0, .XL = 0, .VF0 = lines.VF0, .VF1 = lines.VF1};
}

inline TBandSamples Samples80()
{
    const TBandLoadOutcome outcome = ResolveBandLoad(Rlc80(), BandLower, BandUpper);
    if (outcome.Problem != TBandLoadProblem::None)
        qFatal("the 80 m band should be covered");
    return outcome.Samples;
}

inline TBandSearchSettings Settings80(TBandGoal goal)
{
    TBandSearchSettings settings;
    settings.Z0 = 50;
    settings.VF0 = 0.66;
    settings.Goal = goal;
    settings.SwrLimit = 2;
    settings.LongestWavelengths = 1;
    return settings;
}

// The 75 ohm cables of the catalogue, as one search.
inline TBandCandidates Catalogue75()
{
    TBandCandidates candidates = CatalogueCandidates(50);
    std::erase_if(candidates.Groups, [](const TBandCableGroup &g) { return g.Z1 != 75; });
    return candidates;
}

// The catalogue rows among lines, in their order.
inline std::vector<int> Indices(const std::vector<TLineChoice> &lines)
{
    std::vector<int> indices;
    for (const TLineChoice &line : lines)
        if (line.Source == TLineSource::Catalogue)
            indices.push_back(line.CatalogueIndex);
    return indices;
}

// ---------------------------------------------------------------------------
// Through lossy lines

// The tests' own lossy match: the load's voltage and current (1 A) carried
// back through l1 of the Z0 cable and l2 of the Z1 cable by each line's
// two-port, V1 = V2 cosh(gl) + I2 Zc sinh(gl), I1 = V2 sinh(gl) / Zc + I2
// cosh(gl) (Pozar, Microwave Engineering, 4th ed., Table 4.1 with sec. 2.7),
// on the lines of tests/support/lossyoracle.h; the SWR against the Z0
// cable's nominal impedance and the loss 10 log10(Pin / Pload), P = 1/2
// Re(V I*).
struct TOracleMatch {
    double Swr = 0;
    double LossDb = 0;
};

inline void ThroughCable(Complex &v, Complex &i, const Oracle::TLossyCable &cable, double metres, double mhz)
{
    const Oracle::TPerMetre line = Oracle::PerMetre(cable, mhz);
    const Complex gl = line.Gamma * metres;
    const Complex near = v * std::cosh(gl) + i * line.Zc * std::sinh(gl);
    i = v * std::sinh(gl) / line.Zc + i * std::cosh(gl);
    v = near;
}

inline TOracleMatch OracleLossyMatch(const Oracle::TLossyCable &z0, const Oracle::TLossyCable &z1, double l2Metres,
                              double l1Metres, Complex load, double mhz)
{
    Complex v = load, i = 1;
    ThroughCable(v, i, z0, l1Metres, mhz);
    ThroughCable(v, i, z1, l2Metres, mhz);
    return {Oracle::Swr(Oracle::ReflectionSize(v / i, z0.Ohms)),
            10 * std::log10((v * std::conj(i)).real() / load.real())};
}

// The reflection the feed line sees through the same, against the Z0 cable's
// nominal impedance.
inline Complex OracleFeedReflection(const Oracle::TLossyCable &z0, const Oracle::TLossyCable &z1, double l2Metres,
                                    double l1Metres, Complex load, double mhz)
{
    Complex v = load, i = 1;
    ThroughCable(v, i, z0, l1Metres, mhz);
    ThroughCable(v, i, z1, l2Metres, mhz);
    return Oracle::Reflection(v / i, z0.Ohms);
}

// The loss from the feed line to the load by the power balance of a source
// of EMF Vs and internal resistance Z0 (the Z0 cable's nominal impedance)
// driving the match: with the load's current 1 A carried back to V and I at
// the feed, Vs = V + Z0 I; the source offers |Vs|^2 / (8 Z0) to a load of
// Z0 (Pozar, Microwave Engineering, 4th ed., sec. 2.6, the conjugate match),
// and the load takes 1/2 Re ZL. In dB, 10 log10(offered / taken).
inline double OraclePowerBalanceDb(const Oracle::TLossyCable &z0, const Oracle::TLossyCable &z1, double l2Metres,
                                   double l1Metres, Complex load, double mhz)
{
    Complex v = load, i = 1;
    ThroughCable(v, i, z0, l1Metres, mhz);
    ThroughCable(v, i, z1, l2Metres, mhz);
    const Complex emf = v + z0.Ohms * i;
    return 10 * std::log10((std::norm(emf) / (8 * z0.Ohms)) / (0.5 * load.real()));
}

// The program's line for a test cable: no figure where both are 0.
inline TLine LineOf(const Oracle::TLossyCable &cable)
{
    const bool known = cable.K1 != 0 || cable.K2 != 0;
    return {cable.Ohms, cable.VelocityFactor, {known, cable.K1, cable.K2, false}};
}

// A typed load across a band, as the window's samples hold it.
inline TBandSamples TypedSamples(Complex load, double lower, double upper)
{
    TBandSamples samples;
    samples.LowerMHz = lower;
    samples.UpperMHz = upper;
    samples.CentreMHz = (lower + upper) / 2;
    for (const double f : EvenFrequencies(lower, upper))
        samples.Even.push_back({f, load});
    return samples;
}

} // namespace BandFixtures
