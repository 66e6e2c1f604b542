#pragma once

// The best match any lossless network could give a measured load over a
// band: the Bode-Fano limit, with the load's Q estimated from its measured
// impedance around the band's centre.

#include "calc/core/measurement.h"

// Whether the limit applies, and why not.
enum class TBodeFanoCase {
    Applies,
    TypedLoad,    // a typed load is one impedance, with no slope to take a Q from
    EmptyBand,    // the lower edge is not below the upper, or an edge is not a positive frequency
    OutsideSpan,  // the band's centre lies outside the measurement
    TooFewPoints, // fewer than three measured points with a finite load to take a slope from
    NoResistance, // R at the centre is not above 0
    LowQ,         // Q is below 2: the load is too broad for a single-resonance estimate
    WideBand,     // the fractional bandwidth B is above 0.3
    NoFiniteLimit, // Q is not a finite number, or so large that the limit's SWR is not finite (a load
                   // all but open or shorted): Q is 0 where it is not finite
};

struct TBodeFano {
    TBodeFanoCase Case = TBodeFanoCase::TypedLoad;
    double CentreMHz = 0;
    double FractionalBandwidth = 0; // B = (upper - lower) / centre
    double ROhms = 0;               // the load at the centre, from the fitted lines
    double XOhms = 0;
    double Q = 0;                   // 0 where R is not above 0 or Q is not finite
    // Where the limit applies: the least |Gamma| that holds across the whole
    // band, and its SWR, both finite.
    double MinReflection = 0;
    double MinSwr = 1;
};

// Lines that bound the limit's estimate, in the order they are checked.
namespace BodeFanoTuning {
inline constexpr double LowestQ = 2;
inline constexpr double WidestBand = 0.3;
// The fit takes the measured points within this fraction of the band's width
// either side of the centre (the middle fifth), or else the three nearest.
inline constexpr double FitHalfWidth = 0.1;
inline constexpr int FitPoints = 3;
} // namespace BodeFanoTuning

// The limit for a measured load over lowerMHz to upperMHz. The numbers are
// filled in as far as they can be worked out, whether or not it applies.
TBodeFano BodeFanoLimit(const TMeasurement &measurement, double lowerMHz, double upperMHz);

// A typed load: never applies (TypedLoad), with the band's centre and B.
TBodeFano BodeFanoLimitTyped(double lowerMHz, double upperMHz);
