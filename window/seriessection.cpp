#include "seriessection.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double SpeedOfLight = 299.792458; // metres per microsecond

double Divide(double dividend, double divisor)
{
    if (divisor == 0.0)
        throw EArithmeticError(dividend == 0.0 ? "Invalid floating point operation"
                                               : "Division by zero");
    return dividend / divisor;
}

} // namespace

TVerdict SeriesSection(const TWorkingValues &in, double freqMHz, TSeriesSection &out)
{
    out.n = Divide(in.Z1, in.Z0);
    out.r = Divide(in.RL, in.Z0);
    out.x = Divide(in.XL, in.Z0);
    const double n = out.n, r = out.r, x = out.x;

    const double lambda = Divide(SpeedOfLight, freqMHz);

    // Series-section transformer: F. A. Regier, "Series-Section Transmission-Line
    // Impedance Matching", QST, July 1978 (also in the ARRL Antenna Book):
    //   tan^2(b l2) = ((r-1)^2 + x^2) / (r (n - 1/n)^2 - (r-1)^2 - x^2)
    //   tan(b l1)   = ((n - r/n) tan(b l2) + x) / (r + n x tan(b l2) - 1)
    const double mismatch = (r - 1) * (r - 1) + x * x;
    const double nn = n - Divide(1.0, n);
    const double t = Divide(mismatch, r * (nn * nn) - mismatch);

    if (in.Z1 == in.Z0 || t < 0)
        return TVerdict::Refused;

    const double tau2 = std::sqrt(t);
    const double theta2 = std::atan(tau2);
    const double tau1 = Divide((n - Divide(r, n)) * tau2 + x, r + n * x * tau2 - 1);
    const double theta1 = std::atan(tau1);

    out.L2 = lambda * (theta2 / (2 * std::numbers::pi)) * in.VF1;
    out.L1 = lambda * (theta1 / (2 * std::numbers::pi)) * in.VF0;
    return TVerdict::Matched;
}
