/*
 * Works out how a two-section match will behave once cut and built: its worst case across the
 * bands, the cut errors it bears, its spread over the tolerances, and what a measured sweep of it
 * says about trimming. The setters store one input each and call Work() with the narrowest stage
 * that input affects; Work() refills the shared outcome and emits Changed(). Later stages read the
 * band load, lines and span that earlier ones left in the outcome, so their order matters. The
 * free functions at the end turn a row of the band design or a solution of the main design into
 * the TBuildDesign that SetDesign() takes.
 */
#include "window/session/buildsession.h"

#include "calc/band/bandcurves.h"
#include "calc/band/bandpresets.h"
#include "calc/core/constants.h"
#include "calc/load/measuredload.h"
#include "window/session/bandsession.h"
#include "window/session/designsession.h"

#include <limits>
#include <numbers>

TBuildSession::TBuildSession(TDesignSession *design, QObject *parent)
    : QObject(parent)
    , designSession(design)
{
    connect(designSession, &TDesignSession::Changed, this, &TBuildSession::FollowLossy);
}

bool TBuildSession::Lossy() const
{
    return designSession->Lossy();
}

void TBuildSession::SetDesign(const TBuildDesign &newDesign)
{
    design = newDesign;
    hasDesign = true;
    // A sweep of the match built before is no sweep of this one.
    builtSweep.reset();
    builtInput.reset();
    builtSweepName.clear();
    // The band and the limit are taken out of the design, so that SetBand() and SetSwrLimit() can
    // change them while the design keeps the values it came with.
    band = design.Band;
    swrLimit = design.SwrLimit;
    Work();
}

void TBuildSession::SetBand(double lowerMHz, double upperMHz)
{
    band = {lowerMHz, upperMHz};
    Work();
}

std::vector<TFrequencyRange> TBuildSession::Bands() const
{
    return BandEdges(ChosenBands());
}

std::vector<TChosenBand> TBuildSession::ChosenBands() const
{
    if (SeveralBands())
        return design.Bands;
    // The one band as edited: still its preset where its edges are.
    return {TChosenBand{band, PresetOfEdges(band.FromMHz, band.ToMHz)}};
}

void TBuildSession::SetSwrLimit(double swr)
{
    swrLimit = swr;
    // The limit enters nothing but the cut errors, so the tolerance box, the span and the trim
    // stay as they are.
    Work(TWork::CutList);
}

void TBuildSession::SetTolerances(const TBuildTolerances &newTolerances)
{
    tolerances = newTolerances;
    // Redoes the box, the range across the span and the trim advice; the fit to the built sweep
    // does not depend on tolerances and is kept.
    Work(TWork::OverBox);
}

void TBuildSession::SetBuiltSweep(std::shared_ptr<const TMeasurement> sweep, const std::string &name)
{
    builtSweep = std::move(sweep);
    builtSweepName = builtSweep ? name : std::string();
    // Measured from the shack as the load was: through the same feed line,
    // taken out first.
    builtInput = builtSweep && design.Load.FeedLine ? TakeOutAgain(*design.Load.FeedLine, builtSweep).Load
                                                    : builtSweep;
    // With no input left after the feed line is taken out, the sweep is dropped too, and
    // WorkTrim() then sees nothing measured.
    if (!builtInput)
        builtSweep.reset();
    Work(TWork::Trim);
}

// The design session tells of every change; only its switch counts here.
void TBuildSession::FollowLossy()
{
    // Comparing with the switch the outcome was worked out for keeps the design session's other
    // changes from setting off a full recalculation.
    if (hasDesign && outcome.Lossy != Lossy())
        Work();
}

// Refills the part of the outcome that `what` names, or all of it, and emits Changed() once on
// each way out, also where there is nothing to show.
void TBuildSession::Work(TWork what)
{
    // A partial stage builds on the band load, lines and sweep of an earlier full one. Where that
    // gave no usable result, the whole is worked out again.
    if (!hasDesign || !outcome.HasBand || !outcome.Workable)
        what = TWork::All;
    if (what == TWork::All) {
        outcome = {};
        outcome.Lossy = Lossy();
        // Set here because the early returns below never reach WorkTrim().
        outcome.Trim.Measured = builtSweep != nullptr;
    }
    if (!hasDesign) {
        emit Changed();
        return;
    }
    const TBuildLoad &load = design.Load;
    const std::vector<TFrequencyRange> bands = Bands();
    if (what == TWork::All) {
        outcome.BandLoad = ResolveBandSet(load.Measurement.get(), load.Typed, bands);
        outcome.HasBand = outcome.BandLoad.Problem == TBandLoadProblem::None;
        // The outcome holds its own lines, so clearing their loss leaves the design's cables
        // untouched. The sweeps and the trim all use these, which keeps them on the same lossy or
        // lossless footing.
        outcome.Lines = {design.Z0Line.Line, design.Z1Line.Line};
        if (!outcome.Lossy)
            outcome.Lines.Z0.Loss = outcome.Lines.Z1.Loss = {};
    }
    if (!outcome.HasBand) {
        emit Changed();
        return;
    }
    // A new built sweep changes neither the design's own figures nor the span, so this returns
    // before the costlier sweeps.
    if (what == TWork::Trim) {
        WorkTrim(true);
        emit Changed();
        return;
    }
    const TBandSet &set = outcome.BandLoad.Set;
    const TBuildSweep sweep(BandSamples(), outcome.Lines, design.L2Metres, design.L1Metres);
    if (what == TWork::All) {
        outcome.Workable = sweep.Valid();
        const double centre = set.ReferenceMHz();
        const auto degrees = [centre](double metres, double vf) {
            // From radians to degrees: a quarter wave is pi/2, which gives 90. Below, L2 takes the
            // velocity factor of the Z1 line and L1 that of the Z0 line.
            return ElectricalLength(metres, vf, centre) * 180 / std::numbers::pi;
        };
        outcome.Degrees = {degrees(design.L2Metres, design.Z1Line.Line.VelocityFactor),
                           degrees(design.L1Metres, design.Z0Line.Line.VelocityFactor)};
        outcome.Designed = sweep.Worst();
    }
    if (what != TWork::OverBox)
        outcome.Cut = {LargestCutError(sweep, TBuildSection::L2, swrLimit),
                       LargestCutError(sweep, TBuildSection::L1, swrLimit)};
    if (what != TWork::CutList) {
        outcome.OverBox = WorstOverBox(sweep, tolerances);
        // Across the bands from a quarter of the lowest's width below to a
        // quarter of the highest's above, at the measured points too, at the
        // frequency the design was made for, and with several bands at each
        // band's own samples.
        outcome.Span = BandsSpan(bands, LowestMHz, HighestMHz, load.Measurement.get());
        // Cleared first, so that no earlier range remains where there is no span.
        outcome.Range = {};
        if (outcome.Span)
            outcome.Range = RangeOverBox(TBuildSweep(SpanSamples(), outcome.Lines, design.L2Metres, design.L1Metres),
                                         tolerances);
        // The advice weighs a short section against the cut tolerance.
        WorkTrim(what == TWork::All);
    }
    emit Changed();
}

// Every band's samples in one list.
std::vector<TBandSample> TBuildSession::BandSamples() const
{
    std::vector<TBandSample> samples;
    for (const TBandSamples &each : outcome.BandLoad.Set.Bands) {
        const std::vector<TBandSample> list = BandSampleList(each);
        samples.insert(samples.end(), list.begin(), list.end());
    }
    return samples;
}

// Across the span drawn, at the measured points too, at the frequency the
// design was made for, and with several bands at each band's own samples.
std::vector<TBandSample> TBuildSession::SpanSamples() const
{
    if (!outcome.Span)
        return {};
    const TBuildLoad &load = design.Load;
    const std::vector<TFrequencyRange> bands = Bands();
    const TCurveLoad curveLoad{load.Measurement.get(), load.Typed};
    const std::vector<double> frequencies =
        bands.size() > 1
            ? BandsCurveFrequencies(*outcome.Span, bands, load.Measurement.get(), design.Origin.FreqMHz)
            : CurveFrequencies(*outcome.Span, BandTuning::EvenSamples, load.Measurement.get(), design.Origin.FreqMHz);
    return CurveSampleList(curveLoad, frequencies);
}

// With `fit`, starts afresh and fits the built sweep; without it, keeps the earlier fit and
// measured points and renews just the advice and the curve after trimming.
void TBuildSession::WorkTrim(bool fit)
{
    TTrimOutcome &trim = outcome.Trim;
    if (fit)
        trim = {};
    trim.Measured = builtSweep != nullptr;
    // Cleared before the return below, so that advice for earlier inputs cannot outlast them.
    trim.Advice.reset();
    trim.AfterMHz.clear();
    trim.AfterSwr.clear();
    if (!builtSweep || !outcome.HasBand || !outcome.Workable)
        return;
    const TBuildLoad &load = design.Load;
    TTrimDesign built;
    built.Lines = outcome.Lines;
    // L2 comes first, then L1; the advice's lengths are read back in the same order below.
    built.Metres = {design.L2Metres, design.L1Metres};
    built.Load = {load.Measurement.get(), load.Typed};
    built.Bands = Bands();
    if (fit) {
        const TMeasurement &input = BuiltInput();
        trim.Fit = FitBuiltMatch(built, input);
        if (outcome.Span) {
            const double z0 = outcome.Lines.Z0.Ohms;
            for (const double mhz : PointsWithin(input, *outcome.Span)) {
                const TMeasuredLoad point = LoadAt(input, mhz);
                trim.MeasuredMHz.push_back(mhz);
                // A point that gives no load is entered as infinite rather than skipped, so the
                // two lists stay equally long. Otherwise, 100 ohms on a 50 ohm line reflects 1/3,
                // an SWR of 2.
                trim.MeasuredSwr.push_back(point.Kind == TLoadKind::Load ? SwrOf(Reflection(point.Ohms, z0))
                                                                         : std::numeric_limits<double>::infinity());
            }
        }
    }
    trim.Advice = AdviseTrim(BandSamples(), built, trim.Fit, tolerances.CutMetres);
    if (trim.Advice && outcome.Span) {
        const TSectionPair &after = trim.Advice->AsItIs.Metres;
        const TBuildSweep span(SpanSamples(), outcome.Lines, after[0], after[1]);
        for (const TBandSample &sample : span.Samples())
            trim.AfterMHz.push_back(sample.MHz);
        // Follows the order of the span's samples, matching AfterMHz index by index.
        trim.AfterSwr = span.Swr();
    }
}

// ---------------------------------------------------------------------------
// Designs to build

namespace {

// The load of a design's inputs: its measurement, or the typed load.
TBuildLoad LoadOf(const TDesignInputs &inputs)
{
    TBuildLoad load;
    if (inputs.Measurement) {
        load.Measurement = inputs.Measurement;
        load.MeasurementName = inputs.MeasurementName;
        // Set just where the line was taken out of the load; SetBuiltSweep() goes by its presence
        // to treat a sweep of the built match alike.
        if (inputs.FeedLineTakenOut())
            load.FeedLine = inputs.FeedLine;
    } else {
        load.Typed = Complex(inputs.RL, inputs.XL);
    }
    return load;
}

} // namespace

// Gives none for a row beyond the list, where there is no band, or for a row that holds no
// designed match.
std::optional<TBuildDesign> BandRowDesign(const TBandSession &band, std::size_t row)
{
    if (row >= band.Rows().size() || !band.HasBand())
        return std::nullopt;
    const TBandRow &r = band.Rows()[row];
    if (!r.Designed)
        return std::nullopt;
    const TDesignInputs &inputs = band.Inputs();
    TBuildDesign design;
    design.Z0Line = inputs.Z0Line;
    // A row of several cables of one line is built with its first.
    design.Z1Line = r.Cable.Lines.empty() ? inputs.Z1Line : r.Cable.Lines.front();
    design.L2Metres = r.L2.Metres;
    design.L1Metres = r.L1.Metres;
    design.Load = LoadOf(inputs);
    design.Band = {band.LowerMHz(), band.UpperMHz()};
    if (band.SeveralBands()) {
        design.Bands = band.Bands();
        // One range around them all, as the bands come in increasing frequency: 3.5 to 4.0 and 7.0
        // to 7.3 MHz give 3.5 to 7.3.
        if (!design.Bands.empty())
            design.Band = {design.Bands.front().Edges.FromMHz, design.Bands.back().Edges.ToMHz};
    }
    design.SwrLimit = band.SwrLimit();
    design.Origin.Source = TBuildSource::BandDesign;
    design.Origin.Solution = r.Solution;
    // A row with a negative Solution was not made for one frequency, and 0 stands for that.
    design.Origin.FreqMHz = r.Solution >= 0 ? inputs.FreqMHz : 0;
    design.Origin.Preset = band.Preset();
    // The first line is the one built with, so three lines in a row leave two here.
    if (r.Cable.Lines.size() > 1)
        design.Origin.OtherLines.assign(r.Cable.Lines.begin() + 1, r.Cable.Lines.end());
    return design;
}

std::optional<TBuildDesign> SolutionDesign(const TDesignOutcome &outcome, std::size_t solution, TBuildSource source)
{
    if (!outcome.Solved || solution >= outcome.Solutions.size())
        return std::nullopt;
    const TDesignInputs &inputs = outcome.Inputs;
    const TDesignSolution &s = outcome.Solutions[solution];
    TBuildDesign design;
    design.Z0Line = inputs.Z0Line;
    design.Z1Line = inputs.Z1Line;
    design.L2Metres = s.L2.Metres;
    design.L1Metres = s.L1.Metres;
    design.Load = LoadOf(inputs);
    // The band design's first band for the same frequency.
    design.Band = BandFor(inputs.FreqMHz, LowestMHz, HighestMHz);
    design.Origin.Preset = PresetHolding(inputs.FreqMHz);
    // The design's inputs are not asked for a limit here, so it starts from the build's own
    // default, which SetSwrLimit() can change later.
    design.SwrLimit = BuildTuning::SwrLimit;
    design.Origin.Source = source;
    design.Origin.Solution = int(solution);
    design.Origin.FreqMHz = inputs.FreqMHz;
    return design;
}
