#pragma once

// What the band design window shows of a pair of section lengths besides its
// lossless score: the band to start from, the span drawn around the band,
// the SWR and input reflection across that span (for the plot and the
// exported file), and, through the lines' loss figures, the worst SWR across
// the band and the loss at its centre. Pure functions of const inputs, safe
// on any thread.

#include "calc/banddesign.h"
#include "calc/coaxloss.h"
#include "calc/designdetails.h"
#include "calc/measurement.h"

#include <array>
#include <limits>
#include <optional>
#include <vector>

// ---------------------------------------------------------------------------
// The band

// An amateur band the window offers, by its name (UTF-8) and its edges.
struct TBandPreset {
    const char *Name;
    double LowerMHz;
    double UpperMHz;
};

inline constexpr int BandPresetCount = 10;

// The HF amateur bands from 160 m to 10 m, in increasing frequency.
extern const std::array<TBandPreset, BandPresetCount> BandPresets;

// The preset whose edges hold mhz (edges included); none where none does.
std::optional<int> PresetHolding(double mhz);

// A band of 1 % either side of mhz, each edge rounded to 0.001 MHz and kept
// within lowestMHz to highestMHz; for a band to start from where no preset
// holds the frequency.
TFrequencyRange BandAround(double mhz, double lowestMHz, double highestMHz);

// The span drawn around a band: a quarter of the band's width either side,
// kept within lowestMHz to highestMHz and, for a measurement, within its
// first and last points. None where the band is empty or nothing is left.
std::optional<TFrequencyRange> BandSpan(double lowerMHz, double upperMHz, double lowestMHz, double highestMHz,
                                        const TMeasurement *measurement = nullptr);

// ---------------------------------------------------------------------------
// One design across a span

// The load the curves are drawn for: a measurement (the load between its
// points as LoadAt() gives it), or, where there is none, the typed load held
// constant.
struct TCurveLoad {
    const TMeasurement *Measured = nullptr;
    Complex Typed;
};

// The frequencies a curve is drawn at: `points` evenly spaced from the
// span's lower edge to its upper (both included; at least 2), each measured
// point strictly between them, and markMHz (the design frequency, where a
// match dips to its floor) where it lies strictly between them; in
// increasing order, none the SameFrequency() as another.
std::vector<double> CurveFrequencies(const TFrequencyRange &span, int points,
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

// ---------------------------------------------------------------------------
// One design on the band, with loss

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

// Whether two loss figures are the same one.
bool SameLossFigure(const TCableLoss &a, const TCableLoss &b);

// Result rows split where the cables of one row (one impedance and velocity
// factor) have different loss figures in CoaxLossTable: one row for each
// figure, in the order of each figure's first cable, the rows' order kept. A
// user-defined row stays as it is.
std::vector<TBandDesignRow> SplitByLoss(const std::vector<TBandDesignRow> &rows);
