#include "calc/build/buildtrim.h"

#include "calc/build/buildwave.h"
#include "calc/cables/lossyline.h"
#include "calc/core/constants.h"
#include "calc/core/vectorstate.h"
#include "calc/load/measuredload.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace BuildWave;

constexpr double Infinity = std::numeric_limits<double>::infinity();

// The wavelength in metres of a wave on the line at mhz, at its nominal
// velocity factor.
double Wavelength(const TLine &line, double mhz)
{
    return SpeedOfLightMetresPerMicrosecond * line.VelocityFactor / mhz;
}

const TLine &LineOf(const TDesignLines &lines, std::size_t section)
{
    return section == 0 ? lines.Z1 : lines.Z0;
}

// ---------------------------------------------------------------------------
// The fit

// One point of the sweep fitted: what was measured, the design's load
// there, and both lines' constants.
struct TFitPoint {
    double MHz = 0;
    Complex Measured;
    Complex Load;
    TLineConstants Z0, Z1;
};

struct TFitPoints {
    std::vector<TFitPoint> Points;
    double Reference = 50;
};

// The model's reflection at one point against the reference, and its
// derivatives in l2 and in l1.
struct TModel {
    Complex Gamma;
    Complex D2;
    Complex D1;
};

// A line's matrix is M(l) = exp(l A) with A = gamma [[0, Zc], [1/Zc, 0]]
// (the line equations' solution, Orfanidis, ch. 11), so dM/dl = A M = M A:
// the derivative of the wave a line carries is that line carrying the wave
// turned by A. Each wave here is scaled by the same exp(-gamma l) as
// Through() scales it; the scale's own derivative adds a multiple of the
// wave itself, which drops out of dGamma below.
TWave Turned(const TWave &wave, const TLineConstants &line)
{
    return {line.Gamma * line.Zc * wave.I, line.Gamma / line.Zc * wave.V};
}

TModel ModelAt(const TFitPoint &point, double reference, double l2, double l1)
{
    const TWave load{point.Load, 1};
    const TScaledHyperbolic h1 = ScaledHyperbolic(point.Z0.Gamma * l1);
    const TWave junction = Through(load, point.Z0, h1);
    const TWave junctionD1 = Through(Turned(load, point.Z0), point.Z0, h1);
    const TScaledHyperbolic h2 = ScaledHyperbolic(point.Z1.Gamma * l2);
    const TWave input = Through(junction, point.Z1, h2);
    const TWave inputD1 = Through(junctionD1, point.Z1, h2);
    const TWave inputD2 = Turned(input, point.Z1);
    // Gamma = (V - r I) / (V + r I), so dGamma = 2 r (I dV - V dI) / (V + r I)^2.
    const Complex divisor = input.V + reference * input.I;
    const Complex factor = 2 * reference / (divisor * divisor);
    return {(input.V - reference * input.I) / divisor, factor * (input.I * inputD2.V - input.V * inputD2.I),
            factor * (input.I * inputD1.V - input.V * inputD1.I)};
}

// The sum of squares of the residuals at a pair of lengths, and the normal
// equations' parts there: J^T J (A) and J^T r (G) of the residuals' real
// and imaginary parts.
struct TSums {
    double S = Infinity;
    double A00 = 0, A01 = 0, A11 = 0;
    double G0 = 0, G1 = 0;
};

TSums SumsAt(const TFitPoints &fit, const TSectionPair &x)
{
    TSums sums;
    sums.S = 0;
    for (const TFitPoint &point : fit.Points) {
        const TModel model = ModelAt(point, fit.Reference, x[0], x[1]);
        const Complex r = model.Gamma - point.Measured;
        sums.S += std::norm(r);
        sums.A00 += std::norm(model.D2);
        sums.A01 += (std::conj(model.D2) * model.D1).real();
        sums.A11 += std::norm(model.D1);
        sums.G0 += (std::conj(model.D2) * r).real();
        sums.G1 += (std::conj(model.D1) * r).real();
    }
    if (!(sums.S >= 0) || !Finite(sums.A00 + sums.A01 + sums.A11 + sums.G0 + sums.G1))
        sums.S = Infinity;
    return sums;
}

// `count` values from lowest to highest, both included.
std::vector<double> ValuesAcross(const TLengthRange &range, int count)
{
    std::vector<double> values = EvenlySpaced(range.Lowest, range.Highest, std::max(2, count));
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// The sum of squares at every pair of the grid's values, l2[i] with l1[j] at
// [i * l1.size() + j]: each sample's waves through the Z0 section and its
// Z1 section's matrices worked out once, their pairs in real arithmetic.
std::vector<double> GridSums(const TFitPoints &fit, const std::vector<double> &l2, const std::vector<double> &l1)
{
    std::vector<double> sums(l2.size() * l1.size(), 0);
    std::vector<double> vRe(l1.size()), vIm(l1.size()), iRe(l1.size()), iIm(l1.size());
    std::vector<TFeed> feeds(l2.size());
    for (const TFitPoint &point : fit.Points) {
        for (std::size_t j = 0; j < l1.size(); ++j) {
            const TWave wave = Through({point.Load, 1}, point.Z0, l1[j]);
            vRe[j] = wave.V.real();
            vIm[j] = wave.V.imag();
            iRe[j] = wave.I.real();
            iIm[j] = wave.I.imag();
        }
        for (std::size_t i = 0; i < l2.size(); ++i)
            feeds[i] = Feed(point.Z1, l2[i], fit.Reference);
        const double mRe = point.Measured.real(), mIm = point.Measured.imag();
        std::size_t pair = 0;
        for (const TFeed &feed : feeds)
            for (std::size_t j = 0; j < l1.size(); ++j) {
                const TRatio r = RatioOf(feed, vRe[j], vIm[j], iRe[j], iIm[j]);
                const double size = r.DenRe * r.DenRe + r.DenIm * r.DenIm;
                const double dRe = (r.NumRe * r.DenRe + r.NumIm * r.DenIm) / size - mRe;
                const double dIm = (r.NumIm * r.DenRe - r.NumRe * r.DenIm) / size - mIm;
                sums[pair++] += dRe * dRe + dIm * dIm;
            }
    }
    for (double &s : sums)
        if (!(s >= 0) || !Finite(s))
            s = Infinity;
    return sums;
}

// The cells of a grid of sums no lower than any of their neighbours, best first.
std::vector<std::size_t> LocalMinima(const std::vector<double> &values, std::size_t rows, std::size_t columns)
{
    std::vector<std::size_t> minima;
    for (std::size_t i = 0; i < rows; ++i)
        for (std::size_t j = 0; j < columns; ++j) {
            const double v = values[i * columns + j];
            if (!Finite(v))
                continue;
            bool lowest = true;
            for (std::size_t a = i > 0 ? i - 1 : 0; lowest && a <= std::min(rows - 1, i + 1); ++a)
                for (std::size_t b = j > 0 ? j - 1 : 0; b <= std::min(columns - 1, j + 1); ++b)
                    if (values[a * columns + b] < v) {
                        lowest = false;
                        break;
                    }
            if (lowest)
                minima.push_back(i * columns + j);
        }
    std::stable_sort(minima.begin(), minima.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    return minima;
}

struct TRefined {
    TSectionPair X{};
    TSums Sums;
};

// Levenberg-Marquardt from `x` within the ranges (Nocedal and Wright,
// Numerical Optimization, 2nd ed., sec. 10.3): the damped normal equations
// (A + mu diag A) d = -G, a length held at an edge where the descent would
// take it past.
TRefined Refine(const TFitPoints &fit, TSectionPair x, const std::array<TLengthRange, 2> &range)
{
    TSums at = SumsAt(fit, x);
    double mu = 1e-3;
    for (int step = 0; step < BuildTuning::TrimFitSteps && at.S > 0 && Finite(at.S); ++step) {
        const double g[2] = {at.G0, at.G1};
        bool held[2];
        for (std::size_t i = 0; i < 2; ++i)
            held[i] = (x[i] <= range[i].Lowest && g[i] > 0) || (x[i] >= range[i].Highest && g[i] < 0);
        const double d0 = at.A00 > 0 ? at.A00 : 1, d1 = at.A11 > 0 ? at.A11 : 1;
        const double a00 = at.A00 + mu * d0, a11 = at.A11 + mu * d1, a01 = at.A01;
        double delta[2] = {0, 0};
        if (!held[0] && !held[1]) {
            const double det = a00 * a11 - a01 * a01;
            delta[0] = (-g[0] * a11 + g[1] * a01) / det;
            delta[1] = (-g[1] * a00 + g[0] * a01) / det;
        } else if (!held[0]) {
            delta[0] = -g[0] / a00;
        } else if (!held[1]) {
            delta[1] = -g[1] / a11;
        }
        if (!Finite(delta[0]) || !Finite(delta[1]))
            break;
        TSectionPair next = x;
        for (std::size_t i = 0; i < 2; ++i)
            next[i] = std::clamp(x[i] + delta[i], range[i].Lowest, range[i].Highest);
        const double moved = std::max(std::abs(next[0] - x[0]), std::abs(next[1] - x[1]));
        if (moved == 0)
            break;
        const TSums there = SumsAt(fit, next);
        if (there.S < at.S) {
            x = next;
            at = there;
            mu = std::max(mu / 10, 1e-12);
            if (moved < 1e-10)
                break; // far below what the sweep can tell
        } else {
            mu *= 10;
            if (mu > 1e8)
                break;
        }
    }
    return {x, at};
}

// The sweep's points inside the span where the design's load has a value,
// thinned evenly to at most BuildTuning::TrimMostPoints.
TFitPoints PointsToFit(const TTrimDesign &design, const TMeasurement &input, const std::vector<TFrequencyRange> &spans)
{
    TFitPoints fit;
    fit.Reference = input.ReferenceOhms;
    const auto inSpan = [&spans](double mhz) {
        return std::any_of(spans.begin(), spans.end(), [mhz](const TFrequencyRange &span) {
            return mhz >= span.FromMHz * (1 - Tuning::FrequencyTolerance) &&
                   mhz <= span.ToMHz * (1 + Tuning::FrequencyTolerance);
        });
    };
    std::vector<TFitPoint> inside;
    for (const TMeasuredPoint &p : input.Points) {
        if (!PositiveFinite(p.MHz) || !Finite(p.Gamma) || !inSpan(p.MHz))
            continue;
        const std::optional<Complex> load = LoadOf(design.Load, p.MHz);
        if (!load || !Finite(*load))
            continue;
        TFitPoint point;
        point.MHz = p.MHz;
        point.Measured = p.Gamma;
        point.Load = *load;
        inside.push_back(point);
    }
    const std::size_t most = BuildTuning::TrimMostPoints;
    const std::size_t stride = inside.size() > most ? (inside.size() + most - 1) / most : 1;
    for (std::size_t k = 0; k < inside.size(); k += stride)
        fit.Points.push_back(inside[k]);
    for (TFitPoint &point : fit.Points) {
        point.Z0 = LineConstants(design.Lines.Z0, point.MHz);
        point.Z1 = LineConstants(design.Lines.Z1, point.MHz);
    }
    return fit;
}

// ---------------------------------------------------------------------------
// The cuts

constexpr double CutStep = BuildTuning::TrimCutStepMetres;

// Cuts in whole steps of each section, and the worst SWR they leave.
struct TCuts {
    std::array<int, 2> Steps{};
    double Worst = Infinity;
};

// Lower worst SWR first; of two the same, the less cut.
bool Better(const TCuts &a, const TCuts &b)
{
    if (a.Worst != b.Worst)
        return a.Worst < b.Worst;
    return a.Steps[0] + a.Steps[1] < b.Steps[0] + b.Steps[1];
}

// The best cuts of a sweep's lengths, each from 0 to most[i] steps: a grid
// of the whole range, its best local minima refined by a pattern search
// (Hooke and Jeeves, J. ACM 8, 1961) down to single steps, then a window of
// single steps about each until its centre is its best.
class TCutSearch {
public:
    TCutSearch(const TBuildSweep &sweep, std::array<int, 2> most)
        : sweep(sweep)
        , most(most)
    {
    }

    TCuts Best() const
    {
        std::array<std::vector<int>, 2> coarse;
        std::array<int, 2> stride{};
        for (std::size_t i = 0; i < 2; ++i) {
            const int values = BuildTuning::TrimCutGridValues;
            stride[i] = std::max(1, (most[i] + values - 2) / (values - 1));
            for (int s = 0; s < most[i]; s += stride[i])
                coarse[i].push_back(s);
            coarse[i].push_back(most[i]);
        }
        const std::vector<double> worst = Worst(coarse[0], coarse[1]);
        const std::vector<std::size_t> minima = LocalMinima(worst, coarse[0].size(), coarse[1].size());
        TCuts best;
        best.Steps = {0, 0};
        best.Worst = Worst({0}, {0}).front();
        for (std::size_t k = 0; k < minima.size() && k < std::size_t(BuildTuning::TrimCutStarts); ++k) {
            const std::size_t cell = minima[k];
            TCuts start;
            start.Steps = {coarse[0][cell / coarse[1].size()], coarse[1][cell % coarse[1].size()]};
            start.Worst = worst[cell];
            const TCuts found = Descend(start, stride);
            if (Better(found, best))
                best = found;
        }
        return best;
    }

private:
    std::vector<double> Worst(const std::vector<int> &steps2, const std::vector<int> &steps1) const
    {
        const auto metres = [](double length, const std::vector<int> &steps) {
            std::vector<double> lengths;
            lengths.reserve(steps.size());
            for (const int s : steps)
                lengths.push_back(std::max(0.0, length - s * CutStep));
            return lengths;
        };
        return WorstOverLengths(sweep, metres(sweep.L2Metres(), steps2), metres(sweep.L1Metres(), steps1));
    }

    // The best of the grid of steps2 by steps1, or `at` where none is better.
    TCuts BestOf(const std::vector<int> &steps2, const std::vector<int> &steps1, const TCuts &at) const
    {
        const std::vector<double> worst = Worst(steps2, steps1);
        TCuts best = at;
        for (std::size_t i = 0; i < steps2.size(); ++i)
            for (std::size_t j = 0; j < steps1.size(); ++j) {
                const TCuts candidate{{steps2[i], steps1[j]}, worst[i * steps1.size() + j]};
                if (Better(candidate, best))
                    best = candidate;
            }
        return best;
    }

    // The steps from centre - reach to centre + reach in `stride`s, kept
    // within 0 to most.
    static std::vector<int> Around(int centre, int reach, int stride, int most)
    {
        std::vector<int> values;
        for (int s = centre - reach; s <= centre + reach; s += stride) {
            const int kept = std::clamp(s, 0, most);
            if (values.empty() || values.back() != kept)
                values.push_back(kept);
        }
        return values;
    }

    TCuts Descend(TCuts at, std::array<int, 2> stride) const
    {
        // Every move is to a better point of a finite lattice: it ends.
        for (;;) {
            const TCuts next = BestOf(Around(at.Steps[0], stride[0], stride[0], most[0]),
                                      Around(at.Steps[1], stride[1], stride[1], most[1]), at);
            if (next.Steps != at.Steps) {
                at = next;
                continue;
            }
            if (stride[0] == 1 && stride[1] == 1)
                break;
            stride = {std::max(1, stride[0] / 2), std::max(1, stride[1] / 2)};
        }
        const int reach = BuildTuning::TrimCutWindowSteps;
        for (;;) {
            const TCuts next =
                BestOf(Around(at.Steps[0], reach, 1, most[0]), Around(at.Steps[1], reach, 1, most[1]), at);
            if (next.Steps == at.Steps)
                return at;
            at = next;
        }
    }

    const TBuildSweep &sweep;
    std::array<int, 2> most;
};

// The best cuts of `sweep`'s lengths, each from 0 to most[i] steps; a cut
// the fit cannot tell from none left out, and the other then the best alone.
TTrimChoice Choose(const TBuildSweep &sweep, const TTrimFit &fit, std::array<int, 2> most, double worstBefore)
{
    TCuts cuts = TCutSearch(sweep, most).Best();
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < 2; ++i)
            if (cuts.Steps[i] > 0 &&
                !(cuts.Steps[i] * CutStep >= BuildTuning::TrimLeastCutErrors * fit.StandardError[i])) {
                most[i] = 0;
                changed = true;
            }
        if (changed)
            cuts = TCutSearch(sweep, most).Best();
    }
    TTrimChoice choice;
    const TSectionPair lengths{sweep.L2Metres(), sweep.L1Metres()};
    for (std::size_t i = 0; i < 2; ++i) {
        choice.CutMetres[i] = cuts.Steps[i] * CutStep;
        choice.Metres[i] = std::max(0.0, lengths[i] - choice.CutMetres[i]);
        if (choice.CutMetres[i] > BuildTuning::TrimOneStepMetres + CutStep / 2)
            choice.FirstStepMetres[i] = (cuts.Steps[i] / 2) * CutStep;
    }
    choice.WorstBefore = worstBefore;
    choice.WorstAfter = cuts.Worst;
    return choice;
}

// The most whole steps that can be cut from `metres` within its range.
int MostSteps(double metres, const TLengthRange &range)
{
    const double room = (metres - range.Lowest) / CutStep;
    return room > 0 && Finite(room) ? int(std::min(std::floor(room + 1e-9), 1e7)) : 0;
}

} // namespace

std::array<TLengthRange, 2> TrimRanges(const TTrimDesign &design)
{
    std::array<TLengthRange, 2> ranges{};
    for (std::size_t i = 0; i < 2; ++i) {
        const double metres = design.Metres[i];
        const double upper = design.Bands.empty() ? 0.0 : design.Bands.back().ToMHz;
        const double wavelength = Wavelength(LineOf(design.Lines, i), upper);
        const double wide = std::max(BuildTuning::TrimLeastRangeMetres, BuildTuning::TrimRangeFraction * metres);
        const double half = std::min(wide, BuildTuning::TrimMostRangeWavelengths * wavelength);
        ranges[i] = {std::max(0.0, metres - half), metres + half};
    }
    return ranges;
}

TTrimFit FitBuiltMatch(const TTrimDesign &design, const TMeasurement &input)
{
    ClearVectorUpperState();
    TTrimFit out;
    const std::vector<TFrequencyRange> &bands = design.Bands;
    const bool bandsWorkable =
        !bands.empty() && std::all_of(bands.begin(), bands.end(), [](const TFrequencyRange &band) {
            return PositiveFinite(band.FromMHz) && Finite(band.ToMHz) && band.FromMHz < band.ToMHz;
        });
    const bool workable = bandsWorkable && ValidLine(design.Lines.Z0) && ValidLine(design.Lines.Z1) &&
                          Finite(design.Metres[0]) && design.Metres[0] >= 0 && Finite(design.Metres[1]) &&
                          design.Metres[1] >= 0 && PositiveFinite(input.ReferenceOhms);
    if (!workable)
        return out;
    // Each band and a quarter of its width either side.
    std::vector<TFrequencyRange> spans;
    for (const TFrequencyRange &band : bands) {
        const double margin = BandTuning::SpanMargin * (band.ToMHz - band.FromMHz);
        spans.push_back({std::max(0.0, band.FromMHz - margin), band.ToMHz + margin});
    }
    out.Span = {spans.front().FromMHz, spans.back().ToMHz};
    out.Range = TrimRanges(design);

    const TFitPoints fit = PointsToFit(design, input, spans);
    out.Points = fit.Points.size();
    if (!fit.Points.empty()) {
        const auto [lowest, highest] = std::minmax_element(
            fit.Points.cbegin(), fit.Points.cend(), [](const TFitPoint &a, const TFitPoint &b) { return a.MHz < b.MHz; });
        out.Fitted = {lowest->MHz, highest->MHz};
    }
    // What of each band the points fitted in its span do not reach.
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const TFrequencyRange &band = bands[b], &span = spans[b];
        double first = std::numeric_limits<double>::infinity(), last = -first;
        for (const TFitPoint &point : fit.Points)
            if (point.MHz >= span.FromMHz * (1 - Tuning::FrequencyTolerance) &&
                point.MHz <= span.ToMHz * (1 + Tuning::FrequencyTolerance)) {
                first = std::min(first, point.MHz);
                last = std::max(last, point.MHz);
            }
        if (!(first <= last)) {
            out.Missing.push_back(band);
            continue;
        }
        if (!SameFrequency(first, band.FromMHz) && first > band.FromMHz)
            out.Missing.push_back({band.FromMHz, std::min(first, band.ToMHz)});
        if (!SameFrequency(last, band.ToMHz) && last < band.ToMHz)
            out.Missing.push_back({std::max(last, band.FromMHz), band.ToMHz});
    }
    if (out.Points < std::size_t(BuildTuning::TrimLeastPoints)) {
        out.Refusal = TTrimRefusal::TooFewPoints;
        return out;
    }

    // The grid: fine enough in each line at the highest frequency fitted
    // that the valley of the best fit cannot fall between two values.
    std::array<std::vector<double>, 2> grid;
    for (std::size_t i = 0; i < 2; ++i) {
        const double step =
            BuildTuning::TrimGridStepWavelengths * Wavelength(LineOf(design.Lines, i), out.Fitted.ToMHz);
        const double width = out.Range[i].Highest - out.Range[i].Lowest;
        const double steps = std::ceil(width / step);
        const int count = std::max(BuildTuning::TrimGridLeastValues, Finite(steps) ? int(std::min(steps, 1e3)) + 1 : 0);
        grid[i] = ValuesAcross(out.Range[i], count);
    }
    const std::vector<double> sums = GridSums(fit, grid[0], grid[1]);
    const std::vector<std::size_t> minima = LocalMinima(sums, grid[0].size(), grid[1].size());
    TRefined best;
    for (std::size_t k = 0; k < minima.size() && k < std::size_t(BuildTuning::TrimFitStarts); ++k) {
        const TSectionPair start{grid[0][minima[k] / grid[1].size()], grid[1][minima[k] % grid[1].size()]};
        const TRefined refined = Refine(fit, start, out.Range);
        if (refined.Sums.S < best.Sums.S)
            best = refined;
    }
    if (!Finite(best.Sums.S)) {
        out.Refusal = TTrimRefusal::NoDesign;
        return out;
    }

    out.Metres = best.X;
    out.Rms = std::sqrt(best.Sums.S / double(out.Points));
    // The covariance sigma^2 (J^T J)^-1, sigma^2 the residual over its
    // degrees of freedom, 2N real parts less 2 lengths (Press et al.,
    // Numerical Recipes, 3rd ed., sec. 15.4).
    const TSums &s = best.Sums;
    const double variance = s.S / double(2 * out.Points - 2);
    const double det = s.A00 * s.A11 - s.A01 * s.A01;
    if (det > 0 && Finite(det)) {
        out.StandardError = {std::sqrt(variance * s.A11 / det), std::sqrt(variance * s.A00 / det)};
        for (double &e : out.StandardError)
            if (!Finite(e))
                e = Infinity;
    }
    for (std::size_t i = 0; i < 2; ++i)
        out.OnEdgeOf[i] = best.X[i] <= out.Range[i].Lowest + BuildTuning::TrimEdgeMetres ||
                          best.X[i] >= out.Range[i].Highest - BuildTuning::TrimEdgeMetres;
    out.Refusal = out.OnEdgeOf[0] || out.OnEdgeOf[1] ? TTrimRefusal::OnEdge : TTrimRefusal::None;
    return out;
}

std::optional<TTrimAdvice> AdviseTrim(const std::vector<TBandSample> &samples, const TTrimDesign &design,
                                      const TTrimFit &fit, double cutToleranceMetres)
{
    ClearVectorUpperState();
    if (!fit.Fits())
        return std::nullopt;
    const TBuildSweep asBuilt(samples, design.Lines, fit.Metres[0], fit.Metres[1]);
    if (!asBuilt.Valid())
        return std::nullopt;
    const double before = asBuilt.Worst().Swr;
    const double tolerance = Finite(cutToleranceMetres) ? std::max(0.0, cutToleranceMetres) : 0.0;

    TTrimAdvice advice;
    std::array<int, 2> most{};
    bool anyShort = false;
    for (std::size_t i = 0; i < 2; ++i) {
        const double shortBy = design.Metres[i] - fit.Metres[i];
        if (shortBy > tolerance) {
            advice.ShortMetres[i] = shortBy;
            anyShort = true;
        } else {
            most[i] = MostSteps(fit.Metres[i], fit.Range[i]);
        }
    }
    advice.AsItIs = Choose(asBuilt, fit, most, before);
    if (anyShort) {
        TSectionPair lengths = fit.Metres;
        for (std::size_t i = 0; i < 2; ++i)
            if (advice.ShortMetres[i] > 0)
                lengths[i] = design.Metres[i];
        const TBuildSweep lengthened(samples, design.Lines, lengths[0], lengths[1]);
        TTrimChoice choice = Choose(lengthened, fit, most, before);
        choice.LengthenMetres = advice.ShortMetres;
        advice.Lengthened = choice;
    }
    return advice;
}
