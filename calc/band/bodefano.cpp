#include "calc/band/bodefano.h"

#include "calc/core/rf.h"
#include "calc/core/straightline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct TFitPoint {
    double MHz;
    Complex Ohms;
};

// The measured points with a finite load, as impedances.
std::vector<TFitPoint> FinitePoints(const TMeasurement &measurement)
{
    std::vector<TFitPoint> points;
    for (const TMeasuredPoint &p : measurement.Points) {
        if (!Finite(p.MHz) || !Finite(p.Gamma) || 1.0 - p.Gamma == Complex(0, 0))
            continue;
        const Complex ohms = ImpedanceOf(p.Gamma, measurement.ReferenceOhms);
        if (Finite(ohms))
            points.push_back({p.MHz, ohms});
    }
    return points;
}

bool ValidBand(double lowerMHz, double upperMHz)
{
    return Finite(lowerMHz) && Finite(upperMHz) && lowerMHz > 0 && lowerMHz < upperMHz;
}

} // namespace

TBodeFano BodeFanoLimitTyped(double lowerMHz, double upperMHz)
{
    TBodeFano limit;
    limit.Case = TBodeFanoCase::TypedLoad;
    if (ValidBand(lowerMHz, upperMHz)) {
        limit.CentreMHz = (lowerMHz + upperMHz) / 2;
        limit.FractionalBandwidth = (upperMHz - lowerMHz) / limit.CentreMHz;
    }
    return limit;
}

TBodeFano BodeFanoLimit(const TMeasurement &measurement, double lowerMHz, double upperMHz)
{
    TBodeFano limit;
    if (!ValidBand(lowerMHz, upperMHz)) {
        limit.Case = TBodeFanoCase::EmptyBand;
        return limit;
    }
    const double centre = (lowerMHz + upperMHz) / 2;
    limit.CentreMHz = centre;
    limit.FractionalBandwidth = (upperMHz - lowerMHz) / centre;

    std::vector<TFitPoint> points = FinitePoints(measurement);
    const auto [lowest, highest] = std::minmax_element(
        points.begin(), points.end(), [](const TFitPoint &a, const TFitPoint &b) { return a.MHz < b.MHz; });
    if (points.empty() || centre < lowest->MHz || centre > highest->MHz) {
        limit.Case = TBodeFanoCase::OutsideSpan;
        return limit;
    }

    // The points of the middle fifth, or else the three nearest the centre.
    const double halfWidth = BodeFanoTuning::FitHalfWidth * (upperMHz - lowerMHz);
    std::vector<TFitPoint> fit;
    for (const TFitPoint &p : points)
        if (std::abs(p.MHz - centre) <= halfWidth)
            fit.push_back(p);
    if (fit.size() < static_cast<std::size_t>(BodeFanoTuning::FitPoints)) {
        std::stable_sort(points.begin(), points.end(), [centre](const TFitPoint &a, const TFitPoint &b) {
            return std::abs(a.MHz - centre) < std::abs(b.MHz - centre);
        });
        fit.assign(points.begin(), points.begin() + std::min<std::ptrdiff_t>(BodeFanoTuning::FitPoints,
                                                                            std::ssize(points)));
    }
    std::vector<double> x, r, xl;
    for (const TFitPoint &p : fit) {
        x.push_back(p.MHz - centre);
        r.push_back(p.Ohms.real());
        xl.push_back(p.Ohms.imag());
    }
    const bool spread = std::any_of(x.begin(), x.end(), [&](double v) { return v != x.front(); });
    if (fit.size() < static_cast<std::size_t>(BodeFanoTuning::FitPoints) || !spread) {
        limit.Case = TBodeFanoCase::TooFewPoints;
        return limit;
    }
    const TStraightLine rLine = FitStraightLine(x, r), xLine = FitStraightLine(x, xl);
    limit.ROhms = rLine.Intercept;
    limit.XOhms = xLine.Intercept;
    if (!(limit.ROhms > 0)) {
        limit.Case = TBodeFanoCase::NoResistance;
        return limit;
    }
    // Yaghjian and Best, "Impedance, bandwidth, and Q of antennas", IEEE
    // Trans. Antennas Propag. 53(4), 2005:
    // Q = (w / 2R) sqrt(R'^2 + (X' + |X| / w)^2), the derivatives in w. With
    // the slopes per MHz, w R'(w) = f R'(f) and w X'(w) = f X'(f).
    const double rSlope = centre * rLine.Slope, xSlope = centre * xLine.Slope;
    limit.Q = std::hypot(rSlope, xSlope + std::abs(limit.XOhms)) / (2 * limit.ROhms);
    if (!Finite(limit.Q)) {
        limit.Case = TBodeFanoCase::NoFiniteLimit;
        limit.Q = 0;
        return limit;
    }
    if (limit.Q < BodeFanoTuning::LowestQ) {
        limit.Case = TBodeFanoCase::LowQ;
        return limit;
    }
    if (limit.FractionalBandwidth > BodeFanoTuning::WidestBand) {
        limit.Case = TBodeFanoCase::WideBand;
        return limit;
    }
    // Fano, "Theoretical limitations on the broadband matching of arbitrary
    // impedances", J. Franklin Inst. 249, 1950: for a single-resonance load,
    // the integral of ln(1/|Gamma|) over the band is at most pi w0 / Q, so a
    // constant |Gamma| over a fractional bandwidth B is at least exp(-pi / (Q B)).
    const double reflection = std::exp(-std::numbers::pi / (limit.Q * limit.FractionalBandwidth));
    // Pozar, Microwave Engineering, 4th ed., eq. 2.41. A reflection that
    // rounds to 1 leaves no finite SWR: nothing the limit could be held to.
    const double swr = SwrOf(reflection);
    if (!Finite(swr)) {
        limit.Case = TBodeFanoCase::NoFiniteLimit;
        return limit;
    }
    limit.Case = TBodeFanoCase::Applies;
    limit.MinReflection = reflection;
    limit.MinSwr = swr;
    return limit;
}
