#include "calc/build/buildtolerance.h"

#include "calc/band/feedreflection.h"
#include "calc/build/buildwave.h"
#include "calc/cables/lossyline.h"
#include "calc/core/constants.h"
#include "calc/core/vectorstate.h"
#include "calc/load/measuredload.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

using BuildWave::Feed;
using BuildWave::ReflectionSquared;
using BuildWave::TFeed;
using BuildWave::Through;
using BuildWave::TWave;

double SwrOfSquared(double g2)
{
    return g2 >= 0 ? SwrOf(std::sqrt(g2)) : Infinity;
}

bool ValidLength(double metres)
{
    return Finite(metres) && metres >= 0;
}

// A line's velocity factor off by `error`, a fraction of it: never above 1.
double VelocityWith(double vf, double error)
{
    return std::min(1.0, vf * (1 + error));
}

// The line's constants at a sample with its velocity factor at `vf`: the
// nominal ones where it is the nominal one.
TLineConstants ConstantsAt(const TLine &line, const std::vector<TLineConstants> &nominal, std::size_t sample,
                           double mhz, double vf)
{
    if (vf == line.VelocityFactor)
        return nominal[sample];
    TLine off = line;
    off.VelocityFactor = vf;
    return LineConstants(off, mhz);
}

// A grid of the four errors, as the values each takes: each length in
// metres, each velocity factor as it is.
struct TGrid {
    std::vector<double> L2, L1, VF1, VF0;

    std::size_t Count() const { return L2.size() * L1.size() * VF1.size() * VF0.size(); }
};

// `points` values from centre - half to centre + half, the centre itself
// the middle one of an odd count; one value where half is 0.
std::vector<double> Across(double centre, double half, int points)
{
    if (!(half > 0) || points < 2)
        return {centre};
    std::vector<double> values;
    values.reserve(std::size_t(points));
    for (int k = 0; k < points; ++k)
        values.push_back(2 * k == points - 1 ? centre : centre + half * (2.0 * k / (points - 1) - 1));
    return values;
}

// The values `across` holds, each kept within lowest to highest, repeats
// dropped (a face of the box the clamp brings together).
std::vector<double> Kept(std::vector<double> values, double lowest, double highest)
{
    for (double &v : values)
        v = std::clamp(v, lowest, highest);
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// The box as a grid of `points` values along each error, centred on the
// given values with the given half-widths, kept within the box itself.
struct TBox {
    double L2Lowest, L2Highest, L1Lowest, L1Highest;
    double VF1Lowest, VF1Highest, VF0Lowest, VF0Highest;
};

TBox BoxOf(const TBuildSweep &sweep, const TBuildTolerances &tolerances)
{
    const double cut = std::max(0.0, tolerances.CutMetres);
    const double vf = std::max(0.0, tolerances.VfFraction);
    const double vf1 = sweep.Lines().Z1.VelocityFactor, vf0 = sweep.Lines().Z0.VelocityFactor;
    return {std::max(0.0, sweep.L2Metres() - cut), sweep.L2Metres() + cut,
            std::max(0.0, sweep.L1Metres() - cut), sweep.L1Metres() + cut,
            VelocityWith(vf1, -vf),                VelocityWith(vf1, vf),
            VelocityWith(vf0, -vf),                VelocityWith(vf0, vf)};
}

TGrid GridIn(const TBox &box, double l2, double l1, double vf1, double vf0, double l2Half, double l1Half,
             double vf1Half, double vf0Half, int points)
{
    return {Kept(Across(l2, l2Half, points), box.L2Lowest, box.L2Highest),
            Kept(Across(l1, l1Half, points), box.L1Lowest, box.L1Highest),
            Kept(Across(vf1, vf1Half, points), box.VF1Lowest, box.VF1Highest),
            Kept(Across(vf0, vf0Half, points), box.VF0Lowest, box.VF0Highest)};
}

// Works the grid's combinations at every sample: visit(sample, combination,
// |Gamma|^2) for each. A combination's index runs through the Z0 section's
// values fastest: ((l2 * VF1 + vf1) * L1 + l1) * VF0 + vf0. The waves are
// kept in real parts for the inner loop.
template <class Visit>
void ForEachCombination(const TBuildSweep &sweep, const TGrid &grid, Visit visit)
{
    const TDesignLines &lines = sweep.Lines();
    const double z0 = lines.Z0.Ohms;
    const std::size_t waveCount = grid.L1.size() * grid.VF0.size();
    std::vector<double> vRe(waveCount), vIm(waveCount), iRe(waveCount), iIm(waveCount);
    std::vector<TFeed> feeds(grid.L2.size() * grid.VF1.size());
    std::vector<TLineConstants> z0At(grid.VF0.size()), z1At(grid.VF1.size());
    const std::vector<TBandSample> &samples = sweep.Samples();
    for (std::size_t s = 0; s < samples.size(); ++s) {
        const TBandSample &sample = samples[s];
        for (std::size_t v = 0; v < grid.VF0.size(); ++v)
            z0At[v] = ConstantsAt(lines.Z0, sweep.Z0Constants(), s, sample.MHz, grid.VF0[v]);
        for (std::size_t v = 0; v < grid.VF1.size(); ++v)
            z1At[v] = ConstantsAt(lines.Z1, sweep.Z1Constants(), s, sample.MHz, grid.VF1[v]);
        const TWave load{sample.Ohms, 1};
        for (std::size_t l = 0; l < grid.L1.size(); ++l)
            for (std::size_t v = 0; v < grid.VF0.size(); ++v) {
                const TWave wave = Through(load, z0At[v], grid.L1[l]);
                const std::size_t k = l * grid.VF0.size() + v;
                vRe[k] = wave.V.real();
                vIm[k] = wave.V.imag();
                iRe[k] = wave.I.real();
                iIm[k] = wave.I.imag();
            }
        for (std::size_t l = 0; l < grid.L2.size(); ++l)
            for (std::size_t v = 0; v < grid.VF1.size(); ++v)
                feeds[l * grid.VF1.size() + v] = Feed(z1At[v], grid.L2[l], z0);
        std::size_t combination = 0;
        for (const TFeed &feed : feeds)
            for (std::size_t k = 0; k < waveCount; ++k)
                visit(s, combination++, ReflectionSquared(feed, vRe[k], vIm[k], iRe[k], iIm[k]));
    }
}

// The grid's values of one combination.
struct TPoint {
    double L2, L1, VF1, VF0;
};

TPoint PointOf(const TGrid &grid, std::size_t combination)
{
    const std::size_t vf0 = combination % grid.VF0.size();
    combination /= grid.VF0.size();
    const std::size_t l1 = combination % grid.L1.size();
    combination /= grid.L1.size();
    const std::size_t vf1 = combination % grid.VF1.size();
    const std::size_t l2 = combination / grid.VF1.size();
    return {grid.L2[l2], grid.L1[l1], grid.VF1[vf1], grid.VF0[vf0]};
}

// The worst |Gamma|^2 over the samples of each of the grid's combinations,
// and the worst combination of all.
struct TGridWorst {
    double Reflection2 = -1;
    double MHz = 0;
    TPoint At{};
};

TGridWorst WorstOfGrid(const TBuildSweep &sweep, const TGrid &grid)
{
    std::vector<double> worst(grid.Count(), -1);
    std::vector<double> worstMHz(grid.Count(), 0);
    ForEachCombination(sweep, grid, [&](std::size_t s, std::size_t c, double g2) {
        if (g2 > worst[c]) {
            worst[c] = g2;
            worstMHz[c] = sweep.Samples()[s].MHz;
        }
    });
    TGridWorst out;
    for (std::size_t c = 0; c < worst.size(); ++c)
        if (worst[c] > out.Reflection2) {
            out.Reflection2 = worst[c];
            out.MHz = worstMHz[c];
            out.At = PointOf(grid, c);
        }
    return out;
}

// Half of a grid's step along values spread over half-width `half` in
// `points` values: the refinement spans one step either side.
double StepOf(double half, int points)
{
    return points > 1 ? 2 * half / (points - 1) : 0;
}

} // namespace

TBuildSweep::TBuildSweep(std::vector<TBandSample> samples, const TDesignLines &lines, double l2Metres,
                         double l1Metres)
    : samples(std::move(samples))
    , lines(lines)
    , l2(l2Metres)
    , l1(l1Metres)
{
    valid = !this->samples.empty() && ValidLine(lines.Z0) && ValidLine(lines.Z1) && ValidLength(l2) &&
            ValidLength(l1) && std::all_of(this->samples.cbegin(), this->samples.cend(), [](const TBandSample &s) {
                return PositiveFinite(s.MHz) && Finite(s.Ohms);
            });
    if (!valid)
        return;
    z0.reserve(this->samples.size());
    z1.reserve(this->samples.size());
    for (const TBandSample &sample : this->samples) {
        z0.push_back(LineConstants(lines.Z0, sample.MHz));
        z1.push_back(LineConstants(lines.Z1, sample.MHz));
    }
}

std::vector<double> TBuildSweep::Swr(const TBuildErrors &errors) const
{
    ClearVectorUpperState();
    std::vector<double> swr(samples.size(), Infinity);
    if (!valid)
        return swr;
    const double vf0 = VelocityWith(lines.Z0.VelocityFactor, errors.VF0);
    const double vf1 = VelocityWith(lines.Z1.VelocityFactor, errors.VF1);
    const double len2 = std::max(0.0, l2 + errors.L2Metres), len1 = std::max(0.0, l1 + errors.L1Metres);
    for (std::size_t s = 0; s < samples.size(); ++s) {
        const double mhz = samples[s].MHz;
        const TWave junction = Through({samples[s].Ohms, 1}, ConstantsAt(lines.Z0, z0, s, mhz, vf0), len1);
        const TFeed feed = Feed(ConstantsAt(lines.Z1, z1, s, mhz, vf1), len2, lines.Z0.Ohms);
        swr[s] = SwrOfSquared(ReflectionSquared(feed, junction));
    }
    return swr;
}

TBuildWorst TBuildSweep::Worst(const TBuildErrors &errors) const
{
    TBuildWorst worst;
    if (!samples.empty())
        worst.MHz = samples.front().MHz;
    if (!valid)
        return worst;
    const std::vector<double> swr = Swr(errors);
    const auto highest = std::max_element(swr.cbegin(), swr.cend());
    worst.Swr = *highest;
    worst.MHz = samples[std::size_t(highest - swr.cbegin())].MHz;
    return worst;
}

std::vector<TBandSample> BandSampleList(const TBandSamples &samples)
{
    std::vector<TBandSample> list;
    list.reserve(samples.Even.size() + samples.Measured.size());
    list.insert(list.end(), samples.Even.cbegin(), samples.Even.cend());
    list.insert(list.end(), samples.Measured.cbegin(), samples.Measured.cend());
    return list;
}

std::vector<TBandSample> CurveSampleList(const TCurveLoad &load, const std::vector<double> &frequencies)
{
    std::vector<TBandSample> list;
    list.reserve(frequencies.size());
    for (const double mhz : frequencies)
        if (const std::optional<Complex> ohms = LoadOf(load, mhz))
            list.push_back({mhz, *ohms});
    return list;
}

TCutTolerance LargestCutError(const TBuildSweep &sweep, TBuildSection section, double swrLimit)
{
    ClearVectorUpperState();
    TCutTolerance out;
    if (!sweep.Valid() || !(swrLimit >= 1))
        return out;
    const double limit2 = BandKernel::ReflectionSquaredAt(swrLimit);
    const TDesignLines &lines = sweep.Lines();
    const std::vector<TBandSample> &samples = sweep.Samples();
    const double z0 = lines.Z0.Ohms;
    // The half of the match that stays as designed, worked out once: the
    // wave at the junction where l2 is cut, the Z1 section where l1 is.
    std::vector<TWave> junctions;
    std::vector<TFeed> feeds;
    for (std::size_t s = 0; s < samples.size(); ++s) {
        if (section == TBuildSection::L2)
            junctions.push_back(Through({samples[s].Ohms, 1}, sweep.Z0Constants()[s], sweep.L1Metres()));
        else
            feeds.push_back(Feed(sweep.Z1Constants()[s], sweep.L2Metres(), z0));
    }
    const double length = section == TBuildSection::L2 ? sweep.L2Metres() : sweep.L1Metres();
    // Whether the section `error` off its design passes the limit somewhere.
    const auto over = [&](double error) {
        const double metres = length + error;
        for (std::size_t s = 0; s < samples.size(); ++s) {
            const double g2 =
                section == TBuildSection::L2
                    ? ReflectionSquared(Feed(sweep.Z1Constants()[s], metres, z0), junctions[s])
                    : ReflectionSquared(feeds[s], Through({samples[s].Ohms, 1}, sweep.Z0Constants()[s], metres));
            if (!(g2 <= limit2))
                return true;
        }
        return false;
    };
    if (over(0))
        return out;

    int limitingStep = 0; // the step of the nearer crossing, counted from 1
    for (const int side : {1, -1}) {
        double under = 0;
        for (int step = 1; step <= BuildTuning::CutSteps; ++step) {
            if (limitingStep > 0 && step >= limitingStep)
                break; // no nearer than the other side's
            double error = side * step * BuildTuning::CutStepMetres;
            // The last step short ends at no section at all.
            const bool whole = side < 0 && -error >= length;
            if (whole)
                error = -length;
            if (over(error)) {
                double passed = error;
                for (int k = 0; k < BuildTuning::CutBisections; ++k) {
                    const double middle = (under + passed) / 2;
                    (over(middle) ? passed : under) = middle;
                }
                limitingStep = step;
                out.CrossingMetres = passed;
                break;
            }
            under = error;
            if (whole)
                break;
        }
    }
    if (limitingStep == 0) {
        out.Kind = TCutToleranceKind::Beyond;
        return out;
    }
    out.Kind = TCutToleranceKind::Within;
    // The crossing lies after the last step under the limit and at or before
    // the first over it: rounded down, that last step is the error.
    out.Metres = (limitingStep - 1) * BuildTuning::CutStepMetres;
    return out;
}

std::vector<double> WorstOverLengths(const TBuildSweep &sweep, const std::vector<double> &l2Metres,
                                     const std::vector<double> &l1Metres)
{
    ClearVectorUpperState();
    std::vector<double> worst(l2Metres.size() * l1Metres.size(), -1);
    const bool lengths = std::all_of(l2Metres.cbegin(), l2Metres.cend(), ValidLength) &&
                         std::all_of(l1Metres.cbegin(), l1Metres.cend(), ValidLength);
    if (!sweep.Valid() || !lengths) {
        std::fill(worst.begin(), worst.end(), Infinity);
        return worst;
    }
    const TGrid grid{l2Metres, l1Metres, {sweep.Lines().Z1.VelocityFactor}, {sweep.Lines().Z0.VelocityFactor}};
    ForEachCombination(sweep, grid, [&](std::size_t, std::size_t c, double g2) { worst[c] = std::max(worst[c], g2); });
    for (double &w : worst)
        w = SwrOfSquared(w);
    return worst;
}

TBoxWorst WorstOverBox(const TBuildSweep &sweep, const TBuildTolerances &tolerances)
{
    ClearVectorUpperState();
    TBoxWorst out;
    if (!sweep.Valid())
        return out;
    const TDesignLines &lines = sweep.Lines();
    const double vf1 = lines.Z1.VelocityFactor, vf0 = lines.Z0.VelocityFactor;
    const double cut = std::max(0.0, Finite(tolerances.CutMetres) ? tolerances.CutMetres : 0.0);
    const double vf = std::max(0.0, Finite(tolerances.VfFraction) ? tolerances.VfFraction : 0.0);
    const TBox box = BoxOf(sweep, {cut, vf});
    const int points = BuildTuning::BoxGridPoints;
    // The box about the design, its faces kept where the clamp moves them.
    const TGrid grid = GridIn(box, sweep.L2Metres(), sweep.L1Metres(), vf1, vf0, cut, cut, vf * vf1, vf * vf0, points);
    TGridWorst worst = WorstOfGrid(sweep, grid);
    // One step of the grid either side of its worst point, more finely.
    const int fine = BuildTuning::BoxRefinePoints;
    const TGrid around = GridIn(box, worst.At.L2, worst.At.L1, worst.At.VF1, worst.At.VF0, StepOf(cut, points),
                                StepOf(cut, points), StepOf(vf * vf1, points), StepOf(vf * vf0, points), fine);
    const TGridWorst refined = WorstOfGrid(sweep, around);
    if (refined.Reflection2 > worst.Reflection2)
        worst = refined;
    out.Worst.Swr = SwrOfSquared(worst.Reflection2);
    out.Worst.MHz = worst.MHz;
    out.At = {worst.At.L2 - sweep.L2Metres(), worst.At.L1 - sweep.L1Metres(), worst.At.VF1 / vf1 - 1,
              worst.At.VF0 / vf0 - 1};
    return out;
}

TBoxRange RangeOverBox(const TBuildSweep &sweep, const TBuildTolerances &tolerances)
{
    ClearVectorUpperState();
    TBoxRange range;
    const std::vector<TBandSample> &samples = sweep.Samples();
    range.MHz.reserve(samples.size());
    for (const TBandSample &sample : samples)
        range.MHz.push_back(sample.MHz);
    range.Designed = sweep.Swr();
    if (!sweep.Valid()) {
        range.Lowest = range.Highest = range.Designed;
        return range;
    }
    const TDesignLines &lines = sweep.Lines();
    const double vf1 = lines.Z1.VelocityFactor, vf0 = lines.Z0.VelocityFactor;
    const double cut = std::max(0.0, Finite(tolerances.CutMetres) ? tolerances.CutMetres : 0.0);
    const double vf = std::max(0.0, Finite(tolerances.VfFraction) ? tolerances.VfFraction : 0.0);
    const TGrid grid = GridIn(BoxOf(sweep, {cut, vf}), sweep.L2Metres(), sweep.L1Metres(), vf1, vf0, cut, cut,
                              vf * vf1, vf * vf0, BuildTuning::RangeGridPoints);
    std::vector<double> lowest(samples.size(), Infinity), highest(samples.size(), -1);
    ForEachCombination(sweep, grid, [&](std::size_t s, std::size_t, double g2) {
        lowest[s] = std::min(lowest[s], g2);
        highest[s] = std::max(highest[s], g2);
    });
    range.Lowest.reserve(samples.size());
    range.Highest.reserve(samples.size());
    for (std::size_t s = 0; s < samples.size(); ++s) {
        range.Lowest.push_back(SwrOfSquared(lowest[s]));
        range.Highest.push_back(SwrOfSquared(highest[s]));
    }
    return range;
}
