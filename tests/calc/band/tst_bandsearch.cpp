// The search for the best pair of lengths on a band: held against a brute
// force over both lengths written here and against the worked figures of the
// 80 m case; one search for the cables of one impedance; the longest section;
// the settings it refuses; and how a run stops when cancelled.
#include "calc/band/bandsearch.h"
#include "tests/support/bandfixtures.h"

#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

using namespace BandFixtures;

Q_DECLARE_METATYPE(TBandSearchProblem)
Q_DECLARE_METATYPE(TBandSearchSettings)
Q_DECLARE_METATYPE(TMeasurement)

class TestBandSearch : public QObject {
    Q_OBJECT

private slots:
    void searchAgainstBruteForce();
    void rowsOfOneImpedance();
    void longestSection();
    void measuredPointsAnySpacing_data();
    void measuredPointsAnySpacing();
    void badSettings_data();
    void badSettings();
    void cancelledBeforeStart();
    void cancelledFromProgress();
    void cancelledFromAnotherThread();
};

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
// sweep). Each sweep has the spike above, so the band's best design is not
// the one the evenly spaced frequencies alone would choose. What the search
// finds is a minimum of the tests' own worst SWR over every frequency: no
// design around it is better.
void TestBandSearch::measuredPointsAnySpacing_data()
{
    QTest::addColumn<TMeasurement>("sweep");
    const auto spaced = [](double from, double to, const std::function<double(double)> &next) {
        std::vector<double> mhz;
        for (double f = from; f <= to; f = next(f))
            mhz.push_back(f);
        return mhz;
    };
    QTest::newRow("steps of 1.1 kHz")
        << SpikedAt(spaced(3.4, 4.1, [](double f) { return f + 0.0011; }));
    QTest::newRow("steps of 1.3337 kHz in whole hertz")
        << SpikedAt(spaced(3.4, 4.1, [](double f) { return std::round((f + 0.0013337) * 1e6) / 1e6; }));
    std::vector<double> two = spaced(3.4, 3.7, [](double f) { return f + 0.001; });
    for (const double f : spaced(3.7007, 4.1, [](double f) { return f + 0.0007; }))
        two.push_back(f);
    QTest::newRow("1 kHz, then 0.7 kHz") << SpikedAt(two);
    QTest::newRow("logarithmic") << SpikedAt(spaced(3.4, 4.1, [](double f) { return f * 1.0003; }));
}

void TestBandSearch::measuredPointsAnySpacing()
{
    QFETCH(TMeasurement, sweep);
    const TBandLoadOutcome band = ResolveBandLoad(sweep, BandLower, BandUpper);
    QCOMPARE(band.Problem, TBandLoadProblem::None);
    QVERIFY(band.Samples.Measured.size() > 300);
    std::atomic<bool> cancel{false};
    const TBandSearchSettings settings = Settings80(TBandGoal::LowestWorstSwr);
    const std::optional<TBandGroupDesign> design = SearchBandGroup(band.Samples, settings, 75, cancel);
    QVERIFY(design);

    // The tests' own worst SWR over every frequency, at angles in radians
    // at the centre (on a Z1 line of velocity factor 0.66, as any would do).
    const TTestLoad load{&sweep, {}};
    const TLines lines{50, 0.66, 75, 0.66};
    const auto worst = [&](double theta2, double theta1) {
        return OracleScore(load, BandLower, BandUpper, lines, Metres(theta2 / (2 * Pi), 0.66),
                           Metres(theta1 / (2 * Pi), 0.66), 2)
            .Worst;
    };
    const double found = worst(design->Angles.Theta2, design->Angles.Theta1);
    QVERIFY2(std::abs(found - design->Score.WorstSwr) <= 1e-9 * found,
             qPrintable(QString("%1 against %2").arg(found).arg(design->Score.WorstSwr)));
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
    const std::optional<TBandGroupDesign> evenOnly = SearchBandGroup(even, settings, 75, cancel);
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

QTEST_APPLESS_MAIN(TestBandSearch)
#include "tst_bandsearch.moc"
