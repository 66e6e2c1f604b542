#pragma once

// The band search's own view of the bands through lossless lines: what stays
// the same for every design, worked out once a search, and from it a
// design's key and the grid's strips.

#include "calc/band/bandsearch.h"
#include "calc/band/feedreflection.h"
#include "calc/band/searchkey.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

namespace BandSearch {

// The load's terms at every sample against Z0, the junction's reflection,
// the limit and the longest section; an evaluation then needs only the two
// angles.
struct TLosslessPrepared {
    double Rho = 0;
    double Limit2 = 0;
    double Longest = 0; // radians
    // Each band's evenly spaced samples, one band after another: band b's lie
    // at U0 + k DU of the reference frequency, so each section's turn from
    // one to the next is a single multiplication. Scale is the band's width
    // over the first band's, what its share counts for.
    struct TBand {
        std::size_t First = 0, Count = 0;
        double U0 = 0, DU = 0;
        double Scale = 1;
    };
    std::vector<TBand> Bands;
    // The grid takes every Stride-th even sample of each band.
    std::size_t Stride = 1;
    std::vector<BandKernel::TFeedTerms> Even;          // the load's terms against Z0, none where not usable
    std::vector<unsigned char> EvenUsable; // 0 where Hopeless()
    std::vector<double> EvenWeight;        // the trapezoid rule's, within its band

    // The measured points between them: in runs, and the few that fall in
    // none, each turned on from the even sample below it.
    struct TRun {
        double U = 0;          // the first point, over the reference frequency
        std::size_t Begin = 0; // its points in RunPoints, and each point's step from the one before
        std::size_t End = 0;
        std::array<double, BandTuning::RunSteps> Steps{}; // over the reference frequency
        std::size_t StepCount = 0;
    };
    std::vector<TRun> Runs;
    std::vector<BandKernel::TFeedTerms> RunPoints;
    std::vector<unsigned char> RunStep;
    struct TStray {
        std::size_t Base; // the even sample below
        double DU;        // how far past it, over the reference frequency
        BandKernel::TFeedTerms Terms;
    };
    std::vector<TStray> Strays; // in increasing order of Base

    bool HasMeasured() const { return !RunPoints.empty() || !Strays.empty(); }
};

// The view of a set of bands for the Z1 impedance z1.
TLosslessPrepared PrepareLossless(const TBandSet &set, const TBandSearchSettings &settings, double z1);

// The key of a design of angles t2 (the Z1 section) and t1 (the Z0 section)
// at the reference, on the even samples, and with `measured` on the
// measured points between them too. Each band's share counts by its width.
TKey Evaluate(const TLosslessPrepared &p, double t2, double t1, bool measured);

// The worst |Gamma|^2 of every cell of the grid's strip on the even
// samples, and for the second goal its share. False when cancelled.
bool FillStrip(const TLosslessPrepared &p, TBandGoal goal, TGrid &grid, const std::atomic<bool> &cancel,
               const std::function<void(double)> &progress);

} // namespace BandSearch
