#pragma once

#include "calc/band/bandload.h"
#include "calc/build/builddesign.h"
#include "calc/build/buildtolerance.h"
#include "calc/build/buildtrim.h"
#include "calc/match/design.h"

#include <QObject>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TBandSession;
class TDesignSession;

// What a sweep of the built match tells: its lengths as built, the cuts
// advised where they fit, and across the span drawn around the band the
// built match's SWR as measured and the SWR expected after the cuts.
struct TTrimOutcome {
    bool Measured = false; // whether a sweep of the built match is held
    TTrimFit Fit;
    std::optional<TTrimAdvice> Advice;
    // Measured: each point of the sweep inside the span, its SWR against
    // the Z0 line's nominal impedance (as the design's). After: the design
    // with the cuts of Advice->AsItIs.
    std::vector<double> MeasuredMHz, MeasuredSwr;
    std::vector<double> AfterMHz, AfterSwr;
};

// What follows from a design to build, its band (or bands), its limit and
// the tolerances: the cut list's figures, the worst SWR as designed and over
// the tolerances, and the curves across the span drawn around the bands.
struct TBuildOutcome {
    // The load across the bands, or why there is none; nothing below counts
    // without it.
    TBandSetOutcome BandLoad;
    bool HasBand = false;
    // The lines as worked with: with their loss figures where lossy.
    TDesignLines Lines;
    bool Lossy = false;
    // Whether the lines and lengths can be worked with at all.
    bool Workable = false;

    // Each section, ℓ2 (the Z1 section) then ℓ1 (the Z0 section): its
    // electrical length at the band's centre (of several, the lowest's) in
    // degrees, and how precisely it must be cut.
    std::array<double, 2> Degrees{};
    std::array<TCutTolerance, 2> Cut;

    TBuildWorst Designed;
    TBoxWorst OverBox;

    // Across the span: the design's SWR and its range over the tolerances.
    std::optional<TFrequencyRange> Span;
    TBoxRange Range;

    TTrimOutcome Trim;
};

// The design held by the build window, and everything worked out from it.
// It keeps the design it is given, whatever the design session does next;
// it follows the design session's "Lossy lines" switch alone. Every setter
// works the outcome out again at once and tells the listeners.
class TBuildSession : public QObject {
    Q_OBJECT

public:
    explicit TBuildSession(TDesignSession *design, QObject *parent = nullptr);

    // A new design replaces the one held, with its band and its limit, and
    // forgets the sweep of the built match; the tolerances stay as they are.
    void SetDesign(const TBuildDesign &design);
    bool HasDesign() const { return hasDesign; }
    // A design whose band gives samples and whose lines can be worked out:
    // the cut list, the tolerances, the trim and the plot have something to show.
    bool HasResults() const { return hasDesign && outcome.HasBand && outcome.Workable; }
    const TBuildDesign &Design() const { return design; }

    // The one band's edges; a design for several bands keeps its own.
    void SetBand(double lowerMHz, double upperMHz);
    TFrequencyRange Band() const { return band; }
    // The bands worked out for, in increasing frequency: the design's
    // several, or the one band as edited.
    std::vector<TFrequencyRange> Bands() const;
    // The same as chosen: each with the preset it is, where it is one.
    std::vector<TChosenBand> ChosenBands() const;
    bool SeveralBands() const { return design.Bands.size() > 1; }
    void SetSwrLimit(double swr);
    double SwrLimit() const { return swrLimit; }
    // Each length within CutMetres, each velocity factor within
    // VfFraction of its own.
    void SetTolerances(const TBuildTolerances &tolerances);
    const TBuildTolerances &Tolerances() const { return tolerances; }

    // The sweep of the built match, taken where the load's measurement was
    // (at the match's input), named by its file; kept until another design
    // is built or another sweep opened.
    void SetBuiltSweep(std::shared_ptr<const TMeasurement> sweep, const std::string &name);
    bool HasBuiltSweep() const { return builtSweep != nullptr; }
    const std::string &BuiltSweepName() const { return builtSweepName; }

    // Whether the lines are taken with their loss: the design session's switch.
    bool Lossy() const;

    const TBuildOutcome &Outcome() const { return outcome; }

signals:
    void Changed();

private:
    // What a change asks to be worked out again: the cut list depends on
    // the limit and not on the tolerances, the worst case, the range and
    // the trim's advice the other way round; a sweep of the built match
    // the trim alone; the band and the lines change everything.
    enum class TWork { All, CutList, OverBox, Trim };
    void Work(TWork what = TWork::All);
    // The trim: the fit where `fit`, and the advice from it.
    void WorkTrim(bool fit);
    void FollowLossy();
    // Every band's samples, each with its load; and the design's
    // frequencies across the span drawn, each with its load.
    std::vector<TBandSample> BandSamples() const;
    std::vector<TBandSample> SpanSamples() const;
    // The built match's reflection at its input, as the trim takes it: the
    // sweep as it was opened, or, where the design's load was measured
    // through a feed line, the sweep with that feed line taken out.
    const TMeasurement &BuiltInput() const { return *builtInput; }

    TDesignSession *designSession;
    TBuildDesign design;
    bool hasDesign = false;
    TFrequencyRange band;
    double swrLimit = 2;
    TBuildTolerances tolerances{0.01, 0.01};
    std::shared_ptr<const TMeasurement> builtSweep;
    std::shared_ptr<const TMeasurement> builtInput;
    std::string builtSweepName;
    TBuildOutcome outcome;
};

// A row of the band design as a design to build, with the band design's
// band (or bands) and limit; none where the row has no lengths.
std::optional<TBuildDesign> BandRowDesign(const TBandSession &band, std::size_t row);

// A solution (0 or 1) of the design in use, for the band that the preset
// holding its frequency gives, or 1 % either side of it where none does;
// the limit 2. None where the design has no lengths.
std::optional<TBuildDesign> SolutionDesign(const TDesignOutcome &outcome, std::size_t solution, TBuildSource source);
