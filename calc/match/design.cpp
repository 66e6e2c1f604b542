/*
 * Works out a design from its inputs, then derives further figures from the result.
 * WorkOutDesign() matches with lossless lines and keeps the inputs in its outcome, so
 * ShownNegativeL1() and SolutionLosses() need nothing else. Loss comes in afterwards, through
 * DesignLines(), on lengths already solved.
 */
#include "calc/match/design.h"

#include "calc/core/constants.h"
#include "calc/core/vectorstate.h"

std::vector<TFrequencyRange> SpansInUse(const TDesignInputs &inputs)
{
    std::vector<TFrequencyRange> spans{{inputs.FreqMHz * (1 - SwrSpan), inputs.FreqMHz * (1 + SwrSpan)}};
    if (inputs.BandInUse)
        spans.push_back(*inputs.BandInUse);
    return spans;
}

TDesignOutcome WorkOutDesign(const TDesignInputs &inputs)
{
    ClearVectorUpperState();
    TDesignOutcome out;
    out.Inputs = inputs;
    // Returning here leaves Solved false, so SolutionLosses() gives nothing for this outcome.
    if (inputs.Load.Case != TLoadCase::Load) {
        out.Verdict = TVerdict::NoLoad;
        return out;
    }
    const TWorkingValues working = inputs.Working();
    const TMatch match = Match(working, inputs.FreqMHz);
    out.Verdict = match.Verdict;
    if (match.Error)
        out.Error = match.Error;
    out.Main = match.Main;
    out.Solved = match.Solvable;
    if (out.Solved)
        for (std::size_t k = 0; k < out.Solutions.size(); ++k)
            out.Solutions[k] = DesignSolution(match.Angles[k], working, inputs.FreqMHz);
    return out;
}

std::optional<TSectionLength> ShownNegativeL1(const TDesignOutcome &outcome)
{
    if (outcome.Verdict != TVerdict::Matched)
        return std::nullopt;
    const double theta1 = outcome.Solutions[0].Angles.Theta1;
    // An angle already in the principal range must come back exactly unchanged, as the test below
    // is for equality; 150 degrees would show as -30, half a wavelength less.
    const double shown = PrincipalAngle(theta1);
    if (shown == theta1)
        return std::nullopt;
    return SectionLength(shown, outcome.Inputs.FreqMHz, outcome.Inputs.Z0Line.Line.VelocityFactor);
}

TFrequencyRange DesignSpan(const TDesignInputs &inputs)
{
    // A chosen span that does not hold the frequency is ignored, not stretched to reach it.
    if (inputs.Span && Holds(*inputs.Span, inputs.FreqMHz))
        return *inputs.Span;
    return SpanAround(inputs.FreqMHz, SwrSpan);
}

TDesignLines DesignLines(const TDesignInputs &inputs)
{
    TDesignLines lines{inputs.Z0Line.Line, inputs.Z1Line.Line};
    // Clears the loss in the copies only; the inputs keep their figures.
    if (!inputs.Lossy)
        lines.Z0.Loss = lines.Z1.Loss = {};
    return lines;
}

std::optional<std::array<TMatchAtFrequency, 2>> SolutionLosses(const TDesignOutcome &outcome)
{
    if (!outcome.Solved || !outcome.Inputs.Lossy)
        return std::nullopt;
    ClearVectorUpperState();
    const TDesignLines lines = DesignLines(outcome.Inputs);
    const Complex load(outcome.Inputs.RL, outcome.Inputs.XL);
    std::array<TMatchAtFrequency, 2> losses;
    for (std::size_t k = 0; k < losses.size(); ++k) {
        const TDesignSolution &s = outcome.Solutions[k];
        // These lengths suit lossless lines, so the result shows what loss does to them; L2 is
        // passed before L1.
        losses[k] = LossyMatch(lines.Z0, lines.Z1, s.L2.Metres, s.L1.Metres, load, outcome.Inputs.FreqMHz);
    }
    return losses;
}
