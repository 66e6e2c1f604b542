#include "calc/band/lossyview.h"

#include "calc/band/feedreflection.h"
#include "calc/core/constants.h"
#include "calc/core/rf.h"

#include <cmath>
#include <limits>
#include <numbers>

using namespace BandKernel;
using namespace BandTuning;

namespace BandSearch {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// One row of the lossy grid at one sample: the cells of every Z1 angle for
// the junction of one Z0 angle, their worst |Gamma_in|^2 (or, with Power,
// P_available / P_load) and with Share their share under the limit. Two
// cells at a time, written out so that the compiler packs them into one
// vector operation, as in the lossless grid; a figure that is not a number
// (0 / 0 at an exact cancellation) is passed over here, the refinement's
// Evaluate() counting it as infinite.
template <bool Share, bool Power>
void LossyGridRow(const BandKernel::TLossyJunction &j, const BandKernel::TLossySample &s, const double *t1Re,
                  const double *t1Im, const double *t1Size, std::size_t width, double limit2, double weight,
                  double *worst, double *under)
{
    const double hRe = j.HRe, hIm = j.HIm, snRe = j.SnRe, snIm = j.SnIm, nRe = j.NRe, nIm = j.NIm;
    const double sRe = s.SigmaRe, sIm = s.SigmaIm;
    // For the power: the Z1 section's W1 numerator, Rc1 (|N|^2 - |H'|^2) -
    // 2 Xc1 Im(H' N*), over |T1| D, with the Z0 section's share and the mismatch.
    const double rc1 = s.Rc1, xc1 = s.Xc1, n2 = j.N2, ratio0 = j.Ratio0, d = j.D;
    for (std::size_t m = 0; m < width; m += 2) {
        const double a0Re = hRe * t1Re[m] - hIm * t1Im[m], a0Im = hRe * t1Im[m] + hIm * t1Re[m];
        const double a1Re = hRe * t1Re[m + 1] - hIm * t1Im[m + 1], a1Im = hRe * t1Im[m + 1] + hIm * t1Re[m + 1];
        const double u0Re = a0Re + snRe, u0Im = a0Im + snIm, u1Re = a1Re + snRe, u1Im = a1Im + snIm;
        const double w0Re = nRe + sRe * a0Re - sIm * a0Im, w0Im = nIm + sRe * a0Im + sIm * a0Re;
        const double w1Re = nRe + sRe * a1Re - sIm * a1Im, w1Im = nIm + sRe * a1Im + sIm * a1Re;
        const double num0 = u0Re * u0Re + u0Im * u0Im, num1 = u1Re * u1Re + u1Im * u1Im;
        const double den0 = w0Re * w0Re + w0Im * w0Im, den1 = w1Re * w1Re + w1Im * w1Im;
        const double v0 = num0 / den0, v1 = num1 / den1;
        if constexpr (Share) {
            under[m] += v0 <= limit2 ? weight : 0.0;
            under[m + 1] += v1 <= limit2 ? weight : 0.0;
        }
        if constexpr (Power) {
            const double p0 = rc1 * (n2 - (a0Re * a0Re + a0Im * a0Im)) - 2 * xc1 * (a0Im * nRe - a0Re * nIm);
            const double p1 = rc1 * (n2 - (a1Re * a1Re + a1Im * a1Im)) - 2 * xc1 * (a1Im * nRe - a1Re * nIm);
            const double q0 = t1Size[m] * d * (den0 - num0), q1 = t1Size[m + 1] * d * (den1 - num1);
            const double f0 = ratio0 * p0 * den0 / q0, f1 = ratio0 * p1 * den1 / q1;
            // No power reaches the load where a part is not above 0.
            worst[m] = std::max(worst[m], q0 > 0 && p0 > 0 ? f0 : Infinity);
            worst[m + 1] = std::max(worst[m + 1], q1 > 0 && p1 > 0 ? f1 : Infinity);
        } else {
            worst[m] = std::max(worst[m], v0);
            worst[m + 1] = std::max(worst[m + 1], v1);
        }
    }
}

} // namespace

TLossyPrepared PrepareLossy(const TBandSet &set, const TBandSearchSettings &settings, const TLine &z1Line)
{
    TLossyPrepared p;
    p.Stride = GridStride(set);
    const TLine z0Line{settings.Z0, settings.VF0, settings.Loss0};
    const double firstWidth = set.Bands.front().UpperMHz - set.Bands.front().LowerMHz;
    for (const TBandSamples &samples : set.Bands) {
        p.Bands.push_back(BandKernel::PrepareLossyBand(samples, z0Line, z1Line, set.ReferenceMHz()));
        p.Scales.push_back((samples.UpperMHz - samples.LowerMHz) / firstWidth);
    }
    p.Limit2 = SearchLimit2(settings.SwrLimit);
    p.Longest = LongestRadians(settings.LongestWavelengths);
    p.Power = settings.Goal == TBandGoal::MostPower;
    return p;
}

TKey Evaluate(const TLossyPrepared &p, double t2, double t1, bool measured)
{
    TKey key{0, 0, 0};
    for (std::size_t b = 0; b < p.Bands.size(); ++b) {
        const BandKernel::TLossyFigures f = BandKernel::EvaluateLossy(p.Bands[b], t2, t1, p.Limit2, measured, p.Power);
        key.Worst2 = std::max(key.Worst2, p.Power ? f.WorstPower : f.Worst2);
        key.Share += f.Share * p.Scales[b];
        key.Smooth += f.Smooth * p.Scales[b];
    }
    return key;
}

bool FillStrip(const TLossyPrepared &p, TBandGoal goal, TGrid &grid, const std::atomic<bool> &cancel,
               const std::function<void(double)> &progress)
{
    using namespace BandKernel;
    const std::size_t width = grid.Width;
    const bool share = goal == TBandGoal::MostUnderLimit;
    std::size_t count = 0, done = 0;
    for (const TLossyBand &band : p.Bands)
        count += band.Even.size();
    std::vector<double> t0Re(width), t0Im(width), t1Re(width), t1Im(width), t1Size(width);
    for (std::size_t b = 0; b < p.Bands.size(); ++b)
        for (std::size_t k = 0; k < p.Bands[b].Even.size(); k += p.Stride) {
            if (cancel.load(std::memory_order_relaxed))
                return false;
            done += p.Stride;
            const TLossySample &s = p.Bands[b].Even[k];
            if (!s.Usable)
                continue;
            double s0Re, s0Im, s1Re, s1Im;
            ExpComplex(-2 * grid.Step * s.Q0Re, -2 * grid.Step * s.Q0Im, s0Re, s0Im);
            ExpComplex(-2 * grid.Step * s.Q1Re, -2 * grid.Step * s.Q1Im, s1Re, s1Im);
            const double s1Size = std::exp(-2 * grid.Step * s.Q1Re);
            t0Re[0] = t1Re[0] = t1Size[0] = 1;
            t0Im[0] = t1Im[0] = 0;
            for (std::size_t m = 1; m < width; ++m) {
                t0Re[m] = t0Re[m - 1];
                t0Im[m] = t0Im[m - 1];
                MultiplyInto(t0Re[m], t0Im[m], s0Re, s0Im);
                t1Re[m] = t1Re[m - 1];
                t1Im[m] = t1Im[m - 1];
                MultiplyInto(t1Re[m], t1Im[m], s1Re, s1Im);
                t1Size[m] = t1Size[m - 1] * s1Size;
            }
            // Each sample the grid takes stands for Stride intervals of its band.
            const double weight = p.Bands[b].Weight[k] * static_cast<double>(p.Stride) * p.Scales[b];
            for (std::size_t i = grid.From; i < grid.From + grid.Rows; ++i) {
                const TLossyJunction j = LossyJunction(s, t0Re[i], t0Im[i], p.Power);
                double *worst = grid.Worst2.data() + (i - grid.From) * width;
                if (p.Power)
                    LossyGridRow<false, true>(j, s, t1Re.data(), t1Im.data(), t1Size.data(), width, p.Limit2,
                                              weight, worst, nullptr);
                else if (share)
                    LossyGridRow<true, false>(j, s, t1Re.data(), t1Im.data(), t1Size.data(), width, p.Limit2,
                                              weight, worst, grid.Share.data() + (i - grid.From) * width);
                else
                    LossyGridRow<false, false>(j, s, t1Re.data(), t1Im.data(), t1Size.data(), width, p.Limit2,
                                               weight, worst, nullptr);
            }
            if (progress)
                progress(std::min(1.0, static_cast<double>(done) / static_cast<double>(count)));
        }
    return true;
}

} // namespace BandSearch
