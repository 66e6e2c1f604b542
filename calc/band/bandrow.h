#pragma once

// One row of the band design as its views take it, and what its plot draws
// of a row.

#include "calc/band/bandcandidates.h"
#include "calc/band/bandcurves.h"
#include "calc/band/bandloss.h"
#include "calc/band/bandscore.h"
#include "calc/match/solution.h"

#include <optional>

// One of the main window's two solutions on the band, the best pair of
// lengths the search found for a row of cables, or the load with no match at
// all (no sections, no cable: its Score the load's own SWR on the feed line,
// its Loss, where lossy, none in sections and the mismatch loss alone).
struct TBandRow {
    int Solution = -1;     // 0 or 1 for the main window's solutions, -1 for the search's rows
    TBandCable Cable;      // the Z1 line(s); for a solution, the main window's Z1 line
    bool Designed = false; // false for a solution the main window does not have, and for no match
    bool NoMatch = false;  // the load with no match
    TSectionLength L2;     // the Z1 section, next to the feed line
    TSectionLength L1;     // the Z0 section, next to the load
    TBandScore Score;
    // Through the lines' loss, where lossy; none where a line has no figure.
    std::optional<TBandLoss> Loss;
};

// What the band design's plot shows of a row: the span around the band, the
// row's SWR through lossless lines, the main window's solution 1 beside it,
// and with loss the row's SWR through its lines' loss figures.
struct TBandRowCurves {
    TFrequencyRange Span;
    TBandCurve Row;
    TBandCurve Now;
    TBandCurve RowLossy;
};
