#pragma once

#include "calc/constants.h"
#include "calc/seriessection.h"

#include <array>
#include <complex>
#include <optional>
#include <vector>

// What a builder needs before cutting cable: both ways of matching, each
// length in the units a builder measures in, and how the match holds up
// across the band.

// One section's length four ways.
struct TSectionLength {
    double Metres = 0;
    double Feet = 0;
    double Degrees = 0;     // electrical length
    double Wavelengths = 0; // fraction of a wavelength in that line
};

// A section of electrical length theta (radians) at freqMHz in a line of
// velocity factor vf.
TSectionLength SectionLength(double theta, double freqMHz, double vf);

// One way of matching, as lengths that can be cut (each angle in [0, pi)).
struct TDesignSolution {
    TSectionAngles Angles;
    TSectionLength L2; // Z1 section, next to the feed line
    TSectionLength L1; // Z0 section, next to the load
};

// One way of matching from its angles.
TDesignSolution DesignSolution(const TSectionAngles &angles, const TWorkingValues &in,
                               double freqMHz);

// The reflection the Z0 feed line sees at freqMHz, the sections' lengths
// fixed, the lines lossless and the load RL + jXL the same at every frequency.
std::complex<double> InputReflection(const TWorkingValues &in, const TDesignSolution &solution,
                                     double freqMHz);

// The SWR on the Z0 feed line at freqMHz, the sections' lengths fixed, the
// lines lossless and the load RL + jXL the same at every frequency.
double Swr(const TWorkingValues &in, const TDesignSolution &solution, double freqMHz);

struct TSwrPoint {
    double MHz = 0;
    double Swr = 0;
};

// `points` (at least 2) evenly spaced frequencies from f0 (1 - SwrSpan) to
// f0 (1 + SwrSpan), both ends included; none for fewer points.
std::vector<double> SpanFrequencies(double f0MHz, int points);

// The SWR at each of SpanFrequencies(f0MHz, points).
std::vector<TSwrPoint> SwrCurve(const TWorkingValues &in, const TDesignSolution &solution,
                                double f0MHz, int points);

// Where the SWR first reaches 2 below and above f0, within 0.0005 MHz; empty
// where it stays below 2 out to the edge of the span.
struct TSwrBand {
    std::optional<double> LowerMHz;
    std::optional<double> UpperMHz;
    // For a measured load: no edge because the measurement ends first.
    bool LowerPastMeasurement = false;
    bool UpperPastMeasurement = false;
};

TSwrBand SwrBand(const TWorkingValues &in, const TDesignSolution &solution, double f0MHz);
