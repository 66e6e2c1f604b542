#pragma once

// Frequencies to work a curve or a band out at, chosen once for every user:
// a span, evenly spaced frequencies across it, and the measured points inside
// it. Header-only, in MHz.

#include "calc/core/measurement.h"
#include "calc/core/rf.h"

#include <cstddef>
#include <vector>

// A span of frequencies, FromMHz to ToMHz.
struct TFrequencyRange {
    double FromMHz = 0;
    double ToMHz = 0;
    bool operator==(const TFrequencyRange &) const = default;
};

// The span from f0 (1 - fraction) to f0 (1 + fraction).
inline TFrequencyRange SpanAround(double f0MHz, double fraction)
{
    return {f0MHz * (1 - fraction), f0MHz * (1 + fraction)};
}

// Whether a span holds mhz, its edges included, and runs upwards from a
// positive frequency.
inline bool Holds(const TFrequencyRange &span, double mhz)
{
    return span.FromMHz > 0 && span.FromMHz < span.ToMHz && Finite(span.ToMHz) && mhz >= span.FromMHz &&
           mhz <= span.ToMHz;
}

// `points` (at least 2) evenly spaced frequencies from fromMHz to toMHz, both
// ends included and the last exactly toMHz; none for fewer points.
inline std::vector<double> EvenlySpaced(double fromMHz, double toMHz, int points)
{
    std::vector<double> frequencies;
    if (points < 2)
        return frequencies;
    frequencies.reserve(static_cast<std::size_t>(points));
    for (int k = 0; k + 1 < points; ++k)
        frequencies.push_back(fromMHz + (toMHz - fromMHz) * k / (points - 1));
    frequencies.push_back(toMHz);
    return frequencies;
}

// The frequencies of the measured points inside a span, in the measurement's
// (increasing) order; a point within Tuning::FrequencyTolerance of an edge
// counts as inside.
inline std::vector<double> PointsWithin(const TMeasurement &measurement, const TFrequencyRange &span)
{
    std::vector<double> frequencies;
    const double from = span.FromMHz * (1 - Tuning::FrequencyTolerance);
    const double to = span.ToMHz * (1 + Tuning::FrequencyTolerance);
    for (const TMeasuredPoint &p : measurement.Points)
        if (p.MHz >= from && p.MHz <= to)
            frequencies.push_back(p.MHz);
    return frequencies;
}
