#include "calc/designdetails.h"

#include "calc/constants.h"
#include "calc/transmissionline.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// Where the 2:1 band ends, and how finely its edges are found.
constexpr double BandSwr = 2;
constexpr int BandSteps = 1000; // scan steps per f0: a step of f0/1000
constexpr double BandResolutionMHz = 0.0005;

} // namespace

TSectionLength SectionLength(double theta, double freqMHz, double vf)
{
    const double turns = theta / (2 * Pi);
    const double metres = SpeedOfLight / freqMHz * turns * vf;
    return {metres, metres / MetresPerFoot, turns * 360, turns};
}

TDesignSolution DesignSolution(const TSectionAngles &angles, const TWorkingValues &in,
                               double freqMHz)
{
    return {angles, SectionLength(angles.Theta2, freqMHz, in.VF1),
            SectionLength(angles.Theta1, freqMHz, in.VF0)};
}

Complex InputReflection(const TWorkingValues &in, const TDesignSolution &solution, double freqMHz)
{
    const Complex atJunction = ThroughLine({in.RL, in.XL}, in.Z0, solution.L1.Metres, in.VF0, freqMHz);
    const Complex zIn = ThroughLine(atJunction, in.Z1, solution.L2.Metres, in.VF1, freqMHz);
    return Reflection(zIn, in.Z0);
}

double Swr(const TWorkingValues &in, const TDesignSolution &solution, double freqMHz)
{
    const double gamma = std::abs(InputReflection(in, solution, freqMHz));
    return (1 + gamma) / (1 - gamma);
}

std::vector<double> SpanFrequencies(double f0MHz, int points)
{
    std::vector<double> frequencies;
    if (points < 2)
        return frequencies;
    frequencies.reserve(static_cast<std::size_t>(points));
    const double from = f0MHz * (1 - SwrSpan), to = f0MHz * (1 + SwrSpan);
    for (int k = 0; k < points; ++k)
        frequencies.push_back(from + (to - from) * k / (points - 1));
    return frequencies;
}

std::vector<TSwrPoint> SwrCurve(const TWorkingValues &in, const TDesignSolution &solution,
                                double f0MHz, int points)
{
    std::vector<TSwrPoint> curve;
    for (const double f : SpanFrequencies(f0MHz, points))
        curve.push_back({f, Swr(in, solution, f)});
    return curve;
}

TSwrBand SwrBand(const TWorkingValues &in, const TDesignSolution &solution, double f0MHz)
{
    const auto edge = [&](int direction) -> std::optional<double> {
        const int steps = static_cast<int>(std::lround(SwrSpan * BandSteps));
        double inside = f0MHz;
        for (int k = 1; k <= steps; ++k) {
            // From f0 each time, so that the last step lands on the span's edge.
            double outside = f0MHz * (1 + direction * double(k) / BandSteps);
            if (Swr(in, solution, outside) < BandSwr) {
                inside = outside;
                continue;
            }
            while (std::abs(outside - inside) > BandResolutionMHz) {
                const double middle = (inside + outside) / 2;
                (Swr(in, solution, middle) < BandSwr ? inside : outside) = middle;
            }
            return (inside + outside) / 2;
        }
        return std::nullopt;
    };
    return {edge(-1), edge(+1)};
}
