#pragma once

// The load a measurement gives at any frequency of its span.

#include "calc/touchstone.h"

#include <complex>
#include <optional>

enum class TLoadKind {
    Load,         // a finite load: Ohms and Gamma hold it
    OutsideSpan,  // the frequency lies outside the measured frequencies
    NoFiniteLoad, // Gamma is 1 (an open circuit) or so near that Z overflows
};

struct TMeasuredLoad {
    TLoadKind Kind = TLoadKind::OutsideSpan;
    std::complex<double> Gamma; // for Load and NoFiniteLoad
    std::complex<double> Ohms;  // for Load
};

// The load at freqMHz. Between two points the reflection coefficient is
// interpolated linearly in its real and imaginary parts; a frequency within
// 1e-9 of a point (relative) is that point, so that a point read from a GHz
// file is found at its MHz value. The load is R (1 + Gamma) / (1 - Gamma).
TMeasuredLoad LoadAt(const TMeasurement &measurement, double freqMHz);

// A frequency for a measurement that the frequency box can take: the multiple
// of 0.001 MHz nearest the middle of the part of the span between lowestMHz
// and highestMHz, among those inside the span; none where there is none.
std::optional<double> FrequencyWithin(const TMeasurement &measurement, double lowestMHz,
                                      double highestMHz);
