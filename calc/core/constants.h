#pragma once

// The physical and conventional constants of the calculator, and the tuning
// of its numerical methods, written out here and nowhere else.

#include <cstddef>
#include <numbers>

// The speed of light in metres per microsecond (exact since the metre's 1983
// definition): a wavelength in metres is it divided by the frequency in MHz.
inline constexpr double SpeedOfLightMetresPerMicrosecond = 299.792458;

// The international foot, in metres (exact, 1959 agreement).
inline constexpr double MetresPerFoot = 0.3048;

// The span looked at around the design frequency unless another is chosen:
// f0 - 25 % to f0 + 25 %.
inline constexpr double SwrSpan = 0.25;

// The frequencies the program's boxes and plots keep to, in MHz.
inline constexpr double LowestMHz = 1;
inline constexpr double HighestMHz = 30;

// How finely the numbers are taken: tolerances, step counts and sample counts.
namespace Tuning {

// Two frequencies closer than this fraction of the larger are the same one:
// a point read from a GHz file is found again at its MHz value.
inline constexpr double FrequencyTolerance = 1e-9;

// A section within this fraction of a half wave of a whole number of half
// waves is none at all: the rounding of atan2 and fmod must not turn "no
// section" into half a wave.
inline constexpr double WholeHalfWaves = 1e-9;

// The SWR at which a band ends, the scan for its edges in steps of f0 / 1000,
// and the resolution the edges are then found to by bisection.
inline constexpr double BandSwr = 2;
inline constexpr int BandStepsPerF0 = 1000;
inline constexpr double BandResolutionMHz = 0.0005;

// Evenly spaced frequencies of a curve across the span for a typed load: a
// step of a two-hundredth of the span shows the curve smooth at any size.
inline constexpr int CurvePoints = 201;

} // namespace Tuning

// The band design's search, and what it and its views sample.
namespace BandTuning {

// Evenly spaced frequencies across the band, both edges included: a step of
// a two-hundredth of the band leaves no room for a peak to hide between two.
inline constexpr int EvenSamples = 201;

// The longest section the search may cut, in wavelengths in its own line at
// the band's centre.
inline constexpr double ShortestLongest = 0.25;
inline constexpr double LongestLongest = 2.0;

// Several bands at once: at most this many (every preset), the highest
// frequency at most this many times the lowest band's centre (160 m with
// 10 m is 15.6), which bounds every length's angle at the highest frequency.
inline constexpr int MostBands = 10;
inline constexpr double MostBandRatio = 20;

// The search's grid: its step is at most this many degrees of either length
// at the highest frequency designed for, and it has at least this many steps
// along each.
inline constexpr double GridStepDegrees = 2;
inline constexpr int GridSteps = 180;
// The grid held at once, in bytes, unless a search is told otherwise: a
// grid larger than this (several bands far apart, whose step the highest
// sets) is filled and searched in strips of as many rows as fit, each with
// a row either side to find its optima by. With the candidates and the
// samples, a search stays under 32 MB.
inline constexpr std::size_t GridBytes = std::size_t(24) << 20;
// With several bands the grid, which only finds the valleys worth refining,
// takes every this many of each band's evenly spaced samples (both edges
// among them); the candidates are then ranked, and refined, on all of them.
// Its angle step is finer by the ratio of the highest frequency to the
// lowest band's centre, its cells more by the square of it.
inline constexpr int GridSampleStride = 4;
static_assert((EvenSamples - 1) % GridSampleStride == 0, "the grid's samples take both edges");
// The candidates (the grid's optima and the exact-match seeds) kept for the
// refinement to start from: the best this many, which one band's never
// reach. Several bands far apart give hundreds of thousands of seeds.
inline constexpr int MostCandidates = 2048;
// How many of the grid's best local minima are looked at on every sample,
// and how many of those and of the exact matches the refinement starts from.
inline constexpr int GridCandidates = 24;
// (The share's staircase has more islands worth a look.)
inline constexpr int RefinementStarts = 6;
inline constexpr int ShareRefinementStarts = 12;
inline constexpr int FinalStarts = 2;
// Frequencies across the band whose exact matches seed the search.
inline constexpr int SeedFrequencies = 7;
// The refinement's limits: a simplex this small (radians) has converged, and
// no simplex takes more than this many steps.
inline constexpr double AngleTolerance = 1e-7;
inline constexpr int SimplexSteps = 400;
inline constexpr int SimplexRestarts = 4;
// The compass search that finishes a refinement moves at most this many
// times: along a long ridge it would otherwise creep for millions of steps.
inline constexpr int CompassSteps = 400;
// A measured point between two of one band's evenly spaced samples is turned
// on from the one below by a Taylor series where its turn is at most this
// many radians: 2 (4 pi) / 100, the most it can be for one band (whose width
// is at most twice its centre, its samples a two-hundredth of it apart).
inline constexpr double SmallTurnLargest = 8 * std::numbers::pi / 100;
// The measured points lie in runs on a lattice of their own: an analyser's
// sweep steps evenly, so from one point to the next each section turns by
// one of a few fixed steps (the sweep's step, twice it across a point that
// is one of the even samples, a step rounded to whole hertz either way), and
// a point costs a multiplication per section like an even sample. A run is
// the points that lie within RunTolerance (of the reference frequency) of
// its lattice: the first point, then at each point one of at most RunSteps
// steps. A run starts afresh from sines and cosines every RunLength points,
// so that the rounding of its multiplications stays within a few 1e-13.
inline constexpr std::size_t RunSteps = 4;
inline constexpr std::size_t RunLength = 1024;
inline constexpr double RunTolerance = 1e-12;
// Runs shorter than this cost more in their sines and cosines than they
// save; their points are turned on from the even sample below instead.
inline constexpr std::size_t ShortestRun = 8;
// The share's limit inside the search, relative to |Gamma|^2 at the limit.
inline constexpr double LimitMargin = 1e-9;
// For the share: a square of this many fine steps either way across one
// grid step around each start.
inline constexpr int LocalGridSteps = 8;

// The share of the search each stage takes, for progress.
inline constexpr double GridShare = 0.6;
inline constexpr double SeedShare = 0.05;
inline constexpr double EvenRefinementShare = 0.25;

// Through lossy lines the search turns each section's reflection from one
// evenly spaced sample to the next by the band's mean step and a Taylor
// series for the step's small departure from it, where that departure
// (2 theta times it) is at most this; else by an exponential per sample.
inline constexpr double LossyStepDeparture = 1e-3;
// Along a run of measured points the departure's series is 1 + z alone where
// |z| is at most this: it leaves z^2 / 2, below 5e-17.
inline constexpr double LossyLinearDeparture = 1e-8;
// A measured point between two evenly spaced samples is turned on from the
// one below by a Taylor series where its turn's exponent is at most this in
// size, else by an exponential: the series of LossySeriesTerms terms leaves
// 0.5^15 / 15! (2e-17) there, and it takes as few terms as leave less than
// LossySeriesRemainder for the exponents of a design.
inline constexpr double LossyExtraTurn = 0.5;
inline constexpr int LossySeriesTerms = 14;
inline constexpr double LossySeriesRemainder = 1e-17;

// A Bode-Fano SWR below this is a near-perfect match: the load's Q is low
// enough for the band.
inline constexpr double NearPerfectSwr = 1.01;

// Two impedances closer than this fraction of the larger are one: cables of
// the Z0 line's own impedance transform nothing.
inline constexpr double ImpedanceTolerance = 1e-9;

// The span drawn around a band: this share of its width either side.
inline constexpr double SpanMargin = 0.25;
// A band of this fraction either side of a frequency, where no preset holds it.
inline constexpr double AroundFraction = 0.01;
// What a curve may be asked for: a damaged request must not allocate without bound.
inline constexpr int MostCurvePoints = 100000;

} // namespace BandTuning

// The build window: how finely the tolerance of a design is taken.
namespace BuildTuning {

// The largest cut error of one section is looked for in steps of a
// millimetre out from the design, up to 20 cm either way; within the step
// where the limit is first passed, the crossing is bisected this many
// times (below a nanometre).
inline constexpr double CutStepMetres = 0.001;
inline constexpr int CutSteps = 200;
inline constexpr int CutBisections = 24;

// The worst case over the box of the four errors (both lengths, both
// velocity factors): a grid of this many values along each, both faces
// and the design itself among them, then a finer grid of this many values
// along each across one step either side of the grid's worst point.
inline constexpr int BoxGridPoints = 7;
inline constexpr int BoxRefinePoints = 5;
// The range drawn about a curve: a grid of this many values along each.
inline constexpr int RangeGridPoints = 5;

// The SWR limit of a design that comes with none of its own.
inline constexpr double SwrLimit = 2;

// The trim of a built match. Each as-built length is looked for within the
// larger of 20 cm and 5 % of its design either way, never more than an
// eighth of a wavelength in its line at the band's upper edge, so that no
// half-wave alias lies in the range.
inline constexpr double TrimLeastRangeMetres = 0.20;
inline constexpr double TrimRangeFraction = 0.05;
inline constexpr double TrimMostRangeWavelengths = 0.125;
// The fit's grid: a step of at most this share of a wavelength in the line
// at the highest frequency fitted, and at least this many values along
// each length; then a refinement from this many of its best local minima,
// of at most this many steps each.
inline constexpr double TrimGridStepWavelengths = 1.0 / 48;
inline constexpr int TrimGridLeastValues = 9;
inline constexpr int TrimFitStarts = 3;
inline constexpr int TrimFitSteps = 100;
// A best fit within this of its range's edge lies on it.
inline constexpr double TrimEdgeMetres = 1e-7;
// The fewest points a fit is made from, and the most: a longer sweep is
// thinned evenly, which keeps a fit of any file quick.
inline constexpr int TrimLeastPoints = 5;
inline constexpr int TrimMostPoints = 4001;
// An rms |Gamma_model - Gamma_measured| above this does not fit the design.
inline constexpr double TrimMisfitRms = 0.05;
// Cuts are given to the millimetre; the search for the best of them takes a
// grid of at most this many values along each, refines this many of its
// best local minima, and ends by looking this many millimetres either way.
inline constexpr double TrimCutStepMetres = 0.001;
inline constexpr int TrimCutGridValues = 33;
inline constexpr int TrimCutStarts = 4;
inline constexpr int TrimCutWindowSteps = 5;
// A cut smaller than this many of its standard errors is not advised.
inline constexpr double TrimLeastCutErrors = 2;
// A cut longer than this is made in two steps, with a sweep between.
inline constexpr double TrimOneStepMetres = 0.20;

} // namespace BuildTuning
