#pragma once

// Where a match's SWR first reaches 2 on either side of its design frequency.

#include "calc/match/design.h"
#include "calc/match/designcurves.h"
#include "calc/load/measuredload.h"

#include <array>
#include <functional>
#include <vector>

// One edge of the 2:1 band.
enum class TBandEdgeKind {
    Found,             // the SWR first reaches 2 at MHz (within Tuning::BandResolutionMHz)
    BeyondSpan,        // the SWR stays below 2 out to the span's edge, at MHz
    BeyondMeasurement, // the measurement ends at MHz, the SWR still below 2
};

struct TBandEdge {
    TBandEdgeKind Kind = TBandEdgeKind::BeyondSpan;
    double MHz = 0;
};

struct TSwrBand {
    TBandEdge Lower;
    TBandEdge Upper;
};

// The load the band is scanned over: At(MHz) gives it at any frequency
// (OutsideSpan where a measurement ends); Points are the measured frequencies
// in increasing order, none for a typed load.
struct TBandLoad {
    std::function<TMeasuredLoad(double mhz)> At;
    std::vector<double> Points;
};

// The reflection the feed line sees with a load (ohms) at a frequency (MHz).
using TInputReflection = std::function<Complex(Complex load, double mhz)>;

// Where the SWR first reaches Tuning::BandSwr below and above f0, within
// `span` (which holds f0): a scan outward in even steps of at most
// f0 / Tuning::BandStepsPerF0, the last on the span's edge, also stopping at
// each measured point (a narrow feature of a measured load has its peak at a
// point, Gamma being linear between points), then bisection to
// Tuning::BandResolutionMHz. A load that is not finite counts as an SWR
// above 2. Where the load has no value at f0, or the span does not hold it,
// both edges are BeyondMeasurement at f0.
TSwrBand ScanSwrBand(double f0MHz, const TFrequencyRange &span, const TBandLoad &load,
                     const TInputReflection &input);

// Each solution's 2:1 band on the design's load, typed or as measured, as
// ScanSwrBand() finds it within the design's DesignSpan(), for both
// solutions at once; the curves are the design's own (WorkOutCurves()),
// whose SWR at the measured points is taken as it is. Empty bands
// (BeyondSpan at 0) unless the design is solved.
std::array<TSwrBand, 2> SwrBands(const TDesignOutcome &outcome, const TDesignCurves &curves);
