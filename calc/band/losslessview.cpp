/*
 * Scores pairs of section lengths through lossless lines, working in squared reflection so that
 * limits compare without a square root. The terms that depend only on the load and Z1 are worked
 * out once, and then serve either a whole grid of lengths or one pair at a time. PrepareLossless()
 * has to run first; FillStrip() and Evaluate() only read what it made. FillStrip() takes every
 * Stride-th even sample of each band, while Evaluate() takes them all and, on request, the
 * measured points too. Lengths are radians at the reference frequency and u is a frequency over
 * that reference, so a section turns a reflection by e^{-2j t u}.
 */
#include "calc/band/losslessview.h"

#include "calc/band/sweepruns.h"
#include "calc/core/constants.h"
#include "calc/core/rf.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

using namespace BandKernel;
using namespace BandTuning;

namespace BandSearch {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// One band's measured points (u over the reference frequency, in increasing
// order, with their terms) in runs, and the rest as strays of the band.
void PrepareRuns(TLosslessPrepared &p, const TLosslessPrepared::TBand &band,
                 const std::vector<std::pair<double, TFeedTerms>> &points)
{
    const std::size_t count = points.size();
    // Ties a point to the even sample at or below it and keeps the remainder as a small offset.
    // The lower clamp keeps a slightly negative quotient out of the unsigned cast. The upper one
    // gives a point on the band's top edge to the last interval: with 5 samples the quotient is 4,
    // the base becomes 3 and the offset one whole DU. The band needs at least two even samples, or
    // Count - 2 wraps round.
    const auto stray = [&](std::size_t i) {
        const double u = points[i].first;
        const auto base =
            std::min(static_cast<std::size_t>(std::max(0.0, (u - band.U0) / band.DU)), band.Count - 2);
        p.Strays.push_back(
            {band.First + base, u - (band.U0 + static_cast<double>(base) * band.DU), points[i].second});
    };
    std::vector<double> u(count);
    for (std::size_t k = 0; k < count; ++k)
        u[k] = points[k].first;
    const TSweepRuns split = SplitIntoRuns(u);
    // Strays are appended band by band, which lets Evaluate() walk them with a single index.
    for (const std::size_t k : split.Strays)
        stray(k);
    for (const TSweepRun &r : split.Runs) {
        TLosslessPrepared::TRun run;
        run.U = u[r.Begin];
        run.Steps = r.Steps;
        run.StepCount = r.StepCount;
        run.Begin = p.RunPoints.size();
        for (std::size_t k = r.Begin; k < r.End; ++k) {
            p.RunPoints.push_back(points[k].second);
            // The step that leads to this point from the one before it, so the entry of a run's
            // first point is never read.
            p.RunStep.push_back(split.StepOf[k]);
        }
        run.End = p.RunPoints.size();
        p.Runs.push_back(run);
    }
}

// e^{-jx} for |x| up to SmallTurnLargest: Taylor series to x^11, whose next
// terms are below 2e-16 there, by Horner's rule in x^2 on the series' own
// coefficients (multiplications only, where each division took several
// times as long). Further out (a band far above the reference, of several)
// the sine and cosine.
inline void SmallTurn(double x, double &re, double &im)
{
    // Negated so that a NaN also takes this branch.
    if (!(std::abs(x) <= SmallTurnLargest)) {
        re = std::cos(x);
        im = -std::sin(x);
        return;
    }
    constexpr double c2 = -1.0 / 2, c4 = 1.0 / 24, c6 = -1.0 / 720, c8 = 1.0 / 40320, c10 = -1.0 / 3628800;
    constexpr double s3 = -1.0 / 6, s5 = 1.0 / 120, s7 = -1.0 / 5040, s9 = 1.0 / 362880, s11 = -1.0 / 39916800;
    const double x2 = x * x;
    re = 1 + x2 * (c2 + x2 * (c4 + x2 * (c6 + x2 * (c8 + x2 * c10))));
    im = -x * (1 + x2 * (s3 + x2 * (s5 + x2 * (s7 + x2 * (s9 + x2 * s11)))));
}

// e^{-2j t u} as (re, im).
inline void Turn(double t, double u, double &re, double &im)
{
    re = std::cos(2 * t * u);
    im = -std::sin(2 * t * u);
}

// The worst |Gamma|^2 of the measured runs, at least `worst`.
double RunsWorst(const TLosslessPrepared &p, double t2, double t1, double worst)
{
    // Sine and cosine are needed only at a run's first point and for its distinct steps;
    // multiplication reaches the rest. A run of 200 points with two distinct steps takes 6 calls
    // of Turn() instead of 400. StepCount must not exceed RunSteps, the size of the arrays.
    for (const TLosslessPrepared::TRun &run : p.Runs) {
        double r1Re, r1Im, r2Re, r2Im;
        Turn(t1, run.U, r1Re, r1Im);
        Turn(t2, run.U, r2Re, r2Im);
        std::array<double, RunSteps> s1Re{}, s1Im{}, s2Re{}, s2Im{};
        for (std::size_t c = 0; c < run.StepCount; ++c) {
            Turn(t1, run.Steps[c], s1Re[c], s1Im[c]);
            Turn(t2, run.Steps[c], s2Re[c], s2Im[c]);
        }
        const TFeedTerms *terms = p.RunPoints.data();
        const unsigned char *steps = p.RunStep.data();
        // The first point is evaluated before the end is tested, so a run must hold at least one
        // point.
        for (std::size_t i = run.Begin;;) {
            double x, y;
            FeedTurned(terms[i], r1Re, r1Im, x, y);
            worst = std::max(worst, FeedReflectionSquared(terms[i], x, y, 1 - r2Re, r2Im));
            if (++i == run.End)
                break;
            const std::size_t c = steps[i];
            MultiplyInto(r1Re, r1Im, s1Re[c], s1Im[c]);
            MultiplyInto(r2Re, r2Im, s2Re[c], s2Im[c]);
        }
    }
    return worst;
}

} // namespace

// Works out each load's terms for one Z1, with the bands' samples laid end to end in shared
// arrays. Needs at least one band, a first band of nonzero width and at least two even samples in
// each, since all of these end up in divisors. The result holds for this Z1 alone, because Rho is
// folded into every term: Z0 = 50 and Z1 = 75 give -25 / 125 = -0.2.
TLosslessPrepared PrepareLossless(const TBandSet &set, const TBandSearchSettings &settings, double z1)
{
    TLosslessPrepared p;
    const double z0 = settings.Z0;
    p.Rho = (z0 - z1) / (z0 + z1);
    p.Limit2 = SearchLimit2(settings.SwrLimit);
    p.Longest = LongestRadians(settings.LongestWavelengths);
    p.Stride = GridStride(set);
    const double reference = set.ReferenceMHz();
    const double firstWidth = set.Bands.front().UpperMHz - set.Bands.front().LowerMHz;
    std::vector<std::pair<double, TFeedTerms>> points;
    for (const TBandSamples &samples : set.Bands) {
        const std::size_t count = samples.Even.size();
        TLosslessPrepared::TBand band;
        band.First = p.Even.size();
        band.Count = count;
        band.U0 = samples.LowerMHz / reference;
        band.DU = (samples.UpperMHz - samples.LowerMHz) / (static_cast<double>(count - 1) * reference);
        // Weights a band by its width against the first: an interval of a band twice as wide
        // counts 2.
        band.Scale = (samples.UpperMHz - samples.LowerMHz) / firstWidth;
        p.Bands.push_back(band);
        for (std::size_t k = 0; k < count; ++k) {
            const Complex g = Reflection(samples.Even[k].Ohms, z0);
            const bool usable = !Hopeless(g);
            // An unusable sample still takes a slot, so that the three arrays share one index. Its
            // default terms would read as a perfect match (0 / (0 + 1)), so the flag has to be
            // checked before they are used.
            p.EvenUsable.push_back(usable ? 1 : 0);
            p.Even.push_back(usable ? FeedTerms(g.real(), g.imag(), p.Rho) : TFeedTerms{});
            p.EvenWeight.push_back(TrapezoidWeight(k, count));
        }
        points.clear();
        points.reserve(samples.Measured.size());
        for (const TBandSample &sample : samples.Measured) {
            const Complex g = Reflection(sample.Ohms, z0);
            // A hopeless sample is infinite whatever the design, and so ranks
            // none above another; one outside the band is none of the band's.
            if (Hopeless(g) || !(sample.MHz >= samples.LowerMHz && sample.MHz <= samples.UpperMHz))
                continue;
            points.emplace_back(sample.MHz / reference, FeedTerms(g.real(), g.imag(), p.Rho));
        }
        // A resolved band's measured points are in increasing order already.
        PrepareRuns(p, band, points);
    }
    return p;
}

// Scores one pair of lengths. Share and Smooth come from the even samples alone; `measured` only
// lets the measured points raise Worst2. An even sample that no lengths can help leaves Worst2 as
// it is but counts as over the limit.
TKey Evaluate(const TLosslessPrepared &p, double t2, double t1, bool measured)
{
    TKey key{0, 0};
    // The strays are turned on from their band's even samples' turns, kept
    // for them (a resolved band has EvenSamples of them).
    const bool strays = measured && !p.Strays.empty();
    std::array<std::array<double, 4>, EvenSamples> turns;
    std::size_t e = 0;
    for (const TLosslessPrepared::TBand &band : p.Bands) {
        // e^{-2j t u} at the band's first even sample, and its step to the next.
        double r1Re, r1Im, r2Re, r2Im, s1Re, s1Im, s2Re, s2Im;
        Turn(t1, band.U0, r1Re, r1Im);
        Turn(t2, band.U0, r2Re, r2Im);
        Turn(t1, band.DU, s1Re, s1Im);
        Turn(t2, band.DU, s2Re, s2Im);
        // Capped at the size of `turns`, which is indexed by k below.
        const std::size_t count = std::min(band.Count, static_cast<std::size_t>(EvenSamples));
        double share = 0, smooth = 0;
        double previous = Infinity;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t at = band.First + k;
            double v = Infinity;
            if (p.EvenUsable[at]) {
                double x, y;
                FeedTurned(p.Even[at], r1Re, r1Im, x, y);
                v = FeedReflectionSquared(p.Even[at], x, y, 1 - r2Re, r2Im);
                key.Worst2 = std::max(key.Worst2, v);
                if (v <= p.Limit2)
                    share += p.EvenWeight[at];
            }
            // Smooth counts intervals rather than samples, so it changes gradually with the
            // lengths where Share jumps. An interval that crosses the limit counts by linear
            // interpolation: ends of 0.10 and 0.15 with a limit of 0.11 give 0.01 / 0.05 = 0.2. An
            // infinite upper end gives 0, and two infinite ends never reach the division.
            if (k > 0) {
                const double low = std::min(v, previous), high = std::max(v, previous);
                if (high <= p.Limit2)
                    smooth += 1;
                else if (low <= p.Limit2)
                    smooth += (p.Limit2 - low) / (high - low);
            }
            previous = v;
            if (strays)
                turns[k] = {r1Re, r1Im, r2Re, r2Im};
            MultiplyInto(r1Re, r1Im, s1Re, s1Im);
            MultiplyInto(r2Re, r2Im, s2Re, s2Im);
        }
        key.Share += share * band.Scale;
        key.Smooth += smooth * band.Scale;
        // This band's strays, from the turns of the even sample below each.
        for (; strays && e < p.Strays.size() && p.Strays[e].Base < band.First + count; ++e) {
            const TLosslessPrepared::TStray &x = p.Strays[e];
            double a1Re, a1Im, a2Re, a2Im;
            SmallTurn(2 * t1 * x.DU, a1Re, a1Im);
            SmallTurn(2 * t2 * x.DU, a2Re, a2Im);
            const std::array<double, 4> &r = turns[x.Base - band.First];
            double u1Re = r[0], u1Im = r[1], u2Re = r[2], u2Im = r[3];
            MultiplyInto(u1Re, u1Im, a1Re, a1Im);
            MultiplyInto(u2Re, u2Im, a2Re, a2Im);
            double fx, fy;
            FeedTurned(x.Terms, u1Re, u1Im, fx, fy);
            key.Worst2 = std::max(key.Worst2, FeedReflectionSquared(x.Terms, fx, fy, 1 - u2Re, u2Im));
        }
    }
    // Starts from the worst so far, so the runs can raise it but not lower it.
    if (measured)
        key.Worst2 = RunsWorst(p, t2, t1, key.Worst2);
    return key;
}

// Adds the even samples to one strip of the grid, sample by sample. Rows are the Z0 section's
// angle and columns the Z1 section's. Cells are raised or added to, not set, so they need their
// starting values before the call. After a false return they cover only some of the samples. Share
// is touched only for MostUnderLimit.
bool FillStrip(const TLosslessPrepared &p, TBandGoal goal, TGrid &grid, const std::atomic<bool> &cancel,
               const std::function<void(double)> &progress)
{
    const std::size_t width = grid.Width;
    const bool share = goal == TBandGoal::MostUnderLimit;
    const std::size_t count = p.Even.size();
    std::vector<double> turnRe(width), turnIm(width), oneLessRe(width);
    for (const TLosslessPrepared::TBand &band : p.Bands)
        for (std::size_t k = band.First; k < band.First + band.Count; k += p.Stride) {
            // Looked at once per sample, so a cancelled call still finishes the strip for the
            // sample in hand. Relaxed order is enough, as no other data is read on the strength of
            // the flag.
            if (cancel.load(std::memory_order_relaxed))
                return false;
            if (!p.EvenUsable[k])
                continue;
            // e^{-2j theta u} for every angle of the grid at this sample.
            const double u = band.U0 + static_cast<double>(k - band.First) * band.DU;
            // Both sections use the same angle step, so one table serves rows and columns alike.
            // Each phase comes straight from m, so no rounding builds up along the table.
            for (std::size_t m = 0; m < width; ++m) {
                const double phase = 2 * static_cast<double>(m) * grid.Step * u;
                turnRe[m] = std::cos(phase);
                turnIm[m] = -std::sin(phase);
                oneLessRe[m] = 1 - turnRe[m];
            }
            const TFeedTerms terms = p.Even[k];
            const double limit2 = p.Limit2;
            // Each sample the grid takes stands for Stride intervals of its band.
            const double weight = p.EvenWeight[k] * static_cast<double>(p.Stride) * band.Scale;
            const double *cRe = turnRe.data(), *cIm = turnIm.data(), *dRe = oneLessRe.data();
            // i is the row in the whole grid, which picks the angle from the table and so must
            // stay below Width; i - From is the row within the strip's storage.
            for (std::size_t i = grid.From; i < grid.From + grid.Rows; ++i) {
                double x, y;
                FeedTurned(terms, cRe[i], cIm[i], x, y);
                double *worst = grid.Worst2.data() + (i - grid.From) * width;
                if (share) {
                    double *under = grid.Share.data() + (i - grid.From) * width;
                    // Cells are taken in pairs, so Width must be even or m + 1 would run past the
                    // row.
                    for (std::size_t m = 0; m < width; m += 2) {
                        const double v0 = FeedReflectionSquared(terms, x, y, dRe[m], cIm[m]);
                        const double v1 = FeedReflectionSquared(terms, x, y, dRe[m + 1], cIm[m + 1]);
                        worst[m] = std::max(worst[m], v0);
                        worst[m + 1] = std::max(worst[m + 1], v1);
                        under[m] += v0 <= limit2 ? weight : 0.0;
                        under[m + 1] += v1 <= limit2 ? weight : 0.0;
                    }
                } else {
                    for (std::size_t m = 0; m < width; m += 2) {
                        const double v0 = FeedReflectionSquared(terms, x, y, dRe[m], cIm[m]);
                        const double v1 = FeedReflectionSquared(terms, x, y, dRe[m + 1], cIm[m + 1]);
                        worst[m] = std::max(worst[m], v0);
                        worst[m + 1] = std::max(worst[m + 1], v1);
                    }
                }
            }
            // k runs on through all the bands, so the fraction keeps rising from one band to the
            // next.
            if (progress)
                progress(static_cast<double>(k + 1) / static_cast<double>(count));
        }
    return true;
}

} // namespace BandSearch
