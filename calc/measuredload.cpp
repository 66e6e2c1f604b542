#include "calc/measuredload.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

TMeasuredLoad FromGamma(Complex gamma, double referenceOhms)
{
    TMeasuredLoad load{TLoadKind::NoFiniteLoad, gamma, {}};
    if (1.0 - gamma == Complex(0, 0))
        return load;
    const Complex ohms = ImpedanceOf(gamma, referenceOhms);
    if (!Finite(ohms))
        return load;
    load.Kind = TLoadKind::Load;
    load.Ohms = ohms;
    return load;
}

} // namespace

TMeasuredLoad LoadAt(const TMeasurement &measurement, double freqMHz)
{
    const auto &points = measurement.Points;
    if (points.empty() || !Finite(freqMHz))
        return {};
    // The first point at or above the frequency.
    const auto above = std::partition_point(points.begin(), points.end(),
                                            [&](const TMeasuredPoint &p) { return p.MHz < freqMHz; });
    if (above != points.end() && SameFrequency(above->MHz, freqMHz))
        return FromGamma(above->Gamma, measurement.ReferenceOhms);
    if (above != points.begin() && SameFrequency(std::prev(above)->MHz, freqMHz))
        return FromGamma(std::prev(above)->Gamma, measurement.ReferenceOhms);
    if (above == points.begin() || above == points.end())
        return {};
    const auto &a = *std::prev(above);
    const auto &b = *above;
    const double t = (freqMHz - a.MHz) / (b.MHz - a.MHz);
    return FromGamma(a.Gamma + t * (b.Gamma - a.Gamma), measurement.ReferenceOhms);
}

std::optional<double> FrequencyWithin(const TMeasurement &measurement, double lowestMHz,
                                      double highestMHz)
{
    if (measurement.Points.empty())
        return std::nullopt;
    const double first = measurement.Points.front().MHz, last = measurement.Points.back().MHz;
    const double from = std::max(first, lowestMHz), to = std::min(last, highestMHz);
    if (!(from <= to))
        return std::nullopt;
    // In whole kHz, so that no sum of decimals drifts off the grid; a
    // multiple counts as inside within the tolerance LoadAt() allows.
    const double tolerance = Tuning::FrequencyTolerance;
    const auto inside = [&](double kHz) {
        const double mhz = kHz / 1000;
        return mhz >= from * (1 - tolerance) && mhz <= to * (1 + tolerance);
    };
    double kHz = std::round((from + to) / 2 * 1000);
    if (!inside(kHz))
        kHz = kHz / 1000 < from ? std::ceil(from * 1000 * (1 - 1e-3 * tolerance))
                                : std::floor(to * 1000 * (1 + 1e-3 * tolerance));
    if (!inside(kHz))
        return std::nullopt;
    return kHz / 1000;
}

double RoundedToDecimals(double value, int decimals)
{
    // Through the shortest correctly rounded decimal text, as a number box
    // keeps its value, so that the load worked with is the one it shows.
    if (!Finite(value))
        return value;
    char text[400];
    const auto written = std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed,
                                       std::clamp(decimals, 0, 17));
    if (written.ec != std::errc())
        return value;
    double rounded = value;
    std::from_chars(std::begin(text), written.ptr, rounded);
    return rounded == 0 ? 0.0 : rounded; // no -0.0
}

TResolvedLoad ResolveLoad(const TMeasurement &measurement, double freqMHz, const TLoadLimits &limits)
{
    TResolvedLoad resolved;
    resolved.FreqMHz = freqMHz;
    const TMeasuredLoad load = LoadAt(measurement, freqMHz);
    switch (load.Kind) {
    case TLoadKind::OutsideSpan:
        resolved.Case = TLoadCase::OutsideSpan;
        if (!measurement.Points.empty()) {
            resolved.SpanFromMHz = measurement.Points.front().MHz;
            resolved.SpanToMHz = measurement.Points.back().MHz;
        }
        return resolved;
    case TLoadKind::NoFiniteLoad:
        resolved.Case = TLoadCase::NoFiniteLoad;
        return resolved;
    case TLoadKind::Load:
        break;
    }
    const double rl = load.Ohms.real(), xl = load.Ohms.imag();
    if (rl < limits.RLMin || rl > limits.RLMax || xl < limits.XLMin || xl > limits.XLMax) {
        resolved.Case = TLoadCase::BeyondLimits;
        resolved.Ohms = load.Ohms;
        resolved.Limits = limits;
        return resolved;
    }
    resolved.Ohms = Complex(RoundedToDecimals(rl, limits.RLDecimals), RoundedToDecimals(xl, limits.XLDecimals));
    return resolved;
}
