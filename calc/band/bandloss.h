#pragma once

// What the lines' loss makes of a design across the band: the worst SWR the
// feed line sees through the lossy sections and the loss at the band's
// centre; and the rows of one search parted by their cables' loss figures.

#include "calc/band/bandload.h"
#include "calc/band/bandsearch.h"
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
    // The power lost in the two sections at the band's centre, in dB: 10
    // log10(power into the match / power into the load); infinite for a load
    // that takes no power. None where the load gives no loss to speak of (an
    // active load) or the samples are not a resolved band's.
    std::optional<double> CentreLossDb;
};

// l2Metres of lines.Z1 next to the feed line and l1Metres of lines.Z0 next
// to the load over the band's samples (LossyMatch at each), and the loss at
// the centre sample.
TBandLoss BandLossOf(const TBandSamples &samples, const TDesignLines &lines, double l2Metres, double l1Metres);

// Result rows split where the lines of one row (one impedance and velocity
// factor) have different loss figures: one row for each figure, in the
// order of each figure's first line, the rows' order kept.
std::vector<TBandDesignRow> SplitByLoss(const std::vector<TBandDesignRow> &rows);
