#pragma once

// The trim of a built match: the as-built lengths of both sections found
// from a sweep of the match's input, what the sweep can tell of them, and
// the cuts that give the lowest worst SWR in the band from there. Only the
// electrical length is seen: each length is in metres at its line's nominal
// velocity factor. Pure functions of const inputs, safe on any thread.
//
// The sweep is taken as given, at the match's input (the feed end of the Z1
// section): whatever stood between the analyser and that point must be
// taken out of it before it comes here.

#include "calc/band/bandcurves.h"
#include "calc/band/bandload.h"
#include "calc/build/buildtolerance.h"
#include "calc/core/frequencies.h"
#include "calc/core/measurement.h"
#include "calc/match/solution.h"

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

// Each section's figures in one order: [0] the Z1 section (l2, next to the
// feed line), [1] the Z0 section (l1, next to the load).
using TSectionPair = std::array<double, 2>;

// The design of a built match: its lines (with their loss figures where the
// lines are taken with loss, else without), both lengths as designed, the
// load it was designed for (held constant where typed) and its band, or
// its bands, in increasing frequency.
struct TTrimDesign {
    TDesignLines Lines;
    TSectionPair Metres{};
    TCurveLoad Load;
    std::vector<TFrequencyRange> Bands;
};

enum class TTrimRefusal {
    None,
    NoDesign,     // the band is empty, or a line, a length or the sweep's reference cannot be worked with
    TooFewPoints, // fewer than BuildTuning::TrimLeastPoints points to fit: see Points
    OnEdge,       // the best fit lies on the edge of its range: see OnEdgeOf
};

// A length's range, from Lowest to Highest metres.
struct TLengthRange {
    double Lowest = 0;
    double Highest = 0;
};

struct TTrimFit {
    TTrimRefusal Refusal = TTrimRefusal::NoDesign;
    // The span fitted: from a quarter of the lowest band's width below it
    // to a quarter of the highest band's above it; the points are taken
    // within each band and a quarter of its width either side.
    TFrequencyRange Span;
    // The sweep's points fitted: those inside each band's span where the
    // design's load has a value, at most BuildTuning::TrimMostPoints of them
    // (a longer sweep thinned evenly); the first and last of them.
    std::size_t Points = 0;
    TFrequencyRange Fitted;
    // The parts of each band below the first point fitted in its span and
    // above the last, in increasing frequency; none where the points reach
    // across every band.
    std::vector<TFrequencyRange> Missing;
    // Each length's range, searched whole.
    std::array<TLengthRange, 2> Range{};
    // None and OnEdge: the lengths that explain the sweep best, their
    // standard errors (metres; infinite where the sweep cannot tell the
    // length), and the rms |Gamma_model - Gamma_measured| there.
    TSectionPair Metres{};
    TSectionPair StandardError{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    double Rms = std::numeric_limits<double>::infinity();
    // OnEdge: which length lies on its range's edge.
    std::array<bool, 2> OnEdgeOf{};

    // Whether the fit found lengths that explain the sweep.
    bool Fits() const { return Refusal == TTrimRefusal::None && Rms <= BuildTuning::TrimMisfitRms; }
};

// Each length's range about its design: within the larger of
// TrimLeastRangeMetres and TrimRangeFraction of it either way, never more than
// TrimMostRangeWavelengths of a wavelength in its line at the band's upper
// edge, and never below 0.
std::array<TLengthRange, 2> TrimRanges(const TTrimDesign &design);

// The lengths that best explain `input`, the built match's reflection at
// its input against the sweep's own reference resistance: least squares of
// |Gamma_model - Gamma_measured| over the points fitted, the model's Gamma
// taken against the same reference through the design's lines and load.
// The whole of both ranges is searched (a grid, then a Levenberg-Marquardt
// refinement from its best local minima), and the standard errors come from
// the Jacobian and the residual there.
TTrimFit FitBuiltMatch(const TTrimDesign &design, const TMeasurement &input);

// One way to trim: each section cut by a whole number of millimetres (0
// leaves it as it is), or lengthened.
struct TTrimChoice {
    TSectionPair CutMetres{};
    // Above 0 where the section is lengthened by this much (back to its design).
    TSectionPair LengthenMetres{};
    // Above 0 where a cut is longer than BuildTuning::TrimOneStepMetres: the
    // first of two steps, half of it to the millimetre below.
    TSectionPair FirstStepMetres{};
    // Each section's length after the choice.
    TSectionPair Metres{};
    // The worst SWR in the band as built, and after the choice.
    double WorstBefore = std::numeric_limits<double>::infinity();
    double WorstAfter = std::numeric_limits<double>::infinity();
};

struct TTrimAdvice {
    // How much each section is short of its design, where by more than the
    // cut tolerance; 0 for the others.
    TSectionPair ShortMetres{};
    // The best cuts with every section that is short as it is.
    TTrimChoice AsItIs;
    // Where a section is short: each short section lengthened back to its
    // design, the others cut as best.
    std::optional<TTrimChoice> Lengthened;
};

// The cuts, each from 0 to what the fit's range leaves (a section can only
// be shortened), that give the lowest worst SWR over `samples` (the band's,
// with the design's load) from the fitted lengths, to the millimetre. A cut
// smaller than TrimLeastCutErrors of its standard error is not advised, and
// the other is then the best with that section left. Advice only for a fit
// that Fits(); none otherwise.
std::optional<TTrimAdvice> AdviseTrim(const std::vector<TBandSample> &samples, const TTrimDesign &design,
                                      const TTrimFit &fit, double cutToleranceMetres);
