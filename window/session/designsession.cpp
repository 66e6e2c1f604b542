#include "window/session/designsession.h"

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
    bands.reset();
    curves.reset();
    losses.reset();
    emit Changed(outcome);
}

void TDesignSession::SetLoad(double rl, double xl)
{
    ForgetMeasurement();
    inputs.RL = rl;
    inputs.XL = xl;
}

void TDesignSession::SetMeasurement(std::shared_ptr<const TMeasurement> measurement, const QString &name)
{
    inputs.Measurement = std::move(measurement);
    inputs.MeasurementName = name.toStdString();
}

void TDesignSession::ForgetMeasurement()
{
    inputs.Measurement.reset();
    inputs.MeasurementName.clear();
    inputs.Load = {};
}

std::optional<double> TDesignSession::FrequencyFor(const TMeasurement &measurement) const
{
    if (LoadAt(measurement, inputs.FreqMHz).Kind != TLoadKind::OutsideSpan)
        return inputs.FreqMHz;
    return FrequencyWithin(measurement, lowestMHz, highestMHz);
}

const TDesignOutcome &TDesignSession::Work()
{
    if (inputs.Measurement) {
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
    outcome = workOut(inputs);
    bands.reset();
    curves.reset();
    losses.reset();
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
