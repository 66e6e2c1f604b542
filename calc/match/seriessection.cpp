#include "calc/match/seriessection.h"

#include "calc/core/constants.h"
#include "calc/core/rf.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

const char *DivisionError(double dividend)
{
    return dividend == 0.0 ? "Invalid floating point operation" : "Division by zero";
}

// An angle taken into [0, pi): the same match, as lengths of cable that can be cut.
double IntoHalfTurn(double angle)
{
    angle = std::fmod(angle, Pi);
    if (angle < 0)
        angle += Pi;
    if (angle < Tuning::WholeHalfWaves * Pi || angle > (1 - Tuning::WholeHalfWaves) * Pi)
        return 0.0;
    return angle;
}

// theta1 for a given theta2. Looking from the junction of the two sections
// towards the load, the feed line needs zA, the conjugate of Z0 seen through
// theta2 of Z1 (the lossless line equation, normalised to Z0).
// A Z0 section of theta1 turns the load's reflection by -2 theta1 and leaves
// its size alone, so theta1 = (arg GammaL - arg GammaA) / 2.
// Regier's quotient for tan(b l1) is not used: on a whole curve of loads,
// x^2 = (r - 1)(n^2 - r) / n^2 (for example 90 - j20 ohms with Z0 = 50 and
// Z1 = 75), its numerator and divisor both cancel to rounding noise.
double TurnOntoJunction(double n, double r, double x, double theta2)
{
    const Complex zA = std::conj(ThroughAngle(1.0, n, theta2));
    return IntoHalfTurn((std::arg(Reflection({r, x}, 1.0)) - std::arg(Reflection(zA, 1.0))) / 2);
}

} // namespace

TMatch Match(const TWorkingValues &in, double freqMHz)
{
    TMatch out;
    // n, r and x are kept whatever follows, so they are written before any
    // check can raise.
    out.Main.n = in.Z1 / in.Z0;
    out.Main.r = in.RL / in.Z0;
    out.Main.x = in.XL / in.Z0;
    const double n = out.Main.n, r = out.Main.r, x = out.Main.x;

    // The first zero divisor, in the order the formula divides: it decides
    // the main result, not whether a match exists.
    const auto raise = [&out](double dividend) {
        if (out.Verdict != TVerdict::ArithmeticError) {
            out.Verdict = TVerdict::ArithmeticError;
            out.Error = DivisionError(dividend);
        }
    };
    if (in.Z0 == 0.0)
        raise(in.Z1);
    if (freqMHz == 0.0)
        raise(SpeedOfLightMetresPerMicrosecond);
    if (n == 0.0)
        raise(1.0);
    if (out.Verdict == TVerdict::ArithmeticError)
        return out; // no line of zero impedance, no zero frequency: nothing to match

    // Series-section transformer: F. A. Regier, "Series-Section Transmission-Line
    // Impedance Matching", QST, July 1978 (also in the ARRL Antenna Book):
    //   tan^2(b l2) = ((r-1)^2 + x^2) / (r (n - 1/n)^2 - (r-1)^2 - x^2)
    //   tan(b l1)   = ((n - r/n) tan(b l2) + x) / (r + n x tan(b l2) - 1)
    const double mismatch = (r - 1) * (r - 1) + x * x;
    const double nn = n - 1.0 / n;
    const double divisor = r * (nn * nn) - mismatch;
    double theta2 = 0; // the Z1 section of solution 1
    if (divisor == 0.0) {
        raise(mismatch);
        // 0/0 is a matched load on Z1 = Z0, which needs no sections; x/0 is
        // t = infinity, a quarter-wave Z1 section.
        theta2 = mismatch == 0.0 ? 0.0 : Pi / 2;
    } else {
        const double t = mismatch / divisor;
        if (in.Z1 == in.Z0 || t < 0)
            return out; // refused: no match exists
        const double tau2 = std::sqrt(t);
        // Regier's divisor for l1: zero where theta1 is a quarter wave, and
        // 0/0 on a matched load.
        const double l1Divisor = r + n * x * tau2 - 1;
        if (l1Divisor == 0.0)
            raise((n - r / n) * tau2 + x);
        theta2 = std::atan(tau2);
    }

    out.Solvable = true;
    for (std::size_t k = 0; k < out.Angles.size(); ++k) {
        const double t2 = IntoHalfTurn(k == 0 ? theta2 : -theta2);
        out.Angles[k] = {t2, TurnOntoJunction(n, r, x, t2)};
    }
    if (out.Verdict == TVerdict::ArithmeticError)
        return out;

    out.Verdict = TVerdict::Matched;
    const double lambda = SpeedOfLightMetresPerMicrosecond / freqMHz;
    out.Main.L2 = lambda * (out.Angles[0].Theta2 / (2 * Pi)) * in.VF1;
    out.Main.L1 = lambda * (PrincipalAngle(out.Angles[0].Theta1) / (2 * Pi)) * in.VF0;
    return out;
}

double PrincipalAngle(double theta) noexcept
{
    return theta > Pi / 2 ? theta - Pi : theta;
}
