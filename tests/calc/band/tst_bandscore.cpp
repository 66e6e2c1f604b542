// What a pair of section lengths gives across a band, against the tests'
// own line equation over the band's frequencies: the worst SWR and where,
// the share under a limit, the worked figures of the 80 m case (free lengths
// of 0.779 and 0.487 wavelengths give SWR 2.56, a second valley 0.259 and
// 0.490 gives 2.59, half a wave less of the Z1 section 2.66, and the exact
// match at 3.75 MHz 5.0 and 5.1), and never NaN.
#include "calc/band/bandscore.h"
#include "calc/match/seriessection.h"
#include "tests/support/bandfixtures.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <optional>
#include <vector>

using namespace BandFixtures;

class TestBandScore : public QObject {
    Q_OBJECT

private slots:
    void evaluator_data();
    void evaluator();
    void workedExamples_data();
    void workedExamples();
    void designInUse();
    void neverNaN_data();
    void neverNaN();
};

// Designs on the 80 m load and on typed loads, each scored by the line
// equation over the band's frequencies: where the worst lies (often an edge),
// and the share under the limit.
void TestBandScore::evaluator_data()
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

void TestBandScore::evaluator()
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
void TestBandScore::workedExamples_data()
{
    QTest::addColumn<double>("l2Wavelengths");
    QTest::addColumn<double>("l1Wavelengths");
    QTest::addColumn<double>("worst");

    QTest::newRow("the best free lengths") << 0.779 << 0.487 << 2.56;
    QTest::newRow("the second valley") << 0.259 << 0.490 << 2.59;
    QTest::newRow("half a wave less of Z1") << 0.279 << 0.487 << 2.66;
}

void TestBandScore::workedExamples()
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
void TestBandScore::designInUse()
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

// Loads and lengths that leave no finite SWR read as infinite, never as NaN;
// the share then counts only the samples under the limit.
void TestBandScore::neverNaN_data()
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

void TestBandScore::neverNaN()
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

QTEST_APPLESS_MAIN(TestBandScore)
#include "tst_bandscore.moc"
