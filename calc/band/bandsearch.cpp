#include "calc/band/bandsearch.h"

#include "calc/band/feedreflection.h"
#include "calc/band/lossykernel.h"
#include "calc/band/sweepruns.h"
#include "calc/core/constants.h"
#include "calc/core/vectorstate.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

using namespace BandKernel;
using namespace BandTuning;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Infinity = std::numeric_limits<double>::infinity();

bool ValidLongest(double wavelengths)
{
    return wavelengths >= ShortestLongest && wavelengths <= LongestLongest;
}

bool ValidLimit(double swr)
{
    return Finite(swr) && swr > 1;
}

// A loss figure the lossy lines can be built from: none, or finite parts
// that lose power rather than give it.
bool ValidLoss(const TCableLoss &loss)
{
    return !loss.Known || (Finite(loss.K1) && Finite(loss.K2) && loss.K1 >= 0 && loss.K2 >= 0);
}

bool ValidLine(const TLine &line)
{
    return PositiveFinite(line.Ohms) && ValidVelocityFactor(line.VelocityFactor) && ValidLoss(line.Loss);
}

// ---------------------------------------------------------------------------
// The search's own view of the bands: what stays the same for every design,
// worked out once.

struct TPrepared {
    double Rho = 0;
    double Limit2 = 0;
    double Longest = 0; // radians
    // Each band's evenly spaced samples, one band after another: band b's lie
    // at U0 + k DU of the reference frequency, so each section's turn from
    // one to the next is a single multiplication. Scale is the band's width
    // over the first band's, what its share counts for.
    struct TBand {
        std::size_t First = 0, Count = 0;
        double U0 = 0, DU = 0;
        double Scale = 1;
    };
    std::vector<TBand> Bands;
    // The grid takes every Stride-th even sample of each band.
    std::size_t Stride = 1;
    std::vector<TFeedTerms> Even;          // the load's terms against Z0, none where not usable
    std::vector<unsigned char> EvenUsable; // 0 where Hopeless()
    std::vector<double> EvenWeight;        // the trapezoid rule's, within its band

    // The measured points between them: in runs, and the few that fall in
    // none, each turned on from the even sample below it.
    struct TRun {
        double U = 0;          // the first point, over the reference frequency
        std::size_t Begin = 0; // its points in RunPoints, and each point's step from the one before
        std::size_t End = 0;
        std::array<double, RunSteps> Steps{}; // over the reference frequency
        std::size_t StepCount = 0;
    };
    std::vector<TRun> Runs;
    std::vector<TFeedTerms> RunPoints;
    std::vector<unsigned char> RunStep;
    struct TStray {
        std::size_t Base; // the even sample below
        double DU;        // how far past it, over the reference frequency
        TFeedTerms Terms;
    };
    std::vector<TStray> Strays; // in increasing order of Base

    bool HasMeasured() const { return !RunPoints.empty() || !Strays.empty(); }
};

// How many of each band's even samples the grid steps over: all of one
// band's, every GridSampleStride-th of several.
std::size_t GridStride(const TBandSet &set)
{
    return set.Bands.size() > 1 ? static_cast<std::size_t>(GridSampleStride) : 1;
}

// One band's measured points (u over the reference frequency, in increasing
// order, with their terms) in runs, and the rest as strays of the band.
void PrepareRuns(TPrepared &p, const TPrepared::TBand &band,
                 const std::vector<std::pair<double, TFeedTerms>> &points)
{
    const std::size_t count = points.size();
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
    for (const std::size_t k : split.Strays)
        stray(k);
    for (const TSweepRun &r : split.Runs) {
        TPrepared::TRun run;
        run.U = u[r.Begin];
        run.Steps = r.Steps;
        run.StepCount = r.StepCount;
        run.Begin = p.RunPoints.size();
        for (std::size_t k = r.Begin; k < r.End; ++k) {
            p.RunPoints.push_back(points[k].second);
            p.RunStep.push_back(split.StepOf[k]);
        }
        run.End = p.RunPoints.size();
        p.Runs.push_back(run);
    }
}

TPrepared Prepare(const TBandSet &set, const TBandSearchSettings &settings, double z1)
{
    TPrepared p;
    const double z0 = settings.Z0;
    p.Rho = (z0 - z1) / (z0 + z1);
    // A hair inside the limit: refining the worst SWR within the best share
    // drives a sample onto the limit, and the final score, worked out with
    // sines and cosines of its own, must still find it under.
    p.Limit2 = ReflectionSquaredAt(settings.SwrLimit) * (1 - LimitMargin);
    p.Longest = 2 * Pi * std::clamp(settings.LongestWavelengths, ShortestLongest, LongestLongest);
    p.Stride = GridStride(set);
    const double reference = set.ReferenceMHz();
    const double firstWidth = set.Bands.front().UpperMHz - set.Bands.front().LowerMHz;
    std::vector<std::pair<double, TFeedTerms>> points;
    for (const TBandSamples &samples : set.Bands) {
        const std::size_t count = samples.Even.size();
        TPrepared::TBand band;
        band.First = p.Even.size();
        band.Count = count;
        band.U0 = samples.LowerMHz / reference;
        band.DU = (samples.UpperMHz - samples.LowerMHz) / (static_cast<double>(count - 1) * reference);
        band.Scale = (samples.UpperMHz - samples.LowerMHz) / firstWidth;
        p.Bands.push_back(band);
        for (std::size_t k = 0; k < count; ++k) {
            const Complex g = Reflection(samples.Even[k].Ohms, z0);
            const bool usable = !Hopeless(g);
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
        std::stable_sort(points.begin(), points.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        PrepareRuns(p, band, points);
    }
    return p;
}

// What the search compares designs by: the worst |Gamma|^2 over the samples
// the sections can do something for, and the share under the limit.
struct TKey {
    double Worst2 = Infinity;
    double Share = 0; // in intervals of the first band's even samples, not yet divided by their number
    // The share with each crossing of the limit placed between its two
    // samples by linear interpolation of |Gamma|^2: it has no steps, so a
    // simplex can climb it to where the share's best steps are.
    double Smooth = 0;
};

// What designs are ranked by: the goals, and the smooth share on the way to
// the second.
enum class TOrder { Worst, Share, SmoothShare };

TOrder OrderOf(TBandGoal goal)
{
    return goal == TBandGoal::MostUnderLimit ? TOrder::Share : TOrder::Worst;
}

bool Better(const TKey &a, const TKey &b, TOrder order)
{
    switch (order) {
    case TOrder::Worst:
        if (a.Worst2 != b.Worst2)
            return a.Worst2 < b.Worst2;
        return a.Share > b.Share;
    case TOrder::Share:
        if (a.Share != b.Share)
            return a.Share > b.Share;
        break;
    case TOrder::SmoothShare:
        if (a.Smooth != b.Smooth)
            return a.Smooth > b.Smooth;
        break;
    }
    return a.Worst2 < b.Worst2;
}

// e^{-jx} for |x| up to SmallTurnLargest: Taylor series to x^11, whose next
// terms are below 2e-16 there, by Horner's rule in x^2 on the series' own
// coefficients (multiplications only, where each division took several
// times as long). Further out (a band far above the reference, of several)
// the sine and cosine.
inline void SmallTurn(double x, double &re, double &im)
{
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

// (aRe + j aIm) times (bRe + j bIm), into a.
inline void Times(double &aRe, double &aIm, double bRe, double bIm)
{
    const double re = aRe * bRe - aIm * bIm;
    aIm = aRe * bIm + aIm * bRe;
    aRe = re;
}

// The worst |Gamma|^2 of the measured runs, at least `worst`.
double RunsWorst(const TPrepared &p, double t2, double t1, double worst)
{
    for (const TPrepared::TRun &run : p.Runs) {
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
        for (std::size_t i = run.Begin;;) {
            double x, y;
            FeedTurned(terms[i], r1Re, r1Im, x, y);
            worst = std::max(worst, FeedReflectionSquared(terms[i], x, y, 1 - r2Re, r2Im));
            if (++i == run.End)
                break;
            const std::size_t c = steps[i];
            Times(r1Re, r1Im, s1Re[c], s1Im[c]);
            Times(r2Re, r2Im, s2Re[c], s2Im[c]);
        }
    }
    return worst;
}

// The key of a design on the even samples, and with `measured` on the
// measured points between them too. Each band's share counts by its width.
TKey Evaluate(const TPrepared &p, double t2, double t1, bool measured)
{
    TKey key{0, 0};
    // The strays are turned on from their band's even samples' turns, kept
    // for them (a resolved band has EvenSamples of them).
    const bool strays = measured && !p.Strays.empty();
    std::array<std::array<double, 4>, EvenSamples> turns;
    std::size_t e = 0;
    for (const TPrepared::TBand &band : p.Bands) {
        // e^{-2j t u} at the band's first even sample, and its step to the next.
        double r1Re, r1Im, r2Re, r2Im, s1Re, s1Im, s2Re, s2Im;
        Turn(t1, band.U0, r1Re, r1Im);
        Turn(t2, band.U0, r2Re, r2Im);
        Turn(t1, band.DU, s1Re, s1Im);
        Turn(t2, band.DU, s2Re, s2Im);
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
            Times(r1Re, r1Im, s1Re, s1Im);
            Times(r2Re, r2Im, s2Re, s2Im);
        }
        key.Share += share * band.Scale;
        key.Smooth += smooth * band.Scale;
        // This band's strays, from the turns of the even sample below each.
        for (; strays && e < p.Strays.size() && p.Strays[e].Base < band.First + count; ++e) {
            const TPrepared::TStray &x = p.Strays[e];
            double a1Re, a1Im, a2Re, a2Im;
            SmallTurn(2 * t1 * x.DU, a1Re, a1Im);
            SmallTurn(2 * t2 * x.DU, a2Re, a2Im);
            const std::array<double, 4> &r = turns[x.Base - band.First];
            double u1Re = r[0], u1Im = r[1], u2Re = r[2], u2Im = r[3];
            Times(u1Re, u1Im, a1Re, a1Im);
            Times(u2Re, u2Im, a2Re, a2Im);
            double fx, fy;
            FeedTurned(x.Terms, u1Re, u1Im, fx, fy);
            key.Worst2 = std::max(key.Worst2, FeedReflectionSquared(x.Terms, fx, fy, 1 - u2Re, u2Im));
        }
    }
    if (measured)
        key.Worst2 = RunsWorst(p, t2, t1, key.Worst2);
    return key;
}

struct TCandidate {
    TBandAngles Angles;
    TKey Key;
};

// Whether a is the better design: by the order, then the shorter sections.
bool BetterCandidate(const TCandidate &a, const TCandidate &b, TOrder order)
{
    if (Better(a.Key, b.Key, order))
        return true;
    if (Better(b.Key, a.Key, order))
        return false;
    return a.Angles.Theta2 + a.Angles.Theta1 < b.Angles.Theta2 + b.Angles.Theta1;
}

// The search's working state: the prepared band (lossless or lossy, each
// with its Evaluate()), the box, the cancel flag.
template <class TPrep>
class TSearch {
public:
    // With `measured`, designs are compared on every sample, else on the
    // even samples alone.
    TSearch(const TPrep &prepared, TOrder order, bool measured, const std::atomic<bool> &cancel)
        : P(prepared), Order(order), Measured(measured), Cancel(cancel)
    {
    }

    bool Cancelled() const
    {
        return Cancel.load(std::memory_order_relaxed);
    }

    TCandidate At(double t2, double t1) const
    {
        t2 = std::clamp(t2, 0.0, P.Longest);
        t1 = std::clamp(t1, 0.0, P.Longest);
        return {{t2, t1}, Evaluate(P, t2, t1, Measured)};
    }

    bool IsBetter(const TCandidate &a, const TCandidate &b) const
    {
        return BetterCandidate(a, b, Order);
    }

    // Nelder-Mead in the plane, on comparisons alone (J. A. Nelder and R.
    // Mead, "A simplex method for function minimization", Computer Journal 7,
    // 1965; the steps as in Lagarias et al., SIAM J. Optim. 9, 1998): from a
    // right triangle of legs `step` at the start, until the triangle is
    // smaller than AngleTolerance. Points outside the box are taken to its
    // edge.
    TCandidate Simplex(const TCandidate &start, double step) const
    {
        std::array<TCandidate, 3> v{start, At(start.Angles.Theta2 + step, start.Angles.Theta1),
                                    At(start.Angles.Theta2, start.Angles.Theta1 + step)};
        // At the box's far edge the legs point back inside.
        if (v[1].Angles.Theta2 == start.Angles.Theta2)
            v[1] = At(start.Angles.Theta2 - step, start.Angles.Theta1);
        if (v[2].Angles.Theta1 == start.Angles.Theta1)
            v[2] = At(start.Angles.Theta2, start.Angles.Theta1 - step);
        const auto order = [this](const TCandidate &a, const TCandidate &b) { return IsBetter(a, b); };
        for (int steps = 0; steps < SimplexSteps; ++steps) {
            if (Cancelled())
                break;
            std::sort(v.begin(), v.end(), order);
            const double size = std::max({std::abs(v[1].Angles.Theta2 - v[0].Angles.Theta2),
                                          std::abs(v[1].Angles.Theta1 - v[0].Angles.Theta1),
                                          std::abs(v[2].Angles.Theta2 - v[0].Angles.Theta2),
                                          std::abs(v[2].Angles.Theta1 - v[0].Angles.Theta1)});
            if (size < AngleTolerance)
                break;
            const double c2 = (v[0].Angles.Theta2 + v[1].Angles.Theta2) / 2;
            const double c1 = (v[0].Angles.Theta1 + v[1].Angles.Theta1) / 2;
            const auto along = [&](double t) {
                return At(c2 + t * (v[2].Angles.Theta2 - c2), c1 + t * (v[2].Angles.Theta1 - c1));
            };
            const TCandidate reflected = along(-1);
            if (IsBetter(reflected, v[0])) {
                const TCandidate expanded = along(-2);
                v[2] = IsBetter(expanded, reflected) ? expanded : reflected;
                continue;
            }
            if (IsBetter(reflected, v[1])) {
                v[2] = reflected;
                continue;
            }
            const bool outside = IsBetter(reflected, v[2]);
            const TCandidate contracted = along(outside ? -0.5 : 0.5);
            if (outside ? !IsBetter(reflected, contracted) : IsBetter(contracted, v[2])) {
                v[2] = contracted;
                continue;
            }
            for (std::size_t k = 1; k < v.size(); ++k)
                v[k] = At((v[0].Angles.Theta2 + v[k].Angles.Theta2) / 2, (v[0].Angles.Theta1 + v[k].Angles.Theta1) / 2);
        }
        std::sort(v.begin(), v.end(), order);
        return v[0];
    }

    // A compass search to finish: the eight neighbours at a step that halves
    // whenever none of them is better and doubles again (up to the first)
    // whenever one is (Kolda, Lewis and Torczon, "Optimization by direct
    // search", SIAM Review 45, 2003, whose step may expand after a success).
    // It moves along a ridge where the simplex has collapsed across it, at
    // most CompassSteps times: a ridge walked at a fixed small step took
    // millions.
    TCandidate Compass(TCandidate best, double step) const
    {
        static constexpr std::array<std::array<double, 2>, 8> directions{
            {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
        const double largest = step;
        for (int steps = 0; steps < CompassSteps && step >= AngleTolerance && !Cancelled(); ++steps) {
            TCandidate next = best;
            for (const auto &d : directions) {
                const TCandidate c = At(best.Angles.Theta2 + d[0] * step, best.Angles.Theta1 + d[1] * step);
                if (IsBetter(c, next))
                    next = c;
            }
            if (IsBetter(next, best)) {
                best = next;
                step = std::min(2 * step, largest);
            } else {
                step /= 2;
            }
        }
        return best;
    }

    // The best of a square of LocalGridSteps steps either way, `step` wide
    // either way, around the centre.
    TCandidate Fine(const TCandidate &centre, double step) const
    {
        TCandidate best = centre;
        const double fine = step / LocalGridSteps;
        for (int a = -LocalGridSteps; a <= LocalGridSteps && !Cancelled(); ++a)
            for (int b = -LocalGridSteps; b <= LocalGridSteps; ++b) {
                const TCandidate c = At(centre.Angles.Theta2 + a * fine, centre.Angles.Theta1 + b * fine);
                if (IsBetter(c, best))
                    best = c;
            }
        return best;
    }

    // The simplex restarted from its own result until a restart gains
    // nothing, then the compass search.
    TCandidate Refine(const TCandidate &start, double step) const
    {
        // The share is a staircase: its best step can be an island too
        // small for the simplex to land on, so a fine grid looks first.
        TCandidate best = Order == TOrder::Share ? Fine(start, step) : start;
        best = Simplex(best, step);
        for (int restart = 0; restart < SimplexRestarts && !Cancelled(); ++restart) {
            const TCandidate again = Simplex(best, step / 4);
            if (!IsBetter(again, best))
                break;
            best = again;
        }
        if (Order == TOrder::Share)
            best = Fine(best, step); // along a sliver of the best share
        return Compass(best, step / 8);
    }

private:
    const TPrep &P;
    TOrder Order;
    bool Measured;
    const std::atomic<bool> &Cancel;
};

// The grid over both lengths: cell (i, m) is Theta1 = i Step, Theta2 = m Step.
// It is held a strip of rows at a time, rows From to From + Rows, cell (i, m)
// at [(i - From) Width + m]: the whole grid where it fits in
// BandTuning::GridBytes. Rows are padded to an even Width: the inner loop
// takes two cells at a time, which the compiler packs into one vector
// operation.
struct TGrid {
    std::size_t Size = 0; // cells along each length
    std::size_t Width = 0;
    double Step = 0;
    std::size_t From = 0, Rows = 0;
    std::vector<double> Worst2;
    std::vector<double> Share;
};

// The worst |Gamma|^2 of every cell of the strip on the even samples, and
// for the second goal its share. False when cancelled.
bool FillStrip(const TPrepared &p, TBandGoal goal, TGrid &grid, const std::atomic<bool> &cancel,
               const std::function<void(double)> &progress)
{
    const std::size_t width = grid.Width;
    const bool share = goal == TBandGoal::MostUnderLimit;
    const std::size_t count = p.Even.size();
    std::vector<double> turnRe(width), turnIm(width), oneLessRe(width);
    for (const TPrepared::TBand &band : p.Bands)
        for (std::size_t k = band.First; k < band.First + band.Count; k += p.Stride) {
            if (cancel.load(std::memory_order_relaxed))
                return false;
            if (!p.EvenUsable[k])
                continue;
            // e^{-2j theta u} for every angle of the grid at this sample.
            const double u = band.U0 + static_cast<double>(k - band.First) * band.DU;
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
            for (std::size_t i = grid.From; i < grid.From + grid.Rows; ++i) {
                double x, y;
                FeedTurned(terms, cRe[i], cIm[i], x, y);
                double *worst = grid.Worst2.data() + (i - grid.From) * width;
                if (share) {
                    double *under = grid.Share.data() + (i - grid.From) * width;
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
            if (progress)
                progress(static_cast<double>(k + 1) / static_cast<double>(count));
        }
    return true;
}

// The grid's local optima (no neighbour better), kept best first and at
// least `separation` cells apart, at most `most` of them, gathered a strip
// at a time. A kept optimum hides at most (2 separation - 1)^2 - 1 others, so
// the best most (2 separation - 1)^2 of every strip's optima hold the most
// best of the whole grid: no more are kept between strips.
class TGridOptima {
public:
    TGridOptima(TOrder order, std::size_t most, std::size_t separation)
        : Order(order), Most(most), Separation(separation),
          Kept(most * (2 * separation - 1) * (2 * separation - 1))
    {
    }

    // The optima among rows from to to of the strip the grid holds, whose
    // neighbours it holds as well. False when cancelled.
    bool Gather(const TGrid &grid, std::size_t from, std::size_t to, const std::atomic<bool> &cancel)
    {
        const std::size_t n = grid.Size, width = grid.Width;
        const auto keyAt = [&](std::size_t i, std::size_t m) {
            const std::size_t at = (i - grid.From) * width + m;
            return TKey{grid.Worst2[at], grid.Share.empty() ? 0.0 : grid.Share[at]};
        };
        for (std::size_t i = from; i < to; ++i) {
            if (cancel.load(std::memory_order_relaxed))
                return false;
            for (std::size_t m = 0; m < n; ++m) {
                const TKey key = keyAt(i, m);
                bool optimum = true;
                for (std::size_t di = (i > 0 ? i - 1 : i); optimum && di <= std::min(i + 1, n - 1); ++di)
                    for (std::size_t dm = (m > 0 ? m - 1 : m); dm <= std::min(m + 1, n - 1); ++dm)
                        if ((di != i || dm != m) && Better(keyAt(di, dm), key, Order)) {
                            optimum = false;
                            break;
                        }
                if (!optimum)
                    continue;
                Cells.push_back({i, m, key});
                if (Cells.size() >= 2 * Kept)
                    Trim();
            }
        }
        return true;
    }

    // The optima chosen, best first, as designs of the grid's step.
    std::vector<TCandidate> Chosen(double step)
    {
        Sort();
        std::vector<TCandidate> chosen;
        std::vector<TCell> kept;
        for (const TCell &cell : Cells) {
            if (chosen.size() >= Most)
                break;
            const bool apart = std::all_of(kept.begin(), kept.end(), [&](const TCell &k) {
                const std::size_t di = k.I > cell.I ? k.I - cell.I : cell.I - k.I;
                const std::size_t dm = k.M > cell.M ? k.M - cell.M : cell.M - k.M;
                return std::max(di, dm) >= Separation;
            });
            if (!apart)
                continue;
            kept.push_back(cell);
            chosen.push_back({{static_cast<double>(cell.M) * step, static_cast<double>(cell.I) * step}, {}});
        }
        return chosen;
    }

private:
    struct TCell {
        std::size_t I, M;
        TKey Key;
    };

    void Sort()
    {
        std::sort(Cells.begin(), Cells.end(), [this](const TCell &a, const TCell &b) { return Better(a.Key, b.Key, Order); });
    }

    void Trim()
    {
        Sort();
        Cells.resize(std::min(Cells.size(), Kept));
    }

    TOrder Order;
    std::size_t Most, Separation, Kept;
    std::vector<TCell> Cells;
};

// ---------------------------------------------------------------------------
// Through lossy lines: the same search on the lossy kernel's figures. Under
// the loss goal a key's Worst2 holds the worst P_available / P_load instead
// of the worst |Gamma|^2, which it ranks by in the same way.

struct TLossyPrepared {
    std::vector<BandKernel::TLossyBand> Bands;
    std::vector<double> Scales; // each band's width over the first band's
    std::size_t Stride = 1;     // the grid takes every Stride-th even sample of each band
    double Limit2 = 0;
    double Longest = 0; // radians
    bool Power = false; // the loss goal

    bool HasExtras() const
    {
        return std::any_of(Bands.begin(), Bands.end(),
                           [](const BandKernel::TLossyBand &band) { return !band.Extras.empty() || !band.RunPoints.empty(); });
    }
};

TLossyPrepared PrepareLossy(const TBandSet &set, const TBandSearchSettings &settings, const TLine &z1Line)
{
    TLossyPrepared p;
    p.Stride = GridStride(set);
    const TLine z0Line{settings.Z0, settings.VF0, settings.Loss0};
    const double firstWidth = set.Bands.front().UpperMHz - set.Bands.front().LowerMHz;
    for (const TBandSamples &samples : set.Bands) {
        p.Bands.push_back(BandKernel::PrepareLossyBand(samples, z0Line, z1Line, set.ReferenceMHz()));
        p.Scales.push_back((samples.UpperMHz - samples.LowerMHz) / firstWidth);
    }
    p.Limit2 = ReflectionSquaredAt(settings.SwrLimit) * (1 - LimitMargin);
    p.Longest = 2 * Pi * std::clamp(settings.LongestWavelengths, ShortestLongest, LongestLongest);
    p.Power = settings.Goal == TBandGoal::MostPower;
    return p;
}

TKey Evaluate(const TLossyPrepared &p, double t2, double t1, bool measured)
{
    TKey key{0, 0, 0};
    for (std::size_t b = 0; b < p.Bands.size(); ++b) {
        const BandKernel::TLossyFigures f = BandKernel::EvaluateLossy(p.Bands[b], t2, t1, p.Limit2, measured, p.Power);
        key.Worst2 = std::max(key.Worst2, p.Power ? f.WorstPower : f.Worst2);
        key.Share += f.Share * p.Scales[b];
        key.Smooth += f.Smooth * p.Scales[b];
    }
    return key;
}

// One row of the lossy grid at one sample: the cells of every Z1 angle for
// the junction of one Z0 angle, their worst |Gamma_in|^2 (or, with Power,
// P_available / P_load) and with Share their share under the limit. Two
// cells at a time, written out so that the compiler packs them into one
// vector operation, as in the lossless grid; a figure that is not a number
// (0 / 0 at an exact cancellation) is passed over here, the refinement's
// Evaluate() counting it as infinite.
template <bool Share, bool Power>
void LossyGridRow(const BandKernel::TLossyJunction &j, const BandKernel::TLossySample &s, const double *t1Re,
                  const double *t1Im, const double *t1Size, std::size_t width, double limit2, double weight,
                  double *worst, double *under)
{
    const double hRe = j.HRe, hIm = j.HIm, snRe = j.SnRe, snIm = j.SnIm, nRe = j.NRe, nIm = j.NIm;
    const double sRe = s.SigmaRe, sIm = s.SigmaIm;
    // For the power: the Z1 section's W1 numerator, Rc1 (|N|^2 - |H'|^2) -
    // 2 Xc1 Im(H' N*), over |T1| D, with the Z0 section's share and the mismatch.
    const double rc1 = s.Rc1, xc1 = s.Xc1, n2 = j.N2, ratio0 = j.Ratio0, d = j.D;
    for (std::size_t m = 0; m < width; m += 2) {
        const double a0Re = hRe * t1Re[m] - hIm * t1Im[m], a0Im = hRe * t1Im[m] + hIm * t1Re[m];
        const double a1Re = hRe * t1Re[m + 1] - hIm * t1Im[m + 1], a1Im = hRe * t1Im[m + 1] + hIm * t1Re[m + 1];
        const double u0Re = a0Re + snRe, u0Im = a0Im + snIm, u1Re = a1Re + snRe, u1Im = a1Im + snIm;
        const double w0Re = nRe + sRe * a0Re - sIm * a0Im, w0Im = nIm + sRe * a0Im + sIm * a0Re;
        const double w1Re = nRe + sRe * a1Re - sIm * a1Im, w1Im = nIm + sRe * a1Im + sIm * a1Re;
        const double num0 = u0Re * u0Re + u0Im * u0Im, num1 = u1Re * u1Re + u1Im * u1Im;
        const double den0 = w0Re * w0Re + w0Im * w0Im, den1 = w1Re * w1Re + w1Im * w1Im;
        const double v0 = num0 / den0, v1 = num1 / den1;
        if constexpr (Share) {
            under[m] += v0 <= limit2 ? weight : 0.0;
            under[m + 1] += v1 <= limit2 ? weight : 0.0;
        }
        if constexpr (Power) {
            const double p0 = rc1 * (n2 - (a0Re * a0Re + a0Im * a0Im)) - 2 * xc1 * (a0Im * nRe - a0Re * nIm);
            const double p1 = rc1 * (n2 - (a1Re * a1Re + a1Im * a1Im)) - 2 * xc1 * (a1Im * nRe - a1Re * nIm);
            const double q0 = t1Size[m] * d * (den0 - num0), q1 = t1Size[m + 1] * d * (den1 - num1);
            const double f0 = ratio0 * p0 * den0 / q0, f1 = ratio0 * p1 * den1 / q1;
            // No power reaches the load where a part is not above 0.
            worst[m] = std::max(worst[m], q0 > 0 && p0 > 0 ? f0 : Infinity);
            worst[m + 1] = std::max(worst[m + 1], q1 > 0 && p1 > 0 ? f1 : Infinity);
        } else {
            worst[m] = std::max(worst[m], v0);
            worst[m + 1] = std::max(worst[m + 1], v1);
        }
    }
}

// The strip through lossy lines: at each even sample the turns of every
// grid angle are powers of the turn of one grid step.
bool FillStrip(const TLossyPrepared &p, TBandGoal goal, TGrid &grid, const std::atomic<bool> &cancel,
               const std::function<void(double)> &progress)
{
    using namespace BandKernel;
    const std::size_t width = grid.Width;
    const bool share = goal == TBandGoal::MostUnderLimit;
    std::size_t count = 0, done = 0;
    for (const TLossyBand &band : p.Bands)
        count += band.Even.size();
    std::vector<double> t0Re(width), t0Im(width), t1Re(width), t1Im(width), t1Size(width);
    for (std::size_t b = 0; b < p.Bands.size(); ++b)
        for (std::size_t k = 0; k < p.Bands[b].Even.size(); k += p.Stride) {
            if (cancel.load(std::memory_order_relaxed))
                return false;
            done += p.Stride;
            const TLossySample &s = p.Bands[b].Even[k];
            if (!s.Usable)
                continue;
            double s0Re, s0Im, s1Re, s1Im;
            ExpComplex(-2 * grid.Step * s.Q0Re, -2 * grid.Step * s.Q0Im, s0Re, s0Im);
            ExpComplex(-2 * grid.Step * s.Q1Re, -2 * grid.Step * s.Q1Im, s1Re, s1Im);
            const double s1Size = std::exp(-2 * grid.Step * s.Q1Re);
            t0Re[0] = t1Re[0] = t1Size[0] = 1;
            t0Im[0] = t1Im[0] = 0;
            for (std::size_t m = 1; m < width; ++m) {
                t0Re[m] = t0Re[m - 1];
                t0Im[m] = t0Im[m - 1];
                MultiplyInto(t0Re[m], t0Im[m], s0Re, s0Im);
                t1Re[m] = t1Re[m - 1];
                t1Im[m] = t1Im[m - 1];
                MultiplyInto(t1Re[m], t1Im[m], s1Re, s1Im);
                t1Size[m] = t1Size[m - 1] * s1Size;
            }
            // Each sample the grid takes stands for Stride intervals of its band.
            const double weight = p.Bands[b].Weight[k] * static_cast<double>(p.Stride) * p.Scales[b];
            for (std::size_t i = grid.From; i < grid.From + grid.Rows; ++i) {
                const TLossyJunction j = LossyJunction(s, t0Re[i], t0Im[i], p.Power);
                double *worst = grid.Worst2.data() + (i - grid.From) * width;
                if (p.Power)
                    LossyGridRow<false, true>(j, s, t1Re.data(), t1Im.data(), t1Size.data(), width, p.Limit2,
                                              weight, worst, nullptr);
                else if (share)
                    LossyGridRow<true, false>(j, s, t1Re.data(), t1Im.data(), t1Size.data(), width, p.Limit2,
                                              weight, worst, grid.Share.data() + (i - grid.From) * width);
                else
                    LossyGridRow<false, false>(j, s, t1Re.data(), t1Im.data(), t1Size.data(), width, p.Limit2,
                                               weight, worst, nullptr);
            }
            if (progress)
                progress(std::min(1.0, static_cast<double>(done) / static_cast<double>(count)));
        }
    return true;
}

// How the grid is laid for sections up to `longest` radians at the
// reference, on bands whose highest frequency is `ratio` times it: a step
// of at most BandTuning::GridStepDegrees there, and strips of as many rows
// as gridBytes holds.
TBandGridPlan PlanGrid(double longest, double ratio, TBandGoal goal, std::size_t gridBytes)
{
    TBandGridPlan plan;
    const double highest = longest * std::clamp(ratio, 1.0, MostBandRatio) * 180 / Pi;
    const auto steps = std::max(static_cast<std::size_t>(GridSteps),
                                static_cast<std::size_t>(std::ceil(highest / GridStepDegrees - 1e-9)));
    plan.Cells = steps + 1;
    plan.Width = plan.Cells + plan.Cells % 2;
    plan.StepRadians = longest / static_cast<double>(steps);
    const std::size_t rowBytes = plan.Width * sizeof(double) * (goal == TBandGoal::MostUnderLimit ? 2 : 1);
    if (plan.Cells * rowBytes <= gridBytes) {
        plan.RowsHeld = plan.Cells;
        plan.Strips = 1;
    } else {
        plan.RowsHeld = std::max(gridBytes / rowBytes, std::size_t(3));
        const std::size_t inside = plan.RowsHeld - 2;
        plan.Strips = (plan.Cells + inside - 1) / inside;
    }
    plan.Bytes = plan.RowsHeld * rowBytes;
    return plan;
}

// The grid, a strip at a time, and its best valleys: none when cancelled.
template <class TPrep>
std::optional<std::vector<TCandidate>> GridValleys(const TPrep &prepared, TBandGoal goal, const TBandGridPlan &plan,
                                                   const std::atomic<bool> &cancel,
                                                   const std::function<void(double)> &progress)
{
    TGrid grid;
    grid.Size = plan.Cells;
    grid.Width = plan.Width;
    grid.Step = plan.StepRadians;
    const std::size_t n = plan.Cells;
    const std::size_t inside = plan.Strips == 1 ? n : plan.RowsHeld - 2;
    TGridOptima optima(OrderOf(goal), static_cast<std::size_t>(GridCandidates), 3);
    // Room for the largest strip once: a strip that grew its vector would
    // hold two for a moment.
    grid.Worst2.reserve(plan.RowsHeld * plan.Width);
    if (goal == TBandGoal::MostUnderLimit)
        grid.Share.reserve(plan.RowsHeld * plan.Width);
    for (std::size_t strip = 0; strip < plan.Strips; ++strip) {
        const std::size_t from = strip * inside, to = std::min(n, from + inside);
        // A row either side, to tell the strip's optima by.
        grid.From = from > 0 ? from - 1 : 0;
        grid.Rows = std::min(n, to + 1) - grid.From;
        grid.Worst2.assign(grid.Rows * grid.Width, 0.0);
        grid.Share.clear();
        if (goal == TBandGoal::MostUnderLimit)
            grid.Share.assign(grid.Rows * grid.Width, 0.0);
        const auto stripProgress = [&](double f) {
            if (progress)
                progress((static_cast<double>(strip) + f) / static_cast<double>(plan.Strips));
        };
        if (!FillStrip(prepared, goal, grid, cancel, stripProgress) || !optima.Gather(grid, from, to, cancel))
            return std::nullopt;
    }
    return optima.Chosen(plan.StepRadians);
}

// The exact single-frequency matches at frequencies across each band, with
// every whole number of half waves added to either section that the box
// holds: each is a design the optimum may lie near. Each is given to `add`;
// false where it says to stop.
template <class TAdd>
bool ExactMatchSeeds(const TBandSet &set, const TBandSearchSettings &settings, double z1, double longest,
                     const TAdd &add)
{
    const double reference = set.ReferenceMHz();
    for (const TBandSamples &samples : set.Bands) {
        const std::size_t last = samples.Even.size() - 1;
        for (int s = 0; s < SeedFrequencies; ++s) {
            const auto k =
                static_cast<std::size_t>(std::lround(static_cast<double>(last) * s / (SeedFrequencies - 1)));
            const TBandSample &sample = samples.Even[k];
            const TWorkingValues in{settings.Z0, z1, sample.Ohms.real(), sample.Ohms.imag(), settings.VF0,
                                    settings.VF0};
            const TMatch match = Match(in, sample.MHz);
            if (!match.Solvable)
                continue;
            // An angle at this frequency is angle fr / f at the reference,
            // at least 1 / MostBandRatio of it: the box's longest, 4 pi, is
            // at most 4 / toReference half waves here.
            const double toReference = reference / sample.MHz;
            if (!(toReference >= 1 / MostBandRatio && Finite(toReference)))
                continue;
            const int most = static_cast<int>(std::ceil(2 * LongestLongest / toReference));
            for (const TSectionAngles &a : match.Angles)
                for (int n2 = 0; n2 <= most; ++n2) {
                    const double t2 = (a.Theta2 + n2 * Pi) * toReference;
                    if (!(t2 <= longest))
                        break;
                    for (int n1 = 0; n1 <= most; ++n1) {
                        const double t1 = (a.Theta1 + n1 * Pi) * toReference;
                        if (!(t1 <= longest))
                            break;
                        if (!add(TBandAngles{t2, t1}))
                            return false;
                    }
                }
        }
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// The search

TBandSearchProblem CheckBandSearch(const TBandSet &set, const TBandSearchSettings &settings,
                                   const TBandCandidates &candidates)
{
    if (!ValidBandSet(set))
        return TBandSearchProblem::NoSamples;
    bool linesValid = ValidLine({settings.Z0, settings.VF0, settings.Loss0});
    for (const TBandCableGroup &group : candidates.Groups) {
        linesValid = linesValid && ValidLoss(group.Loss);
        for (const TBandCable &cable : group.Cables) {
            linesValid = linesValid && PositiveFinite(cable.Z1) && ValidVelocityFactor(cable.VF1);
            for (const TLineChoice &line : cable.Lines)
                linesValid = linesValid && ValidLoss(line.Line.Loss);
        }
    }
    if (!linesValid)
        return TBandSearchProblem::BadLine;
    if (!ValidLongest(settings.LongestWavelengths))
        return TBandSearchProblem::BadLongest;
    if (!ValidLimit(settings.SwrLimit))
        return TBandSearchProblem::BadLimit;
    return TBandSearchProblem::None;
}

TBandSearchProblem CheckBandSearch(const TBandSamples &samples, const TBandSearchSettings &settings,
                                   const TBandCandidates &candidates)
{
    return CheckBandSearch(BandSetOf(samples), settings, candidates);
}

TBandGridPlan BandGridPlan(const TBandSet &set, const TBandSearchSettings &settings)
{
    const double longest = 2 * Pi * std::clamp(settings.LongestWavelengths, ShortestLongest, LongestLongest);
    const double ratio = set.Bands.empty() ? 1 : set.HighestMHz() / set.ReferenceMHz();
    return PlanGrid(longest, ratio, settings.Goal, settings.GridBytes);
}

namespace {

// The search on bands prepared lossless or lossy, with `measured` where they
// hold measured points between the even samples: none when cancelled, a design with
// an infinite worst SWR where nothing was found, else the design `finish`
// makes of the best angles.
template <class TPrep, class TFinish>
std::optional<TBandGroupDesign> SearchPrepared(const TPrep &prepared, bool measured, const TBandSet &set,
                                               const TBandSearchSettings &settings, double z1Ohms,
                                               const std::atomic<bool> &cancel, const TBandProgress &progress,
                                               const TFinish &finish)
{
    const auto report = [&progress](double fraction) {
        if (progress)
            progress(fraction);
    };
    // The even samples rank the valleys and bring each to its floor; every
    // sample then settles the best of them.
    const TOrder order = OrderOf(settings.Goal);
    const TSearch even(prepared, order, false, cancel);
    const TSearch full(prepared, order, true, cancel);
    const TSearch smooth(prepared, TOrder::SmoothShare, false, cancel);
    const auto ranking = [](const auto &search) {
        return [&search](const TCandidate &a, const TCandidate &b) { return search.IsBetter(a, b); };
    };

    // The whole region on a grid, then its best valleys and the exact
    // matches across the bands, the best MostCandidates of them kept.
    const TBandGridPlan plan = BandGridPlan(set, settings);
    std::optional<std::vector<TCandidate>> valleys =
        GridValleys(prepared, settings.Goal, plan, cancel, [&](double f) { report(GridShare * f); });
    if (!valleys)
        return std::nullopt;
    std::vector<TCandidate> candidates;
    const auto keep = [&](const TBandAngles &angles) {
        if (even.Cancelled())
            return false;
        candidates.push_back(even.At(angles.Theta2, angles.Theta1));
        if (candidates.size() >= 2 * static_cast<std::size_t>(MostCandidates)) {
            std::sort(candidates.begin(), candidates.end(), ranking(even));
            candidates.resize(static_cast<std::size_t>(MostCandidates));
        }
        return true;
    };
    for (const TCandidate &valley : *valleys)
        if (!keep(valley.Angles))
            return std::nullopt;
    if (!ExactMatchSeeds(set, settings, z1Ohms, prepared.Longest, keep))
        return std::nullopt;
    std::sort(candidates.begin(), candidates.end(), ranking(even));
    report(GridShare + SeedShare);

    // The best few, each in a valley of its own, refined on the even samples.
    const double gridStep = plan.StepRadians;
    const auto distinct = [](const std::vector<TCandidate> &from, std::size_t most, double apart) {
        std::vector<TCandidate> chosen;
        for (const TCandidate &c : from) {
            if (chosen.size() >= most)
                break;
            if (std::all_of(chosen.begin(), chosen.end(), [&](const TCandidate &s) {
                    return std::max(std::abs(s.Angles.Theta2 - c.Angles.Theta2),
                                    std::abs(s.Angles.Theta1 - c.Angles.Theta1)) >= apart;
                }))
                chosen.push_back(c);
        }
        return chosen;
    };
    const std::vector<TCandidate> starts =
        distinct(candidates,
                 static_cast<std::size_t>(settings.Goal == TBandGoal::MostUnderLimit ? ShareRefinementStarts
                                                                                     : RefinementStarts),
                 2 * gridStep);
    std::vector<TCandidate> floors;
    for (std::size_t s = 0; s < starts.size(); ++s) {
        TCandidate refined = even.Refine(starts[s], gridStep);
        if (order == TOrder::Share) {
            // Also from the summit of the smooth share nearby.
            const TCandidate summit = even.Refine(smooth.Simplex(starts[s], gridStep), gridStep);
            if (even.IsBetter(summit, refined))
                refined = summit;
        }
        if (even.Cancelled())
            return std::nullopt;
        floors.push_back(full.At(refined.Angles.Theta2, refined.Angles.Theta1));
        report(GridShare + SeedShare +
               EvenRefinementShare * static_cast<double>(s + 1) / static_cast<double>(starts.size()));
    }

    // The best of those on every sample, where there are samples the even
    // ones leave out.
    std::sort(floors.begin(), floors.end(), ranking(full));
    std::vector<TCandidate> finals =
        distinct(floors, measured ? static_cast<std::size_t>(FinalStarts) : 1, AngleTolerance);
    for (TCandidate &c : finals) {
        if (measured)
            c = full.Refine(c, gridStep / 4);
        if (full.Cancelled())
            return std::nullopt;
    }
    std::sort(finals.begin(), finals.end(), ranking(full));
    report(1);
    if (finals.empty())
        return TBandGroupDesign{};
    return finish(finals.front().Angles);
}

} // namespace

std::optional<TBandGroupDesign> SearchBandGroup(const TBandSet &set, const TBandSearchSettings &settings,
                                                double z1Ohms, const std::atomic<bool> &cancel,
                                                const TBandProgress &progress)
{
    ClearVectorUpperState();
    if (cancel.load(std::memory_order_relaxed))
        return std::nullopt;
    if (!ValidBandSet(set) || !PositiveFinite(settings.Z0) || !PositiveFinite(z1Ohms) ||
        !ValidLongest(settings.LongestWavelengths))
        return TBandGroupDesign{};
    const TPrepared prepared = Prepare(set, settings, z1Ohms);
    return SearchPrepared(prepared, prepared.HasMeasured(), set, settings, z1Ohms, cancel, progress,
                          [&](const TBandAngles &best) {
                              const TWorkingValues lines{settings.Z0, z1Ohms, 0, 0, settings.VF0, settings.VF0};
                              return TBandGroupDesign{best, BandScore(set, lines, best, settings.SwrLimit),
                                                      std::nullopt};
                          });
}

std::optional<TBandGroupDesign> SearchBandGroup(const TBandSet &set, const TBandSearchSettings &settings,
                                                const TBandCableGroup &group, const std::atomic<bool> &cancel,
                                                const TBandProgress &progress)
{
    if (!group.Loss.Known || !settings.Loss0.Known)
        return SearchBandGroup(set, settings, group.Z1, cancel, progress);
    ClearVectorUpperState();
    if (cancel.load(std::memory_order_relaxed))
        return std::nullopt;
    const TLine z0Line{settings.Z0, settings.VF0, settings.Loss0}, z1Line = GroupLine(group);
    if (!ValidBandSet(set) || !ValidLine(z0Line) || !ValidLine(z1Line) || !ValidLongest(settings.LongestWavelengths))
        return TBandGroupDesign{};
    const TLossyPrepared prepared = PrepareLossy(set, settings, z1Line);
    const double reference = set.ReferenceMHz();
    return SearchPrepared(prepared, prepared.HasExtras(), set, settings, group.Z1, cancel, progress,
                          [&](const TBandAngles &best) {
                              const TWorkingValues lines{settings.Z0, group.Z1, 0, 0, settings.VF0, group.VF1};
                              const double l2 = SectionLength(best.Theta2, reference, group.VF1).Metres;
                              const double l1 = SectionLength(best.Theta1, reference, settings.VF0).Metres;
                              return TBandGroupDesign{best, BandScore(set, lines, best, settings.SwrLimit),
                                                      BandLossOf(set, {z0Line, z1Line}, l2, l1, settings.SwrLimit)};
                          });
}

std::optional<TBandGroupDesign> SearchBandGroup(const TBandSamples &samples, const TBandSearchSettings &settings,
                                                double z1Ohms, const std::atomic<bool> &cancel,
                                                const TBandProgress &progress)
{
    return SearchBandGroup(BandSetOf(samples), settings, z1Ohms, cancel, progress);
}

std::optional<TBandGroupDesign> SearchBandGroup(const TBandSamples &samples, const TBandSearchSettings &settings,
                                                const TBandCableGroup &group, const std::atomic<bool> &cancel,
                                                const TBandProgress &progress)
{
    return SearchBandGroup(BandSetOf(samples), settings, group, cancel, progress);
}

TBandRanked RankedFigures(const TBandScore &score, const std::optional<TBandLoss> &loss)
{
    if (loss)
        return {loss->WorstSwr, loss->ShareUnder, loss->WorstLossDb.value_or(Infinity), true};
    return {score.WorstSwr, score.ShareUnder, score.WorstLossDb, false};
}

TBandDesignResult AssembleBandDesign(const TBandSet &set, const TBandSearchSettings &settings,
                                     const TBandCandidates &candidates,
                                     const std::vector<TBandGroupDesign> &designs)
{
    TBandDesignResult result;
    result.SameAsZ0 = candidates.SameAsZ0;
    const double reference = set.ReferenceMHz();
    for (std::size_t g = 0; g < candidates.Groups.size() && g < designs.size(); ++g)
        for (const TBandCable &cable : candidates.Groups[g].Cables) {
            TBandDesignRow row;
            row.Cable = cable;
            row.Angles = designs[g].Angles;
            row.L2 = SectionLength(row.Angles.Theta2, reference, cable.VF1);
            row.L1 = SectionLength(row.Angles.Theta1, reference, settings.VF0);
            row.Score = designs[g].Score;
            row.Loss = designs[g].Loss;
            result.Rows.push_back(row);
        }
    const TBandGoal goal = settings.Goal;
    const auto catalogueOrder = [](const TBandDesignRow &row) {
        return OwnLine(row.Cable) || row.Cable.Lines.empty() ? INT_MAX : row.Cable.Lines.front().CatalogueIndex;
    };
    std::sort(result.Rows.begin(), result.Rows.end(), [&](const TBandDesignRow &a, const TBandDesignRow &b) {
        const TBandRanked ra = RankedFigures(a.Score, a.Loss), rb = RankedFigures(b.Score, b.Loss);
        if (ra.ThroughLoss != rb.ThroughLoss)
            return ra.ThroughLoss;
        if (goal == TBandGoal::MostUnderLimit && ra.ShareUnder != rb.ShareUnder)
            return ra.ShareUnder > rb.ShareUnder;
        if (goal == TBandGoal::MostPower && ra.WorstLossDb != rb.WorstLossDb)
            return ra.WorstLossDb < rb.WorstLossDb;
        if (ra.WorstSwr != rb.WorstSwr)
            return ra.WorstSwr < rb.WorstSwr;
        const double metresA = a.L2.Metres + a.L1.Metres, metresB = b.L2.Metres + b.L1.Metres;
        if (metresA != metresB)
            return metresA < metresB;
        return catalogueOrder(a) < catalogueOrder(b);
    });
    return result;
}

TBandDesignResult AssembleBandDesign(const TBandSamples &samples, const TBandSearchSettings &settings,
                                     const TBandCandidates &candidates,
                                     const std::vector<TBandGroupDesign> &designs)
{
    return AssembleBandDesign(BandSetOf(samples), settings, candidates, designs);
}

std::optional<TBandDesignResult> RunBandDesign(const TBandSet &set, const TBandSearchSettings &settings,
                                               const TBandCandidates &candidates,
                                               const std::atomic<bool> &cancel, const TBandProgress &progress)
{
    ClearVectorUpperState();
    if (cancel.load(std::memory_order_relaxed))
        return std::nullopt;
    if (const TBandSearchProblem problem = CheckBandSearch(set, settings, candidates);
        problem != TBandSearchProblem::None) {
        TBandDesignResult refused;
        refused.Problem = problem;
        refused.SameAsZ0 = candidates.SameAsZ0;
        return refused;
    }
    const std::size_t groups = candidates.Groups.size();
    std::vector<TBandGroupDesign> designs;
    designs.reserve(groups);
    for (std::size_t g = 0; g < groups; ++g) {
        const auto groupProgress = [&](double fraction) {
            if (progress)
                progress((static_cast<double>(g) + fraction) / static_cast<double>(groups));
        };
        const std::optional<TBandGroupDesign> design =
            SearchBandGroup(set, settings, candidates.Groups[g], cancel, groupProgress);
        if (!design)
            return std::nullopt;
        designs.push_back(*design);
    }
    if (progress)
        progress(1);
    return AssembleBandDesign(set, settings, candidates, designs);
}

std::optional<TBandDesignResult> RunBandDesign(const TBandSamples &samples, const TBandSearchSettings &settings,
                                               const TBandCandidates &candidates,
                                               const std::atomic<bool> &cancel, const TBandProgress &progress)
{
    return RunBandDesign(BandSetOf(samples), settings, candidates, cancel, progress);
}
