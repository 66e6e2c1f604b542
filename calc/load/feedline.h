#pragma once

// A load measured through a feed line, with the feed line taken out: the
// load at the line's far end from the impedance an analyser reads at its
// near end, point by point at the measurement's own frequencies. The line is
// known either as a model (its impedance, velocity factor, loss figure and
// length, as the lossy line takes them) or from sweeps of the feed line
// itself with its far end open and shorted, which need no model. For a model,
// also the range of the far-end load over the tolerances of its values.

#include "calc/cables/linechoice.h"
#include "calc/cables/lossyline.h"
#include "calc/core/frequencies.h"
#include "calc/core/measurement.h"
#include "calc/core/rf.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// The limits the feed line's take-out keeps, for the window to quote.
namespace FeedLineLimits {

// The scan of the electrical length across its tolerance: at least this many
// steps, each at most this many radians (the load turns twice as fast on the
// chart), and never more than the last.
inline constexpr int FewestLengthSteps = 17;
inline constexpr double LongestLengthStepRadians = 0.1;
inline constexpr int MostLengthSteps = 360;

// Two neighbouring points of a sweep further apart in phase than this cannot
// be interpolated between: the phase may have turned the other way round.
inline constexpr double MostPhaseStepDegrees = 45;

// Where the measurement cannot tell the load: its R uncertain by more than
// this share of R, or the |Gamma| it gives the Z0 line by more than this.
inline constexpr double MostResistanceSpread = 0.20;
inline constexpr double MostReflectionSpread = 0.1;

// A feed line whose impedance differs from the Z0 line's by more than this
// share is one of another impedance.
inline constexpr double OtherImpedance = 0.02;

} // namespace FeedLineLimits

// How the feed line is known.
enum class TFeedMethod {
    Catalogue,     // a catalogue cable, or values typed for "User defined"
    MeasuredCable, // the cable last measured in Measure cable
    Sweeps,        // this feed line's own sweeps, far end open and shorted
};

// What a feed line still needs before it can be taken out.
enum class TFeedMissing { Measurement, Length, MeasuredCable, OpenSweep, ShortSweep };

// How far each value of a line model may be off, either way.
struct TFeedTolerances {
    double LengthMetres = 0.02;
    double VelocityFactor = 0.01; // a share of the velocity factor
    double Loss = 0.10;           // a share of the loss figure
    double Impedance = 0.02;      // a share of the impedance
    bool operator==(const TFeedTolerances &) const = default;
};

// A feed line as a model: the line with its loss figure (none known:
// lossless), its length and its tolerances.
struct TFeedCable {
    TLine Line;
    double Metres = 0;
    TFeedTolerances Tolerances;
};

// The sweeps of a feed line measured at its near end, its far end open or
// shorted.
enum TFeedEnd { OpenEnd = 0, ShortEnd = 1 };

// The range of the far-end load over the tolerances at one frequency,
// always holding the nominal load: R and X in ohms, and |Gamma| against the
// Z0 line's impedance. Unbounded (infinite) where some values of the line
// make the far end an open circuit.
struct TFeedRange {
    double RMin = 0, RMax = 0;
    double XMin = 0, XMax = 0;
    double GammaMin = 0, GammaMax = 0;
};

// The feed line taken out of a measurement.
struct TFeedPoint {
    // What was taken out: the method, and for a model the line and its length.
    TFeedMethod Method = TFeedMethod::Catalogue;
    TLineChoice Line;
    double Metres = 0;
    // The measurement as taken.
    std::shared_ptr<const TMeasurement> Measured;
    // The load at the feed point at the measurement's frequencies, its
    // reflection against the measurement's reference; a point where it is no
    // finite load is left out. A load that gives back power is kept (its
    // |Gamma| is above 1): the design refuses it where it uses it. Shared, so
    // that the feed point with its ranges added is the same load.
    std::shared_ptr<const TMeasurement> Load;
    // For a model, once worked out, one range for each point of Load, with
    // |Gamma| against RangesZ0Ohms; none for sweeps.
    std::vector<TFeedRange> Ranges;
    double RangesZ0Ohms = 0;
    // The measured frequencies, in runs of neighbouring points, where the
    // far-end load would give back power (R < 0).
    std::vector<TFrequencyRange> GivesBackPower;
    // For sweeps, each sweep's runs of measured frequencies it does not
    // cover, and those between two of its points too far apart in phase.
    std::array<std::vector<TFrequencyRange>, 2> Uncovered;
    std::array<std::vector<TFrequencyRange>, 2> TooFarApart;
    // How to take the same feed line out of another measurement taken
    // through it: the model (its tolerances not used), or its own sweeps.
    TFeedCable Cable;
    std::array<std::shared_ptr<const TMeasurement>, 2> Sweeps;
};

// The load at the far end of `metres` of `line` (at its frequency), seen as
// `measuredGamma` against `measuredOhms` at the near end, as a reflection
// against `referenceOhms`:
// ZL = Zc (Zm - Zc tanh(gamma l)) / (Zc - Zm tanh(gamma l)), the terminated
// line's input impedance solved for its load (Pozar, Microwave Engineering,
// 4th ed., sec. 2.7). Not finite only where ZL = -referenceOhms.
Complex FarEndReflection(Complex measuredGamma, double measuredOhms, const TLineAtFrequency &line, double metres,
                         double referenceOhms) noexcept;

// The load at the far end of a uniform line, from the near-end impedances
// measured with the far end open, shorted and on the load, each a reflection
// against its own reference: ZL = Zoc (Zm - Zsc) / (Zoc - Zm) (exact for any
// uniform line, lossy or not: its two-port is fixed by Zoc and Zsc, Orfanidis,
// Electromagnetic Waves and Antennas, ch. 11), as a reflection against
// `referenceOhms`.
struct TReflectionAgainst {
    Complex Gamma;
    double Ohms = 50;
};
Complex FarEndReflection(TReflectionAgainst measured, TReflectionAgainst open, TReflectionAgainst shorted,
                         double referenceOhms) noexcept;

// A sweep's reflection at mhz: a point's own where it is the SameFrequency(),
// else interpolated between the two points around it in magnitude and in
// phase, the phase the shorter way round (which follows a line's turning
// reflection where the real and imaginary parts would cut the corner).
struct TSweepValue {
    enum TKind { Value, Outside, TooFarApart } Kind = Outside;
    Complex Gamma;
};
TSweepValue SweepAt(const TMeasurement &sweep, double mhz);

// The range of the far-end load at mhz over the cable's whole box of
// tolerances: length, velocity factor, loss and impedance each anywhere
// within its tolerance, the inside included. Length and velocity factor act
// through the electrical length l / VF, which is scanned across its range at
// the ends and the centre of the loss's and the impedance's ranges (the
// load is not monotone in the electrical length: at a resonant load the
// nominal R is an extreme). |Gamma| is taken against z0Ohms.
TFeedRange FarEndRange(Complex measuredGamma, double measuredOhms, const TFeedCable &cable, double mhz,
                       double z0Ohms);

// The measurement with the feed line taken out through a model, without the
// ranges; `line` names it.
TFeedPoint TakeOutCable(std::shared_ptr<const TMeasurement> measured, const TFeedCable &cable,
                        const TLineChoice &line);

// The range of each point of a feed point's Load over the cable's
// tolerances, |Gamma| against z0Ohms (some 160 evaluations of the line a
// point). Nothing where `cancel` is set before it is done.
std::vector<TFeedRange> FeedRanges(const TFeedPoint &feedPoint, const TFeedCable &cable, double z0Ohms,
                                   const std::atomic<bool> *cancel = nullptr);

// The measurement with the feed line taken out through its own sweeps.
TFeedPoint TakeOutSweeps(std::shared_ptr<const TMeasurement> measured, std::shared_ptr<const TMeasurement> open,
                         std::shared_ptr<const TMeasurement> shorted);

// The same feed line taken out of another measurement taken through it (a
// sweep of the built match from the shack): by its model, or by its own
// sweeps, as `feedLine` was; without the ranges.
TFeedPoint TakeOutAgain(const TFeedPoint &feedLine, std::shared_ptr<const TMeasurement> measured);

// Whether the feed line can be taken out across the spans in use: only the
// sweeps can fail to, where they do not cover a measured point in a span or
// lie too far apart around one. Part is the measured frequencies affected.
struct TFeedSpanCheck {
    enum TProblem { None, Uncovered, TooFarApart } Problem = None;
    TFeedEnd Sweep = OpenEnd;
    TFrequencyRange Part;
};
TFeedSpanCheck CheckSpans(const TFeedPoint &feedPoint, const std::vector<TFrequencyRange> &spans);

// Where, inside the spans in use, the measurement through a model cannot
// tell the load: its range of R wider than MostResistanceSpread of R, R not
// above 0 somewhere in its range, or its range of |Gamma| wider than
// MostReflectionSpread. Parts are runs of neighbouring points; Spread is the
// largest share of R by which R may be off there (infinite where R is not
// above 0).
struct TCannotTell {
    std::vector<TFrequencyRange> Parts;
    double Spread = 0;
};
TCannotTell CannotTellWithin(const TFeedPoint &feedPoint, const std::vector<TFrequencyRange> &spans);

// The range at a frequency of Load's span: the point's own, or between two
// points each end interpolated linearly in frequency, R and X widened to hold
// `nominal`, the load there; none outside the span or without ranges.
std::optional<TFeedRange> RangeAt(const TFeedPoint &feedPoint, double mhz, Complex nominal);

// What a chart draws beside the load at the feed point, at each frequency:
// the measurement as taken, and the corners of the range's R and X (lowest
// R and X, highest R and lowest X, highest both, lowest R and highest X),
// all as reflections on a line of z0Ohms; no corners without ranges, and
// not finite where there is nothing to draw.
struct TFeedLineCurves {
    std::vector<Complex> Measured;
    std::vector<std::array<Complex, 4>> RangeCorners;
};
TFeedLineCurves FeedLineCurves(const TFeedPoint &feedPoint, const std::vector<double> &mhz, double z0Ohms);

// The load at the feed point for a Touchstone file: its reflection against
// 50 ohms at each of its frequencies (where it is finite: none is -50 ohms).
TMeasurement FeedPointFileLoad(const TFeedPoint &feedPoint);
