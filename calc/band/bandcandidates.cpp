#include "calc/band/bandcandidates.h"

#include "calc/core/constants.h"

#include <algorithm>
#include <cmath>

namespace {

bool SameImpedance(double a, double b)
{
    return std::abs(a - b) <= BandTuning::ImpedanceTolerance * std::max(std::abs(a), std::abs(b));
}

// The line added to its impedance's group: a catalogue cable to the row of
// its velocity factor where a catalogue cable has that row, else as a row of
// its own.
void AddCable(TBandCandidates &candidates, const TLineChoice &line)
{
    const TBandCable cable = BandCable(line);
    auto group = std::find_if(candidates.Groups.begin(), candidates.Groups.end(),
                              [&](const TBandCableGroup &g) { return g.Z1 == cable.Z1; });
    if (group == candidates.Groups.end()) {
        const auto at = std::find_if(candidates.Groups.begin(), candidates.Groups.end(),
                                     [&](const TBandCableGroup &g) { return g.Z1 > cable.Z1; });
        group = candidates.Groups.insert(at, TBandCableGroup{cable.Z1, {}});
    }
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
