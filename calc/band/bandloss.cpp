#include "calc/band/bandloss.h"

#include "calc/band/feedreflection.h"
#include "calc/cables/lossyline.h"
#include "calc/core/vectorstate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

TBandLoss BandLossOf(const TBandSamples &samples, const TDesignLines &lines, double l2Metres, double l1Metres,
                     double swrLimit)
{
    ClearVectorUpperState();
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    TBandLoss loss;
    loss.WorstMHz = samples.LowerMHz;
    if (!ValidBandSamples(samples))
        return loss;
    double worst = 0, worstLoss = 0;
    bool lossKnown = true;
    const auto look = [&](const TBandSample &sample) {
        const TMatchAtFrequency match = LossyMatch(lines.Z0, lines.Z1, l2Metres, l1Metres, sample.Ohms, sample.MHz);
        // A reflection with no standing-wave ratio to speak of reads as infinite.
        const double swr = std::isnan(match.Swr) ? Infinity : match.Swr;
        if (swr > worst) {
            worst = swr;
            loss.WorstMHz = sample.MHz;
        }
        // The power into the match is the available power less the mismatch
        // loss, and the load has the sections' loss less again.
        const double total = match.LossDb + MismatchLossDb(std::norm(match.InputReflection));
        if (std::isnan(total))
            lossKnown = false;
        else
            worstLoss = std::max(worstLoss, total);
        return swr <= swrLimit;
    };
    double share = 0;
    for (std::size_t k = 0; k < samples.Even.size(); ++k)
        if (look(samples.Even[k]))
            share += BandKernel::TrapezoidWeight(k, samples.Even.size());
    for (const TBandSample &sample : samples.Measured)
        look(sample);
    loss.WorstSwr = worst;
    loss.ShareUnder = share / static_cast<double>(samples.Even.size() - 1);
    if (lossKnown)
        loss.WorstLossDb = worstLoss;
    // The middle one of an odd number of evenly spaced samples is the centre.
    const TBandSample &centre = samples.Even[samples.Even.size() / 2];
    const double db = LossyMatch(lines.Z0, lines.Z1, l2Metres, l1Metres, centre.Ohms, centre.MHz).LossDb;
    if (!std::isnan(db))
        loss.CentreLossDb = db;
    return loss;
}
