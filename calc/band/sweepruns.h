#pragma once

// A measured sweep's points in runs on a lattice of their own. An analyser's
// sweep steps evenly, so from one point to the next the frequency moves by
// one of a few fixed steps (the sweep's step, twice it where a point was
// left out, a step rounded to whole hertz either way). Along a run a
// section's turn from one point to the next is then one of a few fixed
// factors, worked out once a design, where each point alone would cost an
// exponential.

#include "calc/core/constants.h"

#include <array>
#include <cstddef>
#include <vector>

namespace BandKernel {

struct TSweepRun {
    std::size_t Begin = 0, End = 0; // the run's points, [Begin, End) of the sweep's
    // The lattice's steps, in the unit of the points' positions.
    std::array<double, BandTuning::RunSteps> Steps{};
    std::size_t StepCount = 0;
};

struct TSweepRuns {
    std::vector<TSweepRun> Runs;
    // For each point of a run, which of its run's steps leads to it from the
    // point before (0 for a run's first); 0 for a stray.
    std::vector<unsigned char> StepOf;
    std::vector<std::size_t> Strays; // the points in no run, in increasing order
};

// The points at positions u (in increasing order, each over the reference
// frequency) in runs: a run is the points that lie within RunTolerance of
// its lattice, the first point, then at each point one of at most RunSteps
// steps; at most RunLength points, so that the rounding of a chain of
// multiplications stays within a few 1e-13; at least ShortestRun, as a
// shorter one costs more in its first turns than it saves.
TSweepRuns SplitIntoRuns(const std::vector<double> &u);

} // namespace BandKernel
