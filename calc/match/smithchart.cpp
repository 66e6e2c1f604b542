#include "calc/match/smithchart.h"

#include "calc/core/vectorstate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Gamma on the Z0 chart of a point whose reflection coefficient against a line
// of zc ohms is g. With a = (zc - z0) / (zc + z0), the reflection of zc on the
// Z0 line, the change of reference impedance is the Moebius map
//   Gamma = (g + a) / (1 + a g),
// found by putting Z = zc (1 + g) / (1 - g) into (Z - z0) / (Z + z0). It stays
// finite where Z itself is infinite (g = 1), which the impedance route would not.
Complex ToZ0Chart(Complex g, double a)
{
    return (g + a) / (1.0 + a * g);
}

double ChangeOfReference(double z0, double zc)
{
    return (zc - z0) / (zc + z0);
}

int ClampedPoints(int points)
{
    return std::clamp(points, MinArcPoints, MaxArcPoints);
}

} // namespace

std::optional<TSmithPath> SolutionPath(Complex load, double z0, double z1, const TSectionAngles &angles,
                                       int firstPoints, int secondPoints)
{
    ClearVectorUpperState();
    if (!PositiveFinite(z0) || !PositiveFinite(z1) || !Finite(load) || !Finite(angles.Theta1)
        || !Finite(angles.Theta2))
        return std::nullopt;
    const Complex loadGamma = Reflection(load, z0);
    if (!Finite(loadGamma) || std::abs(loadGamma) > 1 + 1e-12)
        return std::nullopt;

    // A lossless line of electrical length phi multiplies the reflection
    // coefficient against its own impedance by e^{-j2phi} (Pozar, Microwave
    // Engineering, 4th ed., eq. 2.42): the Z0 section about the centre, the Z1
    // section about the centre of its own chart.
    const auto turned = [](Complex g, double phi) { return g * std::polar(1.0, -2 * phi); };

    TSmithPath path;
    path.Load = loadGamma;
    const int n1 = ClampedPoints(firstPoints);
    path.FirstArc.reserve(std::size_t(n1));
    for (int i = 0; i < n1; ++i)
        path.FirstArc.push_back(turned(loadGamma, angles.Theta1 * i / (n1 - 1)));
    path.Junction = path.FirstArc.back();

    const double a = ChangeOfReference(z0, z1);
    // Gamma of the junction against Z1: the inverse map (Gamma - a) / (1 - a Gamma).
    const Complex junctionOnZ1 = (path.Junction - a) / (1.0 - a * path.Junction);
    const int n2 = ClampedPoints(secondPoints);
    path.SecondArc.reserve(std::size_t(n2));
    for (int i = 0; i < n2; ++i)
        path.SecondArc.push_back(ToZ0Chart(turned(junctionOnZ1, angles.Theta2 * i / (n2 - 1)), a));
    path.Input = path.SecondArc.back();
    return path;
}

std::optional<TSmithPath> LossySolutionPath(Complex load, const TDesignLines &lines,
                                            const TDesignSolution &solution, double mhz, int firstPoints,
                                            int secondPoints)
{
    if (!lines.Z0.Loss.Known && !lines.Z1.Loss.Known)
        return SolutionPath(load, lines.Z0.Ohms, lines.Z1.Ohms, solution.Angles, firstPoints, secondPoints);
    ClearVectorUpperState();
    const double z0 = lines.Z0.Ohms;
    if (!PositiveFinite(z0) || !PositiveFinite(lines.Z1.Ohms) || !Finite(load) || !(mhz > 0)
        || !Finite(solution.L1.Metres) || !Finite(solution.L2.Metres))
        return std::nullopt;
    const Complex loadGamma = Reflection(load, z0);
    if (!Finite(loadGamma) || std::abs(loadGamma) > 1 + 1e-12)
        return std::nullopt;

    // Each point is the impedance seen through part of a section (the lossy
    // line equation), read on the Z0 chart.
    const auto arc = [z0](Complex from, const TLineAtFrequency &line, double metres, int points) {
        std::vector<Complex> gammas;
        const int n = ClampedPoints(points);
        gammas.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i)
            gammas.push_back(Reflection(ThroughLossyLine(from, line, metres * i / (n - 1)), z0));
        return gammas;
    };
    const TLineAtFrequency z0Line = LineAt(lines.Z0, mhz), z1Line = LineAt(lines.Z1, mhz);
    TSmithPath path;
    path.Load = loadGamma;
    path.FirstArc = arc(load, z0Line, solution.L1.Metres, firstPoints);
    path.Junction = path.FirstArc.back();
    const Complex junction = ThroughLossyLine(load, z0Line, solution.L1.Metres);
    path.SecondArc = arc(junction, z1Line, solution.L2.Metres, secondPoints);
    path.Input = path.SecondArc.back();
    return path;
}

std::optional<TSmithCircle> ConstantReflectionCircle(double z0, double zc, double rho)
{
    if (!PositiveFinite(z0) || !PositiveFinite(zc) || !(rho >= 0 && rho <= 1))
        return std::nullopt;
    // A Moebius map takes circles to circles. The map ToZ0Chart has a real
    // coefficient a, so it takes the real axis to itself and the circle
    // |g| = rho, symmetric about that axis, to a circle symmetric about it too:
    // its diameter runs between the images of g = +rho and g = -rho,
    //   (a + rho) / (1 + a rho)  and  (a - rho) / (1 - a rho).
    // Half their sum and half their difference give
    //   centre = a (1 - rho^2) / (1 - a^2 rho^2),
    //   radius = rho (1 - a^2) / (1 - a^2 rho^2),
    // with |a| < 1 for positive impedances, so the denominator never vanishes.
    const double a = ChangeOfReference(z0, zc);
    const double denominator = 1 - a * a * rho * rho;
    return TSmithCircle{Complex(a * (1 - rho * rho) / denominator, 0), rho * (1 - a * a) / denominator};
}

std::optional<TRefusalCircles> RefusalCircles(Complex load, double z0, double z1)
{
    ClearVectorUpperState();
    if (!PositiveFinite(z0) || !PositiveFinite(z1) || !Finite(load))
        return std::nullopt;
    const Complex loadGamma = Reflection(load, z0);
    if (!Finite(loadGamma) || std::abs(loadGamma) > 1 + 1e-12)
        return std::nullopt;
    // A Z1 section ends at the centre exactly when it starts on the circle of
    // constant |Gamma against Z1| through Z0 itself: |Z0 - Z1| / (Z0 + Z1).
    const auto matchable = ConstantReflectionCircle(z0, z1, std::abs(z0 - z1) / (z0 + z1));
    if (!matchable)
        return std::nullopt;
    return TRefusalCircles{TSmithCircle{Complex(0, 0), std::abs(loadGamma)}, *matchable};
}

std::optional<TSmithReading> SmithReading(Complex gamma, double z0)
{
    const double magnitude = std::abs(gamma);
    if (!PositiveFinite(z0) || !Finite(gamma) || !(magnitude < 1))
        return std::nullopt;
    TSmithReading reading;
    reading.Normalised = (1.0 + gamma) / (1.0 - gamma);
    reading.Ohms = z0 * reading.Normalised;
    reading.Magnitude = magnitude;
    reading.AngleDegrees = magnitude > 0 ? std::arg(gamma) * 180 / std::numbers::pi : 0;
    reading.Swr = SwrOf(magnitude);
    return reading;
}
