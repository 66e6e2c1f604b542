#include "calc/match/swrband.h"

#include "calc/core/constants.h"
#include "calc/core/frequencies.h"
#include "calc/core/vectorstate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The SWR at freqMHz, or none past the measurement's end. An open circuit
// stays an open circuit through lossless lines: infinite SWR.
std::optional<double> SwrAt(const TBandLoad &load, const TInputReflection &input, double freqMHz)
{
    const TMeasuredLoad at = load.At(freqMHz);
    switch (at.Kind) {
    case TLoadKind::Load:
        return SwrOf(input(at.Ohms, freqMHz));
    case TLoadKind::NoFiniteLoad:
        return std::numeric_limits<double>::infinity();
    case TLoadKind::OutsideSpan:
        break;
    }
    return std::nullopt;
}

// One edge of the band, scanning outward from f0 (direction -1 or +1) to the
// span's edge on that side.
TBandEdge BandEdge(double f0MHz, double spanEdge, const TBandLoad &load, const TInputReflection &input,
                   int direction)
{
    // Whole steps of f0 / BandStepsPerF0 where the edge lies a whole number
    // of them away (a hair over one is rounding), else one step more.
    const double stepsOut = std::abs(spanEdge - f0MHz) / f0MHz * Tuning::BandStepsPerF0;
    const int steps = static_cast<int>(std::ceil(stepsOut - 1e-6));
    const auto outward = [&](double a, double b) { return direction > 0 ? a < b : a > b; };

    // The steps outward from f0 (not f0 itself), the last on the span's
    // edge; none where f0 is the edge.
    std::vector<double> stops;
    if (steps > 0) {
        stops = EvenlySpaced(f0MHz, spanEdge, steps + 1);
        stops.erase(stops.begin());
    }
    stops.reserve(stops.size() + load.Points.size());
    for (const double mhz : load.Points)
        if (outward(f0MHz, mhz) && !outward(spanEdge, mhz))
            stops.push_back(mhz);
    if (!load.Points.empty())
        std::sort(stops.begin(), stops.end(), outward);

    double inside = f0MHz;
    for (const double outside : stops) {
        const std::optional<double> swr = SwrAt(load, input, outside);
        if (!swr) {
            // The load ends between f0 and here: at its last point, where it has points.
            const double end = load.Points.empty() ? inside
                                                   : direction > 0 ? load.Points.back() : load.Points.front();
            return {TBandEdgeKind::BeyondMeasurement, end};
        }
        if (*swr < Tuning::BandSwr) {
            inside = outside;
            continue;
        }
        // Both ends lie inside the load's span, so every middle does too.
        double outer = outside;
        while (std::abs(outer - inside) > Tuning::BandResolutionMHz) {
            const double middle = (inside + outer) / 2;
            (SwrAt(load, input, middle).value_or(0) < Tuning::BandSwr ? inside : outer) = middle;
        }
        return {TBandEdgeKind::Found, (inside + outer) / 2};
    }
    return {TBandEdgeKind::BeyondSpan, spanEdge};
}

} // namespace

TSwrBand ScanSwrBand(double f0MHz, const TFrequencyRange &span, const TBandLoad &load,
                     const TInputReflection &input)
{
    ClearVectorUpperState();
    if (!(f0MHz > 0) || !Holds(span, f0MHz) || load.At(f0MHz).Kind == TLoadKind::OutsideSpan) {
        const TBandEdge none{TBandEdgeKind::BeyondMeasurement, f0MHz};
        return {none, none};
    }
    return {BandEdge(f0MHz, span.FromMHz, load, input, -1), BandEdge(f0MHz, span.ToMHz, load, input, +1)};
}

std::array<TSwrBand, 2> SwrBands(const TDesignOutcome &outcome)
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
    const TDesignLines lines = DesignLines(in);
    for (std::size_t k = 0; k < bands.size(); ++k) {
        const TDesignSolution &solution = outcome.Solutions[k];
        bands[k] = ScanSwrBand(in.FreqMHz, span, load, [&](Complex ohms, double mhz) {
            return InputReflection(lines, solution, ohms, mhz);
        });
    }
    return bands;
}
