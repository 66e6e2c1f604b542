#pragma once

// What the band search shares with its views of the bands (lossless in
// losslessview.h, lossy in lossyview.h): the key it compares designs by, and
// the grid over both lengths that a view fills a strip at a time.

#include "calc/band/bandload.h"
#include "calc/band/bandsearch.h"
#include "calc/band/feedreflection.h"
#include "calc/core/constants.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <numbers>
#include <vector>

namespace BandSearch {

// What the search compares designs by: the worst |Gamma|^2 over the samples
// the sections can do something for, and the share under the limit.
struct TKey {
    double Worst2 = std::numeric_limits<double>::infinity();
    double Share = 0; // in intervals of the first band's even samples, not yet divided by their number
    // The share with each crossing of the limit placed between its two
    // samples by linear interpolation of |Gamma|^2: it has no steps, so a
    // simplex can climb it to where the share's best steps are.
    double Smooth = 0;
};

// What designs are ranked by: the goals, and the smooth share on the way to
// the second.
enum class TOrder { Worst, Share, SmoothShare };

inline TOrder OrderOf(TBandGoal goal)
{
    return goal == TBandGoal::MostUnderLimit ? TOrder::Share : TOrder::Worst;
}

inline bool Better(const TKey &a, const TKey &b, TOrder order)
{
    switch (order) {
    case TOrder::Worst:
        if (a.Worst2 != b.Worst2)
            return a.Worst2 < b.Worst2;
        return a.Share > b.Share;
    case TOrder::Share:
        if (a.Share != b.Share)
            return a.Share > b.Share;
        break;
    case TOrder::SmoothShare:
        if (a.Smooth != b.Smooth)
            return a.Smooth > b.Smooth;
        break;
    }
    return a.Worst2 < b.Worst2;
}

// The grid over both lengths: cell (i, m) is Theta1 = i Step, Theta2 = m Step.
// It is held a strip of rows at a time, rows From to From + Rows, cell (i, m)
// at [(i - From) Width + m]: the whole grid where it fits in
// BandTuning::GridBytes. Rows are padded to an even Width: the inner loop
// takes two cells at a time, which the compiler packs into one vector
// operation.
struct TGrid {
    std::size_t Size = 0; // cells along each length
    std::size_t Width = 0;
    double Step = 0;
    std::size_t From = 0, Rows = 0;
    std::vector<double> Worst2;
    std::vector<double> Share;
};

// How many of each band's even samples the grid steps over: all of one
// band's, every GridSampleStride-th of several.
inline std::size_t GridStride(const TBandSet &set)
{
    return set.Bands.size() > 1 ? static_cast<std::size_t>(BandTuning::GridSampleStride) : 1;
}

// The longest section the search looks at, in radians at the reference:
// the settings' wavelengths held between ShortestLongest and LongestLongest,
// a figure that is not a number taken as the shortest.
inline double LongestRadians(double wavelengths)
{
    const double held = wavelengths >= BandTuning::ShortestLongest
                            ? std::min(wavelengths, BandTuning::LongestLongest)
                            : BandTuning::ShortestLongest;
    return 2 * std::numbers::pi * held;
}

// |Gamma|^2 at the SWR limit, a hair inside it: refining the worst SWR
// within the best share drives a sample onto the limit, and the final
// score, worked out with sines and cosines of its own, must still find it
// under.
inline double SearchLimit2(double swrLimit)
{
    return BandKernel::ReflectionSquaredAt(swrLimit) * (1 - BandTuning::LimitMargin);
}

} // namespace BandSearch
