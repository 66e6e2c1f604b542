#include "calc/design.h"

#include "calc/vectorstate.h"

TDesignOutcome WorkOutDesign(const TDesignInputs &inputs)
{
    ClearVectorUpperState();
    TDesignOutcome out;
    out.Inputs = inputs;
    if (inputs.Load.Case != TLoadCase::Load) {
        out.Verdict = TVerdict::NoLoad;
        return out;
    }
    const TMatch match = Match(inputs.Working, inputs.FreqMHz);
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

std::optional<TSectionLength> ShownNegativeL1(const TDesignOutcome &outcome)
{
    if (outcome.Verdict != TVerdict::Matched)
        return std::nullopt;
    const double theta1 = outcome.Solutions[0].Angles.Theta1;
    const double shown = PrincipalAngle(theta1);
    if (shown == theta1)
        return std::nullopt;
    return SectionLength(shown, outcome.Inputs.FreqMHz, outcome.Inputs.Working.VF0);
}
