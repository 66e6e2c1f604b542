#include "window/session/designsession.h"

TDesignSession::TDesignSession(QObject *parent)
    : QObject(parent)
{
}

const TDesignOutcome &TDesignSession::Work(const TDesignInputs &inputs)
{
    outcome = WorkOutDesign(inputs);
    bands.reset();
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
