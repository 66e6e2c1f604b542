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

TDesignLines DesignLines(const TDesignInputs &inputs)
{
    const TWorkingValues &w = inputs.Working;
    TDesignLines lines{{w.Z0, w.VF0, {}}, {w.Z1, w.VF1, {}}};
    if (inputs.Lossy) {
        lines.Z0.Loss = inputs.Z0Loss;
        lines.Z1.Loss = inputs.Z1Loss;
    }
    return lines;
}

std::optional<std::array<TMatchAtFrequency, 2>> SolutionLosses(const TDesignOutcome &outcome)
{
    if (!outcome.Solved || !outcome.Inputs.Lossy)
        return std::nullopt;
    ClearVectorUpperState();
    const TDesignLines lines = DesignLines(outcome.Inputs);
    const TWorkingValues &w = outcome.Inputs.Working;
    std::array<TMatchAtFrequency, 2> losses;
    for (std::size_t k = 0; k < losses.size(); ++k) {
        const TDesignSolution &s = outcome.Solutions[k];
        losses[k] = LossyMatch(lines.Z0, lines.Z1, s.L2.Metres, s.L1.Metres, Complex(w.RL, w.XL),
                               outcome.Inputs.FreqMHz);
    }
    return losses;
}
