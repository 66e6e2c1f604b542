#include "calc/band/lossykernel.h"

#include "calc/band/feedreflection.h"
#include "calc/band/sweepruns.h"
#include "calc/core/constants.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <numbers>

namespace BandKernel {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

bool FiniteAll(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The sample at mhz for the load there; metres0 and metres1 are each line's
// metres per radian at the reference.
TLossySample LossySample(const TLine &z0Line, const TLine &z1Line, double metres0, double metres1, double mhz,
                         Complex load)
{
    TLossySample s;
    const TLineConstants k0 = LineConstants(z0Line, mhz), k1 = LineConstants(z1Line, mhz);
    const Complex g = (load - k0.Zc) / (load + k0.Zc);
    const Complex rho = (k0.Zc - k1.Zc) / (k0.Zc + k1.Zc);
    const Complex sigma = (k1.Zc - z0Line.Ohms) / (k1.Zc + z0Line.Ohms);
    const Complex q0 = k0.Gamma * metres0, q1 = k1.Gamma * metres1;
    s.GRe = g.real();
    s.GIm = g.imag();
    s.RhoRe = rho.real();
    s.RhoIm = rho.imag();
    s.SigmaRe = sigma.real();
    s.SigmaIm = sigma.imag();
    s.Q0Re = q0.real();
    s.Q0Im = q0.imag();
    s.Q1Re = q1.real();
    s.Q1Im = q1.imag();
    s.Rc0 = k0.Zc.real();
    s.Xc0 = k0.Zc.imag();
    s.Rc1 = k1.Zc.real();
    s.Xc1 = k1.Zc.imag();
    s.LoadPower = s.Rc0 * (1 - std::norm(g)) - 2 * s.Xc0 * s.GIm;
    s.Usable = FiniteAll({s.GRe, s.GIm, s.RhoRe, s.RhoIm, s.SigmaRe, s.SigmaIm, s.Q0Re, s.Q0Im, s.Q1Re, s.Q1Im,
                          s.Rc0, s.Xc0, s.Rc1, s.Xc1, s.LoadPower});
    return s;
}

// e^z for |z| up to LossyExtraTurn: the Taylor series to z^terms by
// Horner's rule.
void ExpSeries(double zRe, double zIm, int terms, double &outRe, double &outIm)
{
    constexpr int most = BandTuning::LossySeriesTerms;
    static constexpr auto Reciprocals = [] {
        std::array<double, most + 1> r{};
        for (int n = 1; n <= most; ++n)
            r[std::size_t(n)] = 1.0 / n;
        return r;
    }();
    double re = 1, im = 0;
    for (int n = std::min(terms, most); n >= 1; --n) {
        // 1 + z (re + j im) / n
        const double r = Reciprocals[std::size_t(n)];
        const double nextRe = 1 + (zRe * re - zIm * im) * r, nextIm = (zRe * im + zIm * re) * r;
        re = nextRe;
        im = nextIm;
    }
    outRe = re;
    outIm = im;
}

// The terms the series needs for |z| up to `most` (at most LossyExtraTurn):
// up to the first, most^n / n!, below LossySeriesRemainder, and at most
// LossySeriesTerms.
int SeriesTerms(double most)
{
    double term = most;
    int n = 1;
    while (n < BandTuning::LossySeriesTerms && term > BandTuning::LossySeriesRemainder) {
        ++n;
        term *= most / n;
    }
    return n;
}

// e^z for the small departure of one step from the mean: 1 + z + z^2/2 + z^3/6,
// whose remainder is below LossyStepDeparture^4 / 24 (5e-14).
void ExpStep(double zRe, double zIm, double &outRe, double &outIm)
{
    // 1 + z (1 + z (1/2 + z/6))
    double re = 0.5 + zRe / 6, im = zIm / 6;
    MultiplyInto(re, im, zRe, zIm);
    re += 1;
    MultiplyInto(re, im, zRe, zIm);
    outRe = 1 + re;
    outIm = im;
}

// One line's turns along the even samples of a design: exp(-2 theta Q_k).
class TTurns {
public:
    TTurns(const TLossyBand &band, bool first, double theta)
        : Band(band), First(first), Theta(theta)
        , Stepping(2 * theta * (first ? band.MostE0 : band.MostE1) <= BandTuning::LossyStepDeparture)
    {
        const TLossySample &s = band.Even.front();
        ExpComplex(-2 * theta * (first ? s.Q0Re : s.Q1Re), -2 * theta * (first ? s.Q0Im : s.Q1Im), Re, Im);
        if (Stepping)
            ExpComplex(-2 * theta * (first ? band.D0Re : band.D1Re), -2 * theta * (first ? band.D0Im : band.D1Im),
                       MeanRe, MeanIm);
    }

    // On from sample k to k + 1.
    void Next(std::size_t k)
    {
        if (!Stepping) {
            const TLossySample &s = Band.Even[k + 1];
            ExpComplex(-2 * Theta * (First ? s.Q0Re : s.Q1Re), -2 * Theta * (First ? s.Q0Im : s.Q1Im), Re, Im);
            return;
        }
        double re, im;
        ExpStep(-2 * Theta * (First ? Band.E0Re[k] : Band.E1Re[k]), -2 * Theta * (First ? Band.E0Im[k] : Band.E1Im[k]),
                re, im);
        MultiplyInto(re, im, MeanRe, MeanIm);
        MultiplyInto(Re, Im, re, im);
    }

    // The turn of an extra point w past the current sample, by the series of
    // `terms` (0: the exponential).
    void Past(double wRe, double wIm, int terms, double &outRe, double &outIm) const
    {
        double re, im;
        if (terms > 0)
            ExpSeries(-2 * Theta * wRe, -2 * Theta * wIm, terms, re, im);
        else
            ExpComplex(-2 * Theta * wRe, -2 * Theta * wIm, re, im);
        outRe = Re * re - Im * im;
        outIm = Re * im + Im * re;
    }

    double Re = 1, Im = 0;

private:
    const TLossyBand &Band;
    bool First;
    double Theta;
    bool Stepping;
    double MeanRe = 1, MeanIm = 0;
};

// |Gamma_in|^2 at a sample, and with `power` P_available / P_load.
double SampleFigures(const TLossySample &s, double t0Re, double t0Im, double t1Re, double t1Im, bool power,
                     double &powerFactor)
{
    const TLossyJunction j = LossyJunction(s, t0Re, t0Im, power);
    double hRe, hIm, num2, den2;
    const double v = LossyFeed2(j, s, t1Re, t1Im, hRe, hIm, num2, den2);
    if (power)
        powerFactor = LossyPower(j, s, std::sqrt(t1Re * t1Re + t1Im * t1Im), hRe, hIm, num2, den2);
    return v;
}

// A measured point's part in a design's figures: its |Gamma_in|^2 (and with
// `power` its P_available / P_load) raises the worst. A point seldom does,
// so it is first compared without the division, num2 <= worst den2 (for a
// finite, positive den2), and divided only where it may.
inline void RaiseWorst(const TLossySample &s, double t0Re, double t0Im, double t1Re, double t1Im, bool power,
                       TLossyFigures &figures)
{
    if (!s.Usable) {
        figures.Worst2 = Infinity;
        if (power)
            figures.WorstPower = Infinity;
        return;
    }
    const TLossyJunction j = LossyJunction(s, t0Re, t0Im, power);
    double hRe, hIm, num2, den2;
    LossyFeedParts(j, s, t1Re, t1Im, hRe, hIm, num2, den2);
    if (!(den2 > 0 && den2 < Infinity && num2 <= figures.Worst2 * den2))
        figures.Worst2 = std::max(figures.Worst2, LossyQuotient(num2, den2));
    if (power)
        figures.WorstPower = std::max(
            figures.WorstPower, LossyPower(j, s, std::sqrt(t1Re * t1Re + t1Im * t1Im), hRe, hIm, num2, den2));
}

// The step of one section from a run's point to the next: the step's
// factor times e^z for the point's departure z from it, z small enough
// (|z| <= LossyStepDeparture) for the cubic series, or for 1 + z where
// |z| <= LossyLinearDeparture.
struct TRunStepper {
    std::array<double, BandTuning::RunSteps> Re{}, Im{};
    double Scale = 0; // -2 theta
    bool Linear = false;

    TRunStepper(const std::array<double, BandTuning::RunSteps> &dRe, const std::array<double, BandTuning::RunSteps> &dIm,
                std::size_t steps, double theta, double mostE)
        : Scale(-2 * theta), Linear(2 * theta * mostE <= BandTuning::LossyLinearDeparture)
    {
        for (std::size_t c = 0; c < steps; ++c)
            ExpComplex(Scale * dRe[c], Scale * dIm[c], Re[c], Im[c]);
    }

    // The turn at a point from the one before it, into (turnRe, turnIm).
    void Step(unsigned char c, double eRe, double eIm, double &turnRe, double &turnIm) const
    {
        double re, im;
        if (Linear) {
            // (1 + z) times the step's factor
            const double zRe = Scale * eRe, zIm = Scale * eIm;
            re = Re[c] + (zRe * Re[c] - zIm * Im[c]);
            im = Im[c] + (zRe * Im[c] + zIm * Re[c]);
        } else {
            ExpStep(Scale * eRe, Scale * eIm, re, im);
            MultiplyInto(re, im, Re[c], Im[c]);
        }
        MultiplyInto(turnRe, turnIm, re, im);
    }
};

// One run's points in the figures of a design of angles t2 and t1.
void RunFigures(const TLossyBand &band, const TLossyBand::TRun &run, double t2, double t1, bool power,
                TLossyFigures &figures)
{
    const TLossyBand::TRunPoint *points = band.RunPoints.data();
    const auto direct = [&](const TLossySample &s, double &t0Re, double &t0Im, double &t1Re, double &t1Im) {
        ExpComplex(-2 * t1 * s.Q0Re, -2 * t1 * s.Q0Im, t0Re, t0Im);
        ExpComplex(-2 * t2 * s.Q1Re, -2 * t2 * s.Q1Im, t1Re, t1Im);
    };
    double a0Re, a0Im, a1Re, a1Im;
    if (!(2 * t1 * run.MostE0 <= BandTuning::LossyStepDeparture &&
          2 * t2 * run.MostE1 <= BandTuning::LossyStepDeparture)) {
        for (std::size_t i = run.Begin; i < run.End; ++i) {
            direct(points[i].Sample, a0Re, a0Im, a1Re, a1Im);
            RaiseWorst(points[i].Sample, a0Re, a0Im, a1Re, a1Im, power, figures);
        }
        return;
    }
    const TRunStepper step0(run.D0Re, run.D0Im, run.StepCount, t1, run.MostE0);
    const TRunStepper step1(run.D1Re, run.D1Im, run.StepCount, t2, run.MostE1);
    direct(points[run.Begin].Sample, a0Re, a0Im, a1Re, a1Im);
    for (std::size_t i = run.Begin;;) {
        RaiseWorst(points[i].Sample, a0Re, a0Im, a1Re, a1Im, power, figures);
        if (++i == run.End)
            break;
        const TLossyBand::TRunPoint &p = points[i];
        step0.Step(p.Step, p.E0Re, p.E0Im, a0Re, a0Im);
        step1.Step(p.Step, p.E1Re, p.E1Im, a1Re, a1Im);
    }
}

} // namespace

TLossyBand PrepareLossyBand(const TBandSamples &samples, const TLine &z0Line, const TLine &z1Line,
                            double referenceMHz)
{
    TLossyBand band;
    const std::size_t count = samples.Even.size();
    if (count < 2)
        return band;
    // Metres per radian at the reference: l = theta c VF / (2 pi fc).
    const double perRadian = SpeedOfLightMetresPerMicrosecond / (2 * std::numbers::pi * referenceMHz);
    const double metres0 = perRadian * z0Line.VelocityFactor, metres1 = perRadian * z1Line.VelocityFactor;
    band.Even.reserve(count);
    band.Weight.reserve(count);
    bool usable = true;
    for (std::size_t k = 0; k < count; ++k) {
        const TBandSample &sample = samples.Even[k];
        band.Even.push_back(LossySample(z0Line, z1Line, metres0, metres1, sample.MHz, sample.Ohms));
        band.Weight.push_back(TrapezoidWeight(k, count));
        usable = usable && band.Even.back().Usable;
    }
    const TLossySample &first = band.Even.front(), &last = band.Even.back();
    const double steps = static_cast<double>(count - 1);
    band.D0Re = (last.Q0Re - first.Q0Re) / steps;
    band.D0Im = (last.Q0Im - first.Q0Im) / steps;
    band.D1Re = (last.Q1Re - first.Q1Re) / steps;
    band.D1Im = (last.Q1Im - first.Q1Im) / steps;
    for (std::size_t k = 0; k + 1 < count; ++k) {
        const TLossySample &a = band.Even[k], &b = band.Even[k + 1];
        band.E0Re.push_back(b.Q0Re - a.Q0Re - band.D0Re);
        band.E0Im.push_back(b.Q0Im - a.Q0Im - band.D0Im);
        band.E1Re.push_back(b.Q1Re - a.Q1Re - band.D1Re);
        band.E1Im.push_back(b.Q1Im - a.Q1Im - band.D1Im);
        band.MostE0 = std::max(band.MostE0, std::hypot(band.E0Re.back(), band.E0Im.back()));
        band.MostE1 = std::max(band.MostE1, std::hypot(band.E1Re.back(), band.E1Im.back()));
    }
    // A sample without finite constants breaks the chain of steps: each
    // sample is then turned on its own.
    if (!usable || !std::isfinite(band.MostE0) || !std::isfinite(band.MostE1))
        band.MostE0 = band.MostE1 = Infinity;

    const double width = (samples.UpperMHz - samples.LowerMHz) / steps;
    // A resolved band's measured points, in increasing order.
    std::vector<const TBandSample *> measured;
    for (const TBandSample &sample : samples.Measured)
        if (sample.MHz >= samples.LowerMHz && sample.MHz <= samples.UpperMHz)
            measured.push_back(&sample);
    std::vector<double> u(measured.size());
    for (std::size_t k = 0; k < measured.size(); ++k)
        u[k] = measured[k]->MHz / referenceMHz;
    const TSweepRuns split = SplitIntoRuns(u);
    const auto sampleOf = [&](std::size_t k) {
        return LossySample(z0Line, z1Line, metres0, metres1, measured[k]->MHz, measured[k]->Ohms);
    };
    const auto size = [](double re, double im) {
        const double h = std::hypot(re, im);
        return std::isfinite(h) ? h : Infinity;
    };

    for (const TSweepRun &r : split.Runs) {
        TLossyBand::TRun run;
        run.Begin = band.RunPoints.size();
        run.StepCount = r.StepCount;
        std::array<bool, BandTuning::RunSteps> seen{};
        for (std::size_t k = r.Begin; k < r.End; ++k) {
            TLossyBand::TRunPoint point;
            point.Sample = sampleOf(k);
            point.Step = split.StepOf[k];
            if (k > r.Begin) {
                const TLossySample &before = band.RunPoints.back().Sample, &s = point.Sample;
                const double d0Re = s.Q0Re - before.Q0Re, d0Im = s.Q0Im - before.Q0Im;
                const double d1Re = s.Q1Re - before.Q1Re, d1Im = s.Q1Im - before.Q1Im;
                const std::size_t c = point.Step;
                if (!seen[c]) {
                    seen[c] = true;
                    run.D0Re[c] = d0Re;
                    run.D0Im[c] = d0Im;
                    run.D1Re[c] = d1Re;
                    run.D1Im[c] = d1Im;
                }
                point.E0Re = d0Re - run.D0Re[c];
                point.E0Im = d0Im - run.D0Im[c];
                point.E1Re = d1Re - run.D1Re[c];
                point.E1Im = d1Im - run.D1Im[c];
                run.MostE0 = std::max(run.MostE0, size(point.E0Re, point.E0Im));
                run.MostE1 = std::max(run.MostE1, size(point.E1Re, point.E1Im));
            }
            // A point without finite constants breaks the chain: the run's
            // points are then each turned on their own.
            if (!point.Sample.Usable)
                run.MostE0 = run.MostE1 = Infinity;
            band.RunPoints.push_back(point);
        }
        run.End = band.RunPoints.size();
        band.Runs.push_back(run);
    }

    for (const std::size_t k : split.Strays) {
        TLossyBand::TExtra extra;
        extra.Base = std::min(static_cast<std::size_t>((measured[k]->MHz - samples.LowerMHz) / width), count - 2);
        extra.Sample = sampleOf(k);
        const TLossySample &base = band.Even[extra.Base];
        extra.W0Re = extra.Sample.Q0Re - base.Q0Re;
        extra.W0Im = extra.Sample.Q0Im - base.Q0Im;
        extra.W1Re = extra.Sample.Q1Re - base.Q1Re;
        extra.W1Im = extra.Sample.Q1Im - base.Q1Im;
        band.MostW0 = std::max(band.MostW0, size(extra.W0Re, extra.W0Im));
        band.MostW1 = std::max(band.MostW1, size(extra.W1Re, extra.W1Im));
        band.Extras.push_back(extra);
    }
    return band;
}

TLossyFigures EvaluateLossy(const TLossyBand &band, double t2, double t1, double limit2, bool measured, bool power)
{
    TLossyFigures figures;
    const std::size_t count = band.Even.size();
    if (count < 2)
        return {Infinity, Infinity, 0, 0};
    TTurns turn0(band, true, t1), turn1(band, false, t2);
    const double most0 = 2 * t1 * band.MostW0, most1 = 2 * t2 * band.MostW1;
    const int series0 = most0 <= BandTuning::LossyExtraTurn ? SeriesTerms(most0) : 0;
    const int series1 = most1 <= BandTuning::LossyExtraTurn ? SeriesTerms(most1) : 0;
    const std::size_t extras = measured ? band.Extras.size() : 0;
    std::size_t e = 0;
    double previous = Infinity;
    const auto look = [&](const TLossySample &s, double t0Re, double t0Im, double t1Re, double t1Im) {
        double powerFactor = Infinity;
        const double v = s.Usable ? SampleFigures(s, t0Re, t0Im, t1Re, t1Im, power, powerFactor) : Infinity;
        figures.Worst2 = std::max(figures.Worst2, v);
        if (power)
            figures.WorstPower = std::max(figures.WorstPower, powerFactor);
        return v;
    };
    for (std::size_t k = 0; k < count; ++k) {
        const double v = look(band.Even[k], turn0.Re, turn0.Im, turn1.Re, turn1.Im);
        if (v <= limit2)
            figures.Share += band.Weight[k];
        if (k > 0) {
            const double low = std::min(v, previous), high = std::max(v, previous);
            if (high <= limit2)
                figures.Smooth += 1;
            else if (low <= limit2)
                figures.Smooth += (limit2 - low) / (high - low);
        }
        previous = v;
        for (; e < extras && band.Extras[e].Base == k; ++e) {
            const TLossyBand::TExtra &x = band.Extras[e];
            double a0Re, a0Im, a1Re, a1Im;
            turn0.Past(x.W0Re, x.W0Im, series0, a0Re, a0Im);
            turn1.Past(x.W1Re, x.W1Im, series1, a1Re, a1Im);
            RaiseWorst(x.Sample, a0Re, a0Im, a1Re, a1Im, power, figures);
        }
        if (k + 1 < count) {
            turn0.Next(k);
            turn1.Next(k);
        }
    }
    if (measured)
        for (const TLossyBand::TRun &run : band.Runs)
            RunFigures(band, run, t2, t1, power, figures);
    return figures;
}

} // namespace BandKernel
