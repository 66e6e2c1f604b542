#include "calc/band/bandloss.h"

#include "calc/band/feedreflection.h"
#include "calc/cables/lossyline.h"
#include "calc/core/vectorstate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

TBandLoss BandLossOf(const TBandSet &set, const TDesignLines &lines, double l2Metres, double l1Metres,
                     double swrLimit)
{
    ClearVectorUpperState();
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    TBandLoss loss;
    if (!ValidBandSet(set)) {
        loss.WorstMHz = set.Bands.empty() ? 0 : set.Bands.front().LowerMHz;
        loss.BandWorstSwr.assign(set.Bands.size(), Infinity);
        return loss;
    }
    loss.WorstMHz = set.Bands.front().LowerMHz;
    const double total = set.TotalWidthMHz();
    double worst = 0, worstLoss = 0, share = 0;
    bool lossKnown = true;
    for (const TBandSamples &samples : set.Bands) {
        double bandWorst = 0;
        const auto look = [&](const TBandSample &sample) {
            const TMatchAtFrequency match =
                LossyMatch(lines.Z0, lines.Z1, l2Metres, l1Metres, sample.Ohms, sample.MHz);
            // A reflection with no standing-wave ratio to speak of reads as infinite.
            const double swr = std::isnan(match.Swr) ? Infinity : match.Swr;
            if (swr > worst) {
                worst = swr;
                loss.WorstMHz = sample.MHz;
            }
            bandWorst = std::max(bandWorst, swr);
            // The power into the match is the available power less the
            // mismatch loss, and the load has the sections' loss less again.
            const double lost = match.LossDb + MismatchLossDb(std::norm(match.InputReflection));
            if (std::isnan(lost))
                lossKnown = false;
            else
                worstLoss = std::max(worstLoss, lost);
            return swr <= swrLimit;
        };
        double under = 0;
        for (std::size_t k = 0; k < samples.Even.size(); ++k)
            if (look(samples.Even[k]))
                under += BandKernel::TrapezoidWeight(k, samples.Even.size());
        for (const TBandSample &sample : samples.Measured)
            look(sample);
        loss.BandWorstSwr.push_back(bandWorst);
        // Each band's share counts by its width.
        share += under / static_cast<double>(samples.Even.size() - 1) *
                 ((samples.UpperMHz - samples.LowerMHz) / total);
    }
    loss.WorstSwr = worst;
    loss.ShareUnder = share;
    if (lossKnown)
        loss.WorstLossDb = worstLoss;
    // The middle one of an odd number of evenly spaced samples is the centre:
    // the lowest band's, where the lengths are given.
    const std::vector<TBandSample> &lowest = set.Bands.front().Even;
    const TBandSample &centre = lowest[lowest.size() / 2];
    const double db = LossyMatch(lines.Z0, lines.Z1, l2Metres, l1Metres, centre.Ohms, centre.MHz).LossDb;
    if (!std::isnan(db))
        loss.CentreLossDb = db;
    return loss;
}

TBandLoss BandLossOf(const TBandSamples &samples, const TDesignLines &lines, double l2Metres, double l1Metres,
                     double swrLimit)
{
    return BandLossOf(BandSetOf(samples), lines, l2Metres, l1Metres, swrLimit);
}
