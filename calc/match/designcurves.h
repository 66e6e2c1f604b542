#pragma once

// A design across the span around its frequency: the load at each frequency
// drawn, and what the feed line sees there through each solution. Worked out
// once per design for every view of it: the SWR plot, the Smith chart and the
// exported matched input.

#include "calc/match/design.h"
#include "calc/core/measurement.h"

#include <array>
#include <vector>

// The frequencies a measured curve is drawn at: the measured points inside
// `span`, and f0 itself where the measurement reaches it and no point is
// already the SameFrequency(), in strictly increasing order. A point within
// Tuning::FrequencyTolerance of the span's edge counts as inside. Empty for
// an f0 that is not positive.
std::vector<double> MeasuredFrequencies(const TMeasurement &measurement, double f0MHz, const TFrequencyRange &span);

struct TDesignCurves {
    // The span drawn: the design's DesignSpan().
    double FromMHz = 0;
    double ToMHz = 0;
    // The samples: a measured load at MeasuredFrequencies(), leaving out
    // those where it is not finite (an open circuit); a typed load, the same
    // at Tuning::CurvePoints evenly spaced frequencies (only for a solved
    // design, as nothing else is drawn for it).
    std::vector<double> MHz;
    std::vector<Complex> Loads; // ohms
    // A measured load's own reflection on the Z0 line, nothing matching it,
    // and its SWR; empty for a typed load.
    std::vector<Complex> Unmatched;
    std::vector<double> UnmatchedSwr;
    // Each solution's input reflection on the Z0 line (not finite where the
    // lines turn the load into no finite impedance) and its SWR (infinite
    // there); empty unless the design is solved.
    std::array<std::vector<Complex>, 2> Inputs;
    std::array<std::vector<double>, 2> Swr;
};

TDesignCurves WorkOutCurves(const TDesignOutcome &outcome);

// One solution's matched input as a one-port for saving with
// WriteTouchstone(): the reflection the Z0 feed line sees, against Z0, at the
// curves' frequencies where it is finite.
TMeasurement MatchedInput(const TDesignOutcome &outcome, const TDesignCurves &curves, std::size_t solution);
