#pragma once

// The physical and conventional constants of the calculator, written out
// here and nowhere else.

// The speed of light in metres per microsecond (exact since the metre's 1983
// definition): a wavelength in metres is SpeedOfLight divided by the
// frequency in MHz.
inline constexpr double SpeedOfLight = 299.792458;

// The international foot, in metres (exact, 1959 agreement).
inline constexpr double MetresPerFoot = 0.3048;

// The band looked at around the design frequency: f0 - 25 % to f0 + 25 %.
inline constexpr double SwrSpan = 0.25;
