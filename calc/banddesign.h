#pragma once

// Section lengths chosen for a whole band rather than one frequency: the load
// across the band, the worst SWR and the share of the band under a limit that
// a pair of lengths gives, and a search over both lengths for the best pair,
// for one Z1 cable or for every cable of the catalogue.
//
// The lines are lossless throughout, so a design is fixed by the two
// electrical lengths at the band's centre and the Z1 impedance: cables of one
// impedance share one search and differ only in metres. Everything here is a
// pure function of const inputs: searches of different impedances can run on
// different threads at once.

#include "calc/designdetails.h"
#include "calc/measurement.h"
#include "calc/rf.h"
#include "calc/seriessection.h"

#include <atomic>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace BandTuning {

// Evenly spaced frequencies across the band, both edges included: a step of
// a two-hundredth of the band leaves no room for a peak to hide between two.
inline constexpr int EvenSamples = 201;

// The longest section the search may cut, in wavelengths in its own line at
// the band's centre.
inline constexpr double ShortestLongest = 0.25;
inline constexpr double LongestLongest = 2.0;

} // namespace BandTuning

// ---------------------------------------------------------------------------
// The load across the band

// One frequency of the band and the load there (finite ohms).
struct TBandSample {
    double MHz = 0;
    Complex Ohms;
};

// The load across a band, resolved once: BandTuning::EvenSamples evenly spaced
// frequencies from LowerMHz to UpperMHz (both edges included), and every
// measured point strictly inside the band that is not one of those.
struct TBandSamples {
    double LowerMHz = 0;
    double UpperMHz = 0;
    double CentreMHz = 0; // (LowerMHz + UpperMHz) / 2, where electrical lengths are given
    std::vector<TBandSample> Even;
    std::vector<TBandSample> Measured; // in increasing frequency
};

// Why a band and load give no samples.
enum class TBandLoadProblem {
    None,
    EmptyBand,    // the lower edge is not below the upper, or an edge is not a positive frequency
    Uncovered,    // the measurement does not reach across the band: see Uncovered
    NoFiniteLoad, // the load reflects everything (Gamma = 1) at AtMHz
};

struct TFrequencyRange {
    double FromMHz = 0;
    double ToMHz = 0;
};

struct TBandLoadOutcome {
    TBandLoadProblem Problem = TBandLoadProblem::None;
    // Uncovered: the parts of the band the measurement does not reach, below
    // its first point and above its last, in increasing frequency.
    std::vector<TFrequencyRange> Uncovered;
    double AtMHz = 0;     // NoFiniteLoad: the lowest frequency where the load is not finite
    TBandSamples Samples; // where Problem is None
};

// The measured load across lowerMHz to upperMHz, Gamma interpolated between
// points as LoadAt() does; loads of any size are kept.
TBandLoadOutcome ResolveBandLoad(const TMeasurement &measurement, double lowerMHz, double upperMHz);

// A typed load held constant across the band.
TBandLoadOutcome ResolveBandLoad(Complex typedOhms, double lowerMHz, double upperMHz);

// ---------------------------------------------------------------------------
// One design on the band

// A pair of section lengths as electrical angles (radians) at the band's
// centre, each in its own line: Theta2 of the Z1 section next to the feed
// line, Theta1 of the Z0 section next to the load. At a frequency f the angle
// is Theta f / CentreMHz.
struct TBandAngles {
    double Theta2 = 0;
    double Theta1 = 0;
};

// What a design gives across the band. Never NaN: a design or a load that
// leaves no finite SWR somewhere reads as infinite there.
struct TBandScore {
    double WorstSwr = std::numeric_limits<double>::infinity(); // over every sample
    double WorstMHz = 0;                                      // where it is reached
    // The share of the band's width where the SWR is at most the limit, by the
    // trapezoid rule over the evenly spaced samples: an interval between two
    // neighbours counts in full where both are under the limit, half where
    // one is. From 0 to 1.
    double ShareUnder = 0;
};

// The worst SWR and the share under swrLimit that the sections give on the
// Z0 feed line; `lines` gives Z0, Z1, VF0 and VF1 (RL and XL are not used).
TBandScore BandScore(const TBandSamples &samples, const TWorkingValues &lines, const TBandAngles &angles,
                     double swrLimit);

// The same for lengths in metres: l2Metres of the Z1 line, l1Metres of the Z0 line.
TBandScore BandScoreOfMetres(const TBandSamples &samples, const TWorkingValues &lines, double l2Metres,
                             double l1Metres, double swrLimit);

// The design in use, for comparison: one way of matching cut for a single
// frequency (its lengths in metres), on the same band and samples.
TBandScore BandScoreOfSolution(const TBandSamples &samples, const TWorkingValues &lines,
                               const TDesignSolution &solution, double swrLimit);

// Lengths in metres as the angles at the band's centre.
TBandAngles BandAnglesOfMetres(const TBandSamples &samples, const TWorkingValues &lines, double l2Metres,
                               double l1Metres);

// ---------------------------------------------------------------------------
// The cables to try

// One result row: the cables of one impedance and one velocity factor.
struct TBandCable {
    double Z1 = 0;
    double VF1 = 0;
    std::vector<int> CatalogueIndices; // rows of CoaxTable, in catalogue order; none for a user-defined cable
    bool UserDefined = false;          // impedance and velocity factor typed by the user
};

// The cables of one impedance: one search serves them all.
struct TBandCableGroup {
    double Z1 = 0;
    std::vector<TBandCable> Cables;
};

struct TBandCandidates {
    std::vector<TBandCableGroup> Groups; // in increasing impedance
    // Cables of the Z0 line's own impedance: a section of them is more Z0
    // line and transforms nothing, so they are not searched.
    std::vector<int> SameAsZ0;    // catalogue rows, in order
    bool UserDefinedSameAsZ0 = false;
};

// The catalogue's row `index` as a cable; none for the "User defined" row 0
// and outside the table.
std::optional<TBandCable> CatalogueCable(int index);

// A cable typed by the user.
TBandCable UserDefinedCable(double z1Ohms, double vf1);

// Every catalogue cable (row 0, the sentinel, left out), grouped by impedance
// and by velocity factor, and optionally a user-defined cable besides.
TBandCandidates CatalogueCandidates(double z0Ohms, const std::optional<TBandCable> &userDefined = {});

// One cable alone.
TBandCandidates SingleCandidate(double z0Ohms, const TBandCable &cable);

// ---------------------------------------------------------------------------
// The search

enum class TBandGoal {
    LowestWorstSwr, // the lowest worst SWR in the band
    MostUnderLimit, // the largest share of the band under the limit; then the lowest worst SWR
};

struct TBandSearchSettings {
    double Z0 = 50;  // the feed line, also the section next to the load
    double VF0 = 0.66;
    TBandGoal Goal = TBandGoal::LowestWorstSwr;
    double SwrLimit = 2;          // above 1
    double LongestWavelengths = 1; // from BandTuning::ShortestLongest to LongestLongest
};

enum class TBandSearchProblem {
    None,
    NoSamples,   // the samples are not those of a resolved band
    BadLine,     // an impedance is not above 0, or a velocity factor not in (0, 1]
    BadLongest,  // the longest section is outside 0.25 to 2 wavelengths
    BadLimit,    // the SWR limit is not a finite number above 1
};

// Whether a search can run on these inputs, and why not.
TBandSearchProblem CheckBandSearch(const TBandSamples &samples, const TBandSearchSettings &settings,
                                   const TBandCandidates &candidates);

// The best pair of lengths found for one impedance.
struct TBandGroupDesign {
    TBandAngles Angles;
    TBandScore Score;
};

// Reports the share of a search done, from 0 to 1. Called on the searching
// thread.
using TBandProgress = std::function<void(double fraction)>;

// The best design for Z1 = z1Ohms, searched over both lengths from 0 to
// settings.LongestWavelengths: a grid over the whole region and the exact
// matches at frequencies across the band as starting points, then a local
// refinement (Nelder-Mead) of the best of them. None when `cancel` is set:
// it is looked at every fraction of a millisecond. Invalid inputs give a
// design with an infinite worst SWR (see CheckBandSearch()).
std::optional<TBandGroupDesign> SearchBandGroup(const TBandSamples &samples,
                                                const TBandSearchSettings &settings, double z1Ohms,
                                                const std::atomic<bool> &cancel,
                                                const TBandProgress &progress = {});

// A candidate's result.
struct TBandDesignRow {
    TBandCable Cable;
    TBandAngles Angles;  // at the band's centre
    TSectionLength L2;   // the Z1 section: metres as found (never reduced by half waves), feet,
                         // degrees and wavelengths at the centre
    TSectionLength L1;   // the Z0 section
    TBandScore Score;
};

struct TBandDesignResult {
    TBandSearchProblem Problem = TBandSearchProblem::None;
    std::vector<TBandDesignRow> Rows; // best first
    std::vector<int> SameAsZ0;        // from the candidates: not searched
    bool UserDefinedSameAsZ0 = false;
};

// The result from each group's design (designs[k] for candidates.Groups[k]),
// for a caller that searched the groups itself: rows sorted best first by
// the goal, ties by shorter total metres, then by catalogue order (a
// user-defined cable after the catalogue's).
TBandDesignResult AssembleBandDesign(const TBandSamples &samples, const TBandSearchSettings &settings,
                                     const TBandCandidates &candidates,
                                     const std::vector<TBandGroupDesign> &designs);

// Every group searched in turn on this thread and assembled. None when
// `cancel` is set; a Problem and no rows for inputs CheckBandSearch() refuses.
std::optional<TBandDesignResult> RunBandDesign(const TBandSamples &samples, const TBandSearchSettings &settings,
                                               const TBandCandidates &candidates,
                                               const std::atomic<bool> &cancel,
                                               const TBandProgress &progress = {});
