#include "calc/seriessection.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace {

void CheckDivisor(double dividend, double divisor)
{
    if (divisor == 0.0)
        throw EArithmeticError(dividend == 0.0 ? "Invalid floating point operation"
                                               : "Division by zero");
}

double Divide(double dividend, double divisor)
{
    CheckDivisor(dividend, divisor);
    return dividend / divisor;
}

// tan(b l1) from the matching condition itself. Looking from the junction of
// the two sections, the load seen through l1 of Z0 must be the conjugate of Z0
// seen through l2 of Z1, zB = n (1 + j n tan(b l2)) / (n + j tan(b l2)); with
// w = conj(zB) and zL = r + jx this gives tan(b l1) = -j (w - zL) / (1 - w zL).
// Regier's quotient is one component of this; on a whole curve of loads (for
// example 90 - j20 ohms with Z0 = 50 and Z1 = 75) its numerator and divisor
// both cancel to rounding noise while the tangent stays finite, so the
// quotient is taken with both components.
double TangentOfL1(double n, double r, double x, double tau2)
{
    using Complex = std::complex<double>;
    const Complex j(0, 1);
    const Complex w = std::conj(n * (1.0 + j * n * tau2) / (n + j * tau2));
    const Complex a = w - Complex(r, x);
    const Complex b = 1.0 - w * Complex(r, x);
    return Divide(std::real(-j * a * std::conj(b)), std::norm(b));
}

} // namespace

TVerdict SeriesSection(const TWorkingValues &in, double freqMHz, TSeriesSection &out)
{
    // n, r and x are kept whatever follows, so they are written before any
    // check can raise.
    out.n = in.Z1 / in.Z0;
    out.r = in.RL / in.Z0;
    out.x = in.XL / in.Z0;
    CheckDivisor(in.Z1, in.Z0);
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
    // Regier's divisor decides the arithmetic errors: a matched load makes it 0/0.
    CheckDivisor((n - Divide(r, n)) * tau2 + x, r + n * x * tau2 - 1);
    const double theta1 = std::atan(TangentOfL1(n, r, x, tau2));

    out.L2 = lambda * (theta2 / (2 * std::numbers::pi)) * in.VF1;
    out.L1 = lambda * (theta1 / (2 * std::numbers::pi)) * in.VF0;
    return TVerdict::Matched;
}
