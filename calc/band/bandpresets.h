#pragma once

// The bands a band design starts from: the amateur bands the window offers,
// a band around a frequency no preset holds, and the span drawn around a
// band.

#include "calc/core/frequencies.h"
#include "calc/core/measurement.h"

#include <array>
#include <optional>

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

// The span drawn around a band: a quarter of the band's width either side,
// kept within lowestMHz to highestMHz and, for a measurement, within its
// first and last points. None where the band is empty or nothing is left.
std::optional<TFrequencyRange> BandSpan(double lowerMHz, double upperMHz, double lowestMHz, double highestMHz,
                                        const TMeasurement *measurement = nullptr);
