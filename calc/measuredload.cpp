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
