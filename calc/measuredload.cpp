#include "calc/measuredload.h"

#include <algorithm>
#include <cmath>

namespace {

// As the reader compares frequencies: closer than this fraction is the same.
constexpr double FrequencyTolerance = 1e-9;

bool Same(double a, double b)
{
    return std::abs(a - b) <= FrequencyTolerance * std::max(std::abs(a), std::abs(b));
}

TMeasuredLoad FromGamma(std::complex<double> gamma, double referenceOhms)
{
    TMeasuredLoad load{TLoadKind::NoFiniteLoad, gamma, {}};
    const std::complex<double> denominator = 1.0 - gamma;
    if (denominator == std::complex<double>(0, 0))
        return load;
    // Z = R (1 + Gamma) / (1 - Gamma), the inverse of Gamma = (Z - R) / (Z + R).
    const std::complex<double> ohms = referenceOhms * (1.0 + gamma) / denominator;
    if (!std::isfinite(ohms.real()) || !std::isfinite(ohms.imag()))
        return load;
    load.Kind = TLoadKind::Load;
    load.Ohms = ohms;
    return load;
}

} // namespace

TMeasuredLoad LoadAt(const TMeasurement &measurement, double freqMHz)
{
    const auto &points = measurement.Points;
    if (points.empty() || !std::isfinite(freqMHz))
        return {};
    // The first point at or above the frequency.
    const auto above = std::partition_point(points.begin(), points.end(),
                                            [&](const TMeasuredPoint &p) { return p.MHz < freqMHz; });
    if (above != points.end() && Same(above->MHz, freqMHz))
        return FromGamma(above->Gamma, measurement.ReferenceOhms);
    if (above != points.begin() && Same(std::prev(above)->MHz, freqMHz))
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
    const auto inside = [&](double kHz) {
        const double mhz = kHz / 1000;
        return mhz >= from * (1 - 1e-9) && mhz <= to * (1 + 1e-9);
    };
    double kHz = std::round((from + to) / 2 * 1000);
    if (!inside(kHz))
        kHz = kHz / 1000 < from ? std::ceil(from * 1000 * (1 - 1e-12)) : std::floor(to * 1000 * (1 + 1e-12));
    if (!inside(kHz))
        return std::nullopt;
    return kHz / 1000;
}
