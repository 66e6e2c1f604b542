#include "calc/seriessection.h"

#include "calc/constants.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace {

using Complex = std::complex<double>;
constexpr double Pi = std::numbers::pi;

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

// An angle taken into [0, pi): the same match, as lengths of cable that can be cut.
double IntoHalfTurn(double angle)
{
    angle = std::fmod(angle, Pi);
    if (angle < 0)
        angle += Pi;
    // -1e-17 + pi rounds to pi, which is the same as 0.
    return angle >= Pi ? 0.0 : angle;
}

// Reflection coefficient of a normalised impedance.
Complex Reflection(Complex z)
{
    return (z - 1.0) / (z + 1.0);
}

// theta1 for a given theta2. Looking from the junction of the two sections
// towards the load, the feed line needs zA, the conjugate of Z0 seen through
// theta2 of Z1 (lossless line equation, normalised to Z0):
//   zA = n (cos theta2 - j n sin theta2) / (n cos theta2 - j sin theta2).
// A Z0 section of theta1 turns the load's reflection by -2 theta1 and leaves
// its size alone, so theta1 = (arg GammaL - arg GammaA) / 2.
// Regier's quotient for tan(b l1) is not used: on a whole curve of loads,
// x^2 = (r - 1)(n^2 - r) / n^2 (for example 90 - j20 ohms with Z0 = 50 and
// Z1 = 75), its numerator and divisor both cancel to rounding noise.
double TurnOntoJunction(double n, double r, double x, double theta2)
{
    const Complex j(0, 1);
    const double c = std::cos(theta2), s = std::sin(theta2);
    const Complex zA = n * (c - j * n * s) / (n * c - j * s);
    return IntoHalfTurn((std::arg(Reflection({r, x})) - std::arg(Reflection(zA))) / 2);
}

} // namespace

TVerdict MatchingAngles(const TWorkingValues &in, double freqMHz, TSeriesSection &normalised,
                        TMatchingAngles &angles)
{
    // n, r and x are kept whatever follows, so they are written before any
    // check can raise.
    normalised.n = in.Z1 / in.Z0;
    normalised.r = in.RL / in.Z0;
    normalised.x = in.XL / in.Z0;
    CheckDivisor(in.Z1, in.Z0);
    const double n = normalised.n, r = normalised.r, x = normalised.x;

    // The wavelength is taken by the callers; its divisor is checked here, in
    // the order the errors have always been raised.
    CheckDivisor(SpeedOfLight, freqMHz);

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
    // Regier's divisor decides the arithmetic errors: a matched load makes it 0/0.
    CheckDivisor((n - Divide(r, n)) * tau2 + x, r + n * x * tau2 - 1);

    for (std::size_t k = 0; k < angles.size(); ++k) {
        const double theta2 = IntoHalfTurn(std::atan(k == 0 ? tau2 : -tau2));
        angles[k] = {theta2, TurnOntoJunction(n, r, x, theta2)};
    }
    return TVerdict::Matched;
}

double PrincipalAngle(double theta) noexcept
{
    return theta > Pi / 2 ? theta - Pi : theta;
}

TVerdict SeriesSection(const TWorkingValues &in, double freqMHz, TSeriesSection &out)
{
    TMatchingAngles angles;
    if (MatchingAngles(in, freqMHz, out, angles) == TVerdict::Refused)
        return TVerdict::Refused;

    const double lambda = SpeedOfLight / freqMHz;
    out.L2 = lambda * (angles[0].Theta2 / (2 * Pi)) * in.VF1;
    out.L1 = lambda * (PrincipalAngle(angles[0].Theta1) / (2 * Pi)) * in.VF0;
    return TVerdict::Matched;
}
