#include "calc/cables/cablemeasure.h"

#include "calc/core/constants.h"
#include "calc/cables/lossyline.h"
#include "calc/core/straightline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace {

namespace Limits = CableMeasureLimits;

constexpr double Pi = std::numbers::pi;

// Rounds of the loss fit against the line model; each takes the model's
// departure from k1 sqrt(f) + k2 f down by a factor of its relative size (a
// few per cent), so a handful settle it.
constexpr int LossFitRounds = 30;
constexpr double LossFitSettled = 1e-10;

// Open and short readings this close, |Zsc / Zoc - 1|, are the same reading:
// 1 - tanh^2(gamma l), about 4 exp(-2 Re gamma l), this small would put the
// far end more than 22 Np (190 dB) of round trip away.
constexpr double SameReadings = 1e-9;

bool InBand(double mhz)
{
    return mhz >= Limits::LowestMHz * (1 - Tuning::FrequencyTolerance)
           && mhz <= Limits::HighestMHz * (1 + Tuning::FrequencyTolerance);
}

bool PlausibleVelocityFactor(double vf)
{
    return vf >= Limits::LowestVelocityFactor && vf <= Limits::HighestVelocityFactor;
}

bool UsableReference(const TMeasurement &sweep)
{
    return PositiveFinite(sweep.ReferenceOhms);
}

// The points of a sweep inside the band, in increasing frequency; one out
// of order is left out rather than trusted.
std::vector<TMeasuredPoint> InBandPoints(const TMeasurement &sweep)
{
    std::vector<TMeasuredPoint> points;
    for (const TMeasuredPoint &p : sweep.Points)
        if (InBand(p.MHz) && (points.empty() || p.MHz > points.back().MHz))
            points.push_back(p);
    return points;
}

bool ReflectionsInReach(const std::vector<TMeasuredPoint> &points)
{
    return std::all_of(points.begin(), points.end(), [](const TMeasuredPoint &p) {
        return std::abs(p.Gamma) <= Limits::MostReflection; // false for a reflection that is not a number
    });
}

TCableMeasurement Refused(TCableRefusal why)
{
    TCableMeasurement result;
    result.Refusal = why;
    return result;
}

TCableMeasurement VelocityFactorRefused(double vf)
{
    TCableMeasurement result = Refused(TCableRefusal::VelocityFactorOutOfRange);
    result.VelocityFactor.Value = Finite(vf) ? vf : 0;
    return result;
}

double Median(std::vector<double> values)
{
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    double median = *middle;
    if (values.size() % 2 == 0)
        median = (median + *std::max_element(values.begin(), middle)) / 2;
    return median;
}

// The median of per-frequency values and their spread; values is not empty.
TRange RangeOf(const std::vector<double> &values)
{
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    return {Median(values), *lowest, *highest};
}

// ---------------------------------------------------------------- the loss

struct TLossFigures {
    double K1 = 0;
    double K2 = 0;
};

// Unweighted least squares for y = k1 sqrt(f) + k2 f with k2 >= 0 (normal
// equations of the two-term fit): the free fit, or, where that gives k2 < 0,
// k2 = 0 and k1 fitted alone. Needs at least one point.
TLossFigures FitLossFigures(const std::vector<double> &mhz, const std::vector<double> &db)
{
    double ss = 0, sf = 0, ff = 0, ys = 0, yf = 0;
    for (std::size_t i = 0; i < mhz.size(); ++i) {
        const double f = mhz[i], s = std::sqrt(f);
        ss += f;
        sf += s * f;
        ff += f * f;
        ys += db[i] * s;
        yf += db[i] * f;
    }
    const double det = ss * ff - sf * sf;
    if (det > 1e-12 * ss * ff) {
        const TLossFigures free{(ff * ys - sf * yf) / det, (ss * yf - sf * ys) / det};
        if (free.K2 >= 0)
            return free;
    }
    return {ys / ss, 0};
}

// The loss figures whose line model (calc/cables/lossyline.h) gives the measured
// matched losses. The model's loss is k1 sqrt(f) + k2 f less a little (the
// skin effect's internal inductance slows the wave and takes a share of its
// loss), so the fit is taken again on the measured losses less that
// departure until it settles.
TLossFigures FitLineModel(double ohms, double vf, const std::vector<double> &mhz,
                          const std::vector<double> &db)
{
    TLossFigures fit = FitLossFigures(mhz, db);
    std::vector<double> target(db.size());
    for (int round = 0; round < LossFitRounds && fit.K1 > 0; ++round) {
        const TLine line{ohms, vf, {.Known = true, .K1 = fit.K1, .K2 = fit.K2}};
        for (std::size_t i = 0; i < mhz.size(); ++i) {
            const double figure = fit.K1 * std::sqrt(mhz[i]) + fit.K2 * mhz[i];
            target[i] = db[i] - (ModelMatchedLossDbPer100Ft(line, mhz[i]) - figure);
        }
        const TLossFigures next = FitLossFigures(mhz, target);
        const double scale = std::abs(fit.K1) + std::abs(fit.K2);
        const bool settled =
            std::abs(next.K1 - fit.K1) + std::abs(next.K2 - fit.K2) <= LossFitSettled * scale;
        fit = next;
        if (settled)
            break;
    }
    return fit;
}

// ------------------------------------------------------ both ends measured

struct TLinePoint {
    double MHz = 0;
    Complex Zc; // characteristic impedance
    Complex GammaL; // gamma l, its imaginary part known only to a multiple of pi until unwrapped
    bool Passive = true; // both reflections at most 1: the point's loss can be trusted
};

// The line at each frequency both sweeps share in the band: from the open-
// and short-circuit input impedances, Zc = sqrt(Zoc Zsc) and gamma l =
// atanh(Zsc / Zc), for the input impedances of the line open and shorted at
// the far end are Zc coth(gamma l) and Zc tanh(gamma l) (Pozar, Microwave
// Engineering, 4th ed., sec. 2.7, the terminated lossy line). A
// frequency at which either impedance or the result is not finite (an open
// read as Gamma = 1 exactly, equal open and short readings) is left out.
std::vector<TLinePoint> LineFromBothEnds(const std::vector<TMeasuredPoint> &open, double openOhms,
                                         const std::vector<TMeasuredPoint> &shorted, double shortOhms)
{
    std::vector<TLinePoint> line;
    std::size_t i = 0, j = 0;
    while (i < open.size() && j < shorted.size()) {
        const TMeasuredPoint &o = open[i], &s = shorted[j];
        if (!SameFrequency(o.MHz, s.MHz)) {
            (o.MHz < s.MHz ? i : j) += 1;
            continue;
        }
        ++i;
        ++j;
        const Complex zoc = ImpedanceOf(o.Gamma, openOhms), zsc = ImpedanceOf(s.Gamma, shortOhms);
        // The principal root, Re Zc >= 0, the root of a passive line.
        const Complex zc = std::sqrt(zoc * zsc);
        const Complex gammaL = std::atanh(zsc / zc);
        if (!Finite(zoc) || !Finite(zsc) || !Finite(zc) || !Finite(gammaL))
            continue;
        // Open and short alike, tanh(gamma l) = 1 to rounding: the same sweep
        // given twice, or a far end well beyond what an analyser can see.
        // Such a reading says nothing of the line.
        if (std::abs(zsc / zoc - 1.0) < SameReadings)
            continue;
        if (!line.empty() && !(o.MHz > line.back().MHz))
            continue;
        line.push_back({o.MHz, zc, gammaL, std::abs(o.Gamma) <= 1 && std::abs(s.Gamma) <= 1});
    }
    return line;
}

TCableMeasurement FromBothEnds(double metres, double nominalVf, const std::vector<TMeasuredPoint> &open,
                               double openOhms, const std::vector<TMeasuredPoint> &shorted, double shortOhms)
{
    std::vector<TLinePoint> line = LineFromBothEnds(open, openOhms, shorted, shortOhms);
    if (line.size() < std::size_t(Limits::FewestFrequencies))
        return Refused(TCableRefusal::TooFewFrequencies);

    // atanh gives Im gamma l only to a multiple of pi. From one frequency to
    // the next the phase grows by about 2 pi df l / (c VF): the step taken is
    // the one of the measured steps (a multiple of pi apart) nearest that, so
    // that a step of more than half a wave is not read as a small one. A step
    // of a quarter wave or more leaves the choice in doubt.
    std::vector<double> mhz(line.size()), phase(line.size());
    mhz[0] = line[0].MHz;
    phase[0] = line[0].GammaL.imag();
    for (std::size_t k = 1; k < line.size(); ++k) {
        mhz[k] = line[k].MHz;
        const double expected = 2 * Pi * (mhz[k] - mhz[k - 1]) * metres / (SpeedOfLightMetresPerMicrosecond * nominalVf);
        const double step = expected + std::remainder(line[k].GammaL.imag() - phase[k - 1] - expected, Pi);
        if (!(step < Pi / 2))
            return Refused(TCableRefusal::PointsTooFarApart);
        phase[k] = phase[k - 1] + step;
    }
    // The whole multiple of pi: the phase grows from 0 at 0 Hz, so the
    // straight line through the phases meets 0 Hz nearest 0.
    const double turns = std::round(-FitStraightLine(mhz, phase).Intercept / Pi);
    for (std::size_t k = 0; k < line.size(); ++k)
        line[k].GammaL = {line[k].GammaL.real(), phase[k] + turns * Pi};

    TCableMeasurement result;
    std::vector<double> impedances, velocityFactors, lossMHz, lossDb;
    const TLinePoint *highest = nullptr;
    for (const TLinePoint &p : line) {
        const double w = 2 * Pi * p.MHz;
        const double beta = p.GammaL.imag(), alpha = p.GammaL.real();
        // Zc = Z (1 + a (1 - j)) to first order in the losses, a = alpha_c / beta, so Re Zc + Im Zc is Z;
        // likewise Im gamma - Re gamma is w / (c VF): the skin effect adds alpha_c to both parts of gamma.
        const double ohms = p.Zc.real() + p.Zc.imag();
        // A phase that has not grown from 0 gives no velocity factor (the
        // lowest frequencies of a short piece in the analyser's noise), and
        // no line has an impedance of 0 or less.
        if (!(beta > 0) || !(beta - alpha > 0) || !(ohms > 0))
            continue;
        impedances.push_back(ohms);
        velocityFactors.push_back(w * metres / (SpeedOfLightMetresPerMicrosecond * (beta - alpha)));
        result.MHz.push_back(p.MHz);
        result.EffectiveVelocityFactor.push_back(w * metres / (SpeedOfLightMetresPerMicrosecond * beta));
        result.CharacteristicOhms.push_back(p.Zc);
        const double db = alpha / metres * DecibelsPerNeper * MetresPer100Ft;
        result.LossDbPer100Ft.push_back(db);
        if (p.Passive) {
            lossMHz.push_back(p.MHz);
            lossDb.push_back(db);
        }
        highest = &p;
    }
    if (impedances.size() < std::size_t(Limits::FewestFrequencies))
        return Refused(TCableRefusal::TooFewFrequencies);

    result.VelocityFactor = RangeOf(velocityFactors);
    if (!PlausibleVelocityFactor(result.VelocityFactor.Value))
        return VelocityFactorRefused(result.VelocityFactor.Value);
    result.Impedance = RangeOf(impedances);
    result.HasImpedance = true;
    result.Frequencies = int(impedances.size());

    // The round trip at the highest frequency shows whether the loss stands
    // above the analyser's error, either way: a clear gain is no cable.
    const double roundTripDb = 2 * highest->GammaL.real() * DecibelsPerNeper;
    if (std::abs(roundTripDb) < Limits::LeastRoundTripLossDb) {
        result.TooShortForLoss = true;
        return result;
    }
    if (roundTripDb < 0 || lossMHz.empty())
        return Refused(TCableRefusal::NoPositiveLoss);
    const TLossFigures figures =
        FitLineModel(result.Impedance.Value, result.VelocityFactor.Value, lossMHz, lossDb);
    if (!(figures.K1 > 0) || !Finite(figures.K1) || !Finite(figures.K2))
        return Refused(TCableRefusal::NoPositiveLoss);
    result.K1 = figures.K1;
    result.K2 = figures.K2;
    result.HasLoss = true;
    return result;
}

// --------------------------------------------------------- one end measured

struct TResonance {
    double MHz = 0;
    bool Rising = false; // the reactance goes from negative to positive
};

// The frequencies where the input reactance crosses zero, found between
// neighbouring points by linear interpolation. X = 2 R0 Im Gamma / |1 - Gamma|^2
// has the sign of Im Gamma, which, unlike X, stays small and smooth through a
// parallel resonance, where X swings through large values (through a pole on
// a line without loss): interpolated there, X would put the zero anywhere
// between the points.
//
// On a dense sweep the analyser's noise makes Im Gamma cross zero back and
// forth around each resonance. Crossings closer together than mergeMHz are
// one group: an odd number of them is one resonance, at their mean, in the
// direction of the first; an even number is none (the reactance touched zero
// and turned back).
std::vector<TResonance> Resonances(const std::vector<TMeasuredPoint> &points, double mergeMHz)
{
    std::vector<TResonance> resonances;
    TResonance group;
    double sumMHz = 0, lastMHz = 0;
    int count = 0;
    const auto close = [&] {
        if (count % 2 == 1)
            resonances.push_back({sumMHz / count, group.Rising});
        count = 0;
        sumMHz = 0;
    };
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const double a = points[k].Gamma.imag(), b = points[k + 1].Gamma.imag();
        if ((a < 0) == (b < 0))
            continue;
        const double t = a / (a - b);
        const double mhz = points[k].MHz + t * (points[k + 1].MHz - points[k].MHz);
        if (count > 0 && !(mhz - lastMHz < mergeMHz))
            close();
        if (count == 0)
            group.Rising = a < 0;
        sumMHz += mhz;
        lastMHz = mhz;
        ++count;
    }
    close();
    return resonances;
}

// The odd (parity 1) or even (parity 0) whole number nearest x, at least 1.
double NearestWithParity(double x, int parity)
{
    const double m = 2 * std::round((x - parity) / 2) + parity;
    return m >= 1 ? m : (parity == 1 ? 1 : 2);
}

// The velocity factor from resonances at mhz[k] numbered m[k], beta l = m pi / 2,
// and the share of the phase the skin effect takes, q sqrt(f) (below).
// The skin effect's internal inductance slows the wave: to first order in
// R / (w L), gamma = sqrt((R (1 + j) + j w L) j w C) = j w / (c VF) + alpha_c (1 + j),
// so beta = w / (c VF) + alpha_c, with alpha_c in proportion to sqrt(f), and
// m = (4 l / (c VF)) f + q sqrt(f), q >= 0. Where three resonances or more
// allow it, both terms are fitted by least squares; otherwise, or where q
// comes out negative, the least-squares fit of f_m = (c VF / (4 l)) m, the
// velocity factor the resonances show, and q = 0.
struct TResonanceFit {
    double VelocityFactor = 0;
    double SkinPerRootMHz = 0; // q
};

TResonanceFit FitResonances(double metres, const std::vector<double> &mhz, const std::vector<double> &m)
{
    double ff = 0, fs = 0, ss = 0, mf = 0, ms = 0, fm = 0, mm = 0;
    for (std::size_t k = 0; k < mhz.size(); ++k) {
        const double f = mhz[k], s = std::sqrt(f);
        ff += f * f;
        fs += f * s;
        ss += f;
        mf += m[k] * f;
        ms += m[k] * s;
        fm += f * m[k];
        mm += m[k] * m[k];
    }
    const double det = ff * ss - fs * fs;
    if (mhz.size() >= 3 && det > 1e-9 * ff * ss) {
        const double perMHz = (ss * mf - fs * ms) / det, q = (ff * ms - fs * mf) / det;
        if (q >= 0 && perMHz > 0)
            return {4 * metres / (SpeedOfLightMetresPerMicrosecond * perMHz), q};
    }
    return {4 * metres * fm / (SpeedOfLightMetresPerMicrosecond * mm), 0};
}

TCableMeasurement FromOneEnd(double metres, double nominalVf, const std::vector<TMeasuredPoint> &points,
                             bool openEnd)
{
    if (points.size() < 2)
        return Refused(TCableRefusal::TooFewFrequencies);
    double widestStep = 0;
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
        widestStep = std::max(widestStep, points[k + 1].MHz - points[k].MHz);
    // Neighbouring resonances are a quarter wave apart, c VF / (4 l) in frequency.
    const auto quarterWaveMHz = [metres](double vf) { return SpeedOfLightMetresPerMicrosecond * vf / (4 * metres); };

    // Points a quarter wave apart can hide resonances between them, as the
    // catalogue's velocity factor tells at once and the measured one after.
    if (widestStep >= quarterWaveMHz(nominalVf))
        return Refused(TCableRefusal::PointsTooFarApart);
    // Noise makes crossings far closer together than resonances are; a
    // quarter of the spacing the catalogue's velocity factor gives tells them
    // apart even where the catalogue is far out.
    const std::vector<TResonance> resonances = Resonances(points, quarterWaveMHz(nominalVf) / 4);
    if (resonances.empty())
        return Refused(TCableRefusal::TooShortForOneSweep);

    // Open at the far end, Zin = Zc coth(gamma l); shorted, Zc tanh(gamma l)
    // (Pozar, Microwave Engineering, 4th ed., sec. 2.7). With Zc real, Im Zin
    // = 0 where beta l = m pi / 2: open, the reactance rises through zero at
    // odd m (series resonance) and falls through it at even m (parallel);
    // shorted, the other way round. Zc's small imaginary part moves these
    // only to second order in the losses.
    const auto parityOf = [openEnd](const TResonance &r) { return (r.Rising == openEnd) ? 1 : 0; };

    // Which quarter wave each resonance is: neighbouring resonances are one
    // apart when the reactance crosses in turn up and down, two apart when a
    // crossing between them was missed. Resonances at m = m0, m0 + 1, ... lie
    // on a straight line in m through 0 Hz, which gives m0, whatever the
    // length typed; one resonance alone is numbered by the nominal velocity
    // factor.
    std::vector<double> offsets(resonances.size()), mhz(resonances.size());
    for (std::size_t k = 0; k < resonances.size(); ++k) {
        mhz[k] = resonances[k].MHz;
        offsets[k] = k == 0 ? 0 : offsets[k - 1] + (resonances[k].Rising != resonances[k - 1].Rising ? 1 : 2);
    }
    double first = 0;
    if (resonances.size() == 1) {
        first = 4 * metres * mhz[0] / (SpeedOfLightMetresPerMicrosecond * nominalVf);
    } else {
        const TStraightLine byNumber = FitStraightLine(offsets, mhz);
        first = byNumber.Intercept / byNumber.Slope;
    }
    const double m0 = NearestWithParity(first, parityOf(resonances[0]));

    std::vector<double> numbers(resonances.size());
    for (std::size_t k = 0; k < resonances.size(); ++k)
        numbers[k] = m0 + offsets[k];
    const TResonanceFit fit = FitResonances(metres, mhz, numbers);
    if (!PlausibleVelocityFactor(fit.VelocityFactor))
        return VelocityFactorRefused(fit.VelocityFactor);
    if (widestStep >= quarterWaveMHz(fit.VelocityFactor))
        return Refused(TCableRefusal::PointsTooFarApart);

    TCableMeasurement result;
    double lowest = fit.VelocityFactor, highest = fit.VelocityFactor;
    for (std::size_t k = 0; k < resonances.size(); ++k) {
        // beta l = m pi / 2 at f_m: the effective VF = w l / (c beta) = 4 l f_m / (m c); without the
        // skin effect's share, 4 l f_m / ((m - q sqrt(f_m)) c).
        result.MHz.push_back(mhz[k]);
        result.EffectiveVelocityFactor.push_back(4 * metres * mhz[k] / (numbers[k] * SpeedOfLightMetresPerMicrosecond));
        const double withoutSkin =
            4 * metres * mhz[k] / ((numbers[k] - fit.SkinPerRootMHz * std::sqrt(mhz[k])) * SpeedOfLightMetresPerMicrosecond);
        if (withoutSkin > 0 && Finite(withoutSkin)) {
            lowest = std::min(lowest, withoutSkin);
            highest = std::max(highest, withoutSkin);
        }
    }
    result.VelocityFactor = {fit.VelocityFactor, lowest, highest};
    result.Frequencies = int(resonances.size());
    return result;
}

} // namespace

TCableMeasurement MeasureCable(double lengthMetres, double nominalVelocityFactor, const TMeasurement *open,
                               const TMeasurement *shorted)
{
    if ((!open && !shorted) || (open && !UsableReference(*open)) || (shorted && !UsableReference(*shorted)))
        return Refused(TCableRefusal::NoSweep);
    if (!PlausibleVelocityFactor(nominalVelocityFactor))
        return VelocityFactorRefused(nominalVelocityFactor);
    // A length that is not a positive number makes every velocity factor 0.
    if (!PositiveFinite(lengthMetres))
        return VelocityFactorRefused(0);

    const std::vector<TMeasuredPoint> openPoints = open ? InBandPoints(*open) : std::vector<TMeasuredPoint>{};
    const std::vector<TMeasuredPoint> shortPoints =
        shorted ? InBandPoints(*shorted) : std::vector<TMeasuredPoint>{};
    if (!ReflectionsInReach(openPoints) || !ReflectionsInReach(shortPoints))
        return Refused(TCableRefusal::ReflectionAboveOne);

    if (open && shorted)
        return FromBothEnds(lengthMetres, nominalVelocityFactor, openPoints, open->ReferenceOhms, shortPoints,
                            shorted->ReferenceOhms);
    return open ? FromOneEnd(lengthMetres, nominalVelocityFactor, openPoints, true)
                : FromOneEnd(lengthMetres, nominalVelocityFactor, shortPoints, false);
}
