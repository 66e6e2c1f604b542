// The Smith chart's geometry of a match: the two arcs of each solution on the
// start-up cables, the circles of a refused load, and a point read as an
// impedance. Every expected value was worked out apart from the program, in
// python3, from Gamma = (Z - Z0) / (Z + Z0) and the lossless line equation
// Zin = Zc (ZL + j Zc tan bl) / (Zc + j ZL tan bl); the angles by a grid
// search over [0, pi) x [0, pi) refined by Newton's method until |Gamma_in|
// was below 1e-14.
#include "calc/match/smithchart.h"
#include "tests/support/lineoracle.h"

#include <QtTest>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double Z0 = 50, Z1 = 75;

QString Text(Complex z)
{
    return QStringLiteral("%1%2%3j").arg(z.real(), 0, 'g', 17).arg(z.imag() < 0 ? "" : "+").arg(z.imag(), 0, 'g', 17);
}

} // namespace

Q_DECLARE_METATYPE(Complex)

class TestSmithGeometry : public QObject {
    Q_OBJECT

private slots:
    void matchedPaths_data();
    void matchedPaths();
    void refusedLoadCircles();
    void pointCountsAreBounded_data();
    void pointCountsAreBounded();
    void unusableInputsGiveNothing_data();
    void unusableInputsGiveNothing();
    void reading_data();
    void reading();
};

// The loads on Z0 = 50 ohms with a Z1 = 75 ohm section, each with both of its
// solutions. The junction's |Gamma against Z1| came out 0.2 for every one,
// |Z0 - Z1| / (Z0 + Z1), as it must for the Z1 section to end at the centre.
void TestSmithGeometry::matchedPaths_data()
{
    QTest::addColumn<Complex>("load");
    QTest::addColumn<double>("theta1");
    QTest::addColumn<double>("theta2");
    QTest::addColumn<Complex>("loadGamma");
    QTest::addColumn<Complex>("junction");

    const Complex reactive(0.358974358974359, 0.1282051282051282);
    QTest::newRow("100+j30, solution 1") << Complex(100, 30) << 0.23837776491532153 << 1.4260695675100767
                                         << reactive << Complex(0.37777777777777793, -0.050824166657498455);
    QTest::newRow("100+j30, solution 2") << Complex(100, 30) << 0.10464617550538094 << 1.7155230860797186
                                         << reactive << Complex(0.3777777777777779, 0.05082416665749918);
    QTest::newRow("90-j20, solution 1") << Complex(90, -20) << 0.14189705460416385 << 0.92729521800161208
                                        << Complex(0.3, -0.1) << Complex(0.26, -0.18);
    // theta1 beyond a quarter wave: the first arc turns 307 degrees.
    QTest::newRow("90-j20, solution 2") << Complex(90, -20) << 2.677945044588987 << 2.2142974355881813
                                        << Complex(0.3, -0.1) << Complex(0.26, 0.18);
    // Close to a quarter-wave transformer: theta2 87.2 degrees, theta1 small.
    const Complex quarter(0.3842364532019705, 0);
    QTest::newRow("112.4, solution 1") << Complex(112.4, 0) << 0.022196660721284268 << 1.5227090435451121
                                       << quarter << Complex(0.3838578951199979, -0.017051930192053193);
    // theta1 of 178.7 degrees: the first arc goes nearly all the way round.
    QTest::newRow("112.4, solution 2") << Complex(112.4, 0) << 3.1193959928685122 << 1.6188836100446742
                                       << quarter << Complex(0.38385789511999807, 0.017051930192050705);
    const Complex inside(-0.07692307692307693, 0.15384615384615383);
    QTest::newRow("41+j13, solution 1") << Complex(41, 13) << 1.5707963267948966 << 0.43240777557053767
                                        << inside << Complex(0.07692307692307689, -0.1538461538461538);
    QTest::newRow("41+j13, solution 2") << Complex(41, 13) << 0.46364760900080598 << 2.7091848780192556
                                        << inside << Complex(0.07692307692307691, 0.15384615384615385);
}

void TestSmithGeometry::matchedPaths()
{
    QFETCH(Complex, load);
    QFETCH(double, theta1);
    QFETCH(double, theta2);
    QFETCH(Complex, loadGamma);
    QFETCH(Complex, junction);

    const auto path = SolutionPath(load, Z0, Z1, TSectionAngles{theta2, theta1}, 400, 300);
    QVERIFY(path);
    QCOMPARE(path->FirstArc.size(), 400u);
    QCOMPARE(path->SecondArc.size(), 300u);

    QVERIFY2(std::abs(path->Load - loadGamma) < 1e-12, qPrintable(Text(path->Load)));
    QVERIFY2(std::abs(path->FirstArc.front() - loadGamma) < 1e-12, qPrintable(Text(path->FirstArc.front())));
    QVERIFY2(std::abs(path->Junction - junction) < 1e-12, qPrintable(Text(path->Junction)));
    QVERIFY2(std::abs(path->FirstArc.back() - junction) < 1e-12, qPrintable(Text(path->FirstArc.back())));
    QVERIFY2(std::abs(path->SecondArc.front() - junction) < 1e-12, qPrintable(Text(path->SecondArc.front())));
    QVERIFY2(std::abs(path->Input) < 1e-9, qPrintable(Text(path->Input)));
    QVERIFY2(std::abs(path->SecondArc.back()) < 1e-9, qPrintable(Text(path->SecondArc.back())));

    // The first arc: about the centre at |Gamma_L|, each step turning clockwise
    // on the chart (toward the generator) by 2 theta1 / 399.
    const double step = 2 * theta1 / 399;
    for (std::size_t i = 0; i < path->FirstArc.size(); ++i) {
        const Complex g = path->FirstArc[i];
        QVERIFY2(std::abs(std::abs(g) - std::abs(loadGamma)) < 1e-12, qPrintable(QString::number(i)));
        if (i > 0) {
            const double turn = std::arg(g / path->FirstArc[i - 1]);
            QVERIFY2(std::abs(turn + step) < 1e-9, qPrintable(QStringLiteral("%1 turns %2").arg(i).arg(turn)));
        }
    }
    // The second arc: every point 0.2 from the Z1 line's match.
    for (std::size_t i = 0; i < path->SecondArc.size(); ++i) {
        const double onZ1 = std::abs(Oracle::Reflection(Oracle::Impedance(path->SecondArc[i], Z0), Z1));
        QVERIFY2(std::abs(onZ1 - 0.2) < 1e-9, qPrintable(QStringLiteral("%1: %2").arg(i).arg(onZ1, 0, 'g', 17)));
    }
}

// 150 ohms cannot be matched: |Gamma_L| = 0.5 while everything a 75 ohm
// section carries into the centre lies within 0.385 of it.
void TestSmithGeometry::refusedLoadCircles()
{
    const auto circles = RefusalCircles(Complex(150, 0), Z0, Z1);
    QVERIFY(circles);
    QVERIFY(std::abs(circles->Load.Centre) < 1e-15);
    QCOMPARE(circles->Load.Radius, 0.5);
    // a = (75 - 50) / (75 + 50) = 0.2; the circle is a / (1 + a^2) about a / (1 + a^2).
    QVERIFY(std::abs(circles->Matchable.Centre - Complex(0.19230769230769232, 0)) < 1e-12);
    QVERIFY(std::abs(circles->Matchable.Radius - 0.19230769230769232) < 1e-12);

    // Points of |Gamma against 75 ohms| = 0.2 all round, mapped to the Z0
    // chart through their impedances, lie on it.
    for (int k = 0; k < 36; ++k) {
        const Complex onZ0 = Oracle::Reflection(Oracle::Impedance(std::polar(0.2, k * std::numbers::pi / 18), Z1), Z0);
        const double distance = std::abs(onZ0 - circles->Matchable.Centre);
        QVERIFY2(std::abs(distance - circles->Matchable.Radius) < 1e-12, qPrintable(QString::number(k)));
    }
    // And the two circles are apart: the load's lies wholly outside.
    QVERIFY(std::abs(circles->Matchable.Centre) + circles->Matchable.Radius < circles->Load.Radius);
}

void TestSmithGeometry::pointCountsAreBounded_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("given");
    QTest::newRow("none") << 0 << MinArcPoints;
    QTest::newRow("negative") << -5 << MinArcPoints;
    QTest::newRow("one") << 1 << MinArcPoints;
    QTest::newRow("a screenful") << 1500 << 1500;
    QTest::newRow("absurd") << INT_MAX << MaxArcPoints;
}

void TestSmithGeometry::pointCountsAreBounded()
{
    QFETCH(int, asked);
    QFETCH(int, given);
    const auto path = SolutionPath(Complex(100, 30), Z0, Z1, TSectionAngles{1.4260695675100767, 0.23837776491532153},
                                   asked, asked);
    QVERIFY(path);
    QCOMPARE(int(path->FirstArc.size()), given);
    QCOMPARE(int(path->SecondArc.size()), given);
    QVERIFY(std::abs(path->Input) < 1e-9);
}

void TestSmithGeometry::unusableInputsGiveNothing_data()
{
    QTest::addColumn<Complex>("load");
    QTest::addColumn<double>("z0");
    QTest::addColumn<double>("z1");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("Z0 of 0") << Complex(100, 30) << 0.0 << Z1;
    QTest::newRow("negative Z1") << Complex(100, 30) << Z0 << -75.0;
    QTest::newRow("Z1 not a number") << Complex(100, 30) << Z0 << nan;
    QTest::newRow("load not a number") << Complex(nan, 0) << Z0 << Z1;
    QTest::newRow("active load") << Complex(-100, 0) << Z0 << Z1;
    QTest::newRow("load of -Z0") << Complex(-50, 0) << Z0 << Z1;
}

void TestSmithGeometry::unusableInputsGiveNothing()
{
    QFETCH(Complex, load);
    QFETCH(double, z0);
    QFETCH(double, z1);
    QVERIFY(!SolutionPath(load, z0, z1, TSectionAngles{1, 1}, 10, 10));
    QVERIFY(!RefusalCircles(load, z0, z1));
}

void TestSmithGeometry::reading_data()
{
    QTest::addColumn<Complex>("gamma");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<Complex>("normalised");
    QTest::addColumn<double>("magnitude");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("swr");
    // r = 1 meets x = 1 at j / (2 + j); |Gamma| = sqrt(0.2), SWR = (1 + |G|) / (1 - |G|).
    QTest::newRow("r 1, x 1") << Complex(0.2, 0.4) << true << Complex(1, 1) << 0.447213595499958
                              << 63.43494882292201 << 2.618033988749895;
    QTest::newRow("centre") << Complex(0, 0) << true << Complex(1, 0) << 0.0 << 0.0 << 1.0;
    QTest::newRow("a third") << Complex(-0.5, 0) << true << Complex(1.0 / 3, 0) << 0.5 << 180.0 << 3.0;
    QTest::newRow("capacitive") << Complex(0.3, -0.4) << true << Complex(1.1538461538461537, -1.2307692307692308)
                                << 0.5 << -53.13010235415599 << 3.0;
    QTest::newRow("rim") << Complex(0, 1) << false << Complex() << 0.0 << 0.0 << 0.0;
    QTest::newRow("open") << Complex(1, 0) << false << Complex() << 0.0 << 0.0 << 0.0;
    QTest::newRow("outside") << Complex(0.9, 0.9) << false << Complex() << 0.0 << 0.0 << 0.0;
}

void TestSmithGeometry::reading()
{
    QFETCH(Complex, gamma);
    QFETCH(bool, readable);
    QFETCH(Complex, normalised);
    QFETCH(double, magnitude);
    QFETCH(double, degrees);
    QFETCH(double, swr);

    const auto reading = SmithReading(gamma, Z0);
    QCOMPARE(bool(reading), readable);
    if (!reading)
        return;
    QVERIFY2(std::abs(reading->Normalised - normalised) < 1e-12, qPrintable(Text(reading->Normalised)));
    QVERIFY2(std::abs(reading->Ohms - Z0 * normalised) < 1e-10, qPrintable(Text(reading->Ohms)));
    QVERIFY(std::abs(reading->Magnitude - magnitude) < 1e-12);
    QVERIFY(std::abs(reading->AngleDegrees - degrees) < 1e-10);
    QVERIFY(std::abs(reading->Swr - swr) < 1e-12);
}

QTEST_APPLESS_MAIN(TestSmithGeometry)
#include "tst_smithchart.moc"
