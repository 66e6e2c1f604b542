#pragma once

// The band design's search: the section lengths, free rather than an exact
// match at one frequency, that keep the SWR lowest across a band (or across
// several bands at once) or most of it under a limit, for each group of
// candidate Z1 lines. Everything here is a pure function of const inputs:
// searches of different impedances can run on different threads at once.

#include "calc/band/bandcandidates.h"
#include "calc/band/bandload.h"
#include "calc/band/bandloss.h"
#include "calc/band/bandscore.h"
#include "calc/core/constants.h"
#include "calc/match/solution.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

enum class TBandGoal {
    LowestWorstSwr, // the lowest worst SWR in the band
    MostUnderLimit, // the largest share of the band under the limit; then the lowest worst SWR
    MostPower,      // the lowest worst loss from the feed line to the load (see TBandLoss::WorstLossDb):
                    // through lossless lines the mismatch loss alone, which ranks as the worst SWR does
};

struct TBandSearchSettings {
    double Z0 = 50;  // the feed line, also the section next to the load
    double VF0 = 0.66;
    // The Z0 line's loss figure: where it and a group's are known the group
    // is searched through both lines' loss, else lossless.
    TCableLoss Loss0;
    TBandGoal Goal = TBandGoal::LowestWorstSwr;
    double SwrLimit = 2;          // above 1
    // From BandTuning::ShortestLongest to LongestLongest, in each section's
    // own line at the band's centre (of several, the lowest band's).
    double LongestWavelengths = 1;
    // The most the search's grid holds at once, in bytes: a larger grid is
    // filled and searched in strips of as many rows as this holds (three at
    // the least). The search finds the same either way.
    std::size_t GridBytes = BandTuning::GridBytes;
    bool operator==(const TBandSearchSettings &) const = default;
};

enum class TBandSearchProblem {
    None,
    NoSamples,   // the samples are not those of a resolved band, or of a set (see ValidBandSet())
    BadLine,     // an impedance is not above 0, a velocity factor not in (0, 1], or a loss figure
                 // negative or not finite
    BadLongest,  // the longest section is outside 0.25 to 2 wavelengths
    BadLimit,    // the SWR limit is not a finite number above 1
};

// Whether a search can run on these inputs, and why not.
TBandSearchProblem CheckBandSearch(const TBandSet &set, const TBandSearchSettings &settings,
                                   const TBandCandidates &candidates);
TBandSearchProblem CheckBandSearch(const TBandSamples &samples, const TBandSearchSettings &settings,
                                   const TBandCandidates &candidates);

// How a search lays its grid over both lengths from 0 to the longest
// section: Cells along each, StepRadians apart at the reference (at most
// BandTuning::GridStepDegrees at the highest frequency of the set), held
// RowsHeld rows at a time in Strips strips (see GridBytes), Bytes at once.
struct TBandGridPlan {
    std::size_t Cells = 0;
    std::size_t Width = 0; // cells a row holds, padded to an even number
    double StepRadians = 0;
    std::size_t RowsHeld = 0;
    std::size_t Strips = 0;
    std::size_t Bytes = 0;
};
TBandGridPlan BandGridPlan(const TBandSet &set, const TBandSearchSettings &settings);

// The best pair of lengths found for one group: its score through lossless
// lines, and where it was searched through the lines' loss, what the loss
// makes of it (what it was ranked by).
struct TBandGroupDesign {
    TBandAngles Angles;
    TBandScore Score;
    std::optional<TBandLoss> Loss;
};

// Reports the share of a search done, from 0 to 1. Called on the searching
// thread.
using TBandProgress = std::function<void(double fraction)>;

// The best design for Z1 = z1Ohms, searched over both lengths from 0 to
// settings.LongestWavelengths: a grid over the whole region and the exact
// matches at frequencies across each band as starting points, then a local
// refinement (Nelder-Mead) of the best of them. None when `cancel` is set:
// it is looked at every few milliseconds. Invalid inputs give a design with
// an infinite worst SWR (see CheckBandSearch()).
std::optional<TBandGroupDesign> SearchBandGroup(const TBandSet &set, const TBandSearchSettings &settings,
                                                double z1Ohms, const std::atomic<bool> &cancel,
                                                const TBandProgress &progress = {});
std::optional<TBandGroupDesign> SearchBandGroup(const TBandSamples &samples,
                                                const TBandSearchSettings &settings, double z1Ohms,
                                                const std::atomic<bool> &cancel,
                                                const TBandProgress &progress = {});

// The same for a group of candidates: lossless for its impedance, or, where
// the group and settings.Loss0 both have a loss figure, through both lines'
// loss, every figure it ranks by what the feed line sees through the lossy
// sections (the Loss of the design).
std::optional<TBandGroupDesign> SearchBandGroup(const TBandSet &set, const TBandSearchSettings &settings,
                                                const TBandCableGroup &group, const std::atomic<bool> &cancel,
                                                const TBandProgress &progress = {});
std::optional<TBandGroupDesign> SearchBandGroup(const TBandSamples &samples,
                                                const TBandSearchSettings &settings, const TBandCableGroup &group,
                                                const std::atomic<bool> &cancel,
                                                const TBandProgress &progress = {});

// A candidate's result.
struct TBandDesignRow {
    TBandCable Cable;
    TBandAngles Angles;  // at the band's centre (of several, the lowest band's)
    TSectionLength L2;   // the Z1 section: metres as found (never reduced by half waves), feet,
                         // degrees and wavelengths there
    TSectionLength L1;   // the Z0 section
    TBandScore Score;
    std::optional<TBandLoss> Loss; // where searched through the lines' loss
};

struct TBandDesignResult {
    TBandSearchProblem Problem = TBandSearchProblem::None;
    std::vector<TBandDesignRow> Rows; // best first
    std::vector<TLineChoice> SameAsZ0; // from the candidates: not searched
};

// The figures a row is ranked by: through the lines' loss where it has them,
// else through lossless lines (the worst loss the mismatch loss alone); a
// worst loss there is none of counts as infinite.
struct TBandRanked {
    double WorstSwr = 0;
    double ShareUnder = 0;
    double WorstLossDb = 0;
    bool ThroughLoss = false;
};
TBandRanked RankedFigures(const TBandScore &score, const std::optional<TBandLoss> &loss);

// The result from each group's design (designs[k] for candidates.Groups[k]),
// for a caller that searched the groups itself: rows sorted best first by
// the goal, ties by shorter total metres, then by catalogue order (the
// user's own line after the catalogue's). Rows searched through the lines'
// loss come first, ranked by what the loss makes of them; the rows searched
// lossless follow (a line without a loss figure cannot be ranked with them).
TBandDesignResult AssembleBandDesign(const TBandSet &set, const TBandSearchSettings &settings,
                                     const TBandCandidates &candidates,
                                     const std::vector<TBandGroupDesign> &designs);
TBandDesignResult AssembleBandDesign(const TBandSamples &samples, const TBandSearchSettings &settings,
                                     const TBandCandidates &candidates,
                                     const std::vector<TBandGroupDesign> &designs);

// Every group searched in turn on this thread and assembled. None when
// `cancel` is set; a Problem and no rows for inputs CheckBandSearch() refuses.
std::optional<TBandDesignResult> RunBandDesign(const TBandSet &set, const TBandSearchSettings &settings,
                                               const TBandCandidates &candidates,
                                               const std::atomic<bool> &cancel,
                                               const TBandProgress &progress = {});
std::optional<TBandDesignResult> RunBandDesign(const TBandSamples &samples, const TBandSearchSettings &settings,
                                               const TBandCandidates &candidates,
                                               const std::atomic<bool> &cancel,
                                               const TBandProgress &progress = {});
