/*
 * Holds the table of preset bands and works out the edges a design starts from and the wider span
 * drawn around them. A frequency is looked up in the table first, and a narrow band is built
 * around it when no preset holds it. Both span functions end in one helper, which widens the outer
 * edges, cuts them to the limits and the measurement, and gives nothing when no width is left.
 * Indexes into the table serve as the presets' identity, so its order matters to whoever keeps
 * one.
 */
#include "calc/band/bandpresets.h"

#include "calc/core/constants.h"
#include "calc/core/rf.h"
#include "calc/load/measuredload.h"

#include <algorithm>
#include <cstddef>

namespace {

bool Finite2(double a, double b)
{
    return Finite(a) && Finite(b);
}

} // namespace

// The amateur allocations of ITU Region 1 and the US from 160 m to 10 m; 60 m
// is the 15 kHz band of WRC-15 common to both.
const std::array<TBandPreset, BandPresetCount> BandPresets{{
    {"160 m", 1.800, 2.000},
    {"80 m", 3.500, 4.000},
    {"60 m", 5.351, 5.367},
    {"40 m", 7.000, 7.300},
    {"30 m", 10.100, 10.150},
    {"20 m", 14.000, 14.350},
    {"17 m", 18.068, 18.168},
    {"15 m", 21.000, 21.450},
    {"12 m", 24.890, 24.990},
    {"10 m", 28.000, 29.700},
}};

std::optional<int> PresetHolding(double mhz)
{
    // The presets do not overlap, so at most one can match. A frequency that is not a number fails
    // each comparison and gives none.
    for (int k = 0; k < BandPresetCount; ++k) {
        const TBandPreset &band = BandPresets[static_cast<std::size_t>(k)];
        if (mhz >= band.LowerMHz && mhz <= band.UpperMHz)
            return k;
    }
    return std::nullopt;
}

TFrequencyRange BandAround(double mhz, double lowestMHz, double highestMHz)
{
    const auto edge = [&](double value) {
        // Rounding comes before clamping, so that it cannot push an edge back over a limit. At 1 %
        // either side, 27 MHz gives 26.73 to 27.27. The limits must be in order, as std::clamp
        // requires.
        return std::clamp(RoundedToDecimals(value, 3), lowestMHz, highestMHz);
    };
    return {edge(mhz * (1 - BandTuning::AroundFraction)), edge(mhz * (1 + BandTuning::AroundFraction))};
}

TFrequencyRange BandFor(double mhz, double lowestMHz, double highestMHz)
{
    if (const std::optional<int> holding = PresetHolding(mhz)) {
        const TBandPreset &band = BandPresets[static_cast<std::size_t>(*holding)];
        // A preset's edges are returned as they stand in the table; the limits apply to a band
        // built around the frequency.
        return {band.LowerMHz, band.UpperMHz};
    }
    return BandAround(mhz, lowestMHz, highestMHz);
}

std::optional<TChosenBand> PresetBand(int index)
{
    // Checked while the index is still signed, before the cast would turn a negative one into a
    // huge one.
    if (index < 0 || index >= BandPresetCount)
        return std::nullopt;
    const TBandPreset &band = BandPresets[static_cast<std::size_t>(index)];
    return TChosenBand{{band.LowerMHz, band.UpperMHz}, index};
}

std::optional<int> PresetOfEdges(double lowerMHz, double upperMHz)
{
    for (int k = 0; k < BandPresetCount; ++k) {
        const TBandPreset &band = BandPresets[static_cast<std::size_t>(k)];
        // The match is exact, so edges copied from the table are recognised and an edge moved by
        // the smallest step is a band of its own.
        if (band.LowerMHz == lowerMHz && band.UpperMHz == upperMHz)
            return k;
    }
    return std::nullopt;
}

std::vector<TFrequencyRange> BandEdges(const std::vector<TChosenBand> &bands)
{
    std::vector<TFrequencyRange> edges;
    edges.reserve(bands.size());
    for (const TChosenBand &band : bands)
        edges.push_back(band.Edges);
    return edges;
}

namespace {

// From a quarter of the lowest band's width below it to a quarter of the
// highest band's width above it, within the limits and the measurement.
std::optional<TFrequencyRange> SpanAbout(const TFrequencyRange &lowest, const TFrequencyRange &highest,
                                         double lowestMHz, double highestMHz, const TMeasurement *measurement)
{
    for (const TFrequencyRange &band : {lowest, highest})
        if (!Finite2(band.FromMHz, band.ToMHz) || !(band.FromMHz < band.ToMHz))
            return std::nullopt;
    // A band of 7.0 to 7.3 with a margin of a quarter of its width, 0.075, gives 6.925 to 7.375
    // before the limits cut in.
    double from = std::max(lowest.FromMHz - BandTuning::SpanMargin * (lowest.ToMHz - lowest.FromMHz), lowestMHz);
    double to = std::min(highest.ToMHz + BandTuning::SpanMargin * (highest.ToMHz - highest.FromMHz), highestMHz);
    if (measurement) {
        if (measurement->Points.empty())
            return std::nullopt;
        from = std::max(from, measurement->Points.front().MHz);
        to = std::min(to, measurement->Points.back().MHz);
    }
    // A measurement that starts above the band leaves from above to: points from 14 MHz with that
    // same band give 14 and 7.375, hence no span.
    if (!Finite2(from, to) || !(from < to))
        return std::nullopt;
    return TFrequencyRange{from, to};
}

} // namespace

std::optional<TFrequencyRange> BandSpan(double lowerMHz, double upperMHz, double lowestMHz, double highestMHz,
                                        const TMeasurement *measurement)
{
    return SpanAbout({lowerMHz, upperMHz}, {lowerMHz, upperMHz}, lowestMHz, highestMHz, measurement);
}

std::optional<TFrequencyRange> BandsSpan(const std::vector<TFrequencyRange> &bands, double lowestMHz,
                                         double highestMHz, const TMeasurement *measurement)
{
    if (bands.empty())
        return std::nullopt;
    // SpanAbout() sees just the first and last band, so those between are checked here. The order
    // is not checked: the caller must pass the bands in increasing frequency.
    for (const TFrequencyRange &band : bands)
        if (!Finite2(band.FromMHz, band.ToMHz) || !(band.FromMHz < band.ToMHz))
            return std::nullopt;
    return SpanAbout(bands.front(), bands.back(), lowestMHz, highestMHz, measurement);
}
