#pragma once

#include "calc/cables/coax.h"

#include <array>

// The matched loss of each catalogue line, kept beside the catalogue and
// indexed as it is (row 0 is "User defined").

// A line's matched loss as k1 sqrt(f) + k2 f dB per 100 ft, f in MHz: k1 the
// conductors' skin-effect loss, k2 the dielectric's. Known is false where no
// figure was found, and such a line is computed lossless.
// ReadsLowBelow5MHz marks a figure that falls more than 20 % short of a
// published value at the low end (at 1 to 5 MHz), typically a
// copper-covered-steel centre conductor that the sqrt(f) law cannot follow.
struct TCableLoss {
    bool Known = false;
    double K1 = 0; // dB / 100 ft / sqrt(MHz)
    double K2 = 0; // dB / 100 ft / MHz
    bool ReadsLowBelow5MHz = false;
    bool operator==(const TCableLoss &) const = default;
};

extern const std::array<TCableLoss, CoaxCount> CoaxLossTable;

// The loss figure of the catalogue row at a list's selection index, or
// nullptr when the index is outside the table.
const TCableLoss *CoaxLossAt(int index) noexcept;

// The matched loss k1 sqrt(f) + k2 f in dB per 100 ft at mhz; not a number
// where the figure is not known or mhz is negative.
double MatchedLossDbPer100Ft(const TCableLoss &loss, double mhz) noexcept;
