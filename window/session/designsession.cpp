#include "window/session/designsession.h"

#include "calc/vectorstate.h"

TDesignSession::TDesignSession(QObject *parent)
    : QObject(parent)
{
}

const TDesignOutcome &TDesignSession::Work(const TDesignInputs &inputs)
{
    ClearVectorUpperState();
    outcome = WorkOutDesign(inputs);
    bands.reset();
    worked = true;
    emit Changed(outcome);
    return outcome;
}

const std::array<TSwrBand, 2> &TDesignSession::Bands()
{
    if (!bands) {
        ClearVectorUpperState();
        bands = SwrBands(outcome);
    }
    return *bands;
}
