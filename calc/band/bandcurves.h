#pragma once

// A pair of section lengths across a span around the band: the SWR and the
// input reflection the feed line sees, for the band's plot and the exported
// matched input. Pure functions of const inputs, safe on any thread.

#include "calc/core/frequencies.h"
#include "calc/core/measurement.h"
#include "calc/match/solution.h"

#include <optional>
#include <vector>

// The load the curves are drawn for: a measurement (the load between its
// points as LoadAt() gives it), or, where there is none, the typed load held
// constant.
struct TCurveLoad {
    const TMeasurement *Measured = nullptr;
    Complex Typed;
};

// The load at mhz: the typed one, or the measurement's there; none where
// the measurement gives no load (outside its span, or not finite).
std::optional<Complex> LoadOf(const TCurveLoad &load, double mhz);

// The frequencies a curve is drawn at: `points` evenly spaced from the
// span's lower edge to its upper (both included; at least 2), each measured
// point strictly between them, and markMHz (the design frequency, where a
// match dips to its floor) where it lies strictly between them; in
// increasing order, none the SameFrequency() as another.
std::vector<double> CurveFrequencies(const TFrequencyRange &span, int points,
                                     const TMeasurement *measurement = nullptr, double markMHz = 0);

// The same for several bands across the span drawn around them: besides
// those, each band's own BandTuning::EvenSamples evenly spaced frequencies,
// so that a narrow band far from the others shows its curve as its samples
// do.
std::vector<double> BandsCurveFrequencies(const TFrequencyRange &span, const std::vector<TFrequencyRange> &bands,
                                          const TMeasurement *measurement = nullptr, double markMHz = 0);

// A design's input across frequencies.
struct TBandCurve {
    std::vector<double> MHz;
    // The reflection the feed line sees, against its nominal impedance; not
    // finite where the lines turn the load into no finite impedance.
    std::vector<Complex> Input;
    // Its SWR: infinite there.
    std::vector<double> Swr;
};

// l2Metres of lines.Z1 next to the feed line, then l1Metres of lines.Z0 next
// to the load, at each of `frequencies`, each line through its loss figure
// (a line without one is lossless). A frequency where the measured load is
// not finite, or that the measurement does not reach, is left out.
TBandCurve BandCurve(const TDesignLines &lines, double l2Metres, double l1Metres, const TCurveLoad &load,
                     const std::vector<double> &frequencies);

// The design's matched input as a one-port for saving with WriteTouchstone():
// the reflection the feed line sees, against lines.Z0's nominal impedance,
// at the measured points inside the span for a measured load, or at
// BandTuning::EvenSamples evenly spaced frequencies across it for a typed
// one; where it is finite.
TMeasurement BandMatchedInput(const TDesignLines &lines, double l2Metres, double l1Metres, const TCurveLoad &load,
                              const TFrequencyRange &span);

// The same for several bands: for a typed load, each band's own evenly
// spaced frequencies besides those across the span (see
// BandsCurveFrequencies()).
TMeasurement BandsMatchedInput(const TDesignLines &lines, double l2Metres, double l1Metres, const TCurveLoad &load,
                               const TFrequencyRange &span, const std::vector<TFrequencyRange> &bands);
