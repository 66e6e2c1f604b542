#pragma once

#include "calc/cables/linechoice.h"
#include "calc/core/frequencies.h"
#include "calc/core/measurement.h"
#include "calc/load/feedline.h"
#include "calc/load/measuredload.h"
#include "calc/match/seriessection.h"
#include "calc/match/solution.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

// One design: what the user has entered, and everything that follows from it,
// worked out once.

struct TDesignInputs {
    double FreqMHz = 0;
    // The feed line, also the section next to the load; and the section next
    // to the feed line.
    TLineChoice Z0Line;
    TLineChoice Z1Line;
    // The load as the boxes hold it.
    double RL = 0;
    double XL = 0;
    // The measurement the load is read from, and its file's name; none while
    // the load is typed. RL and XL then hold the measured load at the
    // frequency, as the boxes show it, where Load says it can be used.
    std::shared_ptr<const TMeasurement> Measurement;
    std::string MeasurementName;
    // The measured load at the frequency, or why it cannot be used; always a
    // Load while the load is typed.
    TResolvedLoad Load;
    // The feed line the measurement was taken through, to be taken out (none:
    // the measurement as taken is the load), and whether it could be across
    // the spans in use: where it was, Measurement is the load at its far end.
    std::shared_ptr<const TFeedPoint> FeedLine;
    TFeedSpanCheck FeedLineCheck;
    // The band design's band while it is open, which the measurement is then
    // used across too.
    std::optional<TFrequencyRange> BandInUse;
    // Whether the views across the band take the lines as lossy, through
    // each line's loss figure (none known: computed lossless). The main
    // result and the solutions are those of lossless lines either way.
    bool Lossy = false;
    // The span the views across the band look at: the curves, the 2:1
    // bands, the chart's paths and the exports. None: f0 (1 - SwrSpan) to
    // f0 (1 + SwrSpan); see DesignSpan().
    std::optional<TFrequencyRange> Span;

    bool FeedLineTakenOut() const { return FeedLine && FeedLineCheck.Problem == TFeedSpanCheck::None; }

    // The six working values of the calculation: both lines and the load.
    TWorkingValues Working() const
    {
        return {Z0Line.Line.Ohms, Z1Line.Line.Ohms, RL, XL, Z0Line.Line.VelocityFactor, Z1Line.Line.VelocityFactor};
    }
};

struct TDesignOutcome {
    TDesignInputs Inputs;
    // The main result: its verdict, n, r and x, and L2 and L1 as it shows
    // them (the principal value, a negative L1 included) when Matched.
    TVerdict Verdict = TVerdict::Refused;
    std::string Error; // the arithmetic error's text
    TSeriesSection Main;
    // Both ways of matching, as lengths that can be cut: where matched, and
    // also where the main result meets an arithmetic error on a load that can
    // be matched.
    bool Solved = false;
    std::array<TDesignSolution, 2> Solutions;
};

// The spans a measurement is used across: the widest span the details may
// draw around the frequency, f0 (1 - SwrSpan) to f0 (1 + SwrSpan), which
// holds every span they offer, so that choosing a span to look at never
// changes whether a feed line is taken out; and, while the band design is
// open, its band.
std::vector<TFrequencyRange> SpansInUse(const TDesignInputs &inputs);

// The design's outcome; NoLoad where inputs.Load is not a Load.
TDesignOutcome WorkOutDesign(const TDesignInputs &inputs);

// The span the views look at: inputs.Span where it holds the frequency,
// else f0 (1 - SwrSpan) to f0 (1 + SwrSpan).
TFrequencyRange DesignSpan(const TDesignInputs &inputs);

// The design's lines as the views across the band take them: with their loss
// figures while Lossy, else lossless.
TDesignLines DesignLines(const TDesignInputs &inputs);

// Each solution at the design frequency with the lines' loss: the SWR an
// analyser reads at the match's input, the loss and the share reaching the
// load. Empty unless the design is solved and lossy.
std::optional<std::array<TMatchAtFrequency, 2>> SolutionLosses(const TDesignOutcome &outcome);

// The Z0 length the main result shows for solution 1 when it differs from
// the one to cut: half a wavelength shorter, negative. None unless Matched.
std::optional<TSectionLength> ShownNegativeL1(const TDesignOutcome &outcome);
