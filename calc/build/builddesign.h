#pragma once

// One design taken to the bench: both lines as values, both lengths, the
// load it was made for, the band (or the bands) it is to serve and where it
// came from. A plain value, kept as it was whatever the design in use does
// next.

#include "calc/band/bandpresets.h"
#include "calc/cables/linechoice.h"
#include "calc/core/constants.h"
#include "calc/core/frequencies.h"
#include "calc/core/measurement.h"
#include "calc/core/rf.h"
#include "calc/load/feedline.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where a design was taken from.
enum class TBuildSource {
    BandDesign, // a row of the band design
    Details,    // a solution of the design details
    MainWindow, // solution 1 of the main window's design
};

struct TBuildOrigin {
    TBuildSource Source = TBuildSource::MainWindow;
    // The main window's solution (0 or 1) the design is; -1 for a row the
    // band design's search found.
    int Solution = 0;
    // The frequency the main window's solution was worked out for.
    double FreqMHz = 0;
    // BandDesign: the preset the band was, none for a band of the user's own.
    std::optional<int> Preset;
    // BandDesign: the row's other lines, which share its lengths (the
    // design is built with the row's first).
    std::vector<TLineChoice> OtherLines;
};

// The load: a measurement (named by its file), or a typed impedance held
// constant across the band. Where the measurement was taken through a feed
// line, Measurement is the load at the feed point and FeedLine the line
// taken out of it, which a sweep of the built match taken through it needs
// taken out too.
struct TBuildLoad {
    std::shared_ptr<const TMeasurement> Measurement;
    std::string MeasurementName;
    Complex Typed;
    std::shared_ptr<const TFeedPoint> FeedLine;
};

struct TBuildDesign {
    // The feed line, also the section next to the load; and the section
    // next to the feed line.
    TLineChoice Z0Line;
    TLineChoice Z1Line;
    double L2Metres = 0; // the Z1 section
    double L1Metres = 0; // the Z0 section
    TBuildLoad Load;
    TFrequencyRange Band;
    // A design for several bands at once: each band, in increasing
    // frequency (Band is then the lowest's lower edge to the highest's
    // upper). Empty for a design of one band.
    std::vector<TChosenBand> Bands;
    double SwrLimit = BuildTuning::SwrLimit;
    TBuildOrigin Origin;
};
