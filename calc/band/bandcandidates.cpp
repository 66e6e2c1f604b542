/*
 * Sorts lines into the groups a band search works through. Each line first passes the impedance
 * test in AddCandidate(), which sends it either to SameAsZ0 or through AddCable() into a row of a
 * group. SplitByLossFigure() then takes such a set and builds a second one from it, leaving its
 * argument unchanged. Nothing is kept between calls, so the order in which lines are added alone
 * decides the order within rows.
 */
#include "calc/band/bandcandidates.h"

#include "calc/core/constants.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

bool SameImpedance(double a, double b)
{
    // The tolerance scales with the larger magnitude, so swapping the arguments changes nothing;
    // two zeros match, and a NaN matches nothing.
    return std::abs(a - b) <= BandTuning::ImpedanceTolerance * std::max(std::abs(a), std::abs(b));
}

// The line added to its impedance's group: a catalogue cable to the row of
// its velocity factor where a catalogue cable has that row, else as a row of
// its own.
void AddCable(TBandCandidates &candidates, const TLineChoice &line)
{
    const TBandCable cable = BandCable(line);
    // Equality here is exact, unlike the Z0 test: lines of 75 and 75.1 ohms get two groups.
    auto group = std::find_if(candidates.Groups.begin(), candidates.Groups.end(),
                              [&](const TBandCableGroup &g) { return g.Z1 == cable.Z1; });
    if (group == candidates.Groups.end()) {
        // Inserting before the first larger impedance keeps Groups sorted without a later sort.
        // The iterator insert() returns must replace the old one, which the insertion invalidates.
        const auto at = std::find_if(candidates.Groups.begin(), candidates.Groups.end(),
                                     [&](const TBandCableGroup &g) { return g.Z1 > cable.Z1; });
        group = candidates.Groups.insert(at, TBandCableGroup{cable.Z1, {}, 0, {}});
    }
    // Both sides are checked, so a user's line neither joins a catalogue row nor takes a catalogue
    // line into its own. Catalogue lines of one impedance with factors 0.66, 0.82 and 0.66 make
    // two rows, the first holding two lines.
    if (!OwnLine(cable))
        for (TBandCable &row : group->Cables)
            if (!OwnLine(row) && row.VF1 == cable.VF1) {
                row.Lines.push_back(line);
                return;
            }
    group->Cables.push_back(cable);
}

void AddCandidate(TBandCandidates &candidates, double z0Ohms, const TLineChoice &line)
{
    if (SameImpedance(line.Line.Ohms, z0Ohms))
        candidates.SameAsZ0.push_back(line);
    else
        AddCable(candidates, line);
}

} // namespace

TBandCable BandCable(const TLineChoice &line)
{
    return {line.Line.Ohms, line.Line.VelocityFactor, {line}};
}

TBandCandidates CatalogueCandidates(double z0Ohms, const std::optional<TLineChoice> &ownLine)
{
    TBandCandidates candidates;
    for (int index = 1; index < CoaxCount; ++index)
        if (const std::optional<TLineChoice> line = CatalogueLine(index))
            AddCandidate(candidates, z0Ohms, *line);
    // Added last, so it follows the catalogue lines in SameAsZ0 and in its group's rows.
    if (ownLine)
        AddCandidate(candidates, z0Ohms, *ownLine);
    return candidates;
}

TBandCandidates SingleCandidate(double z0Ohms, const TLineChoice &line)
{
    TBandCandidates candidates;
    AddCandidate(candidates, z0Ohms, line);
    return candidates;
}

TBandCandidates SplitByLossFigure(const TBandCandidates &candidates)
{
    TBandCandidates split;
    split.SameAsZ0 = candidates.SameAsZ0;
    for (const TBandCableGroup &group : candidates.Groups) {
        TBandCableGroup lossless{group.Z1, {}, 0, {}};
        std::vector<TBandCableGroup> lossy;
        for (const TBandCable &cable : group.Cables) {
            TBandCable unknown{cable.Z1, cable.VF1, {}};
            // Marks where this row's groups begin, so that lines with equal loss but from
            // different rows stay apart. It is an index because push_back() may reallocate and
            // invalidate an iterator.
            const std::size_t first = lossy.size();
            for (const TLineChoice &line : cable.Lines) {
                if (!line.Line.Loss.Known) {
                    unknown.Lines.push_back(line);
                    continue;
                }
                const auto same = std::find_if(lossy.begin() + static_cast<std::ptrdiff_t>(first), lossy.end(),
                                               [&](const TBandCableGroup &g) { return g.Loss == line.Line.Loss; });
                // Each lossy group is created with one row, so front() exists. Lines with figures
                // p, none, q, p give groups of two lines for p and one for q, and leave one in
                // `unknown`.
                if (same != lossy.end())
                    same->Cables.front().Lines.push_back(line);
                else
                    lossy.push_back({group.Z1, {{cable.Z1, cable.VF1, {line}}}, cable.VF1, line.Line.Loss});
            }
            if (!unknown.Lines.empty())
                lossless.Cables.push_back(unknown);
        }
        // The lossless group goes ahead of the lossy ones of the same impedance, so Groups stays
        // in non-decreasing Z1.
        if (!lossless.Cables.empty())
            split.Groups.push_back(lossless);
        split.Groups.insert(split.Groups.end(), lossy.begin(), lossy.end());
    }
    return split;
}
