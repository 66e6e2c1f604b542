/*
 * Scores a two-section match over a set of bands with lossless lines: the worst SWR and where it
 * falls, the worst in each band, the mismatch loss and the share of the width under a limit. The
 * public functions reduce their input to a set of bands and two electrical angles at the lowest
 * band's centre, and one routine does the scoring. Lengths in metres become angles through the
 * velocity factors first. Input that cannot be scored still gets one infinite SWR per band, so the
 * list matches the set.
 */
#include "calc/band/bandscore.h"

#include "calc/band/feedreflection.h"
#include "calc/core/vectorstate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

using namespace BandKernel;

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// The accurate score of one design: each sample turned by its own sine and
// cosine, and the frequency of the worst kept.
TBandScore ScoreOf(const TBandSet &set, double z0, double z1, const TBandAngles &angles, double swrLimit)
{
    TBandScore score;
    score.WorstMHz = set.Bands.empty() ? 0 : set.Bands.front().LowerMHz;
    if (!ValidBandSet(set) || !PositiveFinite(z0) || !PositiveFinite(z1) || !Finite(angles.Theta2) ||
        !Finite(angles.Theta1)) {
        score.BandWorstSwr.assign(set.Bands.size(), Infinity);
        return score;
    }
    // The reflection coefficient at the step between the two line impedances: 50 and 75 ohms give
    // -25 / 125 = -0.2.
    const double rho = (z0 - z1) / (z0 + z1);
    // Squared magnitudes are compared throughout, which saves a square root at each sample.
    const double limit2 = ReflectionSquaredAt(swrLimit);
    const double reference = set.ReferenceMHz(), total = set.TotalWidthMHz();
    // Starts below any squared magnitude, so that even a perfect match of 0 records its frequency.
    double worst2 = -1, share = 0;
    for (const TBandSamples &samples : set.Bands) {
        double bandWorst2 = -1;
        const auto look = [&](const TBandSample &sample) {
            const Complex g = Reflection(sample.Ohms, z0);
            double v = Infinity;
            if (!Hopeless(g)) {
                // The angles are given at the reference frequency and grow in proportion to
                // frequency: at twice the reference, a quarter-wave section turns as a half-wave
                // one.
                const double u = sample.MHz / reference;
                // Doubled because the reflected wave crosses each section twice. The negated sines
                // below make the turn a delay.
                const double p1 = 2 * angles.Theta1 * u, p2 = 2 * angles.Theta2 * u;
                v = FeedReflectionSquared(g.real(), g.imag(), std::cos(p1), -std::sin(p1), std::cos(p2),
                                          -std::sin(p2), rho);
            }
            if (v > worst2) {
                worst2 = v;
                score.WorstMHz = sample.MHz;
            }
            // With v as the second argument, std::max keeps the old worst when v is not a number.
            bandWorst2 = std::max(bandWorst2, v);
            return v <= limit2;
        };
        // Only the even samples count towards the share, since the trapezoid rule here relies on
        // equal spacing. The measured ones can still raise the worst.
        double under = 0;
        for (std::size_t k = 0; k < samples.Even.size(); ++k)
            if (look(samples.Even[k]))
                under += TrapezoidWeight(k, samples.Even.size());
        for (const TBandSample &sample : samples.Measured)
            look(sample);
        score.BandWorstSwr.push_back(bandWorst2 >= 0 ? SwrOf(std::sqrt(bandWorst2)) : Infinity);
        // Each band's share counts by its width.
        share += under / static_cast<double>(samples.Even.size() - 1) *
                 ((samples.UpperMHz - samples.LowerMHz) / total);
    }
    // A worst still at -1 means no sample gave a usable number, which reads as infinite.
    score.WorstSwr = worst2 >= 0 ? SwrOf(std::sqrt(worst2)) : Infinity;
    score.WorstLossDb = worst2 >= 0 ? MismatchLossDb(worst2) : Infinity;
    score.ShareUnder = share;
    return score;
}

} // namespace

TBandScore BandScore(const TBandSet &set, const TWorkingValues &lines, const TBandAngles &angles, double swrLimit)
{
    ClearVectorUpperState();
    return ScoreOf(set, lines.Z0, lines.Z1, angles, swrLimit);
}

TBandScore BandScore(const TBandSamples &samples, const TWorkingValues &lines, const TBandAngles &angles,
                     double swrLimit)
{
    return BandScore(BandSetOf(samples), lines, angles, swrLimit);
}

TBandAngles BandAnglesOfMetres(const TBandSet &set, const TWorkingValues &lines, double l2Metres, double l1Metres)
{
    const double reference = set.ReferenceMHz();
    // The l2 section is made of the Z1 line and the l1 section of the Z0 line, hence the crossed
    // numbering of the velocity factors.
    return {ElectricalLength(l2Metres, lines.VF1, reference), ElectricalLength(l1Metres, lines.VF0, reference)};
}

TBandScore BandScoreOfMetres(const TBandSet &set, const TWorkingValues &lines, double l2Metres, double l1Metres,
                             double swrLimit)
{
    ClearVectorUpperState();
    // Infinite angles make ScoreOf() reject the design, so a bad velocity factor gets the same
    // answer as any other unusable input.
    if (!ValidVelocityFactor(lines.VF0) || !ValidVelocityFactor(lines.VF1))
        return ScoreOf(set, lines.Z0, lines.Z1, {Infinity, Infinity}, swrLimit);
    return ScoreOf(set, lines.Z0, lines.Z1, BandAnglesOfMetres(set, lines, l2Metres, l1Metres), swrLimit);
}

TBandScore BandScoreOfMetres(const TBandSamples &samples, const TWorkingValues &lines, double l2Metres,
                             double l1Metres, double swrLimit)
{
    return BandScoreOfMetres(BandSetOf(samples), lines, l2Metres, l1Metres, swrLimit);
}

TBandScore BandScoreOfSolution(const TBandSet &set, const TWorkingValues &lines, const TDesignSolution &solution,
                               double swrLimit)
{
    return BandScoreOfMetres(set, lines, solution.L2.Metres, solution.L1.Metres, swrLimit);
}

TBandScore BandScoreOfSolution(const TBandSamples &samples, const TWorkingValues &lines,
                               const TDesignSolution &solution, double swrLimit)
{
    return BandScoreOfSolution(BandSetOf(samples), lines, solution, swrLimit);
}
