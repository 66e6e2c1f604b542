#pragma once

// What a pair of section lengths gives across a band, or across several at
// once: the worst SWR and the share of the band under a limit, through
// lossless lines. A design is fixed by the two electrical lengths at the
// band's centre (with several bands, the lowest band's centre) and the Z1
// impedance.

#include "calc/band/bandload.h"
#include "calc/match/seriessection.h"
#include "calc/match/solution.h"

#include <limits>
#include <vector>

// A pair of section lengths as electrical angles (radians) at the band's
// centre (the set's ReferenceMHz()), each in its own line: Theta2 of the Z1
// section next to the feed line, Theta1 of the Z0 section next to the load.
// At a frequency f the angle is Theta f / ReferenceMHz().
struct TBandAngles {
    double Theta2 = 0;
    double Theta1 = 0;
};

// What a design gives across the band. Never NaN: a design or a load that
// leaves no finite SWR somewhere reads as infinite there.
struct TBandScore {
    double WorstSwr = std::numeric_limits<double>::infinity(); // over every sample of every band
    double WorstMHz = 0;                                      // where it is reached
    // The share of the band's width where the SWR is at most the limit, by the
    // trapezoid rule over the evenly spaced samples: an interval between two
    // neighbours counts in full where both are under the limit, half where
    // one is. With several bands, of their widths added up. From 0 to 1.
    double ShareUnder = 0;
    // The worst loss from the feed line to the load in dB: through lossless
    // lines the mismatch loss alone, -10 log10(1 - |Gamma|^2) at the worst
    // SWR; infinite where the SWR is.
    double WorstLossDb = std::numeric_limits<double>::infinity();
    // The worst SWR in each band of the set, in its order.
    std::vector<double> BandWorstSwr;
};

// The worst SWR and the share under swrLimit that the sections give on the
// Z0 feed line; `lines` gives Z0, Z1, VF0 and VF1 (RL and XL are not used).
TBandScore BandScore(const TBandSet &set, const TWorkingValues &lines, const TBandAngles &angles, double swrLimit);
TBandScore BandScore(const TBandSamples &samples, const TWorkingValues &lines, const TBandAngles &angles,
                     double swrLimit);

// The same for lengths in metres: l2Metres of the Z1 line, l1Metres of the Z0 line.
TBandScore BandScoreOfMetres(const TBandSet &set, const TWorkingValues &lines, double l2Metres, double l1Metres,
                             double swrLimit);
TBandScore BandScoreOfMetres(const TBandSamples &samples, const TWorkingValues &lines, double l2Metres,
                             double l1Metres, double swrLimit);

// The design in use, for comparison: one way of matching cut for a single
// frequency (its lengths in metres), on the same band and samples.
TBandScore BandScoreOfSolution(const TBandSet &set, const TWorkingValues &lines, const TDesignSolution &solution,
                               double swrLimit);
TBandScore BandScoreOfSolution(const TBandSamples &samples, const TWorkingValues &lines,
                               const TDesignSolution &solution, double swrLimit);

// Lengths in metres as the angles at the set's reference (one band's centre).
TBandAngles BandAnglesOfMetres(const TBandSet &set, const TWorkingValues &lines, double l2Metres, double l1Metres);
