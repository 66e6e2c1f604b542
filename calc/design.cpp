#include "calc/design.h"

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
    if (outcome.Solved)
        for (std::size_t k = 0; k < bands.size(); ++k)
            bands[k] = SwrBand(outcome.Inputs.Working, outcome.Solutions[k], outcome.Inputs.FreqMHz);
    return bands;
}
