#pragma once

// The scales of the plots: grid steps a reader can count in, the decimals
// their labels need, and an axis widened to whole steps.

#include <algorithm>
#include <cmath>

namespace PlotScale {

// A step of 1, 2, 2.5 or 5 times a power of ten that divides `span` into at
// most `most` intervals; `span` is positive and finite.
inline double TickStep(double span, int most)
{
    const double raw = span / most;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 2.5, 5.0})
        if (m * power >= raw)
            return m * power;
    return 10 * power;
}

// A pen's width (widget pixels) made whole device pixels, at least one, at
// `ratio` device pixels a widget pixel: a pen of one device pixel takes the
// painter's fast path, where a wider one is outlined and filled.
inline double WholeDevicePixels(double width, double ratio)
{
    return std::max(1.0, std::round(width * ratio)) / ratio;
}

// Decimals that show every multiple of `step` exactly.
inline int DecimalsFor(double step)
{
    int decimals = 0;
    while (decimals < 6) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6)
            break;
        ++decimals;
    }
    return decimals;
}

// An axis from a whole step at or below `lowest` to one at or above
// `highest`, in at most `most` steps (or one more where rounding out to
// whole steps takes it).
struct TAxis {
    double From = 0;
    double To = 1;
    double Step = 1;
};

// The finest step a label tells apart: DecimalsFor() gives at most six.
inline constexpr double FinestStep = 1e-6;

// The axis for values from `lowest` to `highest` (finite, lowest <=
// highest). Values that are all alike, or differ by less than the labels'
// last decimal, get a span of a hundredth of their size either side (at
// least ten of those decimals), so that the line lies in the middle and the
// labels still differ; 0 alone gets 0 to 1.
inline TAxis AxisFor(double lowest, double highest, int most)
{
    most = std::max(1, most);
    const bool alike = !(highest - lowest > 1e-9 * std::max(std::abs(lowest), std::abs(highest))) ||
                       TickStep(highest - lowest, most) < FinestStep;
    if (alike) {
        const double middle = (lowest + highest) / 2;
        const double pad = middle == 0 ? 0.5 : std::max(std::abs(middle) / 100, 10 * FinestStep);
        lowest = middle - pad;
        highest = middle + pad;
    }
    const double step = TickStep(highest - lowest, most);
    // The rounding tolerates a value a hair past a step, as the sums of
    // frequencies or of decimals leave it.
    const double from = std::floor(lowest / step + 1e-9) * step;
    const double to = std::ceil(highest / step - 1e-9) * step;
    return {from, std::max(to, from + step), step};
}

} // namespace PlotScale
