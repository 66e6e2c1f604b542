#include "calc/match/swrband.h"

#include "calc/core/constants.h"
#include "calc/core/frequencies.h"
#include "calc/core/vectorstate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// A frequency the scan stops at, and where the SWR there is known already:
// its place among values worked out before (a curve's), or none.
struct TStop {
    double MHz = 0;
    std::optional<std::size_t> Known;
};

// The SWR of input k at a stop, or none past the measurement's end.
using TSwrAtStop = std::function<std::optional<double>(const TStop &stop, std::size_t k)>;

// The SWR with a load at a frequency through an input, or none past the
// measurement's end. An open circuit stays an open circuit through lossless
// lines: infinite SWR.
std::optional<double> SwrOfLoad(const TMeasuredLoad &at, const std::function<Complex(Complex)> &input)
{
    switch (at.Kind) {
    case TLoadKind::Load:
        return SwrOf(input(at.Ohms));
    case TLoadKind::NoFiniteLoad:
        return Infinity;
    case TLoadKind::OutsideSpan:
        break;
    }
    return std::nullopt;
}

// The stops outward from f0 (direction -1 or +1) to the span's edge: even
// steps of at most f0 / BandStepsPerF0 (not f0 itself), the last on the
// edge, none where f0 is the edge, and the measured points between, in the
// order the scan meets them. `known` gives a point's place among values
// worked out already, if it has one.
std::vector<TStop> Stops(double f0MHz, double spanEdge, const std::vector<double> &points, int direction,
                         const std::function<std::optional<std::size_t>(double mhz)> &known)
{
    const auto outward = [&](double a, double b) { return direction > 0 ? a < b : a > b; };
    // Whole steps of f0 / BandStepsPerF0 where the edge lies a whole number
    // of them away (a hair over one is rounding), else one step more.
    const double stepsOut = std::abs(spanEdge - f0MHz) / f0MHz * Tuning::BandStepsPerF0;
    const int steps = static_cast<int>(std::ceil(stepsOut - 1e-6));
    std::vector<TStop> stops;
    if (steps > 0) {
        stops.reserve(static_cast<std::size_t>(steps) + points.size());
        const std::vector<double> even = EvenlySpaced(f0MHz, spanEdge, steps + 1);
        for (std::size_t k = 1; k < even.size(); ++k)
            stops.push_back({even[k], std::nullopt});
    }
    for (const double mhz : points)
        if (outward(f0MHz, mhz) && !outward(spanEdge, mhz))
            stops.push_back({mhz, known ? known(mhz) : std::nullopt});
    if (!points.empty())
        std::stable_sort(stops.begin(), stops.end(),
                         [&](const TStop &a, const TStop &b) { return outward(a.MHz, b.MHz); });
    return stops;
}

// Each input's edge on one side of f0 (direction -1 or +1), scanning the
// stops outward for all of them together, so that what a frequency costs to
// work out is shared; then bisection to Tuning::BandResolutionMHz. Points are
// the measured frequencies in increasing order, none for a typed load.
std::vector<TBandEdge> BandEdges(double f0MHz, double spanEdge, const std::vector<TStop> &stops,
                                 const std::vector<double> &points, int direction, std::size_t inputs,
                                 const TSwrAtStop &swrAt)
{
    std::vector<TBandEdge> edges(inputs, TBandEdge{TBandEdgeKind::BeyondSpan, spanEdge});
    std::vector<double> inside(inputs, f0MHz);
    std::vector<bool> open(inputs, true);
    std::vector<std::optional<double>> swr(inputs);
    std::size_t left = inputs;
    for (const TStop &stop : stops) {
        if (left == 0)
            break;
        for (std::size_t k = 0; k < inputs; ++k)
            if (open[k])
                swr[k] = swrAt(stop, k);
        for (std::size_t k = 0; k < inputs; ++k) {
            if (!open[k])
                continue;
            if (!swr[k]) {
                // The load ends between f0 and here: at its last point, where it has points.
                const double end = points.empty() ? inside[k] : direction > 0 ? points.back() : points.front();
                edges[k] = {TBandEdgeKind::BeyondMeasurement, end};
            } else if (*swr[k] < Tuning::BandSwr) {
                inside[k] = stop.MHz;
                continue;
            } else {
                // Both ends lie inside the load's span, so every middle does too.
                double outer = stop.MHz;
                while (std::abs(outer - inside[k]) > Tuning::BandResolutionMHz) {
                    const double middle = (inside[k] + outer) / 2;
                    (swrAt({middle, std::nullopt}, k).value_or(0) < Tuning::BandSwr ? inside[k] : outer) = middle;
                }
                edges[k] = {TBandEdgeKind::Found, (inside[k] + outer) / 2};
            }
            open[k] = false;
            --left;
        }
    }
    return edges;
}

// Both sides of each input's band within the span, or where the span does
// not hold f0 or the load has no value there, both edges BeyondMeasurement
// at f0.
std::vector<TSwrBand> ScanBands(double f0MHz, const TFrequencyRange &span, const TBandLoad &load,
                                std::size_t inputs, const TSwrAtStop &swrAt,
                                const std::function<std::optional<std::size_t>(double mhz)> &known = {})
{
    ClearVectorUpperState();
    if (!(f0MHz > 0) || !Holds(span, f0MHz) || load.At(f0MHz).Kind == TLoadKind::OutsideSpan) {
        const TBandEdge none{TBandEdgeKind::BeyondMeasurement, f0MHz};
        return std::vector<TSwrBand>(inputs, TSwrBand{none, none});
    }
    std::vector<TSwrBand> bands(inputs);
    for (const int direction : {-1, +1}) {
        const double spanEdge = direction > 0 ? span.ToMHz : span.FromMHz;
        const std::vector<TBandEdge> edges =
            BandEdges(f0MHz, spanEdge, Stops(f0MHz, spanEdge, load.Points, direction, known), load.Points,
                      direction, inputs, swrAt);
        for (std::size_t k = 0; k < inputs; ++k)
            (direction > 0 ? bands[k].Upper : bands[k].Lower) = edges[k];
    }
    return bands;
}

} // namespace

TSwrBand ScanSwrBand(double f0MHz, const TFrequencyRange &span, const TBandLoad &load,
                     const TInputReflection &input)
{
    const auto swrAt = [&](const TStop &stop, std::size_t) {
        return SwrOfLoad(load.At(stop.MHz), [&](Complex ohms) { return input(ohms, stop.MHz); });
    };
    return ScanBands(f0MHz, span, load, 1, swrAt).front();
}

std::array<TSwrBand, 2> SwrBands(const TDesignOutcome &outcome, const TDesignCurves &curves)
{
    std::array<TSwrBand, 2> bands;
    if (!outcome.Solved)
        return bands;
    const TDesignInputs &in = outcome.Inputs;
    const TFrequencyRange span = DesignSpan(in);
    TBandLoad load;
    if (in.Measurement) {
        const TMeasurement &measurement = *in.Measurement;
        load.At = [&measurement](double mhz) { return LoadAt(measurement, mhz); };
        load.Points = PointsWithin(measurement, span);
    } else {
        const Complex typed(in.RL, in.XL);
        load.At = [typed](double) { return TMeasuredLoad{TLoadKind::Load, {}, typed}; };
    }
    // A measured point the curves hold: its SWR is there already, worked out
    // the same way (where the load is finite; an open circuit is not drawn).
    const std::size_t drawn = std::min({curves.MHz.size(), curves.Swr[0].size(), curves.Swr[1].size()});
    const auto known = [&](double mhz) -> std::optional<std::size_t> {
        const auto end = curves.MHz.begin() + static_cast<std::ptrdiff_t>(drawn);
        const auto at = std::lower_bound(curves.MHz.begin(), end, mhz);
        if (at == end || *at != mhz)
            return std::nullopt;
        return static_cast<std::size_t>(at - curves.MHz.begin());
    };
    // Elsewhere each line's constants once a frequency, for both solutions.
    const TDesignLines lines = DesignLines(in);
    struct TAt {
        double MHz = std::numeric_limits<double>::quiet_NaN();
        TMeasuredLoad Load;
        TLineAtFrequency Z0, Z1;
    } at;
    const auto swrAt = [&](const TStop &stop, std::size_t k) -> std::optional<double> {
        if (stop.Known)
            return curves.Swr[k][*stop.Known];
        if (!(at.MHz == stop.MHz)) {
            at.MHz = stop.MHz;
            at.Load = load.At(stop.MHz);
            if (at.Load.Kind == TLoadKind::Load) {
                at.Z0 = LineAt(lines.Z0, stop.MHz);
                at.Z1 = LineAt(lines.Z1, stop.MHz);
            }
        }
        return SwrOfLoad(at.Load,
                         [&](Complex ohms) { return InputReflection(at.Z0, at.Z1, outcome.Solutions[k], ohms); });
    };
    const std::vector<TSwrBand> scanned =
        ScanBands(in.FreqMHz, span, load, bands.size(), swrAt,
                  in.Measurement ? std::function<std::optional<std::size_t>(double)>(known) : nullptr);
    std::copy(scanned.begin(), scanned.end(), bands.begin());
    return bands;
}
