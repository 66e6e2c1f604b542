#include "calc/measureddesign.h"

#include "calc/constants.h"
#include "calc/measuredload.h"
#include "calc/transmissionline.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace {

// As LoadAt() compares frequencies: closer than this fraction is the same.
constexpr double FrequencyTolerance = 1e-9;

// The 2:1 band's edges, found as SwrBand() finds them.
constexpr double BandSwr = 2;
constexpr int BandSteps = 1000; // scan steps per f0: a step of f0/1000
constexpr double BandResolutionMHz = 0.0005;

constexpr double Infinity = std::numeric_limits<double>::infinity();

bool Same(double a, double b)
{
    return std::abs(a - b) <= FrequencyTolerance * std::max(std::abs(a), std::abs(b));
}

// SWR = (1 + |Gamma|) / (1 - |Gamma|); a reflection of 1 or more (an active
// load, or a lossless one measured a hair above 1) has no standing-wave
// ratio to speak of and reads as infinite, never as a negative number that
// would pass for a good match.
double SwrOf(Complex gamma)
{
    const double size = std::abs(gamma);
    return size < 1 ? (1 + size) / (1 - size) : Infinity;
}

// The reflection the feed line sees with `load` at the far end of the sections.
Complex InputReflectionFor(const TWorkingValues &lines, const TDesignSolution &solution,
                           Complex load, double freqMHz)
{
    TWorkingValues in = lines;
    in.RL = load.real();
    in.XL = load.imag();
    return InputReflection(in, solution, freqMHz);
}

bool Finite(Complex z)
{
    return std::isfinite(z.real()) && std::isfinite(z.imag());
}

// The SWR at freqMHz for the band's scan, or none past the measurement's end.
// An open circuit stays an open circuit through lossless lines: infinite SWR.
std::optional<double> BandSwrAt(const TWorkingValues &lines, const TDesignSolution &solution,
                                const TMeasurement &measurement, double freqMHz)
{
    const TMeasuredLoad load = LoadAt(measurement, freqMHz);
    switch (load.Kind) {
    case TLoadKind::Load:
        return SwrOf(InputReflectionFor(lines, solution, load.Ohms, freqMHz));
    case TLoadKind::NoFiniteLoad:
        return Infinity;
    case TLoadKind::OutsideSpan:
        break;
    }
    return std::nullopt;
}

// One edge of the band, scanning outward from f0 (direction -1 or +1).
TBandEdge BandEdge(const TWorkingValues &lines, const TDesignSolution &solution,
                   const TMeasurement &measurement, double f0MHz, int direction)
{
    const int steps = static_cast<int>(std::lround(SwrSpan * BandSteps));
    // From f0 each time, so that the last step lands on the span's edge.
    const double spanEdge = f0MHz * (1 + direction * double(steps) / BandSteps);
    const auto outward = [&](double a, double b) { return direction > 0 ? a < b : a > b; };

    // The scan's stops: the even steps, and each measured point between f0
    // and the span's edge, since a narrow feature of the load can lie between
    // two steps but its peak is at a measured point (Gamma is linear between
    // points).
    std::vector<double> stops;
    stops.reserve(std::size_t(steps) + measurement.Points.size());
    for (int k = 1; k <= steps; ++k)
        stops.push_back(f0MHz * (1 + direction * double(k) / BandSteps));
    for (const TMeasuredPoint &p : measurement.Points)
        if (outward(f0MHz, p.MHz) && !outward(spanEdge, p.MHz))
            stops.push_back(p.MHz);
    std::sort(stops.begin(), stops.end(), outward);

    const double measurementEnd = direction > 0 ? measurement.Points.back().MHz
                                                : measurement.Points.front().MHz;
    double inside = f0MHz;
    for (const double outside : stops) {
        const std::optional<double> swr = BandSwrAt(lines, solution, measurement, outside);
        if (!swr)
            return {TBandEdgeKind::BeyondMeasurement, measurementEnd};
        if (*swr < BandSwr) {
            inside = outside;
            continue;
        }
        // Both ends lie inside the measurement, so every middle does too.
        double outer = outside;
        while (std::abs(outer - inside) > BandResolutionMHz) {
            const double middle = (inside + outer) / 2;
            (*BandSwrAt(lines, solution, measurement, middle) < BandSwr ? inside : outer) = middle;
        }
        return {TBandEdgeKind::Found, (inside + outer) / 2};
    }
    return {TBandEdgeKind::BeyondSpan, spanEdge};
}

} // namespace

std::vector<double> MeasuredFrequencies(const TMeasurement &measurement, double f0MHz)
{
    std::vector<double> frequencies;
    if (!(f0MHz > 0) || !std::isfinite(f0MHz))
        return frequencies;
    const double from = f0MHz * (1 - SwrSpan) * (1 - FrequencyTolerance);
    const double to = f0MHz * (1 + SwrSpan) * (1 + FrequencyTolerance);
    const bool reachesF0 = LoadAt(measurement, f0MHz).Kind != TLoadKind::OutsideSpan;
    bool f0Placed = !reachesF0;
    const auto add = [&](double mhz) {
        if (frequencies.empty() || mhz > frequencies.back())
            frequencies.push_back(mhz);
    };
    for (const TMeasuredPoint &p : measurement.Points) {
        if (p.MHz < from || p.MHz > to)
            continue;
        if (!f0Placed && Same(p.MHz, f0MHz))
            f0Placed = true;
        else if (!f0Placed && p.MHz > f0MHz) {
            add(f0MHz);
            f0Placed = true;
        }
        add(p.MHz);
    }
    if (!f0Placed)
        add(f0MHz);
    return frequencies;
}

std::vector<TLoadSample> MeasuredLoads(const TMeasurement &measurement, double f0MHz)
{
    std::vector<TLoadSample> loads;
    for (const double f : MeasuredFrequencies(measurement, f0MHz))
        if (const TMeasuredLoad load = LoadAt(measurement, f); load.Kind == TLoadKind::Load)
            loads.push_back({f, load.Ohms});
    return loads;
}

std::vector<TLoadSample> TypedLoads(Complex ohms, double f0MHz, int points)
{
    std::vector<TLoadSample> loads;
    for (const double f : SpanFrequencies(f0MHz, points))
        loads.push_back({f, ohms});
    return loads;
}

std::vector<Complex> InputReflections(const TWorkingValues &lines, const TDesignSolution &solution,
                                      const std::vector<TLoadSample> &loads)
{
    std::vector<Complex> reflections;
    reflections.reserve(loads.size());
    for (const TLoadSample &load : loads)
        reflections.push_back(InputReflectionFor(lines, solution, load.Ohms, load.MHz));
    return reflections;
}

std::vector<Complex> UnmatchedReflections(double z0, const std::vector<TLoadSample> &loads)
{
    // The measurement's reference need not be z0: the load's own impedance,
    // seen by a z0 line, gives its reflection there.
    std::vector<Complex> reflections;
    reflections.reserve(loads.size());
    for (const TLoadSample &load : loads)
        reflections.push_back(Reflection(load.Ohms, z0));
    return reflections;
}

std::vector<TSwrPoint> SwrAt(const std::vector<TLoadSample> &loads, const std::vector<Complex> &reflections)
{
    std::vector<TSwrPoint> curve;
    const std::size_t n = std::min(loads.size(), reflections.size());
    curve.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        curve.push_back({loads[i].MHz, SwrOf(reflections[i])});
    return curve;
}

TMeasuredBand MeasuredSwrBand(const TWorkingValues &lines, const TDesignSolution &solution,
                              const TMeasurement &measurement, double f0MHz)
{
    if (!(f0MHz > 0) || LoadAt(measurement, f0MHz).Kind == TLoadKind::OutsideSpan) {
        const TBandEdge none{TBandEdgeKind::BeyondMeasurement, f0MHz};
        return {none, none};
    }
    return {BandEdge(lines, solution, measurement, f0MHz, -1),
            BandEdge(lines, solution, measurement, f0MHz, +1)};
}

std::vector<TSwrPoint> ReduceToColumns(const std::vector<TSwrPoint> &curve, double fromMHz,
                                       double toMHz, int columns)
{
    if (columns < 1 || !(toMHz > fromMHz))
        return {};
    if (curve.size() <= 2 * std::size_t(columns))
        return curve;

    std::vector<TSwrPoint> reduced;
    reduced.reserve(4 * std::size_t(columns) + 2);
    const auto column = [&](double mhz) {
        const double at = (mhz - fromMHz) / (toMHz - fromMHz) * columns;
        return std::min(columns - 1, static_cast<int>(at));
    };
    std::size_t k = std::size_t(std::partition_point(curve.begin(), curve.end(),
                                                     [&](const TSwrPoint &p) { return p.MHz < fromMHz; })
                                - curve.begin());
    if (k > 0)
        reduced.push_back(curve[k - 1]);
    while (k < curve.size() && curve[k].MHz <= toMHz) {
        const int here = column(curve[k].MHz);
        std::size_t first = k, lowest = k, highest = k, last = k;
        for (++k; k < curve.size() && curve[k].MHz <= toMHz && column(curve[k].MHz) == here; ++k) {
            last = k;
            if (curve[k].Swr < curve[lowest].Swr)
                lowest = k;
            if (curve[k].Swr > curve[highest].Swr)
                highest = k;
        }
        std::size_t kept[] = {first, lowest, highest, last};
        std::sort(std::begin(kept), std::end(kept));
        for (std::size_t i = 0; i < 4; ++i)
            if (i == 0 || kept[i] != kept[i - 1])
                reduced.push_back(curve[kept[i]]);
    }
    if (k < curve.size())
        reduced.push_back(curve[k]);
    return reduced;
}

TMeasurement MatchedInputTyped(const TWorkingValues &in, const TDesignSolution &solution,
                               const std::vector<TSwrPoint> &plotSamples)
{
    TMeasurement out;
    out.ReferenceOhms = in.Z0;
    for (const TSwrPoint &sample : plotSamples) {
        if (!std::isfinite(sample.MHz)
            || (!out.Points.empty() && !(sample.MHz > out.Points.back().MHz)))
            continue;
        const Complex gamma = InputReflection(in, solution, sample.MHz);
        if (Finite(gamma))
            out.Points.push_back({sample.MHz, gamma});
    }
    return out;
}

TMeasurement MatchedInputMeasured(const TWorkingValues &lines, const TDesignSolution &solution,
                                  const TMeasurement &measurement, double f0MHz)
{
    TMeasurement out;
    out.ReferenceOhms = lines.Z0;
    const std::vector<TLoadSample> loads = MeasuredLoads(measurement, f0MHz);
    const std::vector<Complex> reflections = InputReflections(lines, solution, loads);
    for (std::size_t i = 0; i < loads.size(); ++i)
        if (Finite(reflections[i]))
            out.Points.push_back({loads[i].MHz, reflections[i]});
    return out;
}
