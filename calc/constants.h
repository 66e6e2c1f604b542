#pragma once

// The physical and conventional constants of the calculator, and the tuning
// of its numerical methods, written out here and nowhere else.

// The speed of light in metres per microsecond (exact since the metre's 1983
// definition): a wavelength in metres is SpeedOfLight divided by the
// frequency in MHz.
inline constexpr double SpeedOfLight = 299.792458;

// The international foot, in metres (exact, 1959 agreement).
inline constexpr double MetresPerFoot = 0.3048;

// The band looked at around the design frequency: f0 - 25 % to f0 + 25 %.
inline constexpr double SwrSpan = 0.25;

// How finely the numbers are taken: tolerances, step counts and sample counts.
namespace Tuning {

// Two frequencies closer than this fraction of the larger are the same one:
// a point read from a GHz file is found again at its MHz value.
inline constexpr double FrequencyTolerance = 1e-9;

// A section within this fraction of a half wave of a whole number of half
// waves is none at all: the rounding of atan2 and fmod must not turn "no
// section" into half a wave.
inline constexpr double WholeHalfWaves = 1e-9;

// The SWR at which a band ends, the scan for its edges in steps of f0 / 1000,
// and the resolution the edges are then found to by bisection.
inline constexpr double BandSwr = 2;
inline constexpr int BandStepsPerF0 = 1000;
inline constexpr double BandResolutionMHz = 0.0005;

// Evenly spaced frequencies of a curve across the span for a typed load: a
// step of f0 / 400 shows the curve smooth at any size.
inline constexpr int CurvePoints = 201;

} // namespace Tuning
