// The search for the best pair of lengths on a band: held against a brute
// force over both lengths written here and against the worked figures of the
// 80 m case, through lossless lines and through lossy ones (the tests' own,
// tests/support/lossyoracle.h), for every goal; two bands at once on a fan
// dipole against a brute force of its own, each band's figures by the tests'
// own lines, and the same design whether the grid is held whole or in
// strips; the grid's step, its memory and its cancelling on every band at
// once; one search for the cables of one impedance; the rows through loss
// before those without a figure; the longest section; the settings it
// refuses; inputs far beyond the boxes that once broke it; and how a run
// stops when cancelled.
#include "calc/band/bandpresets.h"
#include "calc/band/bandsearch.h"
#include "tests/support/bandfixtures.h"

#include <QElapsedTimer>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

using namespace BandFixtures;

Q_DECLARE_METATYPE(TBandSearchProblem)
Q_DECLARE_METATYPE(TBandSearchSettings)
Q_DECLARE_METATYPE(TBandGoal)
Q_DECLARE_METATYPE(TMeasurement)

class TestBandSearch : public QObject {
    Q_OBJECT

private slots:
    void searchAgainstBruteForce();
    void lossySearchAgainstBruteForce_data();
    void lossySearchAgainstBruteForce();
    void lossGoalWithoutLoss();
    void twoBandsAgainstBruteForce_data();
    void twoBandsAgainstBruteForce();
    void twoBandsFiguresOfEachBand();
    void stripsFindTheSame_data();
    void stripsFindTheSame();
    void everyBandAtOnce();
    void rowsOfOneImpedance();
    void rowsThroughLossFirst_data();
    void rowsThroughLossFirst();
    void longestSection();
    void measuredPointsAnySpacing_data();
    void measuredPointsAnySpacing();
    void badSettings_data();
    void badSettings();
    void cancelledBeforeStart();
    void cancelledFromProgress();
    void cancelledFromAnotherThread();
    void farBeyondTheBoxes_data();
    void farBeyondTheBoxes();
};

// Every allocation of the program counted, for the memory a search holds:
// each block carries its size in front of it.
namespace {
std::atomic<std::int64_t> HeapBytes{0}, HeapPeak{0};
constexpr std::size_t HeapHeader = 16; // keeps the default alignment

void *CountedNew(std::size_t size)
{
    void *block = std::malloc(size + HeapHeader);
    if (!block)
        throw std::bad_alloc();
    *static_cast<std::size_t *>(block) = size;
    const std::int64_t now = HeapBytes += std::int64_t(size);
    std::int64_t peak = HeapPeak.load();
    while (now > peak && !HeapPeak.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char *>(block) + HeapHeader;
}

void CountedDelete(void *pointer) noexcept
{
    if (!pointer)
        return;
    void *block = static_cast<char *>(pointer) - HeapHeader;
    HeapBytes -= std::int64_t(*static_cast<std::size_t *>(block));
    std::free(block);
}
} // namespace

void *operator new(std::size_t size)
{
    return CountedNew(size);
}
void *operator new[](std::size_t size)
{
    return CountedNew(size);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return CountedNew(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return operator new(size, std::nothrow);
}
void operator delete(void *pointer) noexcept
{
    CountedDelete(pointer);
}
void operator delete(void *pointer, const std::nothrow_t &) noexcept
{
    CountedDelete(pointer);
}
void operator delete[](void *pointer, const std::nothrow_t &) noexcept
{
    CountedDelete(pointer);
}
void operator delete[](void *pointer) noexcept
{
    CountedDelete(pointer);
}
void operator delete(void *pointer, std::size_t) noexcept
{
    CountedDelete(pointer);
}
void operator delete[](void *pointer, std::size_t) noexcept
{
    CountedDelete(pointer);
}

namespace {

// The brute force the search is held against: both lengths (electrical, at
// the centre) on a 2 degree grid from 0 to 360 degrees over the 201 evenly
// spaced frequencies, then a coordinate search from the best cell with a step
// halving from 2 degrees to 0.001 degrees. Designs are ranked by worst SWR,
// or by share under 2 and then worst SWR.
struct TBruteForce {
    double Worst = 0, Share = 0;
    double Theta2 = 0, Theta1 = 0; // degrees
};

class TBruteForceSearch {
public:
    TBruteForceSearch()
    {
        for (const double f : EvenFrequencies(BandLower, BandUpper))
            Frequencies.push_back({f, Oracle::SweepLoad(Rlc80(), f).value()});
    }

    // Worst SWR and share at electrical lengths in degrees at the centre.
    std::pair<double, double> At(double theta2, double theta1) const
    {
        const TLines lines{50, 1, 75, 1};
        const double l2 = theta2 / 360 * Oracle::Lambda(BandCentre), l1 = theta1 / 360 * Oracle::Lambda(BandCentre);
        double worst = 0, under = 0;
        for (std::size_t k = 0; k < Frequencies.size(); ++k) {
            const double swr = OracleSwr(lines, l2, l1, Frequencies[k].Load, Frequencies[k].MHz);
            worst = std::max(worst, swr);
            if (swr <= 2)
                under += Weight(k);
        }
        return {worst, under / (EvenCount - 1)};
    }

    // Both goals' best from one pass over the grid.
    std::pair<TBruteForce, TBruteForce> Search() const
    {
        constexpr int cells = 181; // 0, 2, ..., 360 degrees
        // Per frequency: the load through each Z0 length, and tan b l of
        // each Z1 length, worked out once.
        const std::size_t count = Frequencies.size();
        std::vector<Complex> junction(count * cells);
        std::vector<double> tanZ1(count * cells);
        for (std::size_t k = 0; k < count; ++k)
            for (int i = 0; i < cells; ++i) {
                const double theta = 2.0 * i;
                const double metres = theta / 360 * Oracle::Lambda(BandCentre);
                junction[k * cells + i] = Oracle::ThroughLine(Frequencies[k].Load, 50, metres, 1, Frequencies[k].MHz);
                tanZ1[k * cells + i] = std::tan(theta * Pi / 180 * Frequencies[k].MHz / BandCentre);
            }
        TBruteForce worstBest{Infinity, 0, 0, 0}, shareBest{Infinity, -1, 0, 0};
        const double z0 = 50, z1 = 75, limit = (2.0 - 1) / (2.0 + 1);
        for (int i = 0; i < cells; ++i)
            for (int m = 0; m < cells; ++m) {
                double worst = 0, under = 0;
                for (std::size_t k = 0; k < count; ++k) {
                    // The line equation, Zin = Z1 N / D with N = Zj + j Z1 t
                    // and D = Z1 + j Zj t, and its reflection (Zin - Z0) /
                    // (Zin + Z0) = (Z1 N - Z0 D) / (Z1 N + Z0 D), squared:
                    // written out in real and imaginary parts, which an
                    // unoptimised build runs many times faster.
                    const double a = junction[k * cells + i].real(), b = junction[k * cells + i].imag();
                    const double t = tanZ1[k * cells + m];
                    const double nRe = a, nIm = b + z1 * t, dRe = z1 - b * t, dIm = a * t;
                    const double minusRe = z1 * nRe - z0 * dRe, minusIm = z1 * nIm - z0 * dIm;
                    const double plusRe = z1 * nRe + z0 * dRe, plusIm = z1 * nIm + z0 * dIm;
                    const double size2 =
                        (minusRe * minusRe + minusIm * minusIm) / (plusRe * plusRe + plusIm * plusIm);
                    worst = std::max(worst, size2);
                    if (size2 <= limit * limit)
                        under += Weight(k);
                }
                const TBruteForce cell{Oracle::Swr(std::sqrt(worst)), under / (EvenCount - 1), 2.0 * m, 2.0 * i};
                if (cell.Worst < worstBest.Worst)
                    worstBest = cell;
                if (BetterShare(cell, shareBest))
                    shareBest = cell;
            }
        return {Polish(worstBest, false), Polish(shareBest, true)};
    }

private:
    struct TFrequency {
        double MHz;
        Complex Load;
    };
    std::vector<TFrequency> Frequencies;

    static double Weight(std::size_t k)
    {
        return (k == 0 || k + 1 == EvenCount) ? 0.5 : 1;
    }

    static bool BetterShare(const TBruteForce &a, const TBruteForce &b)
    {
        return a.Share != b.Share ? a.Share > b.Share : a.Worst < b.Worst;
    }

    TBruteForce Polish(TBruteForce best, bool share) const
    {
        for (double step = 2; step >= 0.001; step /= 2) {
            bool moved = true;
            while (moved) {
                moved = false;
                for (const auto &[d2, d1] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const double t2 = std::clamp(best.Theta2 + d2 * step, 0.0, 360.0);
                    const double t1 = std::clamp(best.Theta1 + d1 * step, 0.0, 360.0);
                    const auto [worst, under] = At(t2, t1);
                    const TBruteForce c{worst, under, t2, t1};
                    if (share ? BetterShare(c, best) : c.Worst < best.Worst) {
                        best = c;
                        moved = true;
                    }
                }
            }
        }
        return best;
    }
};

// The lossy brute force: the 80 m case through 50 ohm cable of RG-58A's
// figures (VF 0.66) to the load and 75 ohm cable of RG-6's (VF 0.75) at the
// feed line, both lengths on a 2 degree grid from 0 to 360 degrees over the
// 201 evenly spaced frequencies, then a coordinate search from the best cell
// over every frequency of the band with a step halving from 2 to 0.002
// degrees. With the load's current 1 A carried back to V and I at the feed
// (the two-port of each line, tests/support/bandfixtures.h), the feed line
// sees (V - Z0 I) / (V + Z0 I), and a source of EMF V + Z0 I and internal
// resistance Z0 offers |V + Z0 I|^2 / (8 Z0) of which the load takes 1/2 RL.
const Oracle::TLossyCable LossyZ0{50, 0.66, 0.4532, 0.0089}, LossyZ1{75, 0.75, 0.1821, 0.00055};

struct TLossyBest {
    double Swr = Infinity;
    double LossDb = Infinity;
    double Theta2 = 0, Theta1 = 0; // degrees
};

class TLossyBruteForce {
public:
    TLossyBruteForce()
    {
        const TTestLoad load{&Rlc80(), {}};
        for (const double f : EvenFrequencies(BandLower, BandUpper))
            Even.push_back(Frequency(f, load.At(f)));
        for (const double f : BandFrequencies(load, BandLower, BandUpper))
            All.push_back(Frequency(f, load.At(f)));
    }

    // Both goals' best, each from one pass over the grid and a polish.
    std::pair<TLossyBest, TLossyBest> Search() const
    {
        constexpr int cells = 181; // 0, 2, ..., 360 degrees
        const std::size_t count = Even.size();
        // Per frequency: V and I at the junction for each Z0 length, and the
        // Z1 section's cosh, Zc sinh and sinh / Zc for each Z1 length, as
        // real numbers: an unoptimised build runs them many times faster.
        std::vector<double> junction(count * cells * 4), section(count * cells * 6);
        for (std::size_t k = 0; k < count; ++k)
            for (int c = 0; c < cells; ++c) {
                Complex v = Even[k].Load, i = 1;
                Through(v, i, Even[k].Z0, Metres0(2.0 * c));
                double *j = &junction[(k * cells + std::size_t(c)) * 4];
                j[0] = v.real(), j[1] = v.imag(), j[2] = i.real(), j[3] = i.imag();
                const Complex gl = Even[k].Z1.Gamma * Metres1(2.0 * c);
                const Complex ch = std::cosh(gl), zs = Even[k].Z1.Zc * std::sinh(gl), sz = std::sinh(gl) / Even[k].Z1.Zc;
                double *a = &section[(k * cells + std::size_t(c)) * 6];
                a[0] = ch.real(), a[1] = ch.imag(), a[2] = zs.real(), a[3] = zs.imag(), a[4] = sz.real(), a[5] = sz.imag();
            }
        TLossyBest swrBest, lossBest;
        double bestWorst2 = Infinity, bestPower = Infinity;
        const double z0 = LossyZ0.Ohms;
        for (int i = 0; i < cells; ++i)
            for (int m = 0; m < cells; ++m) {
                double worst2 = 0, power = 0;
                for (std::size_t k = 0; k < count; ++k) {
                    const double *j = &junction[(k * cells + std::size_t(i)) * 4];
                    const double *a = &section[(k * cells + std::size_t(m)) * 6];
                    // V' = ch V + zs I, I' = sz V + ch I.
                    const double vRe = a[0] * j[0] - a[1] * j[1] + a[2] * j[2] - a[3] * j[3];
                    const double vIm = a[0] * j[1] + a[1] * j[0] + a[2] * j[3] + a[3] * j[2];
                    const double iRe = a[4] * j[0] - a[5] * j[1] + a[0] * j[2] - a[1] * j[3];
                    const double iIm = a[4] * j[1] + a[5] * j[0] + a[0] * j[3] + a[1] * j[2];
                    const double minusRe = vRe - z0 * iRe, minusIm = vIm - z0 * iIm;
                    const double plusRe = vRe + z0 * iRe, plusIm = vIm + z0 * iIm;
                    const double plus2 = plusRe * plusRe + plusIm * plusIm;
                    worst2 = std::max(worst2, (minusRe * minusRe + minusIm * minusIm) / plus2);
                    power = std::max(power, plus2 / (4 * z0 * Even[k].Load.real()));
                }
                if (worst2 < bestWorst2) {
                    bestWorst2 = worst2;
                    swrBest = {0, 0, 2.0 * m, 2.0 * i};
                }
                if (power < bestPower) {
                    bestPower = power;
                    lossBest = {0, 0, 2.0 * m, 2.0 * i};
                }
            }
        return {Polish(swrBest, false), Polish(lossBest, true)};
    }

    // The worst SWR and the worst loss over every frequency of the band.
    TLossyBest At(double theta2, double theta1) const
    {
        TLossyBest at{0, 0, theta2, theta1};
        const double l2 = Metres1(theta2), l1 = Metres0(theta1);
        for (const TFrequency &f : All) {
            Complex v = f.Load, i = 1;
            Through(v, i, f.Z0, l1);
            Through(v, i, f.Z1, l2);
            at.Swr = std::max(at.Swr, Oracle::Swr(std::abs((v - LossyZ0.Ohms * i) / (v + LossyZ0.Ohms * i))));
            at.LossDb = std::max(
                at.LossDb, 10 * std::log10(std::norm(v + LossyZ0.Ohms * i) / (4 * LossyZ0.Ohms * f.Load.real())));
        }
        return at;
    }

private:
    struct TFrequency {
        double MHz;
        Complex Load;
        Oracle::TPerMetre Z0, Z1;
    };
    std::vector<TFrequency> Even, All;

    static TFrequency Frequency(double f, Complex load)
    {
        return {f, load, Oracle::PerMetre(LossyZ0, f), Oracle::PerMetre(LossyZ1, f)};
    }

    // Metres of each cable for an angle at the band's centre, in degrees.
    static double Metres0(double degrees) { return degrees / 360 * Oracle::Lambda(BandCentre) * LossyZ0.VelocityFactor; }
    static double Metres1(double degrees) { return degrees / 360 * Oracle::Lambda(BandCentre) * LossyZ1.VelocityFactor; }

    // The two-port of a line of these constants, as ThroughCable() has it.
    static void Through(Complex &v, Complex &i, const Oracle::TPerMetre &line, double metres)
    {
        const Complex gl = line.Gamma * metres;
        const Complex near = v * std::cosh(gl) + i * line.Zc * std::sinh(gl);
        i = v * std::sinh(gl) / line.Zc + i * std::cosh(gl);
        v = near;
    }

    TLossyBest Polish(TLossyBest best, bool loss) const
    {
        best = At(best.Theta2, best.Theta1);
        for (double step = 2; step >= 0.002; step /= 2) {
            bool moved = true;
            while (moved) {
                moved = false;
                for (const auto &[d2, d1] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const TLossyBest c = At(std::clamp(best.Theta2 + d2 * step, 0.0, 360.0),
                                            std::clamp(best.Theta1 + d1 * step, 0.0, 360.0));
                    if (loss ? c.LossDb < best.LossDb : c.Swr < best.Swr) {
                        best = c;
                        moved = true;
                    }
                }
            }
        }
        return best;
    }
};

const std::pair<TLossyBest, TLossyBest> &LossyBruteForce()
{
    static const std::pair<TLossyBest, TLossyBest> best = TLossyBruteForce().Search();
    return best;
}

// The 80 m case's settings for the lossy lines above.
TBandSearchSettings LossySettings80(TBandGoal goal)
{
    TBandSearchSettings settings = Settings80(goal);
    settings.Loss0 = LineOf(LossyZ0).Loss;
    return settings;
}

TBandCableGroup LossyGroup75()
{
    const TLine z1 = LineOf(LossyZ1);
    return {75, {{75, 0.75, {UserDefinedLine(75, 0.75)}}}, 0.75, z1.Loss};
}

// One run of the search for the 75 ohm cables on the 80 m case, shared by
// the tests that look at its result.
struct TRun80 {
    std::optional<TBandDesignResult> Result;
    std::vector<double> Progress;
};

const TRun80 &Run80()
{
    static const TRun80 run = [] {
        TRun80 r;
        std::atomic<bool> cancel{false};
        r.Result = RunBandDesign(Samples80(), Settings80(TBandGoal::LowestWorstSwr), Catalogue75(), cancel,
                                 [&r](double fraction) { r.Progress.push_back(fraction); });
        return r;
    }();
    return run;
}

// Two bands at once on the fan dipole: both lengths electrical at 7.15 MHz
// (40 m's centre), from 0 to `longest` degrees on a 1 degree grid (2 degrees
// at 14.35 MHz) over every other even frequency of each band, the best eight
// cells at least 3 degrees apart each polished over every frequency of both
// bands (201 evenly spaced in each and the sweep's points inside) by a
// coordinate search with a step halving from 1 degree to 0.001 degrees;
// ranked by the worst SWR over both bands.
class TTwoBandBruteForce {
public:
    TTwoBandBruteForce(double z1, double longestDegrees)
        : Z1(z1), Longest(longestDegrees)
    {
        const TTestLoad load{&FanSweep(), {}};
        for (const TFanBand &band : FanBands) {
            const std::vector<double> even = EvenFrequencies(band.Lower, band.Upper);
            for (std::size_t k = 0; k < even.size(); k += 2)
                Grid.push_back({even[k], load.At(even[k])});
            for (const double f : BandFrequencies(load, band.Lower, band.Upper))
                All.push_back({f, load.At(f)});
        }
    }

    // The worst SWR over both bands at electrical lengths in degrees at 7.15 MHz.
    double At(double theta2, double theta1) const
    {
        const TLines lines{50, 1, Z1, 1};
        const double metres = Oracle::Lambda(FanReference) / 360;
        double worst = 0;
        for (const TFrequency &f : All)
            worst = std::max(worst, OracleSwr(lines, theta2 * metres, theta1 * metres, f.Load, f.MHz));
        return worst;
    }

    struct TBest {
        double Worst = Infinity;
        double Theta2 = 0, Theta1 = 0; // degrees
    };

    TBest Search() const
    {
        const int cells = static_cast<int>(std::lround(Longest)) + 1;
        const std::size_t count = Grid.size();
        // Per frequency: the load through each Z0 length and tan b l of each
        // Z1 length, worked out once, in real numbers as the 80 m brute
        // force has them.
        std::vector<Complex> junction(count * std::size_t(cells));
        std::vector<double> tanZ1(count * std::size_t(cells));
        for (std::size_t k = 0; k < count; ++k)
            for (int i = 0; i < cells; ++i) {
                const double metres = i * Oracle::Lambda(FanReference) / 360;
                junction[k * std::size_t(cells) + std::size_t(i)] =
                    Oracle::ThroughLine(Grid[k].Load, 50, metres, 1, Grid[k].MHz);
                tanZ1[k * std::size_t(cells) + std::size_t(i)] = std::tan(i * Pi / 180 * Grid[k].MHz / FanReference);
            }
        std::vector<TBest> grid;
        for (int i = 0; i < cells; ++i)
            for (int m = 0; m < cells; ++m) {
                double worst = 0;
                for (std::size_t k = 0; k < count; ++k) {
                    const Complex j = junction[k * std::size_t(cells) + std::size_t(i)];
                    const double a = j.real(), b = j.imag(), t = tanZ1[k * std::size_t(cells) + std::size_t(m)];
                    const double nRe = a, nIm = b + Z1 * t, dRe = Z1 - b * t, dIm = a * t;
                    const double minusRe = Z1 * nRe - 50 * dRe, minusIm = Z1 * nIm - 50 * dIm;
                    const double plusRe = Z1 * nRe + 50 * dRe, plusIm = Z1 * nIm + 50 * dIm;
                    worst = std::max(worst, (minusRe * minusRe + minusIm * minusIm) /
                                                (plusRe * plusRe + plusIm * plusIm));
                }
                grid.push_back({worst, double(m), double(i)});
            }
        std::sort(grid.begin(), grid.end(), [](const TBest &a, const TBest &b) { return a.Worst < b.Worst; });
        TBest best;
        std::vector<TBest> starts;
        for (const TBest &cell : grid) {
            if (starts.size() >= 8)
                break;
            if (std::all_of(starts.begin(), starts.end(), [&](const TBest &s) {
                    return std::max(std::abs(s.Theta2 - cell.Theta2), std::abs(s.Theta1 - cell.Theta1)) >= 3;
                }))
                starts.push_back(cell);
        }
        for (const TBest &start : starts) {
            const TBest polished = Polish(start);
            if (polished.Worst < best.Worst)
                best = polished;
        }
        return best;
    }

private:
    struct TFrequency {
        double MHz;
        Complex Load;
    };
    double Z1, Longest;
    std::vector<TFrequency> Grid, All;

    TBest Polish(TBest best) const
    {
        best.Worst = At(best.Theta2, best.Theta1);
        for (double step = 1; step >= 0.001; step /= 2) {
            bool moved = true;
            while (moved) {
                moved = false;
                for (const auto &[d2, d1] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const double t2 = std::clamp(best.Theta2 + d2 * step, 0.0, Longest);
                    const double t1 = std::clamp(best.Theta1 + d1 * step, 0.0, Longest);
                    const double worst = At(t2, t1);
                    if (worst < best.Worst) {
                        best = {worst, t2, t1};
                        moved = true;
                    }
                }
            }
        }
        return best;
    }
};

// The fan dipole's two bands, as the search takes them.
TBandSet FanSet()
{
    std::vector<TFrequencyRange> bands;
    for (const TFanBand &band : FanBands)
        bands.push_back({band.Lower, band.Upper});
    const TBandSetOutcome set = ResolveBandSet(&FanSweep(), {}, bands);
    if (set.Problem != TBandLoadProblem::None)
        qFatal("the fan dipole's bands should be covered");
    return set.Set;
}

TBandSearchSettings FanSettings(double longest)
{
    TBandSearchSettings settings = Settings80(TBandGoal::LowestWorstSwr);
    settings.LongestWavelengths = longest;
    return settings;
}

// Where the fixture's reactance crosses 0 going up, by bisection between
// from and to.
double RisingResonance(double from, double to)
{
    for (int k = 0; k < 60; ++k) {
        const double middle = (from + to) / 2;
        (FanDipole(middle).imag() < 0 ? from : to) = middle;
    }
    return (from + to) / 2;
}

} // namespace

// Both goals on the 80 m case, 1 wavelength at most, against the brute force:
// the search's worst within 0.5 % of the brute force's, and its share under 2
// at least the brute force's.
void TestBandSearch::searchAgainstBruteForce()
{
    const TBruteForceSearch brute;
    const auto [worstReference, shareReference] = brute.Search();
    QVERIFY2(std::abs(worstReference.Worst - 2.56) <= 0.01, qPrintable(QString::number(worstReference.Worst)));

    const TRun80 &run = Run80();
    QVERIFY(run.Result);
    QVERIFY(!run.Result->Rows.empty());
    const TBandDesignRow &best = run.Result->Rows.front();
    QVERIFY2(best.Score.WorstSwr <= 1.005 * worstReference.Worst,
             qPrintable(QString("%1 against %2").arg(best.Score.WorstSwr).arg(worstReference.Worst)));
    // And no worse than the brute force's polish: a grid alone misses it.
    QVERIFY2(best.Score.WorstSwr <= 1.0001 * worstReference.Worst,
             qPrintable(QString("%1 against %2").arg(best.Score.WorstSwr, 0, 'g', 8).arg(worstReference.Worst, 0, 'g', 8)));

    std::atomic<bool> cancel{false};
    const std::optional<TBandGroupDesign> share =
        SearchBandGroup(Samples80(), Settings80(TBandGoal::MostUnderLimit), 75, cancel);
    QVERIFY(share);
    QVERIFY2(share->Score.ShareUnder >= shareReference.Share,
             qPrintable(QString("%1 against %2").arg(share->Score.ShareUnder).arg(shareReference.Share)));
    // The best share costs a worse worst than the first goal's design.
    QVERIFY(share->Score.ShareUnder > best.Score.ShareUnder);
    QVERIFY(share->Score.WorstSwr >= best.Score.WorstSwr);
}

// Through lossy lines, against the lossy brute force: under the lowest worst
// SWR the worst SWR with loss within 0.5 % of the brute force's, under the
// loss goal the worst loss within 0.02 dB; the loss goal's design loses no
// more than the SWR goal's, whose SWR the loss helps lower; and the figures
// the search ranked by are the brute force's lines' at the lengths found.
void TestBandSearch::lossySearchAgainstBruteForce_data()
{
    QTest::addColumn<TBandGoal>("goal");
    QTest::newRow("lowest worst SWR") << TBandGoal::LowestWorstSwr;
    QTest::newRow("most power to the antenna") << TBandGoal::MostPower;
}

void TestBandSearch::lossySearchAgainstBruteForce()
{
    QFETCH(TBandGoal, goal);
    const auto &[swrReference, lossReference] = LossyBruteForce();
    std::atomic<bool> cancel{false};
    const std::optional<TBandGroupDesign> design =
        SearchBandGroup(Samples80(), LossySettings80(goal), LossyGroup75(), cancel);
    QVERIFY(design && design->Loss && design->Loss->WorstLossDb);
    const TBandLoss &loss = *design->Loss;
    if (goal == TBandGoal::LowestWorstSwr)
        QVERIFY2(loss.WorstSwr <= 1.005 * swrReference.Swr,
                 qPrintable(QString("%1 against %2").arg(loss.WorstSwr, 0, 'g', 8).arg(swrReference.Swr, 0, 'g', 8)));
    else
        QVERIFY2(*loss.WorstLossDb <= lossReference.LossDb + 0.02,
                 qPrintable(QString("%1 against %2").arg(*loss.WorstLossDb).arg(lossReference.LossDb)));
    // Each goal's best is no worse by its own figure than the other's best.
    QVERIFY(swrReference.Swr <= lossReference.Swr * (1 + 1e-9));
    QVERIFY(lossReference.LossDb <= swrReference.LossDb + 1e-9);

    // The figures at the lengths found, by the brute force's own lines.
    const double degrees2 = design->Angles.Theta2 * 180 / Pi, degrees1 = design->Angles.Theta1 * 180 / Pi;
    const TLossyBest at = TLossyBruteForce().At(degrees2, degrees1);
    QVERIFY2(std::abs(loss.WorstSwr - at.Swr) <= 1e-9 * at.Swr, qPrintable(QString::number(loss.WorstSwr)));
    QVERIFY2(std::abs(*loss.WorstLossDb - at.LossDb) <= 1e-9, qPrintable(QString::number(*loss.WorstLossDb)));
}

// Lossless, the loss goal ranks by the mismatch loss, -10 log10(1 - |Gamma|^2),
// which rises with the SWR: the same design as the lowest worst SWR's, its
// worst loss the mismatch at that SWR.
void TestBandSearch::lossGoalWithoutLoss()
{
    std::atomic<bool> cancel{false};
    const std::optional<TBandGroupDesign> worst =
        SearchBandGroup(Samples80(), Settings80(TBandGoal::LowestWorstSwr), 75, cancel);
    const std::optional<TBandGroupDesign> power = SearchBandGroup(Samples80(), Settings80(TBandGoal::MostPower), 75, cancel);
    QVERIFY(worst && power);
    QVERIFY(!power->Loss);
    QCOMPARE(power->Angles.Theta2, worst->Angles.Theta2);
    QCOMPARE(power->Angles.Theta1, worst->Angles.Theta1);
    const double gamma = (power->Score.WorstSwr - 1) / (power->Score.WorstSwr + 1);
    QVERIFY(std::abs(power->Score.WorstLossDb + 10 * std::log10(1 - gamma * gamma)) < 1e-9);
}

// One search serves every 75 ohm cable: one row per velocity factor naming
// its cables, the same electrical lengths and SWR, metres in proportion to
// the velocity factor, so that the rows run from the lowest velocity factor
// up. The lengths are those found, not cut back by half waves.
void TestBandSearch::rowsOfOneImpedance()
{
    const TRun80 &run = Run80();
    QVERIFY(run.Result);
    const std::vector<TBandDesignRow> &rows = run.Result->Rows;
    // The catalogue's 75 ohm cables by velocity factor.
    const std::vector<std::pair<double, std::vector<int>>> expected{
        {0.66, {9, 11, 12, 13, 24, 26, 34}}, {0.67, {41}}, {0.75, {1}}, {0.78, {10}},
        {0.79, {25}},                        {0.81, {40}}, {0.95, {44}}};
    QCOMPARE(rows.size(), expected.size());
    const TTestLoad load{&Rlc80(), {}};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const TBandDesignRow &row = rows[k];
        QCOMPARE(row.Cable.Z1, 75.0);
        QCOMPARE(row.Cable.VF1, expected[k].first);
        QCOMPARE(Indices(row.Cable.Lines), expected[k].second);
        QCOMPARE(row.Score.WorstSwr, rows.front().Score.WorstSwr);
        // The metres give the SWR the row reports.
        const TLines lines{50, 0.66, 75, row.Cable.VF1};
        const TOracleScore score = OracleScore(load, BandLower, BandUpper, lines, row.L2.Metres, row.L1.Metres, 2);
        QVERIFY(std::abs(score.Worst - row.Score.WorstSwr) <= 1e-6 * score.Worst);
        QVERIFY(std::abs(score.Share - row.Score.ShareUnder) <= 0.01);
    }
    // The optimum's Z1 section is more than half a wave: 0.779 wavelengths.
    QVERIFY2(std::abs(rows.front().L2.Wavelengths - 0.779) <= 0.005, qPrintable(QString::number(rows.front().L2.Wavelengths)));
    QVERIFY2(std::abs(rows.front().L1.Wavelengths - 0.487) <= 0.005, qPrintable(QString::number(rows.front().L1.Wavelengths)));
    // The catalogue's 50 ohm cables, the Z0 line's, named and not searched.
    QCOMPARE(Indices(run.Result->SameAsZ0), (std::vector<int>{2, 4, 8, 17, 20, 21, 23, 32, 33, 36, 37, 38, 39}));

    // Progress climbs from the start to the whole.
    const std::vector<double> &progress = run.Progress;
    QVERIFY(!progress.empty());
    QVERIFY(std::is_sorted(progress.begin(), progress.end()));
    QVERIFY(progress.front() >= 0);
    QCOMPARE(progress.back(), 1.0);
}

// Rows searched through loss come before those searched lossless (a Z1 line
// without a figure), each part by the goal's figure through its own lines;
// ties by the shorter sections.
void TestBandSearch::rowsThroughLossFirst_data()
{
    QTest::addColumn<TBandGoal>("goal");
    QTest::addColumn<QStringList>("order");
    // A: SWR with loss 1.5, 60 % under, 0.9 dB at worst; B: 1.3, 40 %, 1.1
    // dB; C: 1.3, 40 %, 1.1 dB but longer; D and E without a figure, SWR
    // 1.1 and 1.2 (better, lossless, than either).
    QTest::newRow("lowest worst SWR") << TBandGoal::LowestWorstSwr << QStringList{"B", "C", "A", "D", "E"};
    QTest::newRow("most under the limit") << TBandGoal::MostUnderLimit << QStringList{"A", "B", "C", "E", "D"};
    QTest::newRow("most power") << TBandGoal::MostPower << QStringList{"A", "B", "C", "D", "E"};
}

void TestBandSearch::rowsThroughLossFirst()
{
    QFETCH(TBandGoal, goal);
    QFETCH(QStringList, order);
    struct TRow {
        const char *Name;
        double Swr, Share, LossDb, Theta;
        bool Lossy;
    };
    const std::vector<TRow> made{{"A", 1.5, 0.6, 0.9, 1, true},
                                 {"B", 1.3, 0.4, 1.1, 1, true},
                                 {"C", 1.3, 0.4, 1.1, 2, true},
                                 {"D", 1.1, 0.3, 0.05, 1, false},
                                 {"E", 1.2, 0.5, 0.08, 1, false}};
    TBandCandidates candidates;
    std::vector<TBandGroupDesign> designs;
    QStringList names;
    for (const TRow &r : made) {
        TBandCableGroup group{75, {{75, 0.66, {UserDefinedLine(75, 0.66)}}}, 0.66, {}};
        TBandGroupDesign design;
        design.Angles = {r.Theta, r.Theta};
        design.Score = {r.Lossy ? 2.5 : r.Swr, 3.7, r.Lossy ? 0 : r.Share, r.Lossy ? 1.0 : r.LossDb, {}};
        if (r.Lossy) {
            group.Loss = {true, 0.2, 0.001, false};
            design.Loss = TBandLoss{r.Swr, 3.6, 0.4, r.Share, r.LossDb, {}};
        }
        candidates.Groups.push_back(group);
        designs.push_back(design);
        names << QString::fromLatin1(r.Name);
    }
    const TBandDesignResult result = AssembleBandDesign(Samples80(), Settings80(goal), candidates, designs);
    QStringList found;
    for (const TBandDesignRow &row : result.Rows)
        for (std::size_t g = 0; g < designs.size(); ++g)
            if (row.Angles.Theta2 == designs[g].Angles.Theta2 && row.Score.WorstSwr == designs[g].Score.WorstSwr &&
                row.Loss.has_value() == designs[g].Loss.has_value() &&
                (!row.Loss || row.Loss->WorstLossDb == designs[g].Loss->WorstLossDb) &&
                row.Score.ShareUnder == designs[g].Score.ShareUnder)
                found << names[qsizetype(g)];
    QCOMPARE(found, order);
}

// Sections of half a wave at most: the best valley (0.779 wavelengths of
// Z1) is out of reach, and the search settles in the second, 0.259 and 0.490
// wavelengths, SWR 2.59.
void TestBandSearch::longestSection()
{
    std::atomic<bool> cancel{false};
    TBandSearchSettings settings = Settings80(TBandGoal::LowestWorstSwr);
    settings.LongestWavelengths = 0.5;
    const std::optional<TBandGroupDesign> design = SearchBandGroup(Samples80(), settings, 75, cancel);
    QVERIFY(design);
    const double l2 = design->Angles.Theta2 / (2 * Pi), l1 = design->Angles.Theta1 / (2 * Pi);
    QVERIFY(l2 >= 0 && l2 <= 0.5);
    QVERIFY(l1 >= 0 && l1 <= 0.5);
    QVERIFY2(std::abs(l2 - 0.259) <= 0.005 && std::abs(l1 - 0.490) <= 0.005, qPrintable(QString("%1, %2").arg(l2).arg(l1)));
    QVERIFY2(std::abs(design->Score.WorstSwr - 2.59) <= 0.01, qPrintable(QString::number(design->Score.WorstSwr)));
}

namespace {

// The 80 m load measured at the given frequencies, and a spike between two
// of the evenly spaced ones (3.7500 and 3.7525 MHz): a point at 3.7512 MHz
// reflecting 0.5, its neighbours 0.1 kHz away on the load.
TMeasurement SpikedAt(std::vector<double> mhz)
{
    std::erase_if(mhz, [](double f) { return std::abs(f - 3.7512) < 0.0002; });
    for (const double f : {3.7511, 3.7512, 3.7513})
        mhz.push_back(f);
    std::sort(mhz.begin(), mhz.end());
    TMeasurement m;
    m.ReferenceOhms = 50;
    for (const double f : mhz)
        m.Points.push_back({f, f == 3.7512 ? std::polar(0.5, -1.0) : Oracle::Reflection(SeriesRlc(f), 50)});
    return m;
}

} // namespace

// The measured points between the evenly spaced frequencies count however
// the sweep is spaced: in even steps, in steps rounded to whole hertz, in
// two spacings one after the other, in steps that grow (a logarithmic
// sweep), through lossless lines and through lossy ones. Each sweep has the
// spike above, so the band's best design is not the one the evenly spaced
// frequencies alone would choose. What the search finds is a minimum of the
// tests' own worst SWR over every frequency: no design around it is better.
void TestBandSearch::measuredPointsAnySpacing_data()
{
    QTest::addColumn<TMeasurement>("sweep");
    QTest::addColumn<bool>("lossy");
    const auto spaced = [](double from, double to, const std::function<double(double)> &next) {
        std::vector<double> mhz;
        for (double f = from; f <= to; f = next(f))
            mhz.push_back(f);
        return mhz;
    };
    std::vector<double> two = spaced(3.4, 3.7, [](double f) { return f + 0.001; });
    for (const double f : spaced(3.7007, 4.1, [](double f) { return f + 0.0007; }))
        two.push_back(f);
    const std::pair<const char *, TMeasurement> sweeps[] = {
        {"steps of 1.1 kHz", SpikedAt(spaced(3.4, 4.1, [](double f) { return f + 0.0011; }))},
        {"steps of 1.3337 kHz in whole hertz",
         SpikedAt(spaced(3.4, 4.1, [](double f) { return std::round((f + 0.0013337) * 1e6) / 1e6; }))},
        {"1 kHz, then 0.7 kHz", SpikedAt(two)},
        {"logarithmic", SpikedAt(spaced(3.4, 4.1, [](double f) { return f * 1.0003; }))},
    };
    for (const auto &[name, sweep] : sweeps) {
        QTest::addRow("%s, lossless", name) << sweep << false;
        QTest::addRow("%s, lossy", name) << sweep << true;
    }
}

void TestBandSearch::measuredPointsAnySpacing()
{
    QFETCH(TMeasurement, sweep);
    QFETCH(bool, lossy);
    const TBandLoadOutcome band = ResolveBandLoad(sweep, BandLower, BandUpper);
    QCOMPARE(band.Problem, TBandLoadProblem::None);
    QVERIFY(band.Samples.Measured.size() > 300);
    std::atomic<bool> cancel{false};
    const TBandSearchSettings settings =
        lossy ? LossySettings80(TBandGoal::LowestWorstSwr) : Settings80(TBandGoal::LowestWorstSwr);
    const auto search = [&](const TBandSamples &samples) {
        return lossy ? SearchBandGroup(samples, settings, LossyGroup75(), cancel)
                     : SearchBandGroup(samples, settings, 75, cancel);
    };
    const std::optional<TBandGroupDesign> design = search(band.Samples);
    QVERIFY(design && design->Loss.has_value() == lossy);

    // The tests' own worst SWR over every frequency, at angles in radians
    // at the centre: lossless on a Z1 line of velocity factor 0.66 (as any
    // would do), or through the lossy cables.
    const TTestLoad load{&sweep, {}};
    const TLines lines{50, 0.66, 75, 0.66};
    const auto worst = [&](double theta2, double theta1) {
        if (!lossy)
            return OracleScore(load, BandLower, BandUpper, lines, Metres(theta2 / (2 * Pi), 0.66),
                               Metres(theta1 / (2 * Pi), 0.66), 2)
                .Worst;
        double most = 0;
        for (const double f : BandFrequencies(load, BandLower, BandUpper))
            most = std::max(most, OracleLossyMatch(LossyZ0, LossyZ1, Metres(theta2 / (2 * Pi), LossyZ1.VelocityFactor),
                                                   Metres(theta1 / (2 * Pi), LossyZ0.VelocityFactor), load.At(f), f)
                                      .Swr);
        return most;
    };
    const double found = worst(design->Angles.Theta2, design->Angles.Theta1);
    const double reported = lossy ? design->Loss->WorstSwr : design->Score.WorstSwr;
    QVERIFY2(std::abs(found - reported) <= 1e-9 * found, qPrintable(QString("%1 against %2").arg(found).arg(reported)));
    for (const double step : {1e-3, 1e-5})
        for (const auto &[d2, d1] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
            const double around = worst(design->Angles.Theta2 + d2 * step, design->Angles.Theta1 + d1 * step);
            QVERIFY2(around >= found * (1 - 1e-9),
                     qPrintable(QString("%1 at a step of %2 (%3, %4) against %5")
                                    .arg(around, 0, 'g', 12).arg(step).arg(d2).arg(d1).arg(found, 0, 'g', 12)));
        }

    // The evenly spaced frequencies alone would choose a worse design.
    TBandSamples even = band.Samples;
    even.Measured.clear();
    const std::optional<TBandGroupDesign> evenOnly = search(even);
    QVERIFY(evenOnly);
    const double evenWorst = worst(evenOnly->Angles.Theta2, evenOnly->Angles.Theta1);
    QVERIFY2(evenWorst > 1.01 * found, qPrintable(QString("%1 against %2").arg(evenWorst).arg(found)));
}

// Settings the search refuses, each with its reason, and no rows.
void TestBandSearch::badSettings_data()
{
    QTest::addColumn<TBandSearchSettings>("settings");
    QTest::addColumn<bool>("samples");
    QTest::addColumn<double>("z1");
    QTest::addColumn<double>("vf1");
    QTest::addColumn<TBandSearchProblem>("problem");

    const TBandSearchSettings good = Settings80(TBandGoal::LowestWorstSwr);
    const auto with = [&good](auto change) {
        TBandSearchSettings s = good;
        change(s);
        return s;
    };
    QTest::newRow("good") << good << true << 75.0 << 0.66 << TBandSearchProblem::None;
    QTest::newRow("shortest longest section") << with([](auto &s) { s.LongestWavelengths = 0.25; }) << true << 75.0
                                              << 0.66 << TBandSearchProblem::None;
    QTest::newRow("longest longest section") << with([](auto &s) { s.LongestWavelengths = 2; }) << true << 75.0
                                             << 0.66 << TBandSearchProblem::None;
    QTest::newRow("no samples") << good << false << 75.0 << 0.66 << TBandSearchProblem::NoSamples;
    QTest::newRow("Z0 of 0 ohms") << with([](auto &s) { s.Z0 = 0; }) << true << 75.0 << 0.66
                                  << TBandSearchProblem::BadLine;
    QTest::newRow("VF0 above 1") << with([](auto &s) { s.VF0 = 1.2; }) << true << 75.0 << 0.66
                                 << TBandSearchProblem::BadLine;
    QTest::newRow("Z1 negative") << good << true << -75.0 << 0.66 << TBandSearchProblem::BadLine;
    QTest::newRow("VF1 of 0") << good << true << 75.0 << 0.0 << TBandSearchProblem::BadLine;
    QTest::newRow("sections too short") << with([](auto &s) { s.LongestWavelengths = 0.2; }) << true << 75.0 << 0.66
                                        << TBandSearchProblem::BadLongest;
    QTest::newRow("sections too long") << with([](auto &s) { s.LongestWavelengths = 2.01; }) << true << 75.0 << 0.66
                                       << TBandSearchProblem::BadLongest;
    QTest::newRow("limit of 1") << with([](auto &s) { s.SwrLimit = 1; }) << true << 75.0 << 0.66
                                << TBandSearchProblem::BadLimit;
    QTest::newRow("limit not a number") << with([](auto &s) { s.SwrLimit = std::nan(""); }) << true << 75.0 << 0.66
                                        << TBandSearchProblem::BadLimit;
}

void TestBandSearch::badSettings()
{
    QFETCH(TBandSearchSettings, settings);
    QFETCH(bool, samples);
    QFETCH(double, z1);
    QFETCH(double, vf1);
    QFETCH(TBandSearchProblem, problem);
    const TBandSamples bandSamples = samples ? Samples80() : TBandSamples{};
    const TBandCandidates candidates = SingleCandidate(settings.Z0 > 0 ? settings.Z0 : 50, UserDefinedLine(z1, vf1));
    QCOMPARE(CheckBandSearch(bandSamples, settings, candidates), problem);
    if (problem == TBandSearchProblem::None)
        return; // the search itself is looked at elsewhere
    std::atomic<bool> cancel{false};
    const std::optional<TBandDesignResult> result = RunBandDesign(bandSamples, settings, candidates, cancel);
    QVERIFY(result);
    QCOMPARE(result->Problem, problem);
    QVERIFY(result->Rows.empty());
}

void TestBandSearch::cancelledBeforeStart()
{
    std::atomic<bool> cancel{true};
    const TBandSearchSettings settings = Settings80(TBandGoal::LowestWorstSwr);
    QVERIFY(!RunBandDesign(Samples80(), settings, CatalogueCandidates(50), cancel));
    QVERIFY(!SearchBandGroup(Samples80(), settings, 75, cancel));
}

// The flag set in the first report of progress: the search stops at its
// next look, well before it would finish, with no result.
void TestBandSearch::cancelledFromProgress()
{
    for (const TBandGoal goal : {TBandGoal::LowestWorstSwr, TBandGoal::MostUnderLimit}) {
        std::atomic<bool> cancel{false};
        int reports = 0;
        using Clock = std::chrono::steady_clock;
        Clock::time_point set;
        TBandSearchSettings settings = Settings80(goal);
        settings.LongestWavelengths = 2;
        const std::optional<TBandDesignResult> result =
            RunBandDesign(Samples80(), settings, CatalogueCandidates(50), cancel, [&](double) {
                if (++reports == 1) {
                    set = Clock::now();
                    cancel = true;
                }
            });
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - set);
        QVERIFY(!result);
        QCOMPARE(reports, 1);
        QVERIFY2(took.count() < 500, qPrintable(QString::number(took.count())));
    }
}

// Overtaken by a new run: the flag set from another thread while the search
// runs. Generous here, where the sanitizers slow it tenfold; the benchmark
// times it.
void TestBandSearch::cancelledFromAnotherThread()
{
    using Clock = std::chrono::steady_clock;
    std::atomic<bool> cancel{false};
    std::optional<TBandDesignResult> result;
    Clock::time_point returned;
    TBandSearchSettings settings = Settings80(TBandGoal::LowestWorstSwr);
    settings.LongestWavelengths = 2;
    std::thread run([&] {
        result = RunBandDesign(Samples80(), settings, CatalogueCandidates(50), cancel);
        returned = Clock::now();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const Clock::time_point set = Clock::now();
    cancel = true;
    run.join();
    QVERIFY(!result);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(returned - set);
    QVERIFY2(took.count() < 500, qPrintable(QString::number(took.count())));
}

// Inputs far beyond what the window's boxes allow, each of which once broke
// the search, through the band check and the search alike: edges whose
// frequencies overflow or repeat are refused before a search (and so are
// samples that say otherwise); edges of 1.1e45 MHz and more give finite
// lengths at finite frequencies; and a Z1 line of 4.8 megohms, whose
// refinement crept along a ridge for millions of steps, ends soon.
void TestBandSearch::farBeyondTheBoxes_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("z1");
    QTest::addColumn<bool>("lossy");
    QTest::addColumn<bool>("sampled");

    QTest::newRow("an upper edge of 5.4e306 MHz") << 1.0 << 5.4e306 << 75.0 << false << false;
    QTest::newRow("a band of 5e-324 to 1e-323 MHz") << 5e-324 << 1e-323 << 75.0 << false << false;
    QTest::newRow("edges of 1.1e45 MHz") << 1.1e45 << 1.2e45 << 75.0 << false << true;
    QTest::newRow("edges of 1.1e45 MHz, lossy") << 1.1e45 << 1.2e45 << 75.0 << true << true;
    QTest::newRow("edges of 1e306 MHz") << 1e306 << 1.1e306 << 75.0 << false << true;
    QTest::newRow("a Z1 of 4.8 megohms") << 29.9184 << 30.0 << 4.8e6 << false << true;
    QTest::newRow("a Z1 of 4.8 megohms, lossy") << 29.9184 << 30.0 << 4.8e6 << true << true;
}

void TestBandSearch::farBeyondTheBoxes()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, z1);
    QFETCH(bool, lossy);
    QFETCH(bool, sampled);
    const TBandLoadOutcome band = ResolveBandLoad(Complex(2010.24, -448.357), lower, upper);
    QCOMPARE(band.Problem == TBandLoadProblem::None, sampled);
    TBandSearchSettings settings;
    settings.Z0 = 136.843;
    settings.VF0 = 0.999136;
    settings.SwrLimit = 2.02075;
    settings.LongestWavelengths = 0.944016;
    if (lossy)
        settings.Loss0 = LineOf(LossyZ0).Loss;
    TBandCandidates candidates = SingleCandidate(settings.Z0, UserDefinedLine(z1, 0.66));
    if (lossy)
        candidates.Groups.front().Loss = LineOf(LossyZ1).Loss, candidates.Groups.front().VF1 = 0.66;
    std::atomic<bool> cancel{false};
    if (!sampled) {
        // Samples that claim the band all the same, as a damaged caller might
        // give them: refused.
        TBandSamples claimed;
        claimed.LowerMHz = lower;
        claimed.UpperMHz = upper;
        claimed.CentreMHz = (lower + upper) / 2;
        for (const double f : EvenlySpaced(lower, upper, EvenCount))
            claimed.Even.push_back({f, {100, 0}});
        QCOMPARE(CheckBandSearch(claimed, settings, candidates), TBandSearchProblem::NoSamples);
        const std::optional<TBandDesignResult> result = RunBandDesign(claimed, settings, candidates, cancel);
        QVERIFY(result && result->Problem == TBandSearchProblem::NoSamples && result->Rows.empty());
        return;
    }
    QElapsedTimer took;
    took.start();
    const std::optional<TBandDesignResult> result = RunBandDesign(band.Samples, settings, candidates, cancel);
    QVERIFY2(took.elapsed() < 10000, qPrintable(QString::number(took.elapsed())));
    QVERIFY(result && result->Problem == TBandSearchProblem::None);
    QCOMPARE(result->Rows.size(), std::size_t(1));
    const TBandDesignRow &row = result->Rows.front();
    const double longest = settings.LongestWavelengths * 2 * Pi;
    QVERIFY(row.Angles.Theta2 >= 0 && row.Angles.Theta2 <= longest);
    QVERIFY(row.Angles.Theta1 >= 0 && row.Angles.Theta1 <= longest);
    for (const double figure : {row.L2.Metres, row.L1.Metres, row.L2.Feet, row.L1.Feet, row.Score.WorstMHz,
                                row.Score.ShareUnder, row.Score.WorstSwr, row.Score.WorstLossDb})
        QVERIFY2(std::isfinite(figure) && figure >= 0, qPrintable(QString::number(figure)));
    QVERIFY(row.Score.WorstMHz >= lower && row.Score.WorstMHz <= upper);
    QCOMPARE(row.Loss.has_value(), lossy);
    if (lossy) {
        QVERIFY(std::isfinite(row.Loss->WorstSwr) && row.Loss->WorstSwr >= 1);
        QVERIFY(row.Loss->WorstLossDb && std::isfinite(*row.Loss->WorstLossDb));
    }
}

// Two bands at once, 40 m and 20 m, on the fan dipole (resonant at 7.12 and
// 14.15 MHz), sections up to half a wave at 7.15 MHz: the search's worst
// over both bands within 0.5 % of its brute force's, and each band's worst
// no higher than it.
void TestBandSearch::twoBandsAgainstBruteForce_data()
{
    QTest::addColumn<double>("z1");
    QTest::newRow("35 ohm") << 35.0;
    QTest::newRow("150 ohm") << 150.0;
}

void TestBandSearch::twoBandsAgainstBruteForce()
{
    QFETCH(double, z1);
    QVERIFY2(std::abs(RisingResonance(6.5, 10) - 7.12) < 0.005, qPrintable(QString::number(RisingResonance(6.5, 10))));
    QVERIFY2(std::abs(RisingResonance(11, 15) - 14.15) < 0.005, qPrintable(QString::number(RisingResonance(11, 15))));

    const TTwoBandBruteForce::TBest reference = TTwoBandBruteForce(z1, 180).Search();
    std::atomic<bool> cancel{false};
    const std::optional<TBandGroupDesign> design = SearchBandGroup(FanSet(), FanSettings(0.5), z1, cancel);
    QVERIFY(design);
    QVERIFY2(design->Score.WorstSwr <= 1.005 * reference.Worst,
             qPrintable(QString("%1 against %2 at %3, %4 degrees")
                            .arg(design->Score.WorstSwr, 0, 'g', 8)
                            .arg(reference.Worst, 0, 'g', 8)
                            .arg(reference.Theta2)
                            .arg(reference.Theta1)));
    QCOMPARE(design->Score.BandWorstSwr.size(), std::size_t(2));
    for (const double worst : design->Score.BandWorstSwr)
        QVERIFY(worst <= design->Score.WorstSwr);
    QCOMPARE(std::max(design->Score.BandWorstSwr[0], design->Score.BandWorstSwr[1]), design->Score.WorstSwr);
    // The lengths within the box, at 7.15 MHz.
    QVERIFY(design->Angles.Theta2 >= 0 && design->Angles.Theta2 <= Pi);
    QVERIFY(design->Angles.Theta1 >= 0 && design->Angles.Theta1 <= Pi);
}

// Every row of two Z1 lines on the fan dipole's two bands, each band's worst
// SWR and the share of both bands' width under the limit, by the tests' own
// lines at the row's lengths (given at 7.15 MHz); through lossless lines and
// through the tests' lossy ones.
void TestBandSearch::twoBandsFiguresOfEachBand()
{
    const TTestLoad load{&FanSweep(), {}};
    TBandCandidates candidates = SingleCandidate(50, UserDefinedLine(35, 0.66));
    candidates.Groups.push_back(SingleCandidate(50, UserDefinedLine(150, 0.8)).Groups.front());
    TBandSearchSettings settings = FanSettings(0.5);
    settings.SwrLimit = 1.4;
    std::atomic<bool> cancel{false};
    const std::optional<TBandDesignResult> lossless = RunBandDesign(FanSet(), settings, candidates, cancel);
    QVERIFY(lossless && lossless->Problem == TBandSearchProblem::None);
    QCOMPARE(lossless->Rows.size(), std::size_t(2));
    double width = 0;
    for (const TFanBand &band : FanBands)
        width += band.Upper - band.Lower;
    for (const TBandDesignRow &row : lossless->Rows) {
        const TLines lines{50, 0.66, row.Cable.Z1, row.Cable.VF1};
        // Given at 7.15 MHz: an electrical length in degrees is 360 l / (lambda VF) there.
        QVERIFY(std::abs(row.L2.Degrees - 360 * row.L2.Metres / (Oracle::Lambda(FanReference) * row.Cable.VF1)) < 1e-9);
        QCOMPARE(row.Score.BandWorstSwr.size(), FanBands.size());
        double share = 0, worst = 0;
        for (std::size_t b = 0; b < FanBands.size(); ++b) {
            const TFanBand &band = FanBands[b];
            const TOracleScore score = OracleScore(load, band.Lower, band.Upper, lines, row.L2.Metres, row.L1.Metres, 1.4);
            QVERIFY2(std::abs(row.Score.BandWorstSwr[b] - score.Worst) <= 1e-6 * score.Worst,
                     qPrintable(QString("%1 against %2").arg(row.Score.BandWorstSwr[b]).arg(score.Worst)));
            share += score.Share * (band.Upper - band.Lower) / width;
            worst = std::max(worst, score.Worst);
        }
        QVERIFY(std::abs(row.Score.WorstSwr - worst) <= 1e-6 * worst);
        QVERIFY2(std::abs(row.Score.ShareUnder - share) < 1e-12, qPrintable(QString::number(row.Score.ShareUnder)));
    }

    // Through the tests' lossy lines: the worst SWR with loss in each band.
    settings.Loss0 = LineOf(LossyZ0).Loss;
    TBandCandidates lossyCandidates;
    lossyCandidates.Groups.push_back(LossyGroup75());
    const std::optional<TBandDesignResult> lossy = RunBandDesign(FanSet(), settings, lossyCandidates, cancel);
    QVERIFY(lossy && lossy->Rows.size() == 1 && lossy->Rows.front().Loss);
    const TBandDesignRow &row = lossy->Rows.front();
    QCOMPARE(row.Loss->BandWorstSwr.size(), FanBands.size());
    for (std::size_t b = 0; b < FanBands.size(); ++b) {
        double worst = 0;
        for (const double f : BandFrequencies(load, FanBands[b].Lower, FanBands[b].Upper))
            worst = std::max(worst, OracleLossyMatch(LossyZ0, LossyZ1, row.L2.Metres, row.L1.Metres, load.At(f), f).Swr);
        QVERIFY2(std::abs(row.Loss->BandWorstSwr[b] - worst) <= 1e-6 * worst,
                 qPrintable(QString("%1 against %2").arg(row.Loss->BandWorstSwr[b]).arg(worst)));
    }
}

// A grid held in strips of a few rows finds what the whole grid finds: the
// same lengths to the last digit, for each goal (on a typed load, whose
// search is quicker).
void TestBandSearch::stripsFindTheSame_data()
{
    QTest::addColumn<TBandGoal>("goal");
    QTest::newRow("lowest worst SWR") << TBandGoal::LowestWorstSwr;
    QTest::newRow("most under the limit") << TBandGoal::MostUnderLimit;
}

void TestBandSearch::stripsFindTheSame()
{
    QFETCH(TBandGoal, goal);
    TBandSearchSettings whole = FanSettings(0.5);
    whole.Goal = goal;
    whole.SwrLimit = 1.4;
    TBandSearchSettings strips = whole;
    strips.GridBytes = 32 * 1024;
    // The fan dipole's load at the centre of each band, held across both.
    const TBandSet set = ResolveBandSet(nullptr, FanDipole(7.15), {{7.0, 7.3}, {14.0, 14.35}}).Set;
    QCOMPARE(BandGridPlan(set, whole).Strips, std::size_t(1));
    QVERIFY(BandGridPlan(set, strips).Strips >= 10);
    QVERIFY(BandGridPlan(set, strips).Bytes <= strips.GridBytes);
    std::atomic<bool> cancel{false};
    const std::optional<TBandGroupDesign> a = SearchBandGroup(set, whole, 35, cancel);
    const std::optional<TBandGroupDesign> b = SearchBandGroup(set, strips, 35, cancel);
    QVERIFY(a && b);
    QCOMPARE(b->Angles.Theta2, a->Angles.Theta2);
    QCOMPARE(b->Angles.Theta1, a->Angles.Theta1);
    QCOMPARE(b->Score.WorstSwr, a->Score.WorstSwr);
}

// Every band at once, 160 m to 10 m, sections up to two wavelengths at 160 m's
// centre (31 at 29.7 MHz): the grid's step is 2 degrees at 29.7 MHz at most
// (an angle at 1.9 MHz is 29.7 / 1.9 times larger there) and it covers the
// whole box, held in strips of at most 32 MB; the search, told to stop from
// another thread while it fills its first strip, has reported progress,
// stops within half a second (the benchmark times it) and has held no more
// than 32 MB.
void TestBandSearch::everyBandAtOnce()
{
    std::vector<TFrequencyRange> bands;
    for (const TBandPreset &preset : BandPresets)
        bands.push_back({preset.LowerMHz, preset.UpperMHz});
    const TBandSetOutcome resolved = ResolveBandSet(nullptr, {60, 20}, bands);
    QCOMPARE(resolved.Problem, TBandLoadProblem::None);
    const TBandSet &set = resolved.Set;
    constexpr std::int64_t Limit = 32 << 20;
    TBandSearchSettings settings = Settings80(TBandGoal::LowestWorstSwr);
    settings.LongestWavelengths = 2;
    for (const TBandGoal goal : {TBandGoal::LowestWorstSwr, TBandGoal::MostUnderLimit}) {
        settings.Goal = goal;
        const TBandGridPlan plan = BandGridPlan(set, settings);
        const double atTop = plan.StepRadians * 180 / Pi * 29.7 / 1.9;
        QVERIFY2(atTop <= 2 + 1e-9, qPrintable(QString::number(atTop)));
        QVERIFY(double(plan.Cells - 1) * plan.StepRadians >= 4 * Pi * (1 - 1e-12));
        QVERIFY(plan.Strips > 1);
        QVERIFY(std::int64_t(plan.Bytes) <= Limit);
    }

    settings.Goal = TBandGoal::LowestWorstSwr;
    using Clock = std::chrono::steady_clock;
    std::atomic<bool> cancel{false};
    std::atomic<int> reports{0};
    std::vector<double> progress;
    std::optional<TBandGroupDesign> design;
    Clock::time_point returned;
    const std::int64_t before = HeapBytes.load();
    HeapPeak = before;
    std::thread run([&] {
        design = SearchBandGroup(set, settings, 300, cancel, [&](double fraction) {
            progress.push_back(fraction);
            ++reports;
        });
        returned = Clock::now();
    });
    while (reports.load() < 2)
        std::this_thread::yield();
    const Clock::time_point set_ = Clock::now();
    cancel = true;
    run.join();
    QVERIFY(!design);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(returned - set_);
    QVERIFY2(took.count() < 500, qPrintable(QString::number(took.count())));
    QVERIFY(std::is_sorted(progress.begin(), progress.end()));
    QVERIFY(progress.front() > 0 && progress.back() < 1);
    const std::int64_t held = HeapPeak.load() - before;
    QVERIFY2(held <= Limit, qPrintable(QString::number(held)));
    QVERIFY(held > Limit / 2); // the strip itself, held at once
}

QTEST_APPLESS_MAIN(TestBandSearch)
#include "tst_bandsearch.moc"
