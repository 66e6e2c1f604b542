#include "calc/bandviews.h"

#include "calc/coax.h"
#include "calc/lossyline.h"
#include "calc/measuredload.h"
#include "calc/vectorstate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The share of the band's width added either side for the span drawn.
constexpr double SpanMargin = 0.25;
// A band of this fraction either side of a frequency, where no preset holds it.
constexpr double AroundFraction = 0.01;
// What a curve may be asked for: a damaged request must not allocate without bound.
constexpr int MostCurvePoints = 100000;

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
        return std::clamp(RoundedToDecimals(value, 3), lowestMHz, highestMHz);
    };
    return {edge(mhz * (1 - AroundFraction)), edge(mhz * (1 + AroundFraction))};
}

std::optional<TFrequencyRange> BandSpan(double lowerMHz, double upperMHz, double lowestMHz, double highestMHz,
                                        const TMeasurement *measurement)
{
    if (!Finite2(lowerMHz, upperMHz) || !(lowerMHz < upperMHz))
        return std::nullopt;
    const double margin = SpanMargin * (upperMHz - lowerMHz);
    double from = std::max(lowerMHz - margin, lowestMHz);
    double to = std::min(upperMHz + margin, highestMHz);
    if (measurement) {
        if (measurement->Points.empty())
            return std::nullopt;
        from = std::max(from, measurement->Points.front().MHz);
        to = std::min(to, measurement->Points.back().MHz);
    }
    if (!Finite2(from, to) || !(from < to))
        return std::nullopt;
    return TFrequencyRange{from, to};
}

std::vector<double> CurveFrequencies(const TFrequencyRange &span, int points, const TMeasurement *measurement,
                                     double markMHz)
{
    std::vector<double> frequencies;
    if (!Finite2(span.FromMHz, span.ToMHz) || !(span.FromMHz < span.ToMHz))
        return frequencies;
    const int count = std::clamp(points, 2, MostCurvePoints);
    struct TFrequency {
        double MHz;
        bool Even;
    };
    std::vector<TFrequency> all;
    all.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        all.push_back({k + 1 == count ? span.ToMHz : span.FromMHz + (span.ToMHz - span.FromMHz) * k / (count - 1),
                       true});
    if (measurement)
        for (const TMeasuredPoint &p : measurement->Points)
            if (p.MHz > span.FromMHz && p.MHz < span.ToMHz)
                all.push_back({p.MHz, false});
    if (markMHz > span.FromMHz && markMHz < span.ToMHz)
        all.push_back({markMHz, false});
    std::sort(all.begin(), all.end(), [](const TFrequency &a, const TFrequency &b) { return a.MHz < b.MHz; });
    // A measured point or the mark at one of the even frequencies gives way to it.
    std::vector<TFrequency> kept;
    kept.reserve(all.size());
    for (const TFrequency &f : all) {
        if (!kept.empty() && SameFrequency(kept.back().MHz, f.MHz)) {
            if (f.Even && !kept.back().Even)
                kept.back() = f;
            continue;
        }
        kept.push_back(f);
    }
    frequencies.reserve(kept.size());
    for (const TFrequency &f : kept)
        frequencies.push_back(f.MHz);
    return frequencies;
}

TBandCurve BandCurve(const TDesignLines &lines, double l2Metres, double l1Metres, const TCurveLoad &load,
                     const std::vector<double> &frequencies)
{
    ClearVectorUpperState();
    TBandCurve curve;
    curve.MHz.reserve(frequencies.size());
    curve.Input.reserve(frequencies.size());
    curve.Swr.reserve(frequencies.size());
    TDesignSolution sections;
    sections.L2.Metres = l2Metres;
    sections.L1.Metres = l1Metres;
    for (const double mhz : frequencies) {
        Complex ohms = load.Typed;
        if (load.Measured) {
            const TMeasuredLoad measured = LoadAt(*load.Measured, mhz);
            if (measured.Kind != TLoadKind::Load)
                continue;
            ohms = measured.Ohms;
        }
        const Complex input = InputReflection(lines, sections, ohms, mhz);
        curve.MHz.push_back(mhz);
        curve.Input.push_back(input);
        curve.Swr.push_back(SwrOf(input));
    }
    return curve;
}

TBandLoss BandLossOf(const TBandSamples &samples, const TDesignLines &lines, double l2Metres, double l1Metres)
{
    ClearVectorUpperState();
    TBandLoss loss;
    loss.WorstMHz = samples.LowerMHz;
    if (samples.Even.size() != static_cast<std::size_t>(BandTuning::EvenSamples))
        return loss;
    double worst = 0;
    const auto look = [&](const TBandSample &sample) {
        const TMatchAtFrequency match = LossyMatch(lines.Z0, lines.Z1, l2Metres, l1Metres, sample.Ohms, sample.MHz);
        // A reflection with no standing-wave ratio to speak of reads as infinite.
        const double swr = std::isnan(match.Swr) ? std::numeric_limits<double>::infinity() : match.Swr;
        if (swr > worst) {
            worst = swr;
            loss.WorstMHz = sample.MHz;
        }
    };
    for (const TBandSample &sample : samples.Even)
        look(sample);
    for (const TBandSample &sample : samples.Measured)
        look(sample);
    loss.WorstSwr = worst;
    // The middle one of an odd number of evenly spaced samples is the centre.
    const TBandSample &centre = samples.Even[samples.Even.size() / 2];
    const double db = LossyMatch(lines.Z0, lines.Z1, l2Metres, l1Metres, centre.Ohms, centre.MHz).LossDb;
    if (!std::isnan(db))
        loss.CentreLossDb = db;
    return loss;
}

bool SameLossFigure(const TCableLoss &a, const TCableLoss &b)
{
    if (!a.Known || !b.Known)
        return a.Known == b.Known;
    return a.K1 == b.K1 && a.K2 == b.K2 && a.ReadsLowBelow5MHz == b.ReadsLowBelow5MHz;
}

std::vector<TBandDesignRow> SplitByLoss(const std::vector<TBandDesignRow> &rows)
{
    std::vector<TBandDesignRow> split;
    split.reserve(rows.size());
    for (const TBandDesignRow &row : rows) {
        if (row.Cable.UserDefined || row.Cable.CatalogueIndices.size() < 2) {
            split.push_back(row);
            continue;
        }
        const std::size_t first = split.size();
        for (const int index : row.Cable.CatalogueIndices) {
            const TCableLoss *figure = CoaxLossAt(index);
            const TCableLoss none;
            const TCableLoss &loss = figure ? *figure : none;
            const auto same = std::find_if(split.begin() + static_cast<std::ptrdiff_t>(first), split.end(),
                                           [&](const TBandDesignRow &r) {
                                               const TCableLoss *other = CoaxLossAt(r.Cable.CatalogueIndices.front());
                                               return SameLossFigure(other ? *other : none, loss);
                                           });
            if (same != split.end()) {
                same->Cable.CatalogueIndices.push_back(index);
            } else {
                TBandDesignRow part = row;
                part.Cable.CatalogueIndices = {index};
                split.push_back(part);
            }
        }
    }
    return split;
}
