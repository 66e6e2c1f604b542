// Section lengths for a whole band: the load across the band, the worst SWR
// and the share under a limit that a pair of lengths gives, the search for
// the best pair, the cables it tries and how a run stops when cancelled; and
// what the band design window shows besides: the band it starts from, the
// span and curve drawn around it, a design's loss through the lines' loss
// figures (against the tests' own lossy line, tests/support/lossyoracle.h)
// and rows parted by loss figure.
//
// The loads are the tests' own: a series RLC circuit, Z = R + j R Q (f/f0 -
// f0/f) (X = wL - 1/(wC) with L = R Q / w0 and C = 1 / (w0 R Q), any circuits
// text), swept as Gamma = (Z - 50) / (Z + 50), and typed loads. The feed
// line's reflection comes from the line equation in tests/support/lineoracle.h
// on the tests' own model of the sweep (Gamma linear between points). The
// search is held against a brute force over both lengths written here, and
// against the worked figures of the 80 m case: free lengths of 0.779 and
// 0.487 wavelengths give SWR 2.56, a second valley (0.259, 0.490) 2.59, half a
// wave more of the Z1 section 2.66, and the exact match at 3.75 MHz 5.0 and
// 5.1.
#include "calc/banddesign.h"
#include "calc/bandviews.h"
#include "calc/coax.h"
#include "calc/coaxloss.h"
#include "calc/seriessection.h"
#include "tests/support/lineoracle.h"
#include "tests/support/lossyoracle.h"

#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Complex = std::complex<double>;
constexpr double Pi = std::numbers::pi;
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr int EvenCount = 201;

// The 80 m case: a dipole-like load of 60 ohms and Q 13 at 3.75 MHz, swept
// at 1 kHz steps from 3.0 to 4.5 MHz, designed for 3.5 to 4.0 MHz.
constexpr double RlcOhms = 60, RlcQ = 13, RlcMHz = 3.75;
constexpr double BandLower = 3.5, BandUpper = 4.0, BandCentre = 3.75;

Complex SeriesRlc(double mhz, double r = RlcOhms, double q = RlcQ, double f0 = RlcMHz)
{
    return {r, r * q * (mhz / f0 - f0 / mhz)};
}

// Points every stepMHz from fromMHz to toMHz of a load z(f), against 50 ohms.
TMeasurement Sweep(double fromMHz, double toMHz, double stepMHz, const std::function<Complex(double)> &z)
{
    TMeasurement m;
    m.ReferenceOhms = 50;
    const int count = static_cast<int>(std::lround((toMHz - fromMHz) / stepMHz)) + 1;
    for (int k = 0; k < count; ++k) {
        const double mhz = fromMHz + stepMHz * k;
        m.Points.push_back({mhz, Oracle::Reflection(z(mhz), 50)});
    }
    return m;
}

const TMeasurement &Rlc80()
{
    static const TMeasurement sweep = Sweep(3.0, 4.5, 0.001, [](double f) { return SeriesRlc(f); });
    return sweep;
}

// The same with one point, at 3.751 MHz between two of the evenly spaced
// frequencies (3.7500 and 3.7525), reflecting far more: the band's worst lies
// there, Gamma being linear between points.
const TMeasurement &Spiked80()
{
    static const TMeasurement sweep = [] {
        TMeasurement m = Rlc80();
        for (TMeasuredPoint &p : m.Points)
            if (std::abs(p.MHz - 3.751) < 1e-9)
                p.Gamma = std::polar(0.95, 0.3);
        return m;
    }();
    return sweep;
}

// The tests' own load across a band: a sweep as the tests model it, or one
// typed impedance.
struct TTestLoad {
    const TMeasurement *Measured = nullptr;
    Complex Typed;

    Complex At(double mhz) const
    {
        return Measured ? Oracle::SweepLoad(*Measured, mhz).value() : Typed;
    }
};

// The band's frequencies: 201 evenly spaced with both edges, and for a sweep
// its points strictly between the edges.
std::vector<double> EvenFrequencies(double lower, double upper)
{
    std::vector<double> f;
    for (int k = 0; k < EvenCount; ++k)
        f.push_back(lower + (upper - lower) * k / (EvenCount - 1));
    return f;
}

std::vector<double> BandFrequencies(const TTestLoad &load, double lower, double upper)
{
    std::vector<double> f = EvenFrequencies(lower, upper);
    if (load.Measured)
        for (const TMeasuredPoint &p : load.Measured->Points)
            if (p.MHz > lower * (1 + 1e-9) && p.MHz < upper * (1 - 1e-9))
                f.push_back(p.MHz);
    return f;
}

struct TLines {
    double Z0 = 50, VF0 = 0.66, Z1 = 75, VF1 = 0.75;
};

// The feed line's SWR through l2Metres of Z1 and l1Metres of Z0.
double OracleSwr(const TLines &lines, double l2Metres, double l1Metres, Complex load, double mhz)
{
    const Complex junction = Oracle::ThroughLine(load, lines.Z0, l1Metres, lines.VF0, mhz);
    const Complex feed = Oracle::ThroughLine(junction, lines.Z1, l2Metres, lines.VF1, mhz);
    return Oracle::Swr(Oracle::ReflectionSize(feed, lines.Z0));
}

// A length of a line given as wavelengths in it at the band's centre.
double Metres(double wavelengths, double vf)
{
    return wavelengths * Oracle::Lambda(BandCentre) * vf;
}

struct TOracleScore {
    double Worst = 0;
    double WorstMHz = 0;
    double Share = 0;
};

// The worst SWR over the band's frequencies, and the share of the band under
// the limit by the trapezoid rule over the evenly spaced ones.
TOracleScore OracleScore(const TTestLoad &load, double lower, double upper, const TLines &lines, double l2Metres,
                         double l1Metres, double limit)
{
    TOracleScore score;
    const std::vector<double> even = EvenFrequencies(lower, upper);
    double under = 0;
    for (std::size_t k = 0; k < even.size(); ++k)
        if (OracleSwr(lines, l2Metres, l1Metres, load.At(even[k]), even[k]) <= limit)
            under += (k == 0 || k + 1 == even.size()) ? 0.5 : 1;
    score.Share = under / (EvenCount - 1);
    for (const double f : BandFrequencies(load, lower, upper)) {
        const double swr = OracleSwr(lines, l2Metres, l1Metres, load.At(f), f);
        if (swr > score.Worst) {
            score.Worst = swr;
            score.WorstMHz = f;
        }
    }
    return score;
}

TWorkingValues WorkingLines(const TLines &lines)
{
    return {.Z0 = lines.Z0, .Z1 = lines.Z1, .RL = 0, .XL = 0, .VF0 = lines.VF0, .VF1 = lines.VF1};
}

TBandSamples Samples80()
{
    const TBandLoadOutcome outcome = ResolveBandLoad(Rlc80(), BandLower, BandUpper);
    if (outcome.Problem != TBandLoadProblem::None)
        qFatal("the 80 m band should be covered");
    return outcome.Samples;
}

TBandSearchSettings Settings80(TBandGoal goal)
{
    TBandSearchSettings settings;
    settings.Z0 = 50;
    settings.VF0 = 0.66;
    settings.Goal = goal;
    settings.SwrLimit = 2;
    settings.LongestWavelengths = 1;
    return settings;
}

// The 75 ohm cables of the catalogue, as one search.
TBandCandidates Catalogue75()
{
    TBandCandidates candidates = CatalogueCandidates(50);
    std::erase_if(candidates.Groups, [](const TBandCableGroup &g) { return g.Z1 != 75; });
    return candidates;
}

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

} // namespace

Q_DECLARE_METATYPE(TBandLoadProblem)
Q_DECLARE_METATYPE(TBandSearchProblem)
Q_DECLARE_METATYPE(TBandSearchSettings)

class TestBandDesign : public QObject {
    Q_OBJECT

private slots:
    void evaluator_data();
    void evaluator();
    void workedExamples_data();
    void workedExamples();
    void designInUse();

    void searchAgainstBruteForce();
    void rowsOfOneImpedance();
    void longestSection();

    void catalogueGroups_data();
    void catalogueGroups();
    void singleCable_data();
    void singleCable();

    void bandSamples_data();
    void bandSamples();
    void badBand_data();
    void badBand();
    void uncoveredBand_data();
    void uncoveredBand();
    void noFiniteLoad();
    void badSettings_data();
    void badSettings();
    void neverNaN_data();
    void neverNaN();

    void cancelledBeforeStart();
    void cancelledFromProgress();
    void cancelledFromAnotherThread();

    void presetHolding_data();
    void presetHolding();
    void bandAround_data();
    void bandAround();
    void bandSpan_data();
    void bandSpan();
    void curveFrequencies();
    void bandCurve();
    void bandLoss_data();
    void bandLoss();
    void bandLossOfOddLoads_data();
    void bandLossOfOddLoads();
    void splitByLoss();
};

// Designs on the 80 m load and on typed loads, each scored by the line
// equation over the band's frequencies: where the worst lies (often an edge),
// and the share under the limit.
void TestBandDesign::evaluator_data()
{
    QTest::addColumn<QString>("sweep"); // "rlc", "spiked", or none for the typed load
    QTest::addColumn<double>("typedR");
    QTest::addColumn<double>("typedX");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("z1");
    QTest::addColumn<double>("l2Wavelengths"); // at the centre, each in its own line
    QTest::addColumn<double>("l1Wavelengths");
    QTest::addColumn<double>("limit");

    const QString rlc = "rlc", typed;
    QTest::newRow("80 m: the best free lengths") << rlc << 0.0 << 0.0 << 3.5 << 4.0 << 75.0 << 0.779 << 0.487 << 2.0;
    QTest::newRow("80 m: 300 ohm, short sections") << rlc << 0.0 << 0.0 << 3.5 << 4.0 << 300.0 << 0.1 << 0.3 << 3.0;
    QTest::newRow("80 m: 2 wavelengths each") << rlc << 0.0 << 0.0 << 3.5 << 4.0 << 93.0 << 2.0 << 2.0 << 4.0;
    QTest::newRow("80 m: no sections") << rlc << 0.0 << 0.0 << 3.6 << 3.9 << 75.0 << 0.0 << 0.0 << 3.0;
    QTest::newRow("80 m: a narrow band off-centre") << rlc << 0.0 << 0.0 << 3.01 << 3.02 << 52.0 << 0.4 << 1.3 << 30.0;
    QTest::newRow("80 m: a spike between samples") << QString("spiked") << 0.0 << 0.0 << 3.5 << 4.0 << 75.0 << 0.779
                                                   << 0.487 << 3.0;
    // A quarter-wave 70.71 ohm transformer is exact for 100 ohms at the
    // centre only: the worst lies at the edges.
    QTest::newRow("typed: quarter wave, 40 m") << typed << 100.0 << 0.0 << 7.0 << 7.3 << 70.71 << 0.25 << 0.0 << 1.01;
    QTest::newRow("typed: quarter wave, an octave") << typed << 100.0 << 0.0 << 5.0 << 10.0 << 70.71 << 0.25 << 0.0 << 1.1;
    QTest::newRow("typed: reactive, long sections") << typed << 20.0 << -35.0 << 14.0 << 14.35 << 300.0 << 1.7 << 0.9 << 2.0;
    QTest::newRow("typed: 10 m, 2 wavelengths") << typed << 150.0 << 80.0 << 28.0 << 29.7 << 95.0 << 1.95 << 0.05 << 3.0;
}

void TestBandDesign::evaluator()
{
    QFETCH(QString, sweep);
    QFETCH(double, typedR);
    QFETCH(double, typedX);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, z1);
    QFETCH(double, l2Wavelengths);
    QFETCH(double, l1Wavelengths);
    QFETCH(double, limit);

    const TMeasurement *measured = sweep.isEmpty() ? nullptr : sweep == "rlc" ? &Rlc80() : &Spiked80();
    const TTestLoad load{measured, Complex(typedR, typedX)};
    const TBandLoadOutcome outcome =
        measured ? ResolveBandLoad(*measured, lower, upper) : ResolveBandLoad(Complex(typedR, typedX), lower, upper);
    QCOMPARE(outcome.Problem, TBandLoadProblem::None);
    const TBandSamples &samples = outcome.Samples;

    const TLines lines{50, 0.66, z1, 0.8};
    const double centre = (lower + upper) / 2;
    const double l2 = l2Wavelengths * Oracle::Lambda(centre) * lines.VF1;
    const double l1 = l1Wavelengths * Oracle::Lambda(centre) * lines.VF0;
    const TOracleScore expected = OracleScore(load, lower, upper, lines, l2, l1, limit);

    const TBandScore byMetres = BandScoreOfMetres(samples, WorkingLines(lines), l2, l1, limit);
    const TBandScore byAngles =
        BandScore(samples, WorkingLines(lines), {2 * Pi * l2Wavelengths, 2 * Pi * l1Wavelengths}, limit);
    for (const TBandScore &score : {byMetres, byAngles}) {
        QVERIFY2(std::abs(score.WorstSwr - expected.Worst) <= 1e-9 * expected.Worst,
                 qPrintable(QString("worst %1, expected %2").arg(score.WorstSwr, 0, 'g', 12).arg(expected.Worst, 0, 'g', 12)));
        // Where it says, the worst is (the edges of a quarter wave tie).
        const double atWorst = OracleSwr(lines, l2, l1, load.At(score.WorstMHz), score.WorstMHz);
        QVERIFY(std::abs(atWorst - expected.Worst) <= 1e-9 * expected.Worst);
        QCOMPARE(score.ShareUnder, expected.Share);
    }
}

// The figures worked out for the 80 m case: free lengths against the exact
// match, and the optimum half a wave longer.
void TestBandDesign::workedExamples_data()
{
    QTest::addColumn<double>("l2Wavelengths");
    QTest::addColumn<double>("l1Wavelengths");
    QTest::addColumn<double>("worst");

    QTest::newRow("the best free lengths") << 0.779 << 0.487 << 2.56;
    QTest::newRow("the second valley") << 0.259 << 0.490 << 2.59;
    QTest::newRow("half a wave less of Z1") << 0.279 << 0.487 << 2.66;
}

void TestBandDesign::workedExamples()
{
    QFETCH(double, l2Wavelengths);
    QFETCH(double, l1Wavelengths);
    QFETCH(double, worst);
    const TLines lines;
    const TBandScore score = BandScoreOfMetres(Samples80(), WorkingLines(lines), Metres(l2Wavelengths, lines.VF1),
                                               Metres(l1Wavelengths, lines.VF0), 2);
    QVERIFY2(std::abs(score.WorstSwr - worst) <= 0.01, qPrintable(QString::number(score.WorstSwr)));
}

// The design in use, cut for 3.75 MHz alone: its two ways of matching leave
// 5.0 and 5.1 on the band, the line equation agreeing, as the search's result
// sits near 2.56.
void TestBandDesign::designInUse()
{
    const TLines lines;
    TWorkingValues in = WorkingLines(lines);
    const Complex load = Oracle::SweepLoad(Rlc80(), BandCentre).value();
    in.RL = load.real();
    in.XL = load.imag();
    const TMatch match = Match(in, BandCentre);
    QVERIFY(match.Solvable);
    const std::array<double, 2> worked{5.0, 5.1};
    const TTestLoad testLoad{&Rlc80(), {}};
    for (std::size_t k = 0; k < 2; ++k) {
        const TDesignSolution solution = DesignSolution(match.Angles[k], in, BandCentre);
        const TBandScore score = BandScoreOfSolution(Samples80(), in, solution, 2);
        const TOracleScore expected =
            OracleScore(testLoad, BandLower, BandUpper, lines, solution.L2.Metres, solution.L1.Metres, 2);
        QVERIFY(std::abs(score.WorstSwr - expected.Worst) <= 1e-9 * expected.Worst);
        QVERIFY2(std::abs(score.WorstSwr - worked[k]) <= 0.05, qPrintable(QString::number(score.WorstSwr)));
        QVERIFY(score.WorstSwr > 4.5);
    }
}

// Both goals on the 80 m case, 1 wavelength at most, against the brute force:
// the search's worst within 0.5 % of the brute force's, and its share under 2
// at least the brute force's.
void TestBandDesign::searchAgainstBruteForce()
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

// One search serves every 75 ohm cable: one row per velocity factor naming
// its cables, the same electrical lengths and SWR, metres in proportion to
// the velocity factor, so that the rows run from the lowest velocity factor
// up. The lengths are those found, not cut back by half waves.
void TestBandDesign::rowsOfOneImpedance()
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
        QCOMPARE(row.Cable.CatalogueIndices, expected[k].second);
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
    QCOMPARE(run.Result->SameAsZ0, (std::vector<int>{2, 4, 8, 17, 20, 21, 23, 32, 33, 36, 37, 38, 39}));

    // Progress climbs from the start to the whole.
    const std::vector<double> &progress = run.Progress;
    QVERIFY(!progress.empty());
    QVERIFY(std::is_sorted(progress.begin(), progress.end()));
    QVERIFY(progress.front() >= 0);
    QCOMPARE(progress.back(), 1.0);
}

// Sections of half a wave at most: the best valley (0.779 wavelengths of
// Z1) is out of reach, and the search settles in the second, 0.259 and 0.490
// wavelengths, SWR 2.59.
void TestBandDesign::longestSection()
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

// The catalogue's cables as searches: one per impedance other than the Z0
// line's, with a row per velocity factor; the Z0 line's own impedance is
// named and left out. Read off the table by hand.
void TestBandDesign::catalogueGroups_data()
{
    QTest::addColumn<double>("z0");
    QTest::addColumn<bool>("withUser");
    QTest::addColumn<double>("userZ");
    QTest::addColumn<double>("userVF");
    QTest::addColumn<QList<double>>("impedances");
    QTest::addColumn<QList<int>>("sameAsZ0");
    QTest::addColumn<bool>("userSameAsZ0");
    QTest::addColumn<double>("rowZ");   // one row to look at
    QTest::addColumn<double>("rowVF");
    QTest::addColumn<QList<int>>("rowIndices");

    const QList<int> fifty{2, 4, 8, 17, 20, 21, 23, 32, 33, 36, 37, 38, 39};
    const QList<int> seventyFive{1, 9, 10, 11, 12, 13, 24, 25, 26, 34, 40, 41, 44};
    QTest::newRow("50 ohm feed line") << 50.0 << false << 0.0 << 0.0 << QList<double>{51, 52, 54, 75, 93, 95, 300}
                                      << fifty << false << 51.0 << 0.66 << QList<int>{6, 7};
    QTest::newRow("52 ohm rows") << 50.0 << false << 0.0 << 0.0 << QList<double>{51, 52, 54, 75, 93, 95, 300} << fifty
                                 << false << 52.0 << 0.66 << QList<int>{3, 5, 14, 15, 35};
    QTest::newRow("300 ohm by velocity factor") << 50.0 << false << 0.0 << 0.0
                                                << QList<double>{51, 52, 54, 75, 93, 95, 300} << fifty << false << 300.0
                                                << 0.95 << QList<int>{43};
    QTest::newRow("75 ohm feed line") << 75.0 << false << 0.0 << 0.0 << QList<double>{50, 51, 52, 54, 93, 95, 300}
                                      << seventyFive << false << 50.0 << 0.78 << QList<int>{2, 4, 21, 37};
    QTest::newRow("a user-defined cable of its own") << 50.0 << true << 110.0 << 0.7
                                                     << QList<double>{51, 52, 54, 75, 93, 95, 110, 300} << fifty << false
                                                     << 110.0 << 0.7 << QList<int>{};
    QTest::newRow("a user-defined 50 ohm cable") << 50.0 << true << 50.0 << 0.7
                                                 << QList<double>{51, 52, 54, 75, 93, 95, 300} << fifty << true << 51.0
                                                 << 0.66 << QList<int>{6, 7};
}

void TestBandDesign::catalogueGroups()
{
    QFETCH(double, z0);
    QFETCH(bool, withUser);
    QFETCH(double, userZ);
    QFETCH(double, userVF);
    QFETCH(QList<double>, impedances);
    QFETCH(QList<int>, sameAsZ0);
    QFETCH(bool, userSameAsZ0);
    QFETCH(double, rowZ);
    QFETCH(double, rowVF);
    QFETCH(QList<int>, rowIndices);

    const TBandCandidates candidates =
        CatalogueCandidates(z0, withUser ? std::optional(UserDefinedCable(userZ, userVF)) : std::nullopt);
    QList<double> found;
    for (const TBandCableGroup &group : candidates.Groups) {
        found.append(group.Z1);
        for (const TBandCable &cable : group.Cables)
            QCOMPARE(cable.Z1, group.Z1);
    }
    QCOMPARE(found, impedances);
    QCOMPARE(QList<int>(candidates.SameAsZ0.begin(), candidates.SameAsZ0.end()), sameAsZ0);
    QCOMPARE(candidates.UserDefinedSameAsZ0, userSameAsZ0);

    const auto group = std::find_if(candidates.Groups.begin(), candidates.Groups.end(),
                                    [&](const TBandCableGroup &g) { return g.Z1 == rowZ; });
    QVERIFY(group != candidates.Groups.end());
    const auto row = std::find_if(group->Cables.begin(), group->Cables.end(), [&](const TBandCable &c) {
        return c.VF1 == rowVF && c.UserDefined == rowIndices.isEmpty();
    });
    QVERIFY(row != group->Cables.end());
    QCOMPARE(QList<int>(row->CatalogueIndices.begin(), row->CatalogueIndices.end()), rowIndices);
    // Every catalogue cable but the sentinel, once.
    QList<int> all(candidates.SameAsZ0.begin(), candidates.SameAsZ0.end());
    for (const TBandCableGroup &g : candidates.Groups)
        for (const TBandCable &c : g.Cables)
            all.append(QList<int>(c.CatalogueIndices.begin(), c.CatalogueIndices.end()));
    std::sort(all.begin(), all.end());
    QCOMPARE(all.size(), qsizetype(CoaxCount - 1));
    QCOMPARE(all.front(), 1);
    QCOMPARE(all.back(), CoaxCount - 1);
}

// One cable: searched unless it is of the Z0 line's impedance; the catalogue's
// sentinel row is no cable.
void TestBandDesign::singleCable_data()
{
    QTest::addColumn<int>("index"); // -1: a user-defined 75 ohm cable
    QTest::addColumn<bool>("cable");
    QTest::addColumn<bool>("searched");

    QTest::newRow("RG-6") << 1 << true << true;
    QTest::newRow("RG-58A (8259), as the Z0 line") << 20 << true << false;
    QTest::newRow("the sentinel") << 0 << false << false;
    QTest::newRow("outside the table") << CoaxCount << false << false;
    QTest::newRow("user-defined") << -1 << true << true;
}

void TestBandDesign::singleCable()
{
    QFETCH(int, index);
    QFETCH(bool, cable);
    QFETCH(bool, searched);
    const std::optional<TBandCable> c = index < 0 ? std::optional(UserDefinedCable(75, 0.7)) : CatalogueCable(index);
    QCOMPARE(c.has_value(), cable);
    if (!c)
        return;
    const TBandCandidates candidates = SingleCandidate(50, *c);
    QCOMPARE(candidates.Groups.size(), std::size_t(searched ? 1 : 0));
    QCOMPARE(candidates.SameAsZ0.empty(), searched);
    if (searched) {
        QCOMPARE(candidates.Groups.front().Cables.size(), std::size_t(1));
        QCOMPARE(candidates.Groups.front().Cables.front().UserDefined, index < 0);
    }
}

// The band's samples: 201 evenly spaced with both edges, and every measured
// point strictly inside that is not one of them.
void TestBandDesign::bandSamples_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<int>("measured");

    // 1 kHz points against 2.5 kHz steps: 3.501, 3.502, 3.503, 3.504 between
    // 3.500 and 3.505, of which 3.5025 is a step: 400 between.
    QTest::newRow("80 m") << 3.5 << 4.0 << 400;
    // 1 kHz points against 100 Hz steps: every point is a step.
    QTest::newRow("narrow") << 3.6 << 3.62 << 0;
    // Against 7.5 kHz steps, every other step (99 inside) is a point.
    QTest::newRow("the whole sweep") << 3.0 << 4.5 << 1499 - 99;
}

void TestBandDesign::bandSamples()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(int, measured);
    const TBandLoadOutcome outcome = ResolveBandLoad(Rlc80(), lower, upper);
    QCOMPARE(outcome.Problem, TBandLoadProblem::None);
    const TBandSamples &s = outcome.Samples;
    QCOMPARE(s.CentreMHz, (lower + upper) / 2);
    QCOMPARE(int(s.Even.size()), EvenCount);
    QCOMPARE(s.Even.front().MHz, lower);
    QCOMPARE(s.Even.back().MHz, upper);
    QCOMPARE(int(s.Measured.size()), measured);
    for (const TBandSample &sample : s.Measured) {
        QVERIFY(sample.MHz > lower && sample.MHz < upper);
        const Complex expected = Oracle::SweepLoad(Rlc80(), sample.MHz).value();
        QVERIFY(std::abs(sample.Ohms - expected) <= 1e-9 * std::abs(expected));
    }
    for (const TBandSample &sample : s.Even) {
        const Complex expected = Oracle::SweepLoad(Rlc80(), sample.MHz).value();
        QVERIFY(std::abs(sample.Ohms - expected) <= 1e-9 * std::abs(expected));
    }
}

void TestBandDesign::badBand_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");

    QTest::newRow("reversed") << 4.0 << 3.5;
    QTest::newRow("no width") << 3.7 << 3.7;
    QTest::newRow("from 0 MHz") << 0.0 << 3.7;
    QTest::newRow("not a number") << std::nan("") << 3.7;
    QTest::newRow("to infinity") << 3.6 << Infinity;
}

void TestBandDesign::badBand()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QCOMPARE(ResolveBandLoad(Rlc80(), lower, upper).Problem, TBandLoadProblem::EmptyBand);
    QCOMPARE(ResolveBandLoad(Complex(50, 0), lower, upper).Problem, TBandLoadProblem::EmptyBand);
}

// Which part of the band the sweep (3.0 to 4.5 MHz) leaves out.
void TestBandDesign::uncoveredBand_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<QList<double>>("uncovered"); // from, to, from, to

    QTest::newRow("below") << 2.9 << 3.6 << QList<double>{2.9, 3.0};
    QTest::newRow("above") << 4.4 << 4.6 << QList<double>{4.5, 4.6};
    QTest::newRow("both sides") << 2.0 << 5.0 << QList<double>{2.0, 3.0, 4.5, 5.0};
    QTest::newRow("all of it, above") << 5.0 << 6.0 << QList<double>{5.0, 6.0};
    QTest::newRow("all of it, below") << 1.0 << 2.0 << QList<double>{1.0, 2.0};
    QTest::newRow("the sweep exactly") << 3.0 << 4.5 << QList<double>{};
    QTest::newRow("a hair inside the tolerance") << 3.0 * (1 - 1e-11) << 4.5 * (1 + 1e-11) << QList<double>{};
}

void TestBandDesign::uncoveredBand()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(QList<double>, uncovered);
    const TBandLoadOutcome outcome = ResolveBandLoad(Rlc80(), lower, upper);
    QCOMPARE(outcome.Problem, uncovered.isEmpty() ? TBandLoadProblem::None : TBandLoadProblem::Uncovered);
    QList<double> found;
    for (const TFrequencyRange &range : outcome.Uncovered)
        found << range.FromMHz << range.ToMHz;
    QCOMPARE(found, uncovered);
    if (!uncovered.isEmpty())
        QVERIFY(outcome.Samples.Even.empty());

    // A sweep with no points covers nothing.
    const TBandLoadOutcome empty = ResolveBandLoad(TMeasurement{}, 3.5, 4.0);
    QCOMPARE(empty.Problem, TBandLoadProblem::Uncovered);
    QCOMPARE(empty.Uncovered.size(), std::size_t(1));
}

// An open circuit (Gamma = 1) in the band names its frequency; outside the
// band it does not matter. A typed load that is not finite has none either.
void TestBandDesign::noFiniteLoad()
{
    TMeasurement open = Rlc80();
    for (TMeasuredPoint &p : open.Points)
        if (std::abs(p.MHz - 3.7) < 1e-9 || std::abs(p.MHz - 3.81) < 1e-9 || std::abs(p.MHz - 3.2) < 1e-9)
            p.Gamma = 1;
    const TBandLoadOutcome inBand = ResolveBandLoad(open, 3.5, 4.0);
    QCOMPARE(inBand.Problem, TBandLoadProblem::NoFiniteLoad);
    QCOMPARE(inBand.AtMHz, 3.7);
    QVERIFY(inBand.Samples.Even.empty());
    QCOMPARE(ResolveBandLoad(open, 3.3, 3.6).Problem, TBandLoadProblem::None);

    const TBandLoadOutcome typed = ResolveBandLoad(Complex(Infinity, 0), 3.5, 4.0);
    QCOMPARE(typed.Problem, TBandLoadProblem::NoFiniteLoad);
    QCOMPARE(typed.AtMHz, 3.5);
}

// Settings the search refuses, each with its reason, and no rows.
void TestBandDesign::badSettings_data()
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

void TestBandDesign::badSettings()
{
    QFETCH(TBandSearchSettings, settings);
    QFETCH(bool, samples);
    QFETCH(double, z1);
    QFETCH(double, vf1);
    QFETCH(TBandSearchProblem, problem);
    const TBandSamples bandSamples = samples ? Samples80() : TBandSamples{};
    const TBandCandidates candidates = SingleCandidate(settings.Z0 > 0 ? settings.Z0 : 50, UserDefinedCable(z1, vf1));
    QCOMPARE(CheckBandSearch(bandSamples, settings, candidates), problem);
    if (problem == TBandSearchProblem::None)
        return; // the search itself is looked at elsewhere
    std::atomic<bool> cancel{false};
    const std::optional<TBandDesignResult> result = RunBandDesign(bandSamples, settings, candidates, cancel);
    QVERIFY(result);
    QCOMPARE(result->Problem, problem);
    QVERIFY(result->Rows.empty());
}

// Loads and lengths that leave no finite SWR read as infinite, never as NaN;
// the share then counts only the samples under the limit.
void TestBandDesign::neverNaN_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("l2Metres");
    QTest::addColumn<double>("vf");

    QTest::newRow("a pure reactance") << 0.0 << 40.0 << 3.0 << 0.66;
    QTest::newRow("an active load") << -20.0 << 10.0 << 3.0 << 0.66;
    QTest::newRow("minus Z0") << -50.0 << 0.0 << 3.0 << 0.66;
    QTest::newRow("a huge load") << 1e300 << 1e300 << 3.0 << 0.66;
    QTest::newRow("a length that is not a number") << 50.0 << 10.0 << std::nan("") << 0.66;
    QTest::newRow("an infinite length") << 50.0 << 10.0 << Infinity << 0.66;
    QTest::newRow("a velocity factor of 0") << 50.0 << 10.0 << 3.0 << 0.0;
}

void TestBandDesign::neverNaN()
{
    QFETCH(double, r);
    QFETCH(double, x);
    QFETCH(double, l2Metres);
    QFETCH(double, vf);
    const TBandLoadOutcome outcome = ResolveBandLoad(Complex(r, x), 7.0, 7.3);
    QCOMPARE(outcome.Problem, TBandLoadProblem::None);
    const TWorkingValues lines{.Z0 = 50, .Z1 = 75, .RL = 0, .XL = 0, .VF0 = vf, .VF1 = vf};
    const TBandScore score = BandScoreOfMetres(outcome.Samples, lines, l2Metres, 2.0, 2);
    QVERIFY(!std::isnan(score.WorstSwr));
    QVERIFY(!std::isnan(score.ShareUnder));
    QVERIFY(!std::isnan(score.WorstMHz));
    QVERIFY(score.WorstSwr >= 1);
    QVERIFY(score.ShareUnder >= 0 && score.ShareUnder <= 1);
    if (r <= 0 || !std::isfinite(l2Metres) || vf <= 0) {
        // A reactance's |Gamma| of 1 may come out a hair under it.
        QVERIFY(score.WorstSwr > 1e6);
        QCOMPARE(score.ShareUnder, 0.0);
    }
}

void TestBandDesign::cancelledBeforeStart()
{
    std::atomic<bool> cancel{true};
    const TBandSearchSettings settings = Settings80(TBandGoal::LowestWorstSwr);
    QVERIFY(!RunBandDesign(Samples80(), settings, CatalogueCandidates(50), cancel));
    QVERIFY(!SearchBandGroup(Samples80(), settings, 75, cancel));
}

// The flag set in the first report of progress: the search stops at its
// next look, well before it would finish, with no result.
void TestBandDesign::cancelledFromProgress()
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
void TestBandDesign::cancelledFromAnotherThread()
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

// ---------------------------------------------------------------------------
// What the band design window shows besides the search

namespace {

// The tests' own lossy match: the load's voltage and current (1 A) carried
// back through l1 of the Z0 cable and l2 of the Z1 cable by each line's
// two-port, V1 = V2 cosh(gl) + I2 Zc sinh(gl), I1 = V2 sinh(gl) / Zc + I2
// cosh(gl) (Pozar, Microwave Engineering, 4th ed., Table 4.1 with sec. 2.7),
// on the lines of tests/support/lossyoracle.h; the SWR against the Z0
// cable's nominal impedance and the loss 10 log10(Pin / Pload), P = 1/2
// Re(V I*).
struct TOracleMatch {
    double Swr = 0;
    double LossDb = 0;
};

void ThroughCable(Complex &v, Complex &i, const Oracle::TLossyCable &cable, double metres, double mhz)
{
    const Oracle::TPerMetre line = Oracle::PerMetre(cable, mhz);
    const Complex gl = line.Gamma * metres;
    const Complex near = v * std::cosh(gl) + i * line.Zc * std::sinh(gl);
    i = v * std::sinh(gl) / line.Zc + i * std::cosh(gl);
    v = near;
}

TOracleMatch OracleLossyMatch(const Oracle::TLossyCable &z0, const Oracle::TLossyCable &z1, double l2Metres,
                              double l1Metres, Complex load, double mhz)
{
    Complex v = load, i = 1;
    ThroughCable(v, i, z0, l1Metres, mhz);
    ThroughCable(v, i, z1, l2Metres, mhz);
    return {Oracle::Swr(Oracle::ReflectionSize(v / i, z0.Ohms)),
            10 * std::log10((v * std::conj(i)).real() / load.real())};
}

// The program's line for a test cable: no figure where both are 0.
TLine LineOf(const Oracle::TLossyCable &cable)
{
    const bool known = cable.K1 != 0 || cable.K2 != 0;
    return {cable.Ohms, cable.VelocityFactor, {known, cable.K1, cable.K2, false}};
}

// A typed load across a band, as the window's samples hold it.
TBandSamples TypedSamples(Complex load, double lower, double upper)
{
    TBandSamples samples;
    samples.LowerMHz = lower;
    samples.UpperMHz = upper;
    samples.CentreMHz = (lower + upper) / 2;
    for (const double f : EvenFrequencies(lower, upper))
        samples.Even.push_back({f, load});
    return samples;
}

} // namespace

// The band a first opening starts from: the preset holding the frequency,
// edges included.
void TestBandDesign::presetHolding_data()
{
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QString>("band"); // empty: none

    QTest::newRow("the start-up frequency") << 3.7 << "80 m";
    QTest::newRow("160 m's lower edge") << 1.8 << "160 m";
    QTest::newRow("160 m's upper edge") << 2.0 << "160 m";
    QTest::newRow("between 160 and 80 m") << 2.5 << "";
    QTest::newRow("60 m") << 5.36 << "60 m";
    QTest::newRow("just above 60 m") << 5.368 << "";
    QTest::newRow("30 m") << 10.125 << "30 m";
    QTest::newRow("17 m") << 18.1 << "17 m";
    QTest::newRow("10 m's upper edge") << 29.7 << "10 m";
    QTest::newRow("above 10 m") << 30.0 << "";
}

void TestBandDesign::presetHolding()
{
    QFETCH(double, mhz);
    QFETCH(QString, band);
    const std::optional<int> preset = PresetHolding(mhz);
    QCOMPARE(preset.has_value(), !band.isEmpty());
    if (preset)
        QCOMPARE(QString::fromUtf8(BandPresets[std::size_t(*preset)].Name), band);
}

// Elsewhere 1 % either side, to 0.001 MHz, within 1 to 30 MHz.
void TestBandDesign::bandAround_data()
{
    QTest::addColumn<double>("mhz");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");

    QTest::newRow("2.5 MHz") << 2.5 << 2.475 << 2.525;
    QTest::newRow("12.345 MHz: rounded") << 12.345 << 12.222 << 12.468;
    QTest::newRow("1 MHz: kept above 1") << 1.0 << 1.0 << 1.01;
    QTest::newRow("30 MHz: kept below 30") << 30.0 << 29.7 << 30.0;
}

void TestBandDesign::bandAround()
{
    QFETCH(double, mhz);
    QFETCH(double, lower);
    QFETCH(double, upper);
    const TFrequencyRange band = BandAround(mhz, 1, 30);
    QCOMPARE(band.FromMHz, lower);
    QCOMPARE(band.ToMHz, upper);
}

// The span drawn: a quarter of the band's width either side, within 1 to 30
// MHz and within the measurement.
void TestBandDesign::bandSpan_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("firstPoint"); // 0: a typed load
    QTest::addColumn<double>("lastPoint");
    QTest::addColumn<double>("from"); // NaN: none
    QTest::addColumn<double>("to");

    const double none = qQNaN();
    QTest::newRow("80 m, typed") << 3.5 << 4.0 << 0.0 << 0.0 << 3.375 << 4.125;
    QTest::newRow("80 m, measured beyond the span") << 3.5 << 4.0 << 3.0 << 4.5 << 3.375 << 4.125;
    QTest::newRow("80 m, measured just across the band") << 3.5 << 4.0 << 3.45 << 4.05 << 3.45 << 4.05;
    QTest::newRow("1 to 1.2 MHz: not below 1 MHz") << 1.0 << 1.2 << 0.0 << 0.0 << 1.0 << 1.25;
    QTest::newRow("10 m: not above 30 MHz") << 28.0 << 29.7 << 0.0 << 0.0 << 27.575 << 30.0;
    QTest::newRow("reversed") << 4.0 << 3.5 << 0.0 << 0.0 << none << none;
    QTest::newRow("no width") << 3.5 << 3.5 << 0.0 << 0.0 << none << none;
    QTest::newRow("measured, not reaching the band") << 7.0 << 7.3 << 3.0 << 4.0 << none << none;
}

void TestBandDesign::bandSpan()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, firstPoint);
    QFETCH(double, lastPoint);
    QFETCH(double, from);
    QFETCH(double, to);

    TMeasurement m;
    m.Points = {{firstPoint, {0.2, 0}}, {lastPoint, {0.2, 0}}};
    const std::optional<TFrequencyRange> span = BandSpan(lower, upper, 1, 30, firstPoint > 0 ? &m : nullptr);
    QCOMPARE(span.has_value(), !qIsNaN(from));
    if (span) {
        QVERIFY2(std::abs(span->FromMHz - from) < 1e-12, qPrintable(QString::number(span->FromMHz, 'g', 17)));
        QVERIFY2(std::abs(span->ToMHz - to) < 1e-12, qPrintable(QString::number(span->ToMHz, 'g', 17)));
    }
}

// The curve's frequencies: evenly spaced with both ends, and the measured
// points and the design frequency strictly inside that are none of those.
void TestBandDesign::curveFrequencies()
{
    TMeasurement m;
    for (const double f : {9.95, 10.05, 10.1, 10.1000000001, 10.97, 11.0, 11.5})
        m.Points.push_back({f, {0.1, 0}});
    const std::vector<double> f = CurveFrequencies({10, 11}, 11, &m, 10.45);
    const std::vector<double> expected{10.0, 10.05, 10.1, 10.2, 10.3, 10.4, 10.45,
                                       10.5, 10.6, 10.7, 10.8, 10.9, 10.97, 11.0};
    QCOMPARE(f.size(), expected.size());
    for (std::size_t k = 0; k < f.size(); ++k)
        QVERIFY2(std::abs(f[k] - expected[k]) < 1e-12, qPrintable(QString::number(f[k], 'g', 17)));

    QCOMPARE(CurveFrequencies({10, 11}, 201).size(), std::size_t(201));
    QCOMPARE(CurveFrequencies({10, 11}, 201, nullptr, 10.5).size(), std::size_t(201)); // one of them
    QCOMPARE(CurveFrequencies({10, 11}, 201, nullptr, 12).size(), std::size_t(201));   // outside
    QVERIFY(CurveFrequencies({11, 10}, 201).empty());
}

// A design's SWR across the span by the line equation: a typed load at
// every frequency, a measured one between its points (an open circuit and
// what lies outside the sweep left out), and through lossy lines.
void TestBandDesign::bandCurve()
{
    const TLines lines;
    const TDesignLines lossless{{50, 0.66, {}}, {75, 0.75, {}}};
    const double l2 = 9.799, l1 = 2.223;

    const std::vector<double> typedAt{3.5, 3.7, 4.0};
    const TBandCurve typed = BandCurve(lossless, l2, l1, {nullptr, Complex(100, 0)}, typedAt);
    QCOMPARE(typed.MHz, typedAt);
    for (std::size_t k = 0; k < typedAt.size(); ++k) {
        const double swr = OracleSwr(lines, l2, l1, Complex(100, 0), typedAt[k]);
        QVERIFY2(std::abs(typed.Swr[k] - swr) < 1e-9 * swr, qPrintable(QString::number(typed.Swr[k])));
        QVERIFY(std::abs(Oracle::Swr(std::abs(typed.Input[k])) - swr) < 1e-9 * swr);
    }

    TMeasurement sweep;
    sweep.ReferenceOhms = 50;
    sweep.Points = {{7.0, Oracle::Reflection({60, -10}, 50)}, {7.1, {1, 0}}, {7.2, Oracle::Reflection({80, 10}, 50)}};
    const TBandCurve measured = BandCurve(lossless, l2, l1, {&sweep, {}}, {6.9, 7.0, 7.05, 7.1, 7.2, 7.3});
    QCOMPARE(measured.MHz, (std::vector<double>{7.0, 7.05, 7.2}));
    for (std::size_t k = 0; k < measured.MHz.size(); ++k) {
        const double f = measured.MHz[k];
        const double swr = OracleSwr(lines, l2, l1, Oracle::SweepLoad(sweep, f).value(), f);
        QVERIFY2(std::abs(measured.Swr[k] - swr) < 1e-9 * swr, qPrintable(QString::number(measured.Swr[k])));
    }

    const Oracle::TLossyCable z0{50, 0.66, 0.4532, 0.0089}, z1{75, 0.75, 0.1821, 0.00055};
    const TBandCurve lossy = BandCurve({LineOf(z0), LineOf(z1)}, l2, l1, {nullptr, Complex(100, 0)}, {3.7});
    const double swr = OracleLossyMatch(z0, z1, l2, l1, Complex(100, 0), 3.7).Swr;
    QVERIFY2(std::abs(lossy.Swr.at(0) - swr) < 1e-9 * swr, qPrintable(QString::number(lossy.Swr.at(0))));
}

// With the lines' loss figures: the worst SWR over the band's samples and the
// loss at its centre, against the tests' own lossy lines.
void TestBandDesign::bandLoss_data()
{
    QTest::addColumn<bool>("measured"); // the 80 m RLC sweep, else 100 + j20 ohms typed
    QTest::addColumn<double>("z0k1");
    QTest::addColumn<double>("z0k2");
    QTest::addColumn<double>("z1k1");
    QTest::addColumn<double>("z1k2");

    QTest::newRow("typed load, RG-58A and RG-6 figures") << false << 0.4532 << 0.0089 << 0.1821 << 0.00055;
    QTest::newRow("typed load, a Z0 line without a figure") << false << 0.0 << 0.0 << 0.1821 << 0.00055;
    QTest::newRow("typed load, lossless lines") << false << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("80 m RLC sweep, RG-58A and RG-6 figures") << true << 0.4532 << 0.0089 << 0.1821 << 0.00055;
}

void TestBandDesign::bandLoss()
{
    QFETCH(bool, measured);
    QFETCH(double, z0k1);
    QFETCH(double, z0k2);
    QFETCH(double, z1k1);
    QFETCH(double, z1k2);

    const Oracle::TLossyCable z0{50, 0.66, z0k1, z0k2}, z1{75, 0.75, z1k1, z1k2};
    const double l2 = Metres(0.779, 0.75), l1 = Metres(0.487, 0.66);
    const Complex typed(100, 20);
    const TTestLoad load{measured ? &Rlc80() : nullptr, typed};
    const TBandSamples samples = measured ? Samples80() : TypedSamples(typed, BandLower, BandUpper);

    const TBandLoss loss = BandLossOf(samples, {LineOf(z0), LineOf(z1)}, l2, l1);
    double worst = 0, worstAt = 0;
    for (const double f : BandFrequencies(load, BandLower, BandUpper)) {
        const double swr = OracleLossyMatch(z0, z1, l2, l1, load.At(f), f).Swr;
        if (swr > worst) {
            worst = swr;
            worstAt = f;
        }
    }
    QVERIFY2(std::abs(loss.WorstSwr - worst) < 1e-9 * worst,
             qPrintable(QStringLiteral("%1, expected %2").arg(loss.WorstSwr, 0, 'g', 12).arg(worst, 0, 'g', 12)));
    QVERIFY2(std::abs(loss.WorstMHz - worstAt) < 1e-9, qPrintable(QString::number(loss.WorstMHz, 'g', 12)));
    const double centreLoss = OracleLossyMatch(z0, z1, l2, l1, load.At(BandCentre), BandCentre).LossDb;
    QVERIFY(loss.CentreLossDb);
    QVERIFY2(std::abs(*loss.CentreLossDb - centreLoss) < 1e-9,
             qPrintable(QStringLiteral("%1, expected %2").arg(*loss.CentreLossDb).arg(centreLoss)));
    if (z0k1 == 0 && z1k1 == 0)
        QCOMPARE(*loss.CentreLossDb, 0.0);
    else
        QVERIFY(*loss.CentreLossDb > 0.01);
}

// Loads with no loss to speak of: a reactance takes no power, so all that
// goes in is lost; an active load gives power back; and samples that are not
// a band's give nothing.
void TestBandDesign::bandLossOfOddLoads_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("resolved");
    QTest::addColumn<double>("centreLoss"); // NaN: none
    QTest::addColumn<bool>("finiteSwr");

    QTest::newRow("a reactance: infinite loss") << 0.0 << 50.0 << true << qInf() << true;
    QTest::newRow("an active load: none") << -40.0 << 5.0 << true << qQNaN() << false;
    QTest::newRow("no samples") << 50.0 << 0.0 << false << qQNaN() << false;
}

void TestBandDesign::bandLossOfOddLoads()
{
    QFETCH(double, r);
    QFETCH(double, x);
    QFETCH(bool, resolved);
    QFETCH(double, centreLoss);
    QFETCH(bool, finiteSwr);

    const Oracle::TLossyCable z0{50, 0.66, 0.4532, 0.0089}, z1{75, 0.75, 0.1821, 0.00055};
    const TBandSamples samples = resolved ? TypedSamples({r, x}, BandLower, BandUpper) : TBandSamples{};
    const TBandLoss loss = BandLossOf(samples, {LineOf(z0), LineOf(z1)}, 9.8, 2.2);
    QCOMPARE(loss.CentreLossDb.has_value(), !qIsNaN(centreLoss));
    if (loss.CentreLossDb)
        QCOMPARE(*loss.CentreLossDb, centreLoss);
    QVERIFY(!std::isnan(loss.WorstSwr));
    QCOMPARE(std::isfinite(loss.WorstSwr), finiteSwr);
    if (finiteSwr)
        QVERIFY(loss.WorstSwr > 1);
}

// The 75 ohm cables of velocity factor 0.66 share one row; with loss they
// part by figure: RG-11 (8238), the RG-11A family (RG-11A, RG-12, RG-12A,
// RG-216), RG-59 (8241) and RG-59B (8263) each have their own.
void TestBandDesign::splitByLoss()
{
    const auto row = [](std::vector<int> indices, bool userDefined = false) {
        TBandDesignRow r;
        r.Cable = {75, 0.66, std::move(indices), userDefined};
        r.L2.Metres = 12.5;
        r.Score.WorstSwr = 1.8;
        return r;
    };
    const std::vector<TBandDesignRow> split =
        SplitByLoss({row({9, 11, 12, 13, 24, 26, 34}), row({}, true), row({31})});
    std::vector<std::vector<int>> indices;
    for (const TBandDesignRow &r : split) {
        indices.push_back(r.Cable.CatalogueIndices);
        QCOMPARE(r.L2.Metres, 12.5);
        QCOMPARE(r.Score.WorstSwr, 1.8);
    }
    const std::vector<std::vector<int>> expected{{9}, {11, 12, 13, 34}, {24}, {26}, {}, {31}};
    QCOMPARE(indices, expected);
    QVERIFY(split[4].Cable.UserDefined);
}

QTEST_APPLESS_MAIN(TestBandDesign)
#include "tst_banddesign.moc"
