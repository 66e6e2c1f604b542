#include "calc/band/bandloss.h"

#include "calc/cables/lossyline.h"
#include "calc/core/vectorstate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

TBandLoss BandLossOf(const TBandSamples &samples, const TDesignLines &lines, double l2Metres, double l1Metres)
{
    ClearVectorUpperState();
    TBandLoss loss;
    loss.WorstMHz = samples.LowerMHz;
    if (!ValidBandSamples(samples))
        return loss;
    double worst = 0;
    const auto look = [&](const TBandSample &sample) {
        const TMatchAtFrequency match = LossyMatch(lines.Z0, lines.Z1, l2Metres, l1Metres, sample.Ohms, sample.MHz);
        // A reflection with no standing-wave ratio to speak of reads as infinite.
        const double swr = std::isnan(match.Swr) ? std::numeric_limits<double>::infinity() : match.Swr;
        if (swr > worst) {
            worst = swr;
            loss.WorstMHz = sample.MHz;
        }
    };
    for (const TBandSample &sample : samples.Even)
        look(sample);
    for (const TBandSample &sample : samples.Measured)
        look(sample);
    loss.WorstSwr = worst;
    // The middle one of an odd number of evenly spaced samples is the centre.
    const TBandSample &centre = samples.Even[samples.Even.size() / 2];
    const double db = LossyMatch(lines.Z0, lines.Z1, l2Metres, l1Metres, centre.Ohms, centre.MHz).LossDb;
    if (!std::isnan(db))
        loss.CentreLossDb = db;
    return loss;
}

std::vector<TBandDesignRow> SplitByLoss(const std::vector<TBandDesignRow> &rows)
{
    std::vector<TBandDesignRow> split;
    split.reserve(rows.size());
    for (const TBandDesignRow &row : rows) {
        const std::size_t first = split.size();
        for (const TLineChoice &line : row.Cable.Lines) {
            const auto same = std::find_if(split.begin() + static_cast<std::ptrdiff_t>(first), split.end(),
                                           [&](const TBandDesignRow &r) {
                                               return r.Cable.Lines.front().Line.Loss == line.Line.Loss;
                                           });
            if (same != split.end()) {
                same->Cable.Lines.push_back(line);
            } else {
                TBandDesignRow part = row;
                part.Cable.Lines = {line};
                split.push_back(part);
            }
        }
    }
    return split;
}
