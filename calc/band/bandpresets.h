#pragma once

// The bands a band design starts from: the amateur bands the window offers,
// a band around a frequency no preset holds, several bands chosen at once,
// and the span drawn around them.

#include "calc/core/frequencies.h"
#include "calc/core/measurement.h"

#include <array>
#include <optional>
#include <vector>

// An amateur band the window offers, by its name (UTF-8) and its edges.
struct TBandPreset {
    const char *Name;
    double LowerMHz;
    double UpperMHz;
};

inline constexpr int BandPresetCount = 10;

// The HF amateur bands from 160 m to 10 m, in increasing frequency.
extern const std::array<TBandPreset, BandPresetCount> BandPresets;

// The preset whose edges hold mhz (edges included); none where none does.
std::optional<int> PresetHolding(double mhz);

// A band of 1 % either side of mhz, each edge rounded to 0.001 MHz and kept
// within lowestMHz to highestMHz; for a band to start from where no preset
// holds the frequency.
TFrequencyRange BandAround(double mhz, double lowestMHz, double highestMHz);

// The band of a frequency: the edges of the preset holding mhz, or else
// BandAround() it.
TFrequencyRange BandFor(double mhz, double lowestMHz, double highestMHz);

// A band a design is for: its edges, and the preset it is, where it is one.
struct TChosenBand {
    TFrequencyRange Edges;
    std::optional<int> Preset;
    bool operator==(const TChosenBand &) const = default;
};

// A preset as a chosen band; none for an index that is not a preset's.
std::optional<TChosenBand> PresetBand(int index);

// The preset whose edges are exactly these; none where none is.
std::optional<int> PresetOfEdges(double lowerMHz, double upperMHz);

// Each band's edges, in the bands' order.
std::vector<TFrequencyRange> BandEdges(const std::vector<TChosenBand> &bands);

// The span drawn around a band: a quarter of the band's width either side,
// kept within lowestMHz to highestMHz and, for a measurement, within its
// first and last points. None where the band is empty or nothing is left.
std::optional<TFrequencyRange> BandSpan(double lowerMHz, double upperMHz, double lowestMHz, double highestMHz,
                                        const TMeasurement *measurement = nullptr);

// The span drawn around several bands (in increasing frequency): from a
// quarter of the lowest band's width below it to a quarter of the highest
// band's width above it, kept as BandSpan() keeps a band's. None where there
// is no band, a band is empty, or nothing is left.
std::optional<TFrequencyRange> BandsSpan(const std::vector<TFrequencyRange> &bands, double lowestMHz,
                                         double highestMHz, const TMeasurement *measurement = nullptr);
