#pragma once

// How precisely a design must be built. What a builder gets wrong is each
// section's length and each line's velocity factor; here are the worst SWR
// across a band with given errors, the largest error in cutting one section
// that keeps the band under a limit, and the worst case and the range over
// a box of errors in all four. Each line is taken through its loss figure
// (a line without one is lossless), and the SWR against the Z0 line's
// nominal impedance, as the rest of the program takes it. Pure functions
// of const inputs, safe on any thread.

#include "calc/band/bandcurves.h"
#include "calc/band/bandload.h"
#include "calc/match/solution.h"

#include <limits>
#include <vector>

// Errors off a design: in each section's length (metres, positive for
// longer) and in each line's velocity factor (a fraction of it, positive
// for faster).
struct TBuildErrors {
    double L2Metres = 0;
    double L1Metres = 0;
    double VF1 = 0;
    double VF0 = 0;
    bool operator==(const TBuildErrors &) const = default;
};

// The worst SWR over the frequencies looked at, and the first where it is
// reached; infinite where one of them leaves no finite SWR. Never NaN.
struct TBuildWorst {
    double Swr = std::numeric_limits<double>::infinity();
    double MHz = 0;
};

// A design at a set of frequencies, each with its load: the l2Metres of
// lines.Z1 next to the feed line, then l1Metres of lines.Z0 next to the
// load.
class TBuildSweep {
public:
    TBuildSweep(std::vector<TBandSample> samples, const TDesignLines &lines, double l2Metres, double l1Metres);

    // Whether there is a design to work out: at least one sample, every
    // frequency and load finite, each line's impedance above 0 and its
    // velocity factor above 0 and at most 1, each length finite and not
    // below 0. Where not, every SWR reads as infinite.
    bool Valid() const { return valid; }
    const std::vector<TBandSample> &Samples() const { return samples; }
    const TDesignLines &Lines() const { return lines; }
    double L2Metres() const { return l2; }
    double L1Metres() const { return l1; }

    // The worst SWR over the samples with the given errors.
    TBuildWorst Worst(const TBuildErrors &errors = {}) const;
    // The SWR at each sample with the given errors.
    std::vector<double> Swr(const TBuildErrors &errors = {}) const;

    // Each line's constants at each sample, at its nominal velocity factor.
    const std::vector<TLineConstants> &Z0Constants() const { return z0; }
    const std::vector<TLineConstants> &Z1Constants() const { return z1; }

private:
    std::vector<TBandSample> samples;
    TDesignLines lines;
    double l2 = 0, l1 = 0;
    bool valid = false;
    std::vector<TLineConstants> z0, z1;
};

// A resolved band's samples in one list: the evenly spaced ones, then the
// measured points inside the band.
std::vector<TBandSample> BandSampleList(const TBandSamples &samples);

// The frequencies of a curve, each with its load: a measured load where it
// has a finite one there (the others are left out), or the typed one.
std::vector<TBandSample> CurveSampleList(const TCurveLoad &load, const std::vector<double> &frequencies);

enum class TBuildSection {
    L2, // the Z1 section, next to the feed line
    L1, // the Z0 section, next to the load
};

enum class TCutToleranceKind {
    Within,        // the error is limited: see Metres
    Beyond,        // every error up to BuildTuning::CutSteps steps either way keeps under the limit
    DesignExceeds, // the design itself passes the limit
};

struct TCutTolerance {
    TCutToleranceKind Kind = TCutToleranceKind::DesignExceeds;
    // Within: the largest error, rounded down to BuildTuning::CutStepMetres.
    double Metres = 0;
    // Within: the error, negative for short, at which the limit is first
    // passed on the side that limits it.
    double CrossingMetres = 0;
};

// The largest error e in cutting `section` alone (the other section as
// designed, the velocity factors nominal) such that every error from -e to
// +e keeps the worst SWR at or under swrLimit. The worst SWR need not grow
// with the error, so each side is stepped out from 0 in steps of
// BuildTuning::CutStepMetres and bisected within the step where the limit is
// first passed. A section cannot be cut shorter than nothing: errors beyond
// its whole length do not count.
TCutTolerance LargestCutError(const TBuildSweep &sweep, TBuildSection section, double swrLimit);

// The worst SWR over the samples for every pair of the given lengths, the
// velocity factors nominal: l2Metres[i] with l1Metres[j] at
// [i * l1Metres.size() + j]. Infinite for every pair where the sweep is not
// valid or a length is negative or not finite.
std::vector<double> WorstOverLengths(const TBuildSweep &sweep, const std::vector<double> &l2Metres,
                                     const std::vector<double> &l1Metres);

// The box of errors: each length within CutMetres of its design (and not
// below 0), each line's velocity factor within VfFraction of its own (and
// at most 1).
struct TBuildTolerances {
    double CutMetres = 0;
    double VfFraction = 0;
};

// The worst SWR over the whole box, inside included, and the errors where
// it was found: the box's grid (BuildTuning::BoxGridPoints along each error),
// then a finer grid around the grid's worst point. With no tolerance it is
// the design's own.
struct TBoxWorst {
    TBuildWorst Worst;
    TBuildErrors At;
};
TBoxWorst WorstOverBox(const TBuildSweep &sweep, const TBuildTolerances &tolerances);

// At each sample, the SWR as designed and the lowest and highest over a
// grid of the box (BuildTuning::RangeGridPoints along each error, its faces
// and the design among them).
struct TBoxRange {
    std::vector<double> MHz;
    std::vector<double> Designed;
    std::vector<double> Lowest;
    std::vector<double> Highest;
};
TBoxRange RangeOverBox(const TBuildSweep &sweep, const TBuildTolerances &tolerances);
