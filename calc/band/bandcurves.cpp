/*
 * Works out which frequencies to evaluate and what the feed line sees at each. SpanFrequencies()
 * merges the evenly spaced, measured and marked frequencies into one sorted list for both public
 * frequency functions. BandCurve() takes such a list, asks LoadOf() for the load at each entry and
 * records the reflection and its SWR. The matched-input functions run the same calculation through
 * InputAt(), which turns the curve into a measurement and drops the points that are not finite.
 */
#include "calc/band/bandcurves.h"

#include "calc/core/constants.h"
#include "calc/core/vectorstate.h"
#include "calc/load/measuredload.h"

#include <algorithm>
#include <cstddef>

namespace {

// The frequencies of a curve across the span: `points` evenly spaced, each
// band's own evenly spaced ones inside it, the measured points and the mark,
// as CurveFrequencies() says.
std::vector<double> SpanFrequencies(const TFrequencyRange &span, int points, const std::vector<TFrequencyRange> &bands,
                                    const TMeasurement *measurement, double markMHz)
{
    std::vector<double> frequencies;
    // A span that is reversed, of zero width or not finite gives an empty list, and a curve over
    // it has no points.
    if (!Finite(span.FromMHz) || !Finite(span.ToMHz) || !(span.FromMHz < span.ToMHz))
        return frequencies;
    // A request for 0 or 1 points becomes 2, and a huge one is cut to the limit before anything is
    // allocated.
    const int count = std::clamp(points, 2, BandTuning::MostCurvePoints);
    struct TFrequency {
        double MHz;
        bool Even;
    };
    // `Even` records where a frequency came from, which decides the one that survives when two
    // coincide.
    std::vector<TFrequency> all;
    all.reserve(static_cast<std::size_t>(count));
    for (const double mhz : EvenlySpaced(span.FromMHz, span.ToMHz, count))
        all.push_back({mhz, true});
    // A band reaching past the span contributes only its frequencies inside it, edges included.
    for (const TFrequencyRange &band : bands)
        for (const double mhz : EvenlySpaced(band.FromMHz, band.ToMHz, BandTuning::EvenSamples))
            if (mhz >= span.FromMHz && mhz <= span.ToMHz)
                all.push_back({mhz, true});
    // A point at an edge is the even frequency there.
    if (measurement)
        for (const double mhz : PointsWithin(*measurement, span))
            all.push_back({mhz, false});
    // The default mark of 0 adds nothing to a span of positive frequencies, since it is not above
    // the lower edge.
    if (markMHz > span.FromMHz && markMHz < span.ToMHz)
        all.push_back({markMHz, false});
    // The loop below compares each entry only with the last one kept, so duplicates must be
    // neighbours first.
    std::sort(all.begin(), all.end(), [](const TFrequency &a, const TFrequency &b) { return a.MHz < b.MHz; });
    // A measured point or the mark at one of the even frequencies gives way to it.
    std::vector<TFrequency> kept;
    kept.reserve(all.size());
    for (const TFrequency &f : all) {
        // Either order of arrival gives the same choice: an even frequency replaces a measured one
        // kept just before it, and a measured one after an even one is skipped. Of two with the
        // same flag the first stays. Replacing keeps the order, because the new value is never
        // below the old.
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

} // namespace

std::optional<Complex> LoadOf(const TCurveLoad &load, double mhz)
{
    // A typed load holds at any frequency, so it has no range to check.
    if (!load.Measured)
        return load.Typed;
    const TMeasuredLoad measured = LoadAt(*load.Measured, mhz);
    if (measured.Kind != TLoadKind::Load)
        return std::nullopt;
    return measured.Ohms;
}

std::vector<double> CurveFrequencies(const TFrequencyRange &span, int points, const TMeasurement *measurement,
                                     double markMHz)
{
    return SpanFrequencies(span, points, {}, measurement, markMHz);
}

std::vector<double> BandsCurveFrequencies(const TFrequencyRange &span, const std::vector<TFrequencyRange> &bands,
                                          const TMeasurement *measurement, double markMHz)
{
    // A damaged request must not allocate without bound: at most the set's
    // bands, each of finite edges.
    std::vector<TFrequencyRange> within;
    // The size test counts accepted bands only, so reversed or non-finite ones are passed over
    // without using up the limit.
    for (const TFrequencyRange &band : bands)
        if (within.size() < static_cast<std::size_t>(BandTuning::MostBands) && Finite(band.FromMHz) &&
            Finite(band.ToMHz) && band.FromMHz < band.ToMHz)
            within.push_back(band);
    return SpanFrequencies(span, BandTuning::EvenSamples, within, measurement, markMHz);
}

TBandCurve BandCurve(const TDesignLines &lines, double l2Metres, double l1Metres, const TCurveLoad &load,
                     const std::vector<double> &frequencies)
{
    ClearVectorUpperState();
    TBandCurve curve;
    curve.MHz.reserve(frequencies.size());
    curve.Input.reserve(frequencies.size());
    curve.Swr.reserve(frequencies.size());
    // Only the two lengths are set, once, since they hold for every frequency; the other members
    // keep their defaults.
    TDesignSolution sections;
    sections.L2.Metres = l2Metres;
    sections.L1.Metres = l1Metres;
    for (const double mhz : frequencies) {
        const std::optional<Complex> ohms = LoadOf(load, mhz);
        // Skipping before any push keeps the three vectors the same length, so one index means one
        // frequency in all of them. The curve may therefore be shorter than `frequencies`, and its
        // entries must be matched by MHz, not by position in that list.
        if (!ohms)
            continue;
        // A reflection that is not finite is still stored here, so the curve keeps its place at
        // that frequency; InputAt() filters it out later.
        const Complex input = InputReflection(lines, sections, *ohms, mhz);
        curve.MHz.push_back(mhz);
        curve.Input.push_back(input);
        curve.Swr.push_back(SwrOf(input));
    }
    return curve;
}

namespace {

TMeasurement InputAt(const TDesignLines &lines, double l2Metres, double l1Metres, const TCurveLoad &load,
                     const std::vector<double> &frequencies)
{
    const TBandCurve curve = BandCurve(lines, l2Metres, l1Metres, load, frequencies);
    TMeasurement input;
    // The reflections are relative to this impedance, so it has to travel with the points for them
    // to be read correctly.
    input.ReferenceOhms = lines.Z0.Ohms;
    for (std::size_t i = 0; i < curve.MHz.size(); ++i)
        if (Finite(curve.Input[i]))
            input.Points.push_back({curve.MHz[i], curve.Input[i]});
    return input;
}

} // namespace

TMeasurement BandMatchedInput(const TDesignLines &lines, double l2Metres, double l1Metres, const TCurveLoad &load,
                              const TFrequencyRange &span)
{
    // A measured load is taken at its own points, so the result adds no values interpolated
    // between them.
    return InputAt(lines, l2Metres, l1Metres, load,
                   load.Measured ? PointsWithin(*load.Measured, span)
                                 : EvenlySpaced(span.FromMHz, span.ToMHz, BandTuning::EvenSamples));
}

TMeasurement BandsMatchedInput(const TDesignLines &lines, double l2Metres, double l1Metres, const TCurveLoad &load,
                               const TFrequencyRange &span, const std::vector<TFrequencyRange> &bands)
{
    // The bands play no part for a measured load: its points across the whole span are used,
    // including those between bands.
    if (load.Measured)
        return BandMatchedInput(lines, l2Metres, l1Metres, load, span);
    // With neither a measurement nor a mark passed, the list holds just the even frequencies of
    // the span and of its bands.
    return InputAt(lines, l2Metres, l1Metres, load, BandsCurveFrequencies(span, bands));
}
