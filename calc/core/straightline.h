#pragma once
// The least-squares straight line y = a + b x, from sums about the means
// (any statistics text: b = Sxy / Sxx, a = mean y - b mean x).

#include <cstddef>
#include <vector>

struct TStraightLine {
    double Intercept = 0; // a, the line's value at x = 0
    double Slope = 0;     // b; 0 where x holds fewer than two different values
};

inline TStraightLine FitStraightLine(const std::vector<double> &x, const std::vector<double> &y)
{
    const double n = static_cast<double>(x.size());
    double meanX = 0, meanY = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        meanX += x[k] / n;
        meanY += y[k] / n;
    }
    double sxx = 0, sxy = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        sxx += (x[k] - meanX) * (x[k] - meanX);
        sxy += (x[k] - meanX) * (y[k] - meanY);
    }
    const double slope = sxx > 0 ? sxy / sxx : 0;
    return {meanY - slope * meanX, slope};
}
