// The Bode-Fano limit of a measured load over a band: its Q from the
// measured impedance around the band's centre, the least reflection any
// lossless match could hold across the band, why the limit does not apply,
// and that a limit said to apply is always a finite one.
//
// The loads are the tests' own. A series RLC circuit, Z = R + j R Q0 (f/f0 -
// f0/f), has the Yaghjian-Best Q of wL/R = Q0 f/f0 above its resonance and
// 1/(wCR) = Q0 f0/f below it (w X' + |X| is 2wL or 2/(wC)). A load with R and
// X straight lines in f has the Q of (f/2R) sqrt(R'^2 + (X' + |X|/f)^2) exactly,
// the slopes taken per MHz. The limits were worked out with Python as a
// calculator from exp(-pi / (Q B)) (Fano, 1950), B = (upper - lower) / centre:
// Q 13 over 3.5 to 4.0 MHz gives 0.16325 (SWR 1.3902), Q 20 over 7.0 to 7.3
// MHz 0.023666 (SWR 1.0485).
#include "calc/band/bodefano.h"
#include "tests/support/lineoracle.h"

#include <QtTest>
#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace {

using Complex = std::complex<double>;

TMeasurement At(const std::vector<double> &mhz, const std::function<Complex(double)> &z)
{
    TMeasurement m;
    m.ReferenceOhms = 50;
    for (const double f : mhz)
        m.Points.push_back({f, Oracle::Reflection(z(f), 50)});
    return m;
}

std::vector<double> Steps(double fromMHz, double toMHz, double stepMHz)
{
    std::vector<double> mhz;
    const int count = static_cast<int>(std::lround((toMHz - fromMHz) / stepMHz)) + 1;
    for (int k = 0; k < count; ++k)
        mhz.push_back(fromMHz + stepMHz * k);
    return mhz;
}

std::function<Complex(double)> SeriesRlc(double r, double q, double f0)
{
    return [=](double f) { return Complex(r, r * q * (f / f0 - f0 / f)); };
}

} // namespace

Q_DECLARE_METATYPE(TMeasurement)
Q_DECLARE_METATYPE(TBodeFanoCase)

class TestBodeFano : public QObject {
    Q_OBJECT

private slots:
    void q_data();
    void q();
    void limit_data();
    void limit();
    void doesNotApply_data();
    void doesNotApply();
    void nearlyOpenLoads_data();
    void nearlyOpenLoads();
};

void TestBodeFano::q_data()
{
    QTest::addColumn<TMeasurement>("measurement");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("tolerance"); // relative

    const auto rlc80 = SeriesRlc(60, 13, 3.75);
    const std::vector<double> kHz80 = Steps(3.0, 4.5, 0.001);
    QTest::newRow("80 m dipole, at resonance") << At(kHz80, rlc80) << 3.5 << 4.0 << 13.0 << 0.01;
    QTest::newRow("80 m dipole, centre above resonance") << At(kHz80, rlc80) << 3.55 << 4.05 << 13 * 3.8 / 3.75 << 0.01;
    QTest::newRow("80 m dipole, centre below resonance") << At(kHz80, rlc80) << 3.45 << 3.95 << 13 * 3.75 / 3.7 << 0.01;
    QTest::newRow("40 m, Q 20") << At(Steps(6.5, 7.8, 0.001), SeriesRlc(30, 20, 7.15)) << 7.0 << 7.3 << 20.0 << 0.01;
    // 100 kHz steps: one point in the middle fifth (3.75 +- 0.05), so the
    // line runs through 3.65, 3.75 and 3.85 MHz.
    QTest::newRow("80 m dipole, sparse") << At(Steps(3.05, 4.45, 0.1), rlc80) << 3.5 << 4.0 << 13.0 << 0.01;

    // Straight lines: exact from any points on them.
    const auto straight = [](double f) { return Complex(50 + 100 * (f - 7.15), 200 * (f - 7.15)); };
    QTest::newRow("straight R and X") << At(Steps(6.5, 7.8, 0.01), straight) << 7.0 << 7.3 << 15.987886039123499
                                      << 1e-6;
    // X steeper outside the middle fifth (7.15 +- 0.03): only the points
    // within it count, giving 7.15 x 200 / (2 x 50).
    const auto kinked = [](double f) {
        const double d = f - 7.15, inside = std::clamp(d, -0.03, 0.03);
        return Complex(50, 200 * inside + 600 * (d - inside));
    };
    QTest::newRow("the middle fifth alone") << At(Steps(6.5, 7.8, 0.005), kinked) << 7.0 << 7.3 << 14.3 << 1e-6;
    // Two points in the middle fifth (7.14, 7.17): the three nearest the
    // centre are those and 7.10, on the line; the rest are off it.
    const auto nearest = [](double f) {
        const bool onLine = f > 7.05 && f < 7.2;
        return Complex(50, onLine ? 200 * (f - 7.15) : 300);
    };
    QTest::newRow("the three nearest") << At({6.9, 7.0, 7.1, 7.14, 7.17, 7.3, 7.5}, nearest) << 7.0 << 7.3 << 14.3
                                       << 1e-6;
}

void TestBodeFano::q()
{
    QFETCH(TMeasurement, measurement);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, q);
    QFETCH(double, tolerance);
    const TBodeFano limit = BodeFanoLimit(measurement, lower, upper);
    QCOMPARE(limit.Case, TBodeFanoCase::Applies);
    QVERIFY2(std::abs(limit.Q - q) <= tolerance * q, qPrintable(QString("Q %1, expected %2").arg(limit.Q).arg(q)));
    QCOMPARE(limit.CentreMHz, (lower + upper) / 2);
}

void TestBodeFano::limit_data()
{
    QTest::addColumn<TMeasurement>("measurement");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("reflection");
    QTest::addColumn<double>("swr");

    QTest::newRow("80 m dipole") << At(Steps(3.0, 4.5, 0.001), SeriesRlc(60, 13, 3.75)) << 3.5 << 4.0
                                 << 0.1632524831620098 << 1.390207272508987;
    QTest::newRow("40 m, Q 20") << At(Steps(6.5, 7.8, 0.001), SeriesRlc(30, 20, 7.15)) << 7.0 << 7.3
                                << 0.023665635889367053 << 1.048478547430674;
}

// Q within 1 % moves exp(-pi / (Q B)) by under 3 % here.
void TestBodeFano::limit()
{
    QFETCH(TMeasurement, measurement);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, reflection);
    QFETCH(double, swr);
    const TBodeFano limit = BodeFanoLimit(measurement, lower, upper);
    QCOMPARE(limit.Case, TBodeFanoCase::Applies);
    QVERIFY2(std::abs(limit.MinReflection - reflection) <= 0.03 * reflection, qPrintable(QString::number(limit.MinReflection)));
    QVERIFY2(std::abs(limit.MinSwr - swr) <= 0.005, qPrintable(QString::number(limit.MinSwr)));
}

// Each condition that keeps the limit from applying, with the numbers for
// the message.
void TestBodeFano::doesNotApply_data()
{
    QTest::addColumn<TMeasurement>("measurement"); // none: a typed load
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<TBodeFanoCase>("why");
    QTest::addColumn<double>("r");  // NaN: not looked at
    QTest::addColumn<double>("q");

    const double none = std::nan("");
    const std::vector<double> kHz80 = Steps(3.0, 4.5, 0.001);
    QTest::newRow("a typed load") << TMeasurement{} << 3.5 << 4.0 << TBodeFanoCase::TypedLoad << none << none;
    QTest::newRow("an active load") << At(kHz80, SeriesRlc(-5, 13, 3.75)) << 3.5 << 4.0
                                    << TBodeFanoCase::NoResistance << -5.0 << none;
    QTest::newRow("a resistor, Q 0") << At(kHz80, [](double) { return Complex(100, 0); }) << 3.5 << 4.0
                                     << TBodeFanoCase::LowQ << 100.0 << 0.0;
    // Q 1.5 at resonance.
    QTest::newRow("a broad resonance") << At(kHz80, SeriesRlc(60, 1.5, 3.75)) << 3.5 << 4.0 << TBodeFanoCase::LowQ
                                       << 60.0 << 1.5;
    QTest::newRow("a band of B 0.4") << At(kHz80, SeriesRlc(60, 13, 3.75)) << 3.0 << 4.5 << TBodeFanoCase::WideBand
                                     << 60.0 << 13.0;
    QTest::newRow("a reversed band") << At(kHz80, SeriesRlc(60, 13, 3.75)) << 4.0 << 3.5 << TBodeFanoCase::EmptyBand
                                     << none << none;
    QTest::newRow("the centre beyond the sweep") << At(kHz80, SeriesRlc(60, 13, 3.75)) << 5.0 << 6.0
                                                 << TBodeFanoCase::OutsideSpan << none << none;
    QTest::newRow("two points") << At({3.7, 3.8}, SeriesRlc(60, 13, 3.75)) << 3.5 << 4.0
                                << TBodeFanoCase::TooFewPoints << none << none;
    QTest::newRow("three points at one frequency") << At({3.7, 3.75, 3.75, 3.75, 3.8}, SeriesRlc(60, 13, 3.75))
                                                   << 3.74 << 3.76 << TBodeFanoCase::TooFewPoints << none << none;
    // Against a reference of 1e306 ohms, z = 1 + j 20 (f - 13.585) per ohm of
    // it: R is 1e306 ohms and the reactance's slope times the centre,
    // 2.7e308, overflows: a Q that is no number.
    TMeasurement huge;
    huge.ReferenceOhms = 1e306;
    for (const double f : Steps(12.0, 15.2, 0.01)) {
        const Complex z(1, 20 * (f - 13.585));
        huge.Points.push_back({f, (z - 1.0) / (z + 1.0)});
    }
    QTest::newRow("a Q beyond every number") << huge << 12.43 << 14.74 << TBodeFanoCase::NoFiniteLimit << 1e306
                                             << 0.0;
}

void TestBodeFano::doesNotApply()
{
    QFETCH(TMeasurement, measurement);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(TBodeFanoCase, why);
    QFETCH(double, r);
    QFETCH(double, q);
    const TBodeFano limit =
        measurement.Points.empty() ? BodeFanoLimitTyped(lower, upper) : BodeFanoLimit(measurement, lower, upper);
    QCOMPARE(limit.Case, why);
    QCOMPARE(limit.MinSwr, 1.0);
    if (lower < upper)
        QCOMPARE(limit.FractionalBandwidth, (upper - lower) / ((lower + upper) / 2));
    if (!std::isnan(r))
        QVERIFY2(std::abs(limit.ROhms - r) <= 0.01 * std::abs(r), qPrintable(QString::number(limit.ROhms)));
    if (!std::isnan(q))
        QVERIFY2(std::abs(limit.Q - q) <= 0.01 * std::max(q, 1.0), qPrintable(QString::number(limit.Q)));
}

// A measured load all but open across 12.43 to 14.74 MHz, |Gamma| a hair
// below 1 or at it, its phase turning slowly or fast: its resistance is lost
// in the rounding and its Q is whatever the rounding makes it. Whatever the
// case, a limit said to apply has a finite Q and a finite SWR of at least 1.
// A pure reactance, j X with X / 50 ohms = 0.25 or 0.5 per MHz off 13.585
// MHz (a reflection of exactly 1 but for the rounding), has no limit to
// apply.
void TestBodeFano::nearlyOpenLoads_data()
{
    QTest::addColumn<double>("below");     // 1 - |Gamma|
    QTest::addColumn<double>("turning");   // radians per MHz; 0: the pure reactance
    QTest::addColumn<double>("reactance"); // X / 50 ohms per MHz of the pure reactance
    for (const double below : {1e-9, 1e-13, 1e-15, 2e-16, 0.0})
        for (const double turning : {0.05, 0.5, 3.0})
            QTest::addRow("1 - |Gamma| = %g, %g rad/MHz", below, turning) << below << turning << 0.0;
    QTest::newRow("a pure reactance, 0.25 per MHz") << 0.0 << 0.0 << 0.25;
    QTest::newRow("a pure reactance, 0.5 per MHz") << 0.0 << 0.0 << 0.5;
}

void TestBodeFano::nearlyOpenLoads()
{
    QFETCH(double, below);
    QFETCH(double, turning);
    QFETCH(double, reactance);
    TMeasurement m;
    m.ReferenceOhms = 50;
    for (const double f : Steps(12.0, 15.2, 0.01)) {
        const Complex z(0, reactance * (f - 13.585));
        m.Points.push_back({f, reactance > 0 ? (z - 1.0) / (z + 1.0)
                                             : (1 - below) * std::polar(1.0, 0.001 - turning * (f - 13.585))});
    }
    const TBodeFano limit = BodeFanoLimit(m, 12.43, 14.74);
    QVERIFY(std::isfinite(limit.Q) && limit.Q >= 0);
    if (reactance > 0)
        QVERIFY2(limit.Case != TBodeFanoCase::Applies, qPrintable(QString::number(limit.MinSwr)));
    if (limit.Case == TBodeFanoCase::Applies) {
        QVERIFY2(std::isfinite(limit.MinSwr) && limit.MinSwr >= 1, qPrintable(QString::number(limit.MinSwr)));
        QVERIFY(limit.MinReflection >= 0 && limit.MinReflection < 1);
        QVERIFY(limit.Q >= 2);
    } else {
        QCOMPARE(limit.MinSwr, 1.0);
    }
}

QTEST_APPLESS_MAIN(TestBodeFano)
#include "tst_bodefano.moc"
