#include "calc/band/bandsearch.h"

#include "calc/band/feedreflection.h"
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

// ---------------------------------------------------------------------------
// The search's own view of the band: what stays the same for every design,
// worked out once.

// The measured points lie in runs on a lattice of their own: an analyser's
// sweep steps evenly, so from one point to the next each section turns by one
// of a few fixed steps (the sweep's step, twice it across a point that is one
// of the even samples, a step rounded to whole hertz either way), and a point
// costs a multiplication per section like an even sample. A run is the points
// that lie within RunTolerance (of the centre frequency) of its lattice: the
// first point, then at each point one of at most RunSteps steps. A run
// starts afresh from sines and cosines every RunLength points, so that the
// rounding of its multiplications stays within a few 1e-13.
constexpr std::size_t RunSteps = 4;
constexpr std::size_t RunLength = 1024;
constexpr double RunTolerance = 1e-12;
// Runs shorter than this cost more in their sines and cosines than they save;
// their points are turned on from the even sample below instead.
constexpr std::size_t ShortestRun = 8;

struct TPrepared {
    double Rho = 0;
    double Limit2 = 0;
    double Longest = 0; // radians
    // The evenly spaced samples lie at U0 + k DU of the centre frequency, so
    // each section's turn from one to the next is a single multiplication.
    double U0 = 0, DU = 0;
    std::vector<TFeedTerms> Even;          // the load's terms against Z0, none where not usable
    std::vector<unsigned char> EvenUsable; // 0 where Hopeless()
    std::vector<double> EvenWeight;

    // The measured points between them: in runs, and the few that fall in
    // none, each turned on from the even sample below it.
    struct TRun {
        double U = 0;          // the first point, over the centre frequency
        std::size_t Begin = 0; // its points in RunPoints, and each point's step from the one before
        std::size_t End = 0;
        std::array<double, RunSteps> Steps{}; // over the centre frequency
        std::size_t StepCount = 0;
    };
    std::vector<TRun> Runs;
    std::vector<TFeedTerms> RunPoints;
    std::vector<unsigned char> RunStep;
    struct TStray {
        std::size_t Base; // the even sample below
        double DU;        // how far past it, over the centre frequency
        TFeedTerms Terms;
    };
    std::vector<TStray> Strays;

    bool HasMeasured() const { return !RunPoints.empty() || !Strays.empty(); }
};

// The measured points (u over the centre frequency, in increasing order, with
// their terms) in runs, and the rest as strays.
void PrepareRuns(TPrepared &p, const std::vector<std::pair<double, TFeedTerms>> &points)
{
    const std::size_t count = points.size(), evens = p.Even.size();
    const auto stray = [&](std::size_t i) {
        const double u = points[i].first;
        const auto base = std::min(static_cast<std::size_t>(std::max(0.0, (u - p.U0) / p.DU)), evens - 2);
        p.Strays.push_back({base, u - (p.U0 + static_cast<double>(base) * p.DU), points[i].second});
    };
    std::size_t i = 0;
    while (i < count) {
        TPrepared::TRun run;
        run.U = points[i].first;
        std::array<std::size_t, RunSteps> taken{};
        std::vector<unsigned char> steps{0};
        std::size_t j = i + 1;
        for (; j < count && j - i < RunLength; ++j) {
            // Where the lattice puts the point before: the first plus the steps so far.
            double at = run.U;
            for (std::size_t c = 0; c < run.StepCount; ++c)
                at += static_cast<double>(taken[c]) * run.Steps[c];
            const double u = points[j].first;
            std::size_t c = 0;
            while (c < run.StepCount && !(std::abs(at + run.Steps[c] - u) <= RunTolerance))
                ++c;
            if (c == run.StepCount) {
                if (run.StepCount == RunSteps)
                    break;
                run.Steps[run.StepCount++] = u - at;
            }
            ++taken[c];
            steps.push_back(static_cast<unsigned char>(c));
        }
        if (j - i < ShortestRun) {
            // Too short to pay: the first point stands alone, and a run may
            // start at the next.
            stray(i);
            ++i;
            continue;
        }
        run.Begin = p.RunPoints.size();
        for (std::size_t k = i; k < j; ++k)
            p.RunPoints.push_back(points[k].second);
        p.RunStep.insert(p.RunStep.end(), steps.begin(), steps.end());
        run.End = p.RunPoints.size();
        p.Runs.push_back(run);
        i = j;
    }
}

TPrepared Prepare(const TBandSamples &samples, const TBandSearchSettings &settings, double z1)
{
    TPrepared p;
    const double z0 = settings.Z0;
    p.Rho = (z0 - z1) / (z0 + z1);
    // A hair inside the limit: refining the worst SWR within the best share
    // drives a sample onto the limit, and the final score, worked out with
    // sines and cosines of its own, must still find it under.
    p.Limit2 = ReflectionSquaredAt(settings.SwrLimit) * (1 - LimitMargin);
    p.Longest = 2 * Pi * std::clamp(settings.LongestWavelengths, ShortestLongest, LongestLongest);
    const std::size_t count = samples.Even.size();
    p.U0 = samples.LowerMHz / samples.CentreMHz;
    p.DU = (samples.UpperMHz - samples.LowerMHz) / (static_cast<double>(count - 1) * samples.CentreMHz);
    p.Even.resize(count);
    p.EvenUsable.resize(count);
    p.EvenWeight.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        const Complex g = Reflection(samples.Even[k].Ohms, z0);
        const bool usable = !Hopeless(g);
        p.EvenUsable[k] = usable ? 1 : 0;
        p.Even[k] = usable ? FeedTerms(g.real(), g.imag(), p.Rho) : TFeedTerms{};
        p.EvenWeight[k] = TrapezoidWeight(k, count);
    }
    std::vector<std::pair<double, TFeedTerms>> points;
    points.reserve(samples.Measured.size());
    for (const TBandSample &sample : samples.Measured) {
        const Complex g = Reflection(sample.Ohms, z0);
        // A hopeless sample is infinite whatever the design, and so ranks
        // none above another; one outside the band is none of the band's.
        if (Hopeless(g) || !(sample.MHz >= samples.LowerMHz && sample.MHz <= samples.UpperMHz))
            continue;
        points.emplace_back(sample.MHz / samples.CentreMHz, FeedTerms(g.real(), g.imag(), p.Rho));
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    PrepareRuns(p, points);
    return p;
}

// What the search compares designs by: the worst |Gamma|^2 over the samples
// the sections can do something for, and the share under the limit.
struct TKey {
    double Worst2 = Infinity;
    double Share = 0; // in intervals of the even samples, not yet divided by their number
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

// e^{-jx} for |x| up to 2 (4 pi) DU, DU being at most 1/100 (the band's
// width is at most twice its centre): Taylor series to x^11, whose next
// terms are below 2e-16 there, by Horner's rule in x^2 on the series' own
// coefficients (multiplications only, where each division took several
// times as long).
inline void SmallTurn(double x, double &re, double &im)
{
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
// measured points between them too.
TKey Evaluate(const TPrepared &p, double t2, double t1, bool measured)
{
    TKey key{0, 0};
    // e^{-2j t u} at the first even sample, and its step to the next.
    double r1Re = std::cos(2 * t1 * p.U0), r1Im = -std::sin(2 * t1 * p.U0);
    double r2Re = std::cos(2 * t2 * p.U0), r2Im = -std::sin(2 * t2 * p.U0);
    const double s1Re = std::cos(2 * t1 * p.DU), s1Im = -std::sin(2 * t1 * p.DU);
    const double s2Re = std::cos(2 * t2 * p.DU), s2Im = -std::sin(2 * t2 * p.DU);
    const std::size_t count = std::min(p.Even.size(), static_cast<std::size_t>(EvenSamples));
    // The strays are turned on from the even samples' turns, kept for them.
    const bool strays = measured && !p.Strays.empty();
    std::array<std::array<double, 4>, EvenSamples> turns;
    double previous = Infinity;
    for (std::size_t k = 0; k < count; ++k) {
        double v = Infinity;
        if (p.EvenUsable[k]) {
            double x, y;
            FeedTurned(p.Even[k], r1Re, r1Im, x, y);
            v = FeedReflectionSquared(p.Even[k], x, y, 1 - r2Re, r2Im);
            key.Worst2 = std::max(key.Worst2, v);
            if (v <= p.Limit2)
                key.Share += p.EvenWeight[k];
        }
        if (k > 0) {
            const double low = std::min(v, previous), high = std::max(v, previous);
            if (high <= p.Limit2)
                key.Smooth += 1;
            else if (low <= p.Limit2)
                key.Smooth += (p.Limit2 - low) / (high - low);
        }
        previous = v;
        if (strays)
            turns[k] = {r1Re, r1Im, r2Re, r2Im};
        Times(r1Re, r1Im, s1Re, s1Im);
        Times(r2Re, r2Im, s2Re, s2Im);
    }
    if (!measured)
        return key;
    key.Worst2 = RunsWorst(p, t2, t1, key.Worst2);
    for (const TPrepared::TStray &x : p.Strays) {
        double a1Re, a1Im, a2Re, a2Im;
        SmallTurn(2 * t1 * x.DU, a1Re, a1Im);
        SmallTurn(2 * t2 * x.DU, a2Re, a2Im);
        const std::array<double, 4> &r = turns[x.Base];
        double u1Re = r[0], u1Im = r[1], u2Re = r[2], u2Im = r[3];
        Times(u1Re, u1Im, a1Re, a1Im);
        Times(u2Re, u2Im, a2Re, a2Im);
        double fx, fy;
        FeedTurned(x.Terms, u1Re, u1Im, fx, fy);
        key.Worst2 = std::max(key.Worst2, FeedReflectionSquared(x.Terms, fx, fy, 1 - u2Re, u2Im));
    }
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

// The search's working state: the prepared band, the box, the cancel flag.
class TSearch {
public:
    // With `measured`, designs are compared on every sample, else on the
    // even samples alone.
    TSearch(const TPrepared &prepared, TOrder order, bool measured, const std::atomic<bool> &cancel)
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
    // whenever none of them is better (Kolda, Lewis and Torczon, "Optimization
    // by direct search", SIAM Review 45, 2003). It moves along a ridge where
    // the simplex has collapsed across it.
    TCandidate Compass(TCandidate best, double step) const
    {
        static constexpr std::array<std::array<double, 2>, 8> directions{
            {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
        while (step >= AngleTolerance && !Cancelled()) {
            TCandidate next = best;
            for (const auto &d : directions) {
                const TCandidate c = At(best.Angles.Theta2 + d[0] * step, best.Angles.Theta1 + d[1] * step);
                if (IsBetter(c, next))
                    next = c;
            }
            if (IsBetter(next, best))
                best = next;
            else
                step /= 2;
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
    const TPrepared &P;
    TOrder Order;
    bool Measured;
    const std::atomic<bool> &Cancel;
};

// The grid over both lengths: cell (i, m) is Theta1 = i Step, Theta2 = m Step,
// at [i Width + m]. Rows are padded to an even Width: the inner loop takes
// two cells at a time, which the compiler packs into one vector operation.
struct TGrid {
    std::size_t Size = 0; // cells along each length
    std::size_t Width = 0;
    double Step = 0;
    std::vector<double> Worst2;
    std::vector<double> Share;
};

// The worst |Gamma|^2 of every cell on the even samples, and for the second
// goal its share. False when cancelled.
bool FillGrid(const TPrepared &p, TBandGoal goal, TGrid &grid, const std::atomic<bool> &cancel,
              const std::function<void(double)> &progress)
{
    const double longestDegrees = p.Longest * 180 / Pi;
    const auto steps =
        std::max(static_cast<std::size_t>(GridSteps),
                 static_cast<std::size_t>(std::ceil(longestDegrees / GridStepDegrees - 1e-9)));
    const std::size_t n = steps + 1, width = n + n % 2;
    grid.Size = n;
    grid.Width = width;
    grid.Step = p.Longest / static_cast<double>(steps);
    grid.Worst2.assign(n * width, 0.0);
    const bool share = goal == TBandGoal::MostUnderLimit;
    if (share)
        grid.Share.assign(n * width, 0.0);
    const std::size_t count = p.Even.size();
    std::vector<double> turnRe(width), turnIm(width), oneLessRe(width);
    for (std::size_t k = 0; k < count; ++k) {
        if (cancel.load(std::memory_order_relaxed))
            return false;
        if (!p.EvenUsable[k])
            continue;
        // e^{-2j theta u} for every angle of the grid at this sample.
        const double u = p.U0 + static_cast<double>(k) * p.DU;
        for (std::size_t m = 0; m < width; ++m) {
            const double phase = 2 * static_cast<double>(m) * grid.Step * u;
            turnRe[m] = std::cos(phase);
            turnIm[m] = -std::sin(phase);
            oneLessRe[m] = 1 - turnRe[m];
        }
        const TFeedTerms terms = p.Even[k];
        const double limit2 = p.Limit2, weight = p.EvenWeight[k];
        const double *cRe = turnRe.data(), *cIm = turnIm.data(), *dRe = oneLessRe.data();
        for (std::size_t i = 0; i < n; ++i) {
            double x, y;
            FeedTurned(terms, cRe[i], cIm[i], x, y);
            double *worst = grid.Worst2.data() + i * width;
            if (share) {
                double *under = grid.Share.data() + i * width;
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

// The grid's local optima (no neighbour better), best first, at least
// `separation` cells apart, at most `most` of them.
std::vector<TCandidate> GridOptima(const TGrid &grid, TOrder order, std::size_t most, std::size_t separation)
{
    const std::size_t n = grid.Size, width = grid.Width;
    const auto keyAt = [&](std::size_t i, std::size_t m) {
        return TKey{grid.Worst2[i * width + m], grid.Share.empty() ? 0.0 : grid.Share[i * width + m]};
    };
    struct TCell {
        std::size_t I, M;
        TKey Key;
    };
    std::vector<TCell> optima;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t m = 0; m < n; ++m) {
            const TKey key = keyAt(i, m);
            bool optimum = true;
            for (std::size_t di = (i > 0 ? i - 1 : i); optimum && di <= std::min(i + 1, n - 1); ++di)
                for (std::size_t dm = (m > 0 ? m - 1 : m); dm <= std::min(m + 1, n - 1); ++dm)
                    if ((di != i || dm != m) && Better(keyAt(di, dm), key, order)) {
                        optimum = false;
                        break;
                    }
            if (optimum)
                optima.push_back({i, m, key});
        }
    std::sort(optima.begin(), optima.end(),
              [order](const TCell &a, const TCell &b) { return Better(a.Key, b.Key, order); });
    std::vector<TCandidate> chosen;
    std::vector<TCell> kept;
    for (const TCell &cell : optima) {
        if (chosen.size() >= most)
            break;
        const bool apart = std::all_of(kept.begin(), kept.end(), [&](const TCell &k) {
            const std::size_t di = k.I > cell.I ? k.I - cell.I : cell.I - k.I;
            const std::size_t dm = k.M > cell.M ? k.M - cell.M : cell.M - k.M;
            return std::max(di, dm) >= separation;
        });
        if (!apart)
            continue;
        kept.push_back(cell);
        chosen.push_back({{static_cast<double>(cell.M) * grid.Step, static_cast<double>(cell.I) * grid.Step}, {}});
    }
    return chosen;
}

// The exact single-frequency matches at frequencies across the band, with
// every whole number of half waves added to either section that the box
// holds: each is a design the band's optimum may lie near.
std::vector<TBandAngles> ExactMatchSeeds(const TBandSamples &samples, const TBandSearchSettings &settings,
                                         double z1, double longest)
{
    std::vector<TBandAngles> seeds;
    const std::size_t last = samples.Even.size() - 1;
    for (int s = 0; s < SeedFrequencies; ++s) {
        const auto k = static_cast<std::size_t>(std::lround(static_cast<double>(last) * s / (SeedFrequencies - 1)));
        const TBandSample &sample = samples.Even[k];
        const TWorkingValues in{settings.Z0, z1, sample.Ohms.real(), sample.Ohms.imag(), settings.VF0, settings.VF0};
        const TMatch match = Match(in, sample.MHz);
        if (!match.Solvable)
            continue;
        // An angle at this frequency is angle fc / f at the centre.
        const double toCentre = samples.CentreMHz / sample.MHz;
        for (const TSectionAngles &a : match.Angles)
            for (double t2 = a.Theta2 * toCentre; t2 <= longest; t2 += Pi * toCentre)
                for (double t1 = a.Theta1 * toCentre; t1 <= longest; t1 += Pi * toCentre)
                    seeds.push_back({t2, t1});
    }
    return seeds;
}

} // namespace

// ---------------------------------------------------------------------------
// The search

TBandSearchProblem CheckBandSearch(const TBandSamples &samples, const TBandSearchSettings &settings,
                                   const TBandCandidates &candidates)
{
    if (!ValidBandSamples(samples))
        return TBandSearchProblem::NoSamples;
    bool linesValid = PositiveFinite(settings.Z0) && ValidVelocityFactor(settings.VF0);
    for (const TBandCableGroup &group : candidates.Groups)
        for (const TBandCable &cable : group.Cables)
            linesValid = linesValid && PositiveFinite(cable.Z1) && ValidVelocityFactor(cable.VF1);
    if (!linesValid)
        return TBandSearchProblem::BadLine;
    if (!ValidLongest(settings.LongestWavelengths))
        return TBandSearchProblem::BadLongest;
    if (!ValidLimit(settings.SwrLimit))
        return TBandSearchProblem::BadLimit;
    return TBandSearchProblem::None;
}

std::optional<TBandGroupDesign> SearchBandGroup(const TBandSamples &samples,
                                                const TBandSearchSettings &settings, double z1Ohms,
                                                const std::atomic<bool> &cancel, const TBandProgress &progress)
{
    ClearVectorUpperState();
    if (cancel.load(std::memory_order_relaxed))
        return std::nullopt;
    if (!ValidBandSamples(samples) || !PositiveFinite(settings.Z0) || !PositiveFinite(z1Ohms) ||
        !ValidLongest(settings.LongestWavelengths))
        return TBandGroupDesign{};
    const auto report = [&progress](double fraction) {
        if (progress)
            progress(fraction);
    };

    const TPrepared prepared = Prepare(samples, settings, z1Ohms);
    // The even samples rank the valleys and bring each to its floor; every
    // sample then settles the best of them.
    const TOrder order = OrderOf(settings.Goal);
    const TSearch even(prepared, order, false, cancel);
    const TSearch full(prepared, order, true, cancel);
    const TSearch smooth(prepared, TOrder::SmoothShare, false, cancel);
    const auto ranking = [](const TSearch &search) {
        return [&search](const TCandidate &a, const TCandidate &b) { return search.IsBetter(a, b); };
    };

    // The whole region on a grid, then its best valleys and the exact
    // matches across the band.
    TGrid grid;
    if (!FillGrid(prepared, settings.Goal, grid, cancel, [&](double f) { report(GridShare * f); }))
        return std::nullopt;
    std::vector<TCandidate> candidates = GridOptima(grid, order, static_cast<std::size_t>(GridCandidates), 3);
    for (const TBandAngles &seed : ExactMatchSeeds(samples, settings, z1Ohms, prepared.Longest))
        candidates.push_back({seed, {}});
    for (TCandidate &c : candidates) {
        if (even.Cancelled())
            return std::nullopt;
        c = even.At(c.Angles.Theta2, c.Angles.Theta1);
    }
    std::sort(candidates.begin(), candidates.end(), ranking(even));
    report(GridShare + SeedShare);

    // The best few, each in a valley of its own, refined on the even samples.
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
                 2 * grid.Step);
    std::vector<TCandidate> floors;
    for (std::size_t s = 0; s < starts.size(); ++s) {
        TCandidate refined = even.Refine(starts[s], grid.Step);
        if (order == TOrder::Share) {
            // Also from the summit of the smooth share nearby.
            const TCandidate summit = even.Refine(smooth.Simplex(starts[s], grid.Step), grid.Step);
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
        distinct(floors, prepared.HasMeasured() ? static_cast<std::size_t>(FinalStarts) : 1, AngleTolerance);
    for (TCandidate &c : finals) {
        if (prepared.HasMeasured())
            c = full.Refine(c, grid.Step / 4);
        if (full.Cancelled())
            return std::nullopt;
    }
    std::sort(finals.begin(), finals.end(), ranking(full));
    report(1);
    if (finals.empty())
        return TBandGroupDesign{};
    const TBandAngles best = finals.front().Angles;
    const TWorkingValues lines{settings.Z0, z1Ohms, 0, 0, settings.VF0, settings.VF0};
    return TBandGroupDesign{best, BandScore(samples, lines, best, settings.SwrLimit)};
}

TBandDesignResult AssembleBandDesign(const TBandSamples &samples, const TBandSearchSettings &settings,
                                     const TBandCandidates &candidates,
                                     const std::vector<TBandGroupDesign> &designs)
{
    TBandDesignResult result;
    result.SameAsZ0 = candidates.SameAsZ0;
    for (std::size_t g = 0; g < candidates.Groups.size() && g < designs.size(); ++g)
        for (const TBandCable &cable : candidates.Groups[g].Cables) {
            TBandDesignRow row;
            row.Cable = cable;
            row.Angles = designs[g].Angles;
            row.L2 = SectionLength(row.Angles.Theta2, samples.CentreMHz, cable.VF1);
            row.L1 = SectionLength(row.Angles.Theta1, samples.CentreMHz, settings.VF0);
            row.Score = designs[g].Score;
            result.Rows.push_back(row);
        }
    const TBandGoal goal = settings.Goal;
    const auto catalogueOrder = [](const TBandDesignRow &row) {
        return OwnLine(row.Cable) || row.Cable.Lines.empty() ? INT_MAX : row.Cable.Lines.front().CatalogueIndex;
    };
    std::sort(result.Rows.begin(), result.Rows.end(), [&](const TBandDesignRow &a, const TBandDesignRow &b) {
        if (goal == TBandGoal::MostUnderLimit && a.Score.ShareUnder != b.Score.ShareUnder)
            return a.Score.ShareUnder > b.Score.ShareUnder;
        if (a.Score.WorstSwr != b.Score.WorstSwr)
            return a.Score.WorstSwr < b.Score.WorstSwr;
        const double metresA = a.L2.Metres + a.L1.Metres, metresB = b.L2.Metres + b.L1.Metres;
        if (metresA != metresB)
            return metresA < metresB;
        return catalogueOrder(a) < catalogueOrder(b);
    });
    return result;
}

std::optional<TBandDesignResult> RunBandDesign(const TBandSamples &samples, const TBandSearchSettings &settings,
                                               const TBandCandidates &candidates,
                                               const std::atomic<bool> &cancel, const TBandProgress &progress)
{
    ClearVectorUpperState();
    if (cancel.load(std::memory_order_relaxed))
        return std::nullopt;
    if (const TBandSearchProblem problem = CheckBandSearch(samples, settings, candidates);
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
            SearchBandGroup(samples, settings, candidates.Groups[g].Z1, cancel, groupProgress);
        if (!design)
            return std::nullopt;
        designs.push_back(*design);
    }
    if (progress)
        progress(1);
    return AssembleBandDesign(samples, settings, candidates, designs);
}
