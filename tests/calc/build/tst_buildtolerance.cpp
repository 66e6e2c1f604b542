// How precisely a design must be built, against the tests' own lines: the
// worst SWR with errors in the lengths and velocity factors (the worked
// figures of a 50 ohm line, a 75 ohm section and a 25 ohm load), the
// largest cut error of one section checked at every millimetre, and the
// worst case over the box of all four errors against a brute-force grid.
// The lossless and lossy lines are those of tests/support/lineoracle.h and
// lossyoracle.h; the lengths come from the textbook series-section formula
// (tests/support/buildfixtures.h), never from the program.
#include "calc/build/buildtolerance.h"
#include "calc/core/constants.h"
#include "calc/core/frequencies.h"
#include "tests/support/bandfixtures.h"
#include "tests/support/buildfixtures.h"
#include "tests/support/designfixtures.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

using namespace BandFixtures;
using BuildFixtures::Matched;
using BuildFixtures::TLengths;

namespace {

constexpr double Millimetre = 0.001;

// A cable of the tests' own with a velocity factor off by `error`, a
// fraction of its own.
Oracle::TLossyCable Off(Oracle::TLossyCable cable, double error)
{
    cable.VelocityFactor *= 1 + error;
    return cable;
}

// The worst SWR over the samples by the tests' own lines, the cables'
// velocity factors off by vf1 and vf0.
double OracleWorst(const std::vector<TBandSample> &samples, const Oracle::TLossyCable &z0,
                   const Oracle::TLossyCable &z1, double l2, double l1, double vf1 = 0, double vf0 = 0)
{
    const Oracle::TLossyCable a = Off(z0, vf0), b = Off(z1, vf1);
    double worst = 0;
    for (const TBandSample &s : samples) {
        // The feed line's SWR is taken against the Z0 cable's nominal impedance.
        const double swr = OracleLossyMatch(a, b, l2, l1, s.Ohms, s.MHz).Swr;
        worst = std::max(worst, std::isnan(swr) ? Infinity : swr);
    }
    return worst;
}

std::vector<TBandSample> Typed(Complex load, double lower, double upper, int count)
{
    std::vector<TBandSample> samples;
    for (const double f : EvenlySpaced(lower, upper, count))
        samples.push_back({f, load});
    return samples;
}

// The figures of RG-58A (8259) and RG-6 from the catalogue's sources, or none.
Oracle::TLossyCable Cable(double ohms, double vf, bool lossy, double k1, double k2)
{
    return lossy ? Oracle::TLossyCable{ohms, vf, k1, k2} : Oracle::TLossyCable{ohms, vf, 0, 0};
}

Oracle::TLossyCable Z0Cable(bool lossy)
{
    return Cable(50, 0.66, lossy, 0.4532, 0.0089);
}

Oracle::TLossyCable Z1Cable(bool lossy)
{
    return Cable(75, 0.66, lossy, 0.1821, 0.00055);
}

// The 40 m fixtures: a 25 ohm load matched at designMHz by solution 1 or 2.
struct TFixture {
    std::vector<TBandSample> Samples;
    Oracle::TLossyCable Z0, Z1;
    TLengths Lengths;
};

TFixture Fixture40(double designMHz, int solution, bool lossy, int count = EvenCount)
{
    const Oracle::TLossyCable z0 = Z0Cable(lossy), z1 = Z1Cable(lossy);
    return {Typed(25, 7.0, 7.3, count), z0, z1,
            Matched(25, z0.Ohms, z1.Ohms, z0.VelocityFactor, z1.VelocityFactor, designMHz, solution)};
}

// The series RLC load of 30 ohms resonant at 7.1 MHz, swept every 10 kHz,
// matched at 7.1 MHz by solution 1, over 7.0 to 7.2 MHz: the band's
// evenly spaced frequencies and the measured points inside it.
const TMeasurement &Rlc40()
{
    static const TMeasurement sweep = DesignFixtures::Sweep(6.9, 7.4, 51, 50, DesignFixtures::SeriesRlc);
    return sweep;
}

TFixture Measured40(bool lossy)
{
    const TBandLoadOutcome band = ResolveBandLoad(Rlc40(), 7.0, 7.2);
    if (band.Problem != TBandLoadProblem::None)
        qFatal("the sweep should cover 7.0 to 7.2 MHz");
    const Oracle::TLossyCable z0 = Z0Cable(lossy), z1 = Z1Cable(lossy);
    std::vector<TBandSample> samples = BandSampleList(band.Samples);
    // The tests' own reading of the sweep between its points.
    for (TBandSample &s : samples)
        s.Ohms = Oracle::SweepLoad(Rlc40(), s.MHz).value();
    return {samples, z0, z1, Matched(30, z0.Ohms, z1.Ohms, z0.VelocityFactor, z1.VelocityFactor, 7.1, 1)};
}

TBuildSweep SweepOf(const TFixture &f)
{
    return TBuildSweep(f.Samples, {LineOf(f.Z0), LineOf(f.Z1)}, f.Lengths.L2, f.Lengths.L1);
}

} // namespace

class TestBuildTolerance : public QObject {
    Q_OBJECT

private slots:
    void errorsAtTheFrequency_data();
    void errorsAtTheFrequency();
    void worstAgainstTheLines_data();
    void worstAgainstTheLines();
    void largestCutError_data();
    void largestCutError();
    void cutErrorBounds_data();
    void cutErrorBounds();
    void worstOverTheBox_data();
    void worstOverTheBox();
    void noTolerance();
    void rangeAcrossASpan();
    void nothingToWorkOut_data();
    void nothingToWorkOut();
};

// The worked figures at the design frequency: one section 5 % long, both,
// and both velocity factors 5 % high or low.
void TestBuildTolerance::errorsAtTheFrequency_data()
{
    QTest::addColumn<int>("solution");
    QTest::addColumn<double>("l2Long"); // the share of its length l2 is cut too long
    QTest::addColumn<double>("l1Long");
    QTest::addColumn<double>("vf");     // both velocity factors off by this share
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("within");

    QTest::newRow("solution 1 as designed") << 1 << 0.0 << 0.0 << 0.0 << 1.0 << 1e-9;
    QTest::newRow("solution 1, l1 5 % long") << 1 << 0.0 << 0.05 << 0.0 << 1.147 << 0.0005;
    QTest::newRow("solution 1, both 5 % long") << 1 << 0.05 << 0.05 << 0.0 << 1.19 << 0.005;
    QTest::newRow("solution 1, velocity factors 5 % high") << 1 << 0.0 << 0.0 << 0.05 << 1.18 << 0.005;
    QTest::newRow("solution 1, velocity factors 5 % low") << 1 << 0.0 << 0.0 << -0.05 << 1.21 << 0.005;
    QTest::newRow("solution 2, l2 5 % long") << 2 << 0.05 << 0.0 << 0.0 << 1.09 << 0.005;
    QTest::newRow("solution 2, l1 5 % long") << 2 << 0.0 << 0.05 << 0.0 << 1.10 << 0.005;
    QTest::newRow("solution 2, both 5 % long") << 2 << 0.05 << 0.05 << 0.0 << 1.19 << 0.005;
}

void TestBuildTolerance::errorsAtTheFrequency()
{
    QFETCH(int, solution);
    QFETCH(double, l2Long);
    QFETCH(double, l1Long);
    QFETCH(double, vf);
    QFETCH(double, expected);
    QFETCH(double, within);

    const double mhz = 7.1;
    const TLengths lengths = Matched(25, 50, 75, 0.66, 0.66, mhz, solution);
    const TBuildSweep sweep({{mhz, 25}}, {{50, 0.66, {}}, {75, 0.66, {}}}, lengths.L2, lengths.L1);
    QVERIFY(sweep.Valid());
    const TBuildWorst worst = sweep.Worst({l2Long * lengths.L2, l1Long * lengths.L1, vf, vf});
    QVERIFY2(std::abs(worst.Swr - expected) <= within, qPrintable(QString::number(worst.Swr, 'f', 6)));
    QCOMPARE(worst.MHz, mhz);
}

// The worst SWR across a band with errors, lossless and lossy, for a typed
// and a measured load.
void TestBuildTolerance::worstAgainstTheLines_data()
{
    QTest::addColumn<bool>("measured");
    QTest::addColumn<bool>("lossy");
    QTest::addColumn<double>("l2Error");
    QTest::addColumn<double>("l1Error");
    QTest::addColumn<double>("vf1");
    QTest::addColumn<double>("vf0");

    for (const bool measured : {false, true})
        for (const bool lossy : {false, true}) {
            const QByteArray name = QByteArray(measured ? "measured" : "typed") + (lossy ? ", lossy" : ", lossless");
            QTest::newRow(name + ", as designed") << measured << lossy << 0.0 << 0.0 << 0.0 << 0.0;
            QTest::newRow(name + ", l2 3 cm short, l1 2 cm long")
                << measured << lossy << -0.03 << 0.02 << 0.0 << 0.0;
            QTest::newRow(name + ", velocity factors 2 % and -3 %")
                << measured << lossy << 0.0 << 0.0 << 0.02 << -0.03;
            QTest::newRow(name + ", all four") << measured << lossy << 0.01 << -0.01 << -0.01 << 0.01;
        }
}

void TestBuildTolerance::worstAgainstTheLines()
{
    QFETCH(bool, measured);
    QFETCH(bool, lossy);
    QFETCH(double, l2Error);
    QFETCH(double, l1Error);
    QFETCH(double, vf1);
    QFETCH(double, vf0);

    const TFixture f = measured ? Measured40(lossy) : Fixture40(7.05, 1, lossy);
    const TBuildSweep sweep = SweepOf(f);
    const TBuildWorst worst = sweep.Worst({l2Error, l1Error, vf1, vf0});
    const double expected = OracleWorst(f.Samples, f.Z0, f.Z1, f.Lengths.L2 + l2Error, f.Lengths.L1 + l1Error, vf1, vf0);
    QVERIFY2(std::abs(worst.Swr - expected) <= 1e-9 * expected,
             qPrintable(QStringLiteral("%1 against %2").arg(worst.Swr, 0, 'f', 12).arg(expected, 0, 'f', 12)));
}

// Every error of the section from -e to +e in millimetres keeps the band
// at or under the limit, and one millimetre more on the side that limits it
// passes it, by the tests' own lines; the limit lies a little above the
// design's own worst SWR by those lines. The 7.05 MHz design is not
// monotone in l1: 10 cm short, its worst SWR is lower than as designed.
void TestBuildTolerance::largestCutError_data()
{
    QTest::addColumn<int>("fixture"); // 0: 7.05 MHz, solution 1; 1: 7.15 MHz, solution 2; 2: measured
    QTest::addColumn<bool>("lossy");
    QTest::addColumn<bool>("l1");
    QTest::addColumn<double>("above"); // the limit over the design's worst SWR

    for (const bool lossy : {false, true}) {
        const QByteArray loss = lossy ? ", lossy" : ", lossless";
        QTest::newRow("7.05 MHz solution 1, l1, not monotone" + loss) << 0 << lossy << true << 0.01;
        QTest::newRow("7.05 MHz solution 1, l2" + loss) << 0 << lossy << false << 0.02;
        QTest::newRow("7.15 MHz solution 2, l1" + loss) << 1 << lossy << true << 0.005;
        QTest::newRow("7.15 MHz solution 2, l2" + loss) << 1 << lossy << false << 0.03;
        QTest::newRow("measured RLC, l1" + loss) << 2 << lossy << true << 0.002;
        QTest::newRow("measured RLC, l2" + loss) << 2 << lossy << false << 0.002;
    }
}

void TestBuildTolerance::largestCutError()
{
    QFETCH(int, fixture);
    QFETCH(bool, lossy);
    QFETCH(bool, l1);
    QFETCH(double, above);

    const TFixture f = fixture == 2 ? Measured40(lossy) : Fixture40(fixture == 0 ? 7.05 : 7.15, fixture + 1, lossy);
    const auto worstWith = [&](double error) {
        return l1 ? OracleWorst(f.Samples, f.Z0, f.Z1, f.Lengths.L2, f.Lengths.L1 + error)
                  : OracleWorst(f.Samples, f.Z0, f.Z1, f.Lengths.L2 + error, f.Lengths.L1);
    };
    const double limit = worstWith(0) + above;
    const TCutTolerance cut = LargestCutError(SweepOf(f), l1 ? TBuildSection::L1 : TBuildSection::L2, limit);
    QCOMPARE(cut.Kind, TCutToleranceKind::Within);
    const int steps = int(std::lround(cut.Metres / Millimetre));
    QCOMPARE(steps * Millimetre, cut.Metres);
    for (int mm = -steps; mm <= steps; ++mm)
        QVERIFY2(worstWith(mm * Millimetre) <= limit, qPrintable(QStringLiteral("at %1 mm").arg(mm)));
    // The crossing lies in the millimetre after the last one under.
    const double side = cut.CrossingMetres < 0 ? -1 : 1;
    QVERIFY(std::abs(cut.CrossingMetres) > cut.Metres);
    QVERIFY(std::abs(cut.CrossingMetres) <= cut.Metres + Millimetre);
    QVERIFY2(worstWith(side * (cut.Metres + Millimetre)) > limit, "one millimetre more passes the limit");
    QVERIFY(worstWith(cut.CrossingMetres * (1 - 1e-6)) <= limit);
    QVERIFY(worstWith(cut.CrossingMetres * (1 + 1e-6)) > limit);
    if (fixture == 0 && l1)
        QVERIFY2(worstWith(-0.1) < worstWith(0), "the fixture's worst SWR falls as l1 is cut shorter");
}

// A design under the limit however far either way is "beyond"; one that
// passes the limit as designed has no tolerance, even where an error would
// bring it under (the 7.05 MHz design, l1 10 cm short).
void TestBuildTolerance::cutErrorBounds_data()
{
    QTest::addColumn<int>("fixture"); // 0: 7.05 MHz solution 1; 1: 7.15 MHz solution 2
    QTest::addColumn<bool>("l1");
    QTest::addColumn<double>("limit");
    QTest::addColumn<int>("kind");

    QTest::newRow("a limit of 3") << 1 << true << 3.0 << int(TCutToleranceKind::Beyond);
    QTest::newRow("a limit of 3, l2") << 1 << false << 3.0 << int(TCutToleranceKind::Beyond);
    QTest::newRow("the design over 1.10, under it 10 cm short")
        << 0 << true << 1.10 << int(TCutToleranceKind::DesignExceeds);
    QTest::newRow("a limit of 1") << 1 << false << 1.0 << int(TCutToleranceKind::DesignExceeds);
    QTest::newRow("no limit at all") << 1 << false << std::numeric_limits<double>::quiet_NaN()
                                     << int(TCutToleranceKind::DesignExceeds);
}

void TestBuildTolerance::cutErrorBounds()
{
    QFETCH(int, fixture);
    QFETCH(bool, l1);
    QFETCH(double, limit);
    QFETCH(int, kind);

    const TFixture f = Fixture40(fixture == 0 ? 7.05 : 7.15, fixture + 1, false);
    const TCutTolerance cut = LargestCutError(SweepOf(f), l1 ? TBuildSection::L1 : TBuildSection::L2, limit);
    QCOMPARE(int(cut.Kind), kind);
    if (cut.Kind == TCutToleranceKind::Beyond)
        for (const double error : {-0.2, 0.2})
            QVERIFY(l1 ? OracleWorst(f.Samples, f.Z0, f.Z1, f.Lengths.L2, f.Lengths.L1 + error) <= limit
                       : OracleWorst(f.Samples, f.Z0, f.Z1, f.Lengths.L2 + error, f.Lengths.L1) <= limit);
    if (fixture == 0 && l1)
        QVERIFY(OracleWorst(f.Samples, f.Z0, f.Z1, f.Lengths.L2, f.Lengths.L1 - 0.1) < limit);
}

// The worst case over the box, inside included, against a brute-force grid
// of nine values along each error by the tests' own lines: within 0.5 %,
// and never above the highest SWR the box holds by much (the errors where it
// is found lie in the box). The quarter-wave case has its worst inside the
// box, at the design itself (with loss, the shorter lines lose less and
// their worst moves to a face).
void TestBuildTolerance::worstOverTheBox_data()
{
    QTest::addColumn<int>("fixture"); // 0: 7.05 MHz solution 1; 1: 7.15 MHz solution 2; 2: measured; 3: quarter wave
    QTest::addColumn<bool>("lossy");
    QTest::addColumn<double>("cutMetres");
    QTest::addColumn<double>("vf");

    for (const bool lossy : {false, true}) {
        const QByteArray loss = lossy ? ", lossy" : ", lossless";
        QTest::newRow("7.05 MHz solution 1, 1 cm and 1 %" + loss) << 0 << lossy << 0.01 << 0.01;
        QTest::newRow("7.15 MHz solution 2, 5 cm and 0.5 %" + loss) << 1 << lossy << 0.05 << 0.005;
        QTest::newRow("measured RLC, 2 cm and 2 %" + loss) << 2 << lossy << 0.02 << 0.02;
        QTest::newRow("quarter wave, 20 cm and 5 %" + loss) << 3 << lossy << 0.2 << 0.05;
    }
    QTest::newRow("7.05 MHz solution 1, lengths alone") << 0 << false << 0.03 << 0.0;
    QTest::newRow("7.05 MHz solution 1, velocity factors alone") << 0 << false << 0.0 << 0.02;
}

void TestBuildTolerance::worstOverTheBox()
{
    QFETCH(int, fixture);
    QFETCH(bool, lossy);
    QFETCH(double, cutMetres);
    QFETCH(double, vf);

    TFixture f;
    if (fixture == 2) {
        // Every tenth of the band's frequencies, and the measured points.
        f = Measured40(lossy);
        std::vector<TBandSample> fewer;
        for (std::size_t k = 0; k < f.Samples.size(); ++k)
            if (k % 10 == 0 || k >= std::size_t(EvenCount))
                fewer.push_back(f.Samples[k]);
        f.Samples = fewer;
    } else if (fixture == 3) {
        // 25 ohms behind half a wave of the 50 ohm line and a quarter wave of
        // the 75 ohm line looks like 225 ohms: SWR 4.5, the most these lines
        // can make of an SWR of 2 (2 x 1.5 x 1.5), at the design alone.
        const double wavelength = Oracle::Lambda(7.15) * 0.66;
        f = {{{7.15, 25}}, Z0Cable(lossy), Z1Cable(lossy), {wavelength / 4, wavelength / 2}};
    } else {
        // A small set of the band's frequencies keeps the brute force quick.
        f = Fixture40(fixture == 0 ? 7.05 : 7.15, fixture + 1, lossy, 21);
    }
    const TBuildSweep sweep = SweepOf(f);
    const TBoxWorst box = WorstOverBox(sweep, {cutMetres, vf});

    constexpr int Points = 9;
    double brute = 0;
    const auto along = [](double half, int k) { return half * (2.0 * k / (Points - 1) - 1); };
    for (int a = 0; a < Points; ++a)
        for (int b = 0; b < Points; ++b)
            for (int c = 0; c < (vf > 0 ? Points : 1); ++c)
                for (int d = 0; d < (vf > 0 ? Points : 1); ++d)
                    brute = std::max(brute, OracleWorst(f.Samples, f.Z0, f.Z1, f.Lengths.L2 + along(cutMetres, a),
                                                        f.Lengths.L1 + along(cutMetres, b),
                                                        vf > 0 ? along(vf, c) : 0, vf > 0 ? along(vf, d) : 0));
    QVERIFY2(std::abs(box.Worst.Swr - brute) <= 0.005 * brute,
             qPrintable(QStringLiteral("%1 against %2").arg(box.Worst.Swr, 0, 'f', 6).arg(brute, 0, 'f', 6)));
    // The point it names is in the box, and has that worst SWR.
    QVERIFY(std::abs(box.At.L2Metres) <= cutMetres * (1 + 1e-12));
    QVERIFY(std::abs(box.At.L1Metres) <= cutMetres * (1 + 1e-12));
    QVERIFY(std::abs(box.At.VF1) <= vf * (1 + 1e-9));
    QVERIFY(std::abs(box.At.VF0) <= vf * (1 + 1e-9));
    const double there = OracleWorst(f.Samples, f.Z0, f.Z1, f.Lengths.L2 + box.At.L2Metres,
                                     f.Lengths.L1 + box.At.L1Metres, box.At.VF1, box.At.VF0);
    QVERIFY(std::abs(box.Worst.Swr - there) <= 1e-9 * there);
    const double designed = OracleWorst(f.Samples, f.Z0, f.Z1, f.Lengths.L2, f.Lengths.L1);
    QVERIFY(box.Worst.Swr >= designed * (1 - 1e-12));
    if (fixture == 3 && !lossy) {
        QVERIFY2(std::abs(box.At.L2Metres) < cutMetres && std::abs(box.At.L1Metres) < cutMetres &&
                     std::abs(box.At.VF1) < vf && std::abs(box.At.VF0) < vf,
                 "the worst lies inside the box");
        // A corner is below it: the box's corners alone would miss it.
        QVERIFY(OracleWorst(f.Samples, f.Z0, f.Z1, f.Lengths.L2 + cutMetres, f.Lengths.L1 + cutMetres, -vf, -vf) <
                0.99 * box.Worst.Swr);
    }
}

// With no tolerance the box is the design: its worst case is the design's
// own worst SWR, and the range collapses onto the curve.
void TestBuildTolerance::noTolerance()
{
    for (const bool lossy : {false, true}) {
        const TFixture f = Fixture40(7.05, 1, lossy);
        const TBuildSweep sweep = SweepOf(f);
        const TBoxWorst box = WorstOverBox(sweep, {0, 0});
        const TBuildWorst designed = sweep.Worst();
        QCOMPARE(box.Worst.Swr, designed.Swr);
        QCOMPARE(box.Worst.MHz, designed.MHz);
        QCOMPARE(box.At, TBuildErrors{});
        const TBoxRange range = RangeOverBox(sweep, {0, 0});
        QCOMPARE(range.Lowest.size(), range.Designed.size());
        QCOMPARE(range.Highest.size(), range.Designed.size());
        for (std::size_t k = 0; k < range.Designed.size(); ++k) {
            QCOMPARE(range.Lowest[k], range.Designed[k]);
            QCOMPARE(range.Highest[k], range.Designed[k]);
        }
    }
}

// Across a span, the range over the box holds the design's curve and its
// highest is the worst over the grid's points at each frequency: nowhere
// above the box's worst case in the band.
void TestBuildTolerance::rangeAcrossASpan()
{
    const TFixture f = Fixture40(7.05, 1, true, 41);
    const TCurveLoad load{nullptr, 25};
    const TBuildSweep span(CurveSampleList(load, EvenlySpaced(6.925, 7.375, 61)), {LineOf(f.Z0), LineOf(f.Z1)},
                           f.Lengths.L2, f.Lengths.L1);
    const TBuildTolerances tolerances{0.01, 0.01};
    const TBoxRange range = RangeOverBox(span, tolerances);
    QCOMPARE(range.MHz.size(), std::size_t(61));
    const double worstInBand = WorstOverBox(SweepOf(f), tolerances).Worst.Swr;
    for (std::size_t k = 0; k < range.MHz.size(); ++k) {
        QVERIFY(range.Lowest[k] <= range.Designed[k]);
        QVERIFY(range.Designed[k] <= range.Highest[k]);
        const double designed = OracleWorst({{range.MHz[k], 25}}, f.Z0, f.Z1, f.Lengths.L2, f.Lengths.L1);
        QVERIFY(std::abs(range.Designed[k] - designed) <= 1e-9 * designed);
        // A corner of the box, by the tests' own lines, lies within the range.
        const double corner =
            OracleWorst({{range.MHz[k], 25}}, f.Z0, f.Z1, f.Lengths.L2 + 0.01, f.Lengths.L1 - 0.01, 0.01, -0.01);
        QVERIFY(corner >= range.Lowest[k] * (1 - 1e-9) && corner <= range.Highest[k] * (1 + 1e-9));
        if (range.MHz[k] >= 7.0 && range.MHz[k] <= 7.3)
            QVERIFY(range.Highest[k] <= worstInBand * (1 + 0.005));
    }
}

// What cannot be worked out reads as an infinite SWR, never as NaN, and
// gives no tolerance.
void TestBuildTolerance::nothingToWorkOut_data()
{
    QTest::addColumn<double>("l2");
    QTest::addColumn<double>("vf1");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<double>("loadOhms");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("a negative length") << -1.0 << 0.66 << 7.1 << 25.0;
    QTest::newRow("a length that is not a number") << nan << 0.66 << 7.1 << 25.0;
    QTest::newRow("a velocity factor above 1") << 5.0 << 1.2 << 7.1 << 25.0;
    QTest::newRow("no frequency") << 5.0 << 0.66 << 0.0 << 25.0;
    QTest::newRow("an infinite load") << 5.0 << 0.66 << 7.1 << std::numeric_limits<double>::infinity();
}

void TestBuildTolerance::nothingToWorkOut()
{
    QFETCH(double, l2);
    QFETCH(double, vf1);
    QFETCH(double, mhz);
    QFETCH(double, loadOhms);

    const TBuildSweep sweep({{mhz, loadOhms}}, {{50, 0.66, {}}, {75, vf1, {}}}, l2, 3);
    QVERIFY(!sweep.Valid());
    QVERIFY(std::isinf(sweep.Worst().Swr));
    QVERIFY(std::isinf(WorstOverBox(sweep, {0.01, 0.01}).Worst.Swr));
    QCOMPARE(LargestCutError(sweep, TBuildSection::L2, 2).Kind, TCutToleranceKind::DesignExceeds);
    const TBoxRange range = RangeOverBox(sweep, {0.01, 0.01});
    for (const std::vector<double> *values : {&range.Designed, &range.Lowest, &range.Highest})
        for (const double swr : *values)
            QVERIFY(std::isinf(swr));
    // An empty band is nothing to work out either.
    QVERIFY(!TBuildSweep({}, {{50, 0.66, {}}, {75, 0.66, {}}}, 1, 1).Valid());
}

QTEST_APPLESS_MAIN(TestBuildTolerance)
#include "tst_buildtolerance.moc"
