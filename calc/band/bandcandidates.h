#pragma once

// The Z1 lines a band design tries: every catalogue cable, or one line alone,
// grouped so that one search serves every cable it can. Through lossless
// lines a design is fixed by the Z1 impedance and the electrical lengths, so
// cables of one impedance share a search and differ only in metres.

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

// The cables of one impedance: one search serves them all.
struct TBandCableGroup {
    double Z1 = 0;
    std::vector<TBandCable> Cables;
    bool operator==(const TBandCableGroup &) const = default;
};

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
