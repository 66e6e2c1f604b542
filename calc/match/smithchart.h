#pragma once

#include "calc/match/solution.h"
#include "calc/match/seriessection.h"
#include "calc/core/rf.h"

#include <optional>
#include <vector>

// The match as a Smith chart shows it. Every point is a reflection coefficient
// normalised to the Z0 line, Gamma = (Z - Z0) / (Z + Z0), so the chart's
// centre is a match and its rim the lossless impedances.

// A circle in the Gamma plane.
struct TSmithCircle {
    Complex Centre;
    double Radius = 0;
};

// The fewest and the most points an arc is drawn with: a caller asking for
// points by the device pixel cannot make the path unbounded.
inline constexpr int MinArcPoints = 2;
inline constexpr int MaxArcPoints = 1 << 16;

// One way of matching, from the load to the feed line at the design frequency.
struct TSmithPath {
    Complex Load;      // Gamma of the load
    Complex Junction;  // where the Z0 section meets the Z1 section
    Complex Input;     // the end, at the centre when the angles match the load
    // Along the Z0 section from the load to the junction: Gamma_L e^{-j2phi},
    // phi from 0 to theta1, clockwise about the centre (toward the generator).
    std::vector<Complex> FirstArc;
    // Along the Z1 section from the junction to the input, on the Z0 chart.
    std::vector<Complex> SecondArc;
};

// The path of one solution for a load (ohms) between lines of Z0 and Z1 ohms,
// with each arc drawn with the given number of points (clamped to
// [MinArcPoints, MaxArcPoints]). Nothing when the impedances are not positive
// and finite or the load is not passive (|Gamma_L| > 1) or not finite.
std::optional<TSmithPath> SolutionPath(Complex load, double z0, double z1, const TSectionAngles &angles,
                                       int firstPoints, int secondPoints);

// The path of one solution at mhz through lines that may lose: the
// impedance along each section, from the load to the junction and on to the
// input, each arc sampled at the given number of points (clamped as above),
// on the chart of the Z0 line's nominal impedance. A lossy section's path
// spirals in towards its own characteristic impedance. Where neither line
// has a loss figure, the same path as SolutionPath() of the solution's
// angles. Nothing for a load or lines SolutionPath() would not take.
std::optional<TSmithPath> LossySolutionPath(Complex load, const TDesignLines &lines,
                                            const TDesignSolution &solution, double mhz, int firstPoints,
                                            int secondPoints);

// The circle, on the Z0 chart, of the impedances whose reflection coefficient
// against a line of zc ohms has magnitude rho (0 <= rho <= 1): a line of zc
// turns an impedance along it. Nothing for impedances that are not positive
// and finite or rho outside [0, 1].
std::optional<TSmithCircle> ConstantReflectionCircle(double z0, double zc, double rho);

// What a refused design draws: the circle the Z0 section turns the load along
// (centre 0, radius |Gamma_L|) and the circle of impedances that a Z1 section
// carries into the centre.
struct TRefusalCircles {
    TSmithCircle Load;
    TSmithCircle Matchable;
};
std::optional<TRefusalCircles> RefusalCircles(Complex load, double z0, double z1);

// A point of the chart read as an impedance.
struct TSmithReading {
    Complex Normalised;   // z = r + jx = Z / Z0
    Complex Ohms;         // Z
    double Magnitude = 0; // |Gamma|
    double AngleDegrees = 0; // arg Gamma, in (-180, 180]
    double Swr = 1;       // (1 + |Gamma|) / (1 - |Gamma|)
};

// The reading of a point strictly inside the unit circle, nothing elsewhere
// (the rim would read an infinite SWR) or for a Z0 that is not positive.
std::optional<TSmithReading> SmithReading(Complex gamma, double z0);
