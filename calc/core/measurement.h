#pragma once

// A measured one-port: the reflection of a load over a sweep, as a vector
// network analyser or an antenna analyser gives it.

#include <complex>
#include <vector>

// One frequency of a sweep: the frequency in MHz and the reflection
// coefficient of the load against the measurement's reference resistance.
struct TMeasuredPoint {
    double MHz = 0;
    std::complex<double> Gamma;
};

// A sweep, its points in strictly increasing frequency.
struct TMeasurement {
    double ReferenceOhms = 50;
    std::vector<TMeasuredPoint> Points;
};
