#pragma once

// What the lines' loss makes of a design across the band, or across several
// at once: the worst SWR the feed line sees through the lossy sections, the
// share of the band under a limit, the loss at the band's centre and the
// worst loss from the feed line to the load.

#include "calc/band/bandload.h"
#include "calc/match/solution.h"

#include <limits>
#include <optional>
#include <vector>

// What the lines' loss makes of a design across the band.
struct TBandLoss {
    // The worst SWR the feed line sees over every sample of the band, and
    // where; infinite where a sample leaves no finite SWR.
    double WorstSwr = std::numeric_limits<double>::infinity();
    double WorstMHz = 0;
    // The power lost in the two sections at the band's centre (with several
    // bands, the lowest band's, where the lengths are given), in dB: 10
    // log10(power into the match / power into the load); infinite for a load
    // that takes no power. None where the load gives no loss to speak of (an
    // active load) or the samples are not a resolved band's.
    std::optional<double> CentreLossDb;
    // The share of the band's width under the SWR limit, by the trapezoid
    // rule over the evenly spaced samples as TBandScore counts it (with
    // several bands, of their widths added up).
    double ShareUnder = 0;
    // The worst loss over every sample from the feed line to the load, in
    // dB: -10 log10(P_load / P_available), P_available what a source of
    // internal resistance Z0 (the Z0 line's nominal impedance) gives a load
    // of Z0; the sections' loss and the mismatch loss at the feed together.
    // Infinite where a load takes no power; none where some sample gives no
    // loss to speak of.
    std::optional<double> WorstLossDb;
    // The worst SWR with loss in each band of the set, in its order.
    std::vector<double> BandWorstSwr;
};

// l2Metres of lines.Z1 next to the feed line and l1Metres of lines.Z0 next
// to the load over the band's samples (LossyMatch at each), the loss at the
// centre sample, and the share under swrLimit.
TBandLoss BandLossOf(const TBandSet &set, const TDesignLines &lines, double l2Metres, double l1Metres,
                     double swrLimit);
TBandLoss BandLossOf(const TBandSamples &samples, const TDesignLines &lines, double l2Metres, double l1Metres,
                     double swrLimit);
