#pragma once

// The band search's own view of the bands through lossy lines, on the lossy
// kernel's figures (lossykernel.h): what stays the same for every design,
// worked out once a search, and from it a design's key and the grid's
// strips. Under the loss goal a key's Worst2 holds the worst P_available /
// P_load instead of the worst |Gamma|^2, which it ranks by in the same way.

#include "calc/band/bandsearch.h"
#include "calc/band/lossykernel.h"
#include "calc/band/searchkey.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

namespace BandSearch {

// Each band's lossy constants at every sample (lossykernel.h), the limit
// and the longest section.
struct TLossyPrepared {
    std::vector<BandKernel::TLossyBand> Bands;
    std::vector<double> Scales; // each band's width over the first band's
    std::size_t Stride = 1;     // the grid takes every Stride-th even sample of each band
    double Limit2 = 0;
    double Longest = 0; // radians
    bool Power = false; // the loss goal

    bool HasMeasured() const
    {
        return std::any_of(Bands.begin(), Bands.end(), [](const BandKernel::TLossyBand &band) {
            return !band.Extras.empty() || !band.RunPoints.empty();
        });
    }
};

// The view of a set of bands for the Z1 line z1Line, the Z0 line from the
// settings.
TLossyPrepared PrepareLossy(const TBandSet &set, const TBandSearchSettings &settings, const TLine &z1Line);

// The key of a design of angles t2 and t1, as for the lossless view.
TKey Evaluate(const TLossyPrepared &p, double t2, double t1, bool measured);

// The grid's strip through lossy lines. False when cancelled.
bool FillStrip(const TLossyPrepared &p, TBandGoal goal, TGrid &grid, const std::atomic<bool> &cancel,
               const std::function<void(double)> &progress);

} // namespace BandSearch
