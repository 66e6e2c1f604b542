#include "calc/band/bandscore.h"

#include "calc/band/feedreflection.h"
#include "calc/core/vectorstate.h"

#include <cmath>
#include <cstddef>
#include <limits>

using namespace BandKernel;

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// The accurate score of one design: each sample turned by its own sine and
// cosine, and the frequency of the worst kept.
TBandScore ScoreOf(const TBandSamples &samples, double z0, double z1, const TBandAngles &angles,
                   double swrLimit)
{
    TBandScore score;
    score.WorstMHz = samples.LowerMHz;
    if (!ValidBandSamples(samples) || !PositiveFinite(z0) || !PositiveFinite(z1) || !Finite(angles.Theta2) ||
        !Finite(angles.Theta1))
        return score;
    const double rho = (z0 - z1) / (z0 + z1);
    const double limit2 = ReflectionSquaredAt(swrLimit);
    double worst2 = -1;
    const auto look = [&](const TBandSample &sample) {
        const Complex g = Reflection(sample.Ohms, z0);
        double v = Infinity;
        if (!Hopeless(g)) {
            const double u = sample.MHz / samples.CentreMHz;
            const double p1 = 2 * angles.Theta1 * u, p2 = 2 * angles.Theta2 * u;
            v = FeedReflectionSquared(g.real(), g.imag(), std::cos(p1), -std::sin(p1), std::cos(p2),
                                      -std::sin(p2), rho);
        }
        if (v > worst2) {
            worst2 = v;
            score.WorstMHz = sample.MHz;
        }
        return v <= limit2;
    };
    double share = 0;
    for (std::size_t k = 0; k < samples.Even.size(); ++k)
        if (look(samples.Even[k]))
            share += TrapezoidWeight(k, samples.Even.size());
    for (const TBandSample &sample : samples.Measured)
        look(sample);
    score.WorstSwr = worst2 >= 0 ? SwrOf(std::sqrt(worst2)) : Infinity;
    score.WorstLossDb = worst2 >= 0 ? MismatchLossDb(worst2) : Infinity;
    score.ShareUnder = share / static_cast<double>(samples.Even.size() - 1);
    return score;
}

} // namespace

TBandScore BandScore(const TBandSamples &samples, const TWorkingValues &lines, const TBandAngles &angles,
                     double swrLimit)
{
    ClearVectorUpperState();
    return ScoreOf(samples, lines.Z0, lines.Z1, angles, swrLimit);
}

TBandAngles BandAnglesOfMetres(const TBandSamples &samples, const TWorkingValues &lines, double l2Metres,
                               double l1Metres)
{
    return {ElectricalLength(l2Metres, lines.VF1, samples.CentreMHz),
            ElectricalLength(l1Metres, lines.VF0, samples.CentreMHz)};
}

TBandScore BandScoreOfMetres(const TBandSamples &samples, const TWorkingValues &lines, double l2Metres,
                             double l1Metres, double swrLimit)
{
    ClearVectorUpperState();
    if (!ValidVelocityFactor(lines.VF0) || !ValidVelocityFactor(lines.VF1))
        return ScoreOf(samples, lines.Z0, lines.Z1, {Infinity, Infinity}, swrLimit);
    return ScoreOf(samples, lines.Z0, lines.Z1, BandAnglesOfMetres(samples, lines, l2Metres, l1Metres), swrLimit);
}

TBandScore BandScoreOfSolution(const TBandSamples &samples, const TWorkingValues &lines,
                               const TDesignSolution &solution, double swrLimit)
{
    return BandScoreOfMetres(samples, lines, solution.L2.Metres, solution.L1.Metres, swrLimit);
}

