#pragma once

// How a match holds up when the load is a measurement: the sections' lengths
// are cut for the measured load at f0, and across the band the load follows
// the measurement (LoadAt()). Nothing is extrapolated: every frequency here
// lies inside the measured sweep.

#include "calc/designdetails.h"
#include "calc/seriessection.h"
#include "calc/touchstone.h"
#include "calc/transmissionline.h"

#include <vector>

// The frequencies a measured curve is drawn at: the measured points inside
// the span f0 (1 - SwrSpan) to f0 (1 + SwrSpan), and f0 itself where the
// measurement reaches it and no point already lies within 1e-9 of it
// (relative), in strictly increasing order. A point within 1e-9 of the
// span's edge counts as inside. Empty for an f0 that is not positive.
std::vector<double> MeasuredFrequencies(const TMeasurement &measurement, double f0MHz);

// The measured load at one of MeasuredFrequencies(), in ohms.
struct TLoadSample {
    double MHz = 0;
    Complex Ohms;
};

// The measured load at MeasuredFrequencies(), leaving out those where it is
// not finite (an open circuit): what the measured curves are drawn through.
// Worked out once, it serves every curve of a design.
std::vector<TLoadSample> MeasuredLoads(const TMeasurement &measurement, double f0MHz);

// A typed load, the same at each of SpanFrequencies(f0MHz, points): the
// samples of the curves drawn for it.
std::vector<TLoadSample> TypedLoads(Complex ohms, double f0MHz, int points);

// The reflection the Z0 feed line sees with each sample as the load, the
// sections' lengths fixed; `lines` gives Z0, Z1, VF0 and VF1. Not finite
// where the lines turn the load into no finite impedance.
std::vector<Complex> InputReflections(const TWorkingValues &lines, const TDesignSolution &solution,
                                      const std::vector<TLoadSample> &loads);

// The SWR of each reflection, at its sample's frequency: (1 + |Gamma|) /
// (1 - |Gamma|), infinite where the reflection reaches 1 or is not finite.
std::vector<TSwrPoint> SwrAt(const std::vector<TLoadSample> &loads, const std::vector<Complex> &reflections);

// The loads' own reflections on a line of impedance z0, nothing matching them.
std::vector<Complex> UnmatchedReflections(double z0, const std::vector<TLoadSample> &loads);

// One edge of the 2:1 band of a measured load.
enum class TBandEdgeKind {
    Found,             // the SWR first reaches 2 at MHz (within 0.0005 MHz)
    BeyondSpan,        // the SWR stays below 2 out to the span's edge, at MHz
    BeyondMeasurement, // the measurement ends at MHz, the SWR still below 2
};

struct TBandEdge {
    TBandEdgeKind Kind = TBandEdgeKind::BeyondMeasurement;
    double MHz = 0;
};

struct TMeasuredBand {
    TBandEdge Lower;
    TBandEdge Upper;
};

// Where the SWR first reaches 2 below and above f0, the load interpolated
// from the measurement, found as SwrBand() finds it (a scan in steps of
// f0/1000, here also stopping at each measured point, then bisection to
// 0.0005 MHz). A load that is not finite counts as an SWR above 2. Where the
// measurement does not reach f0, both edges are BeyondMeasurement at f0.
TMeasuredBand MeasuredSwrBand(const TWorkingValues &lines, const TDesignSolution &solution,
                              const TMeasurement &measurement, double f0MHz);

// A curve thinned for drawing across `columns` pixel columns spanning
// fromMHz to toMHz: where it has more than two points a column, each column
// keeps its first, lowest, highest and last point, in frequency order, so the
// line drawn through them looks the same; the nearest point outside each end
// of the range is kept for the line entering the plot. At most
// 4 columns + 2 points. A curve of two points a column or fewer comes back
// as it is. The curve must be in increasing frequency. Nothing comes back for
// fewer than one column or a range that is empty.
std::vector<TSwrPoint> ReduceToColumns(const std::vector<TSwrPoint> &curve, double fromMHz,
                                       double toMHz, int columns);

// The matched input as a one-port for saving with WriteTouchstone(): the
// reflection the Z0 feed line sees, against Z0, in strictly increasing
// frequency. A frequency where the reflection is not finite is left out.

// The typed load RL + jXL of `in`, at the frequencies of a plotted curve.
TMeasurement MatchedInputTyped(const TWorkingValues &in, const TDesignSolution &solution,
                               const std::vector<TSwrPoint> &plotSamples);

// The measured load, at MeasuredFrequencies() (those with a finite load).
TMeasurement MatchedInputMeasured(const TWorkingValues &lines, const TDesignSolution &solution,
                                  const TMeasurement &measurement, double f0MHz);
