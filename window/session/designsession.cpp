#include "window/session/designsession.h"

#include "calc/band/bandpresets.h"

TDesignSession::TDesignSession(TWorkOut workOut, QObject *parent)
    : QObject(parent)
    , workOut(workOut ? std::move(workOut) : TWorkOut(WorkOutDesign))
{
    inputs.Lossy = true;
}

void TDesignSession::SetFrequencyLimits(double lowest, double highest)
{
    lowestMHz = lowest;
    highestMHz = highest;
}

void TDesignSession::SetLoadLimits(const TLoadLimits &limits)
{
    loadLimits = limits;
}

void TDesignSession::SetFrequency(double mhz)
{
    inputs.FreqMHz = mhz;
}

void TDesignSession::SetZ0Line(const TLineChoice &line)
{
    inputs.Z0Line = line;
}

void TDesignSession::SetZ1Line(const TLineChoice &line)
{
    inputs.Z1Line = line;
}

void TDesignSession::SetLossy(bool lossy)
{
    inputs.Lossy = lossy;
    if (!worked || outcome.Inputs.Lossy == lossy)
        return;
    // The match itself is that of lossless lines either way: only what the
    // views draw changes, and they are told at once.
    outcome.Inputs.Lossy = lossy;
    ForgetViews();
    emit Changed(outcome);
}

void TDesignSession::SetSpan(const TDesignSpan &newSpan)
{
    span = newSpan;
    if (!worked)
        return;
    const TFrequencyRange range = SpanAt(outcome.Inputs.FreqMHz);
    if (outcome.Inputs.Span == range)
        return;
    outcome.Inputs.Span = range;
    // The losses are those at the frequency, whatever the span.
    bands.reset();
    curves.reset();
    emit Changed(outcome);
}

TFrequencyRange TDesignSession::SpanAt(double mhz) const
{
    return span.Band ? BandFor(mhz, lowestMHz, highestMHz) : SpanAround(mhz, span.Fraction);
}

void TDesignSession::ForgetViews()
{
    bands.reset();
    curves.reset();
    losses.reset();
}

void TDesignSession::SetLoad(double rl, double xl)
{
    ForgetMeasurement();
    inputs.RL = rl;
    inputs.XL = xl;
}

void TDesignSession::SetMeasurement(std::shared_ptr<const TMeasurement> measurement, const QString &name)
{
    measured = std::move(measurement);
    inputs.Measurement = measured;
    inputs.MeasurementName = name.toStdString();
    inputs.FeedLine.reset();
    inputs.FeedLineCheck = {};
}

void TDesignSession::ForgetMeasurement()
{
    measured.reset();
    inputs.Measurement.reset();
    inputs.MeasurementName.clear();
    inputs.Load = {};
    inputs.FeedLine.reset();
    inputs.FeedLineCheck = {};
}

void TDesignSession::SetFeedLine(std::shared_ptr<const TFeedPoint> feedLine)
{
    if (!measured)
        feedLine.reset();
    inputs.FeedLine = std::move(feedLine);
    const std::shared_ptr<const TFeedPoint> &shown = outcome.Inputs.FeedLine;
    if (!worked || !inputs.FeedLine || !shown || shown->Load != inputs.FeedLine->Load)
        return;
    // Only the ranges are new: the design stands, and what the views draw
    // of the feed line changes.
    outcome.Inputs.FeedLine = inputs.FeedLine;
    emit Changed(outcome);
}

std::optional<double> TDesignSession::FrequencyFor(const TMeasurement &measurement) const
{
    if (LoadAt(measurement, inputs.FreqMHz).Kind != TLoadKind::OutsideSpan)
        return inputs.FreqMHz;
    return FrequencyWithin(measurement, lowestMHz, highestMHz);
}

const TDesignOutcome &TDesignSession::Work()
{
    if (measured) {
        inputs.FeedLineCheck = inputs.FeedLine ? CheckSpans(*inputs.FeedLine, SpansInUse(inputs)) : TFeedSpanCheck{};
        inputs.Measurement = inputs.FeedLineTakenOut() ? inputs.FeedLine->Load : measured;
        inputs.Load = ResolveLoad(*inputs.Measurement, inputs.FreqMHz, loadLimits);
        if (inputs.Load.Case == TLoadCase::Load) {
            inputs.RL = inputs.Load.Ohms.real();
            inputs.XL = inputs.Load.Ohms.imag();
        }
    } else {
        inputs.Load = {};
        inputs.Load.FreqMHz = inputs.FreqMHz;
        inputs.Load.Ohms = Complex(inputs.RL, inputs.XL);
    }
    inputs.Span = SpanAt(inputs.FreqMHz);
    outcome = workOut(inputs);
    ForgetViews();
    worked = true;
    emit Changed(outcome);
    return outcome;
}

const std::array<TSwrBand, 2> &TDesignSession::Bands()
{
    if (!bands)
        bands = SwrBands(outcome, Curves());
    return *bands;
}

const TDesignCurves &TDesignSession::Curves()
{
    if (!curves)
        curves = WorkOutCurves(outcome);
    return *curves;
}

const std::optional<std::array<TMatchAtFrequency, 2>> &TDesignSession::Losses()
{
    if (!losses)
        losses = SolutionLosses(outcome);
    return *losses;
}
