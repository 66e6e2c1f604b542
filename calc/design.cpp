#include "calc/design.h"

#include "calc/measureddesign.h"

TDesignOutcome WorkOutDesign(const TDesignInputs &inputs)
{
    if (!inputs.LoadProblem.empty()) {
        TDesignOutcome out;
        out.Inputs = inputs;
        out.Verdict = TVerdict::NoLoad;
        return out;
    }
    const TMatch match = Match(inputs.Working, inputs.FreqMHz);
    TDesignOutcome out;
    out.Inputs = inputs;
    out.Verdict = match.Verdict;
    if (match.Error)
        out.Error = match.Error;
    out.Main = match.Main;
    out.Solved = match.Solvable;
    if (out.Solved)
        for (std::size_t k = 0; k < out.Solutions.size(); ++k)
            out.Solutions[k] = DesignSolution(match.Angles[k], inputs.Working, inputs.FreqMHz);
    return out;
}

std::array<TSwrBand, 2> SwrBands(const TDesignOutcome &outcome)
{
    std::array<TSwrBand, 2> bands;
    if (!outcome.Solved)
        return bands;
    const TDesignInputs &in = outcome.Inputs;
    for (std::size_t k = 0; k < bands.size(); ++k) {
        if (!in.Measurement) {
            bands[k] = SwrBand(in.Working, outcome.Solutions[k], in.FreqMHz);
            continue;
        }
        // Found on the load as measured, which ends where the measurement does.
        const TMeasuredBand measured = MeasuredSwrBand(in.Working, outcome.Solutions[k], *in.Measurement,
                                                       in.FreqMHz);
        const auto edge = [](const TBandEdge &e, std::optional<double> &mhz, bool &past) {
            if (e.Kind == TBandEdgeKind::Found)
                mhz = e.MHz;
            past = e.Kind == TBandEdgeKind::BeyondMeasurement;
        };
        edge(measured.Lower, bands[k].LowerMHz, bands[k].LowerPastMeasurement);
        edge(measured.Upper, bands[k].UpperMHz, bands[k].UpperPastMeasurement);
    }
    return bands;
}
