#include "calc/load/measuredload.h"

#include "calc/core/decimal.h"

#include <algorithm>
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

TMeasuredBracket BracketOf(const TMeasurement &measurement, double freqMHz)
{
    const auto &points = measurement.Points;
    if (points.empty() || !Finite(freqMHz))
        return {};
    // The first point at or above the frequency.
    const auto above = std::partition_point(points.begin(), points.end(),
                                            [&](const TMeasuredPoint &p) { return p.MHz < freqMHz; });
    if (above != points.end() && SameFrequency(above->MHz, freqMHz))
        return {&*above, nullptr, nullptr};
    if (above != points.begin() && SameFrequency(std::prev(above)->MHz, freqMHz))
        return {&*std::prev(above), nullptr, nullptr};
    if (above == points.begin() || above == points.end())
        return {};
    return {nullptr, &*std::prev(above), &*above};
}

TMeasuredLoad LoadAt(const TMeasurement &measurement, double freqMHz)
{
    const TMeasuredBracket at = BracketOf(measurement, freqMHz);
    if (at.On)
        return FromGamma(at.On->Gamma, measurement.ReferenceOhms);
    if (!at.Below)
        return {};
    const TMeasuredPoint &a = *at.Below, &b = *at.Above;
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
    // In whole kHz, so that no sum of decimals drifts off the grid; a
    // multiple counts as inside within the tolerance LoadAt() allows, and so
    // does a span that reaches the box only within it.
    const double tolerance = Tuning::FrequencyTolerance;
    if (!(from * (1 - tolerance) <= to * (1 + tolerance)))
        return std::nullopt;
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
    // As a number box keeps its value: the value's exact decimal expansion
    // cut to `decimals` places, a half rounded away from zero, read back as
    // the nearest double. The load worked with is then the one it shows.
    if (!Finite(value))
        return value;
    decimals = std::clamp(decimals, 0, 17);
    // Enough places for any double's exact expansion (its last binary place
    // is at most 2^-1074).
    std::string digits = DecimalText(value, TDecimalFormat::Fixed, 1100);
    if (digits.empty())
        return value;
    const std::size_t point = digits.find('.');
    const std::size_t cut = point + 1 + std::size_t(decimals);
    const bool up = cut < digits.size() && digits[cut] >= '5';
    digits.resize(decimals > 0 ? cut : point);
    if (up) {
        // Carry through the kept digits; "9.99" becomes "10.00".
        std::size_t k = digits.size();
        while (k-- > 0) {
            char &c = digits[k];
            if (c == '.' || c == '-')
                continue;
            if (c != '9') {
                ++c;
                break;
            }
            c = '0';
        }
        if (k == std::size_t(-1))
            digits.insert(digits[0] == '-' ? 1 : 0, 1, '1');
    }
    double rounded = value;
    if (!DecimalValue(digits, rounded))
        return value;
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
