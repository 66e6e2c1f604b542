#pragma once

// The Z1 lines a band design tries: every catalogue cable, or one line alone,
// grouped so that one search serves every cable it can. Through lossless
// lines a design is fixed by the Z1 impedance and the electrical lengths, so
// cables of one impedance share a search and differ only in metres. Through
// lossy lines the velocity factor and the loss figure count as well: cables
// share a search only where all three are the same.

#include "calc/cables/linechoice.h"

#include <optional>
#include <vector>

// One result row: the lines of one impedance and one velocity factor.
struct TBandCable {
    double Z1 = 0;
    double VF1 = 0;
    // Catalogue rows in catalogue order; or the one line of the user's own
    // ("User defined", or a measured cable), which never shares a row.
    std::vector<TLineChoice> Lines;
    bool operator==(const TBandCable &) const = default;
};

// Whether a row is the user's own line rather than catalogue cables.
inline bool OwnLine(const TBandCable &cable)
{
    return !cable.Lines.empty() && cable.Lines.front().Source != TLineSource::Catalogue;
}

// The cables one search serves: every cable of one impedance, searched
// lossless; or, where Loss is known, the cables of one impedance, velocity
// factor and loss figure (one row, VF1 theirs), searched through their loss.
struct TBandCableGroup {
    double Z1 = 0;
    std::vector<TBandCable> Cables;
    double VF1 = 0;   // where Loss is known
    TCableLoss Loss;  // not known: a lossless search
    bool operator==(const TBandCableGroup &) const = default;
};

// The group's line for a lossy search: Z1, VF1 and the loss figure.
inline TLine GroupLine(const TBandCableGroup &group)
{
    return {group.Z1, group.VF1, group.Loss};
}

struct TBandCandidates {
    std::vector<TBandCableGroup> Groups; // in increasing impedance
    // Lines of the Z0 line's own impedance: a section of them is more Z0
    // line and transforms nothing, so they are not searched. Catalogue rows
    // in order, then the user's own line.
    std::vector<TLineChoice> SameAsZ0;
    bool operator==(const TBandCandidates &) const = default;
};

// A line as a row of its own.
TBandCable BandCable(const TLineChoice &line);

// Every catalogue cable (row 0, the sentinel, left out), grouped by impedance
// and by velocity factor, and optionally a line of the user's own besides.
TBandCandidates CatalogueCandidates(double z0Ohms, const std::optional<TLineChoice> &ownLine = {});

// One line alone.
TBandCandidates SingleCandidate(double z0Ohms, const TLineChoice &line);

// The same candidates for a search through the lines' loss: every row's
// lines with a loss figure parted by figure, each figure a group (and a row)
// of its own; the lines without one stay in a lossless group of their
// impedance, as before. The rows keep their lines' order.
TBandCandidates SplitByLossFigure(const TBandCandidates &candidates);
