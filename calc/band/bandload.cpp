/*
 * Turns a band, or several, into lists of frequencies with the load at each, taken from a
 * measurement or from one typed value. A single band goes through an edge check, even spacing, a
 * coverage check and then the loads, and the first of these to fail names the problem. A set is
 * checked for order and spread before its bands are resolved one by one, stopping at the first
 * that fails. The two validity checks apply the same rules to finished samples, so a design
 * routine can test what it is handed.
 */
#include "calc/band/bandload.h"

#include "calc/core/frequencies.h"
#include "calc/load/measuredload.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace {

// Stands for "none found yet" in the search for the lowest frequency without a finite load, and
// for the ends of a measurement without points.
constexpr double Infinity = std::numeric_limits<double>::infinity();

bool ValidBand(double lowerMHz, double upperMHz)
{
    // The upper edge needs no sign check, since it must lie above a lower edge that is already
    // positive.
    return PositiveFinite(lowerMHz) && Finite(upperMHz) && lowerMHz < upperMHz;
}

std::vector<double> EvenFrequencies(double lowerMHz, double upperMHz)
{
    return EvenlySpaced(lowerMHz, upperMHz, BandTuning::EvenSamples);
}

// Frequencies that can be designed on: each finite, above the last, and of a
// finite wavelength (a frequency a hair above 0 has none).
bool Increasing(const std::vector<double> &frequencies)
{
    for (std::size_t k = 0; k < frequencies.size(); ++k)
        if (!Finite(frequencies[k]) || (k > 0 && !(frequencies[k] > frequencies[k - 1])))
            return false;
    // The first frequency is the lowest, so its wavelength is the longest, and if that is finite
    // the rest are too. An empty list passes, which lets a band without measured samples be valid.
    return frequencies.empty() || Finite(SpeedOfLightMetresPerMicrosecond / frequencies.front());
}

bool IncreasingSamples(const std::vector<TBandSample> &samples)
{
    std::vector<double> frequencies;
    frequencies.reserve(samples.size());
    for (const TBandSample &sample : samples) {
        if (!Finite(sample.Ohms))
            return false;
        frequencies.push_back(sample.MHz);
    }
    return Increasing(frequencies);
}

// The band's evenly spaced frequencies, or none and the problem: a band
// that is empty, or one whose frequencies do not increase.
std::vector<double> BandEvenFrequencies(double lowerMHz, double upperMHz, TBandLoadProblem &problem)
{
    if (!ValidBand(lowerMHz, upperMHz)) {
        problem = TBandLoadProblem::EmptyBand;
        return {};
    }
    std::vector<double> even = EvenFrequencies(lowerMHz, upperMHz);
    // In a band only a few representable numbers wide, neighbouring samples round to the same
    // value and fail here.
    if (!Increasing(even)) {
        problem = TBandLoadProblem::NoFrequencies;
        return {};
    }
    return even;
}

} // namespace

bool ValidBandSamples(const TBandSamples &samples)
{
    // The count is checked before front() and back() are read below.
    if (!ValidBand(samples.LowerMHz, samples.UpperMHz) || !PositiveFinite(samples.CentreMHz) ||
        samples.Even.size() != static_cast<std::size_t>(BandTuning::EvenSamples))
        return false;
    // The edges are compared exactly, so moving LowerMHz or UpperMHz without resolving the band
    // again makes the samples invalid.
    if (samples.Even.front().MHz != samples.LowerMHz || samples.Even.back().MHz != samples.UpperMHz ||
        !(samples.CentreMHz > samples.LowerMHz && samples.CentreMHz < samples.UpperMHz))
        return false;
    if (!IncreasingSamples(samples.Even) || !IncreasingSamples(samples.Measured))
        return false;
    // The measured samples are known to be increasing by now, so checking the first and last
    // bounds them all.
    return samples.Measured.empty() ||
           (samples.Measured.front().MHz >= samples.LowerMHz && samples.Measured.back().MHz <= samples.UpperMHz);
}

TBandLoadOutcome ResolveBandLoad(const TMeasurement &measurement, double lowerMHz, double upperMHz)
{
    TBandLoadOutcome out;
    const std::vector<double> even = BandEvenFrequencies(lowerMHz, upperMHz, out.Problem);
    if (out.Problem != TBandLoadProblem::None)
        return out;
    const auto &points = measurement.Points;
    // With no points the ends become infinite the wrong way round, fail the finite test below, and
    // the whole band is reported as uncovered.
    const double first = points.empty() ? Infinity : points.front().MHz;
    const double last = points.empty() ? -Infinity : points.back().MHz;
    // Points from 7.1 to 7.2 MHz on a band of 7.0 to 7.3 leave two gaps, 7.0 to 7.1 and 7.2 to
    // 7.3. Points from 14 to 15 do not touch that band, so it is reported as one gap instead.
    if (!Finite(first) || !Finite(last) || first > upperMHz || last < lowerMHz) {
        out.Uncovered.push_back({lowerMHz, upperMHz});
    } else {
        if (first > lowerMHz && !SameFrequency(first, lowerMHz))
            out.Uncovered.push_back({lowerMHz, first});
        if (last < upperMHz && !SameFrequency(last, upperMHz))
            out.Uncovered.push_back({last, upperMHz});
    }
    if (!out.Uncovered.empty()) {
        out.Problem = TBandLoadProblem::Uncovered;
        return out;
    }

    TBandSamples &samples = out.Samples;
    samples.LowerMHz = lowerMHz;
    samples.UpperMHz = upperMHz;
    samples.CentreMHz = (lowerMHz + upperMHz) / 2;
    // The lowest such frequency has to be kept by comparison, because the measured points are
    // visited after the even samples have already run to the upper edge.
    double infiniteAt = Infinity;
    // The load at a frequency; false where the measurement has none there
    // (points out of order in a damaged file).
    const auto add = [&](std::vector<TBandSample> &into, double mhz) {
        const TMeasuredLoad load = LoadAt(measurement, mhz);
        switch (load.Kind) {
        case TLoadKind::Load:
            into.push_back({mhz, load.Ohms});
            return true;
        case TLoadKind::NoFiniteLoad:
            // Returning true keeps the scan going, since a measured point further on may have a
            // lower frequency without a finite load. The sample left out does no harm: the whole
            // outcome is dropped below.
            infiniteAt = std::min(infiniteAt, mhz);
            return true;
        case TLoadKind::OutsideSpan:
            break;
        }
        // A single frequency without a load is reported as a range of no width.
        out.Uncovered.push_back({mhz, mhz});
        return false;
    };
    samples.Even.reserve(even.size());
    for (const double mhz : even)
        if (!add(samples.Even, mhz))
            break;
    const double step = (upperMHz - lowerMHz) / (BandTuning::EvenSamples - 1);
    for (const double mhz : PointsWithin(measurement, {lowerMHz, upperMHz})) {
        // Also stops at once when the loop over the even samples has failed.
        if (!out.Uncovered.empty())
            break;
        // One of the even samples already: the nearest of them is the one.
        const auto nearest = static_cast<std::size_t>(std::lround((mhz - lowerMHz) / step));
        // The bound comes first so that an index past the list is not read. A match is skipped to
        // keep one frequency from being sampled twice.
        if (nearest < even.size() && SameFrequency(mhz, even[nearest]))
            continue;
        add(samples.Measured, mhz);
    }
    // A gap takes precedence over a load that is not finite, and in both cases the half-filled
    // samples are cleared so that they cannot be mistaken for a result.
    if (!out.Uncovered.empty()) {
        out.Problem = TBandLoadProblem::Uncovered;
        out.Samples = {};
        return out;
    }
    if (infiniteAt < Infinity) {
        out.Problem = TBandLoadProblem::NoFiniteLoad;
        out.AtMHz = infiniteAt;
        out.Samples = {};
        return out;
    }
    // ValidBandSamples() rejects measured samples that do not increase, so they are put in order
    // here whatever order they came in.
    std::sort(samples.Measured.begin(), samples.Measured.end(),
              [](const TBandSample &a, const TBandSample &b) { return a.MHz < b.MHz; });
    return out;
}

TBandLoadOutcome ResolveBandLoad(Complex typedOhms, double lowerMHz, double upperMHz)
{
    TBandLoadOutcome out;
    const std::vector<double> even = BandEvenFrequencies(lowerMHz, upperMHz, out.Problem);
    if (out.Problem != TBandLoadProblem::None)
        return out;
    if (!Finite(typedOhms)) {
        out.Problem = TBandLoadProblem::NoFiniteLoad;
        // A typed load is the same at every frequency, so the lowest one where it fails is the
        // lower edge.
        out.AtMHz = lowerMHz;
        return out;
    }
    TBandSamples &samples = out.Samples;
    samples.LowerMHz = lowerMHz;
    samples.UpperMHz = upperMHz;
    samples.CentreMHz = (lowerMHz + upperMHz) / 2;
    // Measured stays empty, as there are no points to add.
    for (const double mhz : even)
        samples.Even.push_back({mhz, typedOhms});
    return out;
}

double TBandSet::TotalWidthMHz() const
{
    // Nothing is counted twice in a valid set, because its bands may touch but not overlap: 7.0 to
    // 7.3 and 14.0 to 14.35 give 0.65 MHz.
    double width = 0;
    for (const TBandSamples &band : Bands)
        width += band.UpperMHz - band.LowerMHz;
    return width;
}

TBandSet BandSetOf(TBandSamples samples)
{
    TBandSet set;
    set.Bands.push_back(std::move(samples));
    return set;
}

namespace {

// What is wrong with a list of bands as a set, before any is resolved.
TBandLoadProblem SetProblem(const std::vector<TFrequencyRange> &bands)
{
    // A list longer than BandTuning::MostBands gets the same answer as an empty one.
    if (bands.empty() || bands.size() > static_cast<std::size_t>(BandTuning::MostBands))
        return TBandLoadProblem::NoBands;
    // Touching bands pass. The negated comparison also turns away edges that are not numbers.
    for (std::size_t b = 1; b < bands.size(); ++b)
        if (!(bands[b].FromMHz >= bands[b - 1].ToMHz))
            return TBandLoadProblem::BandsOverlap;
    const TFrequencyRange &lowest = bands.front();
    // Each band's own edges are checked as it is resolved; a set of bands
    // whose ratio is not a number is as far apart as can be.
    const double ratio = bands.back().ToMHz / ((lowest.FromMHz + lowest.ToMHz) / 2);
    if (bands.size() > 1 && !(ratio <= BandTuning::MostBandRatio))
        return TBandLoadProblem::BandsApart;
    return TBandLoadProblem::None;
}

} // namespace

bool ValidBandSet(const TBandSet &set)
{
    std::vector<TFrequencyRange> edges;
    for (const TBandSamples &band : set.Bands) {
        if (!ValidBandSamples(band))
            return false;
        edges.push_back({band.LowerMHz, band.UpperMHz});
    }
    // Uses the same test as ResolveBandSet(), so the two cannot disagree on order, number or
    // spread. An empty set fails here.
    return SetProblem(edges) == TBandLoadProblem::None;
}

TBandSetOutcome ResolveBandSet(const TMeasurement *measurement, Complex typedOhms,
                               const std::vector<TFrequencyRange> &bands)
{
    TBandSetOutcome out;
    out.Problem = SetProblem(bands);
    if (out.Problem != TBandLoadProblem::None)
        return out;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        // A null measurement selects the typed load.
        TBandLoadOutcome band = measurement ? ResolveBandLoad(*measurement, bands[b].FromMHz, bands[b].ToMHz)
                                            : ResolveBandLoad(typedOhms, bands[b].FromMHz, bands[b].ToMHz);
        if (band.Problem != TBandLoadProblem::None) {
            out.Problem = band.Problem;
            out.Failed = std::move(band);
            out.FailedBand = b;
            // Bands resolved before the failing one are dropped too, so a caller gets a whole set
            // or none.
            out.Set = {};
            return out;
        }
        out.Set.Bands.push_back(std::move(band.Samples));
    }
    return out;
}
