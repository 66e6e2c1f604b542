#pragma once

// The load a measurement gives at any frequency of its span, and whether the
// design can use it there.

#include "calc/core/measurement.h"
#include "calc/core/rf.h"

#include <optional>

enum class TLoadKind {
    Load,         // a finite load: Ohms and Gamma hold it
    OutsideSpan,  // the frequency lies outside the measured frequencies
    NoFiniteLoad, // Gamma is 1 (an open circuit) or so near that Z overflows
};

struct TMeasuredLoad {
    TLoadKind Kind = TLoadKind::OutsideSpan;
    Complex Gamma; // for Load and NoFiniteLoad
    Complex Ohms;  // for Load
};

// Where a frequency falls in a measurement: On the point that is the
// SameFrequency() as it, or else Below and Above, the two points around it;
// all null outside the measured span.
struct TMeasuredBracket {
    const TMeasuredPoint *On = nullptr;
    const TMeasuredPoint *Below = nullptr;
    const TMeasuredPoint *Above = nullptr;
};
TMeasuredBracket BracketOf(const TMeasurement &measurement, double freqMHz);

// The load at freqMHz. Between two points the reflection coefficient is
// interpolated linearly in its real and imaginary parts; a frequency that is
// the SameFrequency() as a point is that point, so that a point read from a
// GHz file is found at its MHz value. The load is R (1 + Gamma) / (1 - Gamma).
TMeasuredLoad LoadAt(const TMeasurement &measurement, double freqMHz);

// A frequency for a measurement that the frequency box can take: the multiple
// of 0.001 MHz nearest the middle of the part of the span between lowestMHz
// and highestMHz, among those inside the span; none where there is none.
std::optional<double> FrequencyWithin(const TMeasurement &measurement, double lowestMHz,
                                      double highestMHz);

// What the load boxes hold: their limits in ohms, and the decimals they keep.
struct TLoadLimits {
    double RLMin = 10;
    double RLMax = 600;
    double XLMin = -600;
    double XLMax = 600;
    int RLDecimals = 1;
    int XLDecimals = 1;
};

// A value rounded to `decimals` places as a number box keeps it: the double
// nearest the decimal number that the value rounds to.
double RoundedToDecimals(double value, int decimals);

// Whether the design can use a measured load at a frequency, and why not.
enum class TLoadCase {
    Load,         // Ohms holds the load, rounded as the boxes keep it
    OutsideSpan,  // the measurement has no value at FreqMHz
    BeyondLimits, // Ohms, as measured, lies outside the boxes' limits
    NoFiniteLoad, // the measurement reflects everything at FreqMHz
};

struct TResolvedLoad {
    TLoadCase Case = TLoadCase::Load;
    double FreqMHz = 0;
    Complex Ohms;                   // for Load and BeyondLimits
    double SpanFromMHz = 0;         // the measured span, for OutsideSpan
    double SpanToMHz = 0;
    TLoadLimits Limits;             // for BeyondLimits
};

// The measured load at freqMHz as the design takes it: the load the boxes
// would show (rounded to their decimals), or the problem with its numbers.
TResolvedLoad ResolveLoad(const TMeasurement &measurement, double freqMHz, const TLoadLimits &limits);
