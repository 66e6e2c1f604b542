#pragma once

#include <complex>

// Lossless transmission lines, in SI units except where named.

using Complex = std::complex<double>;

// The impedance seen through `metres` of a lossless line of impedance zc and
// velocity factor vf at freqMHz, looking towards `load` (ohms).
Complex ThroughLine(Complex load, double zc, double metres, double vf, double freqMHz);

// The impedance seen through an electrical length theta (radians) of a
// lossless line of impedance zc.
Complex ThroughAngle(Complex load, double zc, double theta);

// The reflection coefficient of an impedance on a line of impedance zc, and back.
Complex Reflection(Complex z, double zc);
Complex ImpedanceOf(Complex gamma, double zc);
