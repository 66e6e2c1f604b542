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

void TDesignSession::SetLine(double TWorkingValues::*value, double newValue)
{
    inputs.Working.*value = newValue;
}

void TDesignSession::SetCables(const QString &z0Cable, const QString &z1Cable)
{
    inputs.Z0Cable = z0Cable.toStdString();
    inputs.Z1Cable = z1Cable.toStdString();
}

void TDesignSession::SetLineLoss(double TWorkingValues::*impedance, const TCableLoss &loss)
{
    (impedance == &TWorkingValues::Z0 ? inputs.Z0Loss : inputs.Z1Loss) = loss;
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
    inputs.Working.RL = rl;
    inputs.Working.XL = xl;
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
            inputs.Working.RL = inputs.Load.Ohms.real();
            inputs.Working.XL = inputs.Load.Ohms.imag();
        }
    } else {
        inputs.Load = {};
        inputs.Load.FreqMHz = inputs.FreqMHz;
        inputs.Load.Ohms = Complex(inputs.Working.RL, inputs.Working.XL);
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
        bands = SwrBands(outcome);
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
