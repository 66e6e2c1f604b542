/*
 * Turns the angles of a match into lengths of cable, and carries a load back through those lengths
 * to the reflection at the feed line. The metres stay as cut at the design frequency, so at
 * another frequency the same sections turn the load by a different angle.
 */
#include "calc/match/solution.h"

#include "calc/core/constants.h"

#include <numbers>

TSectionLength SectionLength(double theta, double freqMHz, double vf)
{
    // A theta of pi/2 is 0.25 turns, or 90 degrees; at 100 MHz with vf 0.66 that is about 0.495 m.
    // The frequency is a divisor below, so it must not be zero.
    const double turns = theta / (2 * std::numbers::pi);
    const double metres = SpeedOfLightMetresPerMicrosecond / freqMHz * turns * vf;
    return {metres, metres / MetresPerFoot, turns * 360, turns};
}

TDesignSolution DesignSolution(const TSectionAngles &angles, const TWorkingValues &in,
                               double freqMHz)
{
    return {angles, SectionLength(angles.Theta2, freqMHz, in.VF1),
            SectionLength(angles.Theta1, freqMHz, in.VF0)};
}

Complex InputReflection(const TWorkingValues &lines, const TDesignSolution &solution, Complex load,
                        double freqMHz)
{
    // The load meets the Z0 section first, so L1 has to be applied before L2.
    const Complex atJunction = ThroughLine(load, lines.Z0, solution.L1.Metres, lines.VF0, freqMHz);
    const Complex zIn = ThroughLine(atJunction, lines.Z1, solution.L2.Metres, lines.VF1, freqMHz);
    return Reflection(zIn, lines.Z0);
}

Complex InputReflection(const TDesignLines &lines, const TDesignSolution &solution, Complex load,
                        double freqMHz)
{
    return InputReflection(LineAt(lines.Z0, freqMHz), LineAt(lines.Z1, freqMHz), solution, load);
}

Complex InputReflection(const TLineAtFrequency &z0, const TLineAtFrequency &z1, const TDesignSolution &solution,
                        Complex load)
{
    const Complex atJunction = ThroughLossyLine(load, z0, solution.L1.Metres);
    const Complex zIn = ThroughLossyLine(atJunction, z1, solution.L2.Metres);
    return Reflection(zIn, z0.Line.Ohms);
}
