#pragma once

// The load across a band, resolved once for every design tried on it: evenly
// spaced frequencies across the band and the measured points inside it, each
// with the load there.

#include "calc/core/frequencies.h"
#include "calc/core/constants.h"
#include "calc/core/measurement.h"
#include "calc/core/rf.h"

#include <cstddef>
#include <vector>

// One frequency of the band and the load there (finite ohms).
struct TBandSample {
    double MHz = 0;
    Complex Ohms;
};

// The load across a band, resolved once: BandTuning::EvenSamples evenly spaced
// frequencies from LowerMHz to UpperMHz (both edges included), and every
// measured point strictly inside the band that is not one of those.
struct TBandSamples {
    double LowerMHz = 0;
    double UpperMHz = 0;
    double CentreMHz = 0; // (LowerMHz + UpperMHz) / 2, where electrical lengths are given
    std::vector<TBandSample> Even;
    std::vector<TBandSample> Measured; // in increasing frequency
};

// Several bands designed for at once, each resolved as one band is, in
// increasing frequency. A design's electrical lengths are given at the
// centre of the lowest: one band is a set of one, its lengths at its centre.
struct TBandSet {
    std::vector<TBandSamples> Bands;

    // Where electrical lengths are given: the centre of the lowest band.
    double ReferenceMHz() const { return Bands.empty() ? 0 : Bands.front().CentreMHz; }
    // The highest frequency of any band: the upper edge of the highest.
    double HighestMHz() const { return Bands.empty() ? 0 : Bands.back().UpperMHz; }
    // The bands' widths added up.
    double TotalWidthMHz() const;
};

// One band as a set of its own.
TBandSet BandSetOf(TBandSamples samples);

// Whether samples are those of a resolved band: finite edges, the lower below
// the upper, a finite wavelength at each, the evenly spaced samples all there
// from edge to edge, finite and increasing, and the measured ones finite,
// increasing and inside the band, each with a finite load.
bool ValidBandSamples(const TBandSamples &samples);

// Whether a set is one to design on: 1 to BandTuning::MostBands bands, each
// a resolved band's samples, each lower edge at or above the upper edge of
// the band below, and the highest frequency at most BandTuning::MostBandRatio
// times the lowest band's centre.
bool ValidBandSet(const TBandSet &set);

// Why a band and load give no samples.
enum class TBandLoadProblem {
    None,
    NoBands,       // no band is chosen
    BandsOverlap,  // a band's lower edge lies below the upper edge of the band before it
    BandsApart,    // the highest band's upper edge is more than BandTuning::MostBandRatio times the
                   // lowest band's centre
    EmptyBand,    // the lower edge is not below the upper, or an edge is not a positive frequency
    NoFrequencies, // the band's evenly spaced frequencies are not finite and increasing (a band too
                   // narrow for its samples to differ, or too far out for them to be numbers), or
                   // its wavelengths are not finite
    Uncovered,    // the measurement does not reach across the band: see Uncovered
    NoFiniteLoad, // the load reflects everything (Gamma = 1) at AtMHz
};

struct TBandLoadOutcome {
    TBandLoadProblem Problem = TBandLoadProblem::None;
    // Uncovered: the parts of the band the measurement does not reach, below
    // its first point and above its last, in increasing frequency.
    std::vector<TFrequencyRange> Uncovered;
    double AtMHz = 0;     // NoFiniteLoad: the lowest frequency where the load is not finite
    TBandSamples Samples; // where Problem is None
};

// The measured load across lowerMHz to upperMHz, Gamma interpolated between
// points as LoadAt() does; loads of any size are kept.
TBandLoadOutcome ResolveBandLoad(const TMeasurement &measurement, double lowerMHz, double upperMHz);

// A typed load held constant across the band.
TBandLoadOutcome ResolveBandLoad(Complex typedOhms, double lowerMHz, double upperMHz);

// Several bands at once, each resolved as ResolveBandLoad() resolves one:
// the set, or the first problem. For a band that gives no samples, its own
// outcome and its place in the list.
struct TBandSetOutcome {
    TBandLoadProblem Problem = TBandLoadProblem::None;
    TBandLoadOutcome Failed; // the band that gives no samples, as ResolveBandLoad() says
    std::size_t FailedBand = 0; // its index in the bands given
    TBandSet Set;               // where Problem is None
};

// `bands` in increasing frequency, the load a measurement where there is one
// (else the typed load).
TBandSetOutcome ResolveBandSet(const TMeasurement *measurement, Complex typedOhms,
                               const std::vector<TFrequencyRange> &bands);

