// The RF arithmetic every calculation shares: the constants it stands on,
// the reflection coefficient and back, the standing-wave ratio (infinite, never
// negative, at and beyond a total reflection), the lossless line equation and
// when two frequencies are the same one.
//
// Expected values are worked by hand from Gamma = (Z - Zc) / (Z + Zc),
// SWR = (1 + |Gamma|) / (1 - |Gamma|) and the line equation (Pozar,
// Microwave Engineering, 4th ed., eqs. 2.35, 2.41 and 2.44).
#include "calc/core/rf.h"
#include "tests/support/lineoracle.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Pi = std::numbers::pi;

QByteArray Text(Complex z)
{
    return QByteArray::number(z.real(), 'g', 17) + (z.imag() < 0 ? " - j" : " + j") +
           QByteArray::number(std::abs(z.imag()), 'g', 17);
}

// An SWR as expected: infinity only as +infinity, anything else to 1e-12.
bool SameSwr(double got, double expected)
{
    if (std::isinf(expected))
        return std::isinf(got) && got > 0;
    return std::abs(got - expected) <= 1e-12 * expected;
}

} // namespace

Q_DECLARE_METATYPE(Complex)

class TestRf : public QObject {
    Q_OBJECT

private slots:
    void constants();

    void reflection_data();
    void reflection();
    void swrOfReflectionSize_data();
    void swrOfReflectionSize();
    void swrOfReflection_data();
    void swrOfReflection();

    void electricalLength_data();
    void electricalLength();
    void throughLine_data();
    void throughLine();

    void sameFrequency_data();
    void sameFrequency();
};

// The values every other test takes from the header.
void TestRf::constants()
{
    QCOMPARE(SpeedOfLightMetresPerMicrosecond, 299.792458); // m/us, exact by the metre's definition
    QCOMPARE(MetresPerFoot, 0.3048);    // the international foot
    QCOMPARE(SwrSpan, 0.25);            // the band looked at: f0 +- 25 %
}

// Each impedance with the reflection coefficient worked by hand, both ways.
void TestRf::reflection_data()
{
    QTest::addColumn<Complex>("z");
    QTest::addColumn<double>("zc");
    QTest::addColumn<Complex>("gamma");

    QTest::newRow("matched") << Complex(50, 0) << 50.0 << Complex(0, 0);
    QTest::newRow("100 on 50: 50 / 150") << Complex(100, 0) << 50.0 << Complex(1.0 / 3, 0);
    QTest::newRow("25 on 50: -25 / 75") << Complex(25, 0) << 50.0 << Complex(-1.0 / 3, 0);
    QTest::newRow("75 on 50: 25 / 125") << Complex(75, 0) << 50.0 << Complex(0.2, 0);
    // (-10 + j30) / (90 + j30) = (-10 + j30)(90 - j30) / 9000 = j3000 / 9000.
    QTest::newRow("40 + j30 on 50") << Complex(40, 30) << 50.0 << Complex(0, 1.0 / 3);
    // -j50 / (100 - j50) = -j50 (100 + j50) / 12500 = (2500 - j5000) / 12500.
    QTest::newRow("50 - j50 on 50") << Complex(50, -50) << 50.0 << Complex(0.2, -0.4);
    QTest::newRow("short circuit") << Complex(0, 0) << 50.0 << Complex(-1, 0);
    // (-1 + j) / (1 + j) = j: a pure reactance lies on the rim.
    QTest::newRow("j50 on 50") << Complex(0, 50) << 50.0 << Complex(0, 1);
    QTest::newRow("100 on 300: -200 / 400") << Complex(100, 0) << 300.0 << Complex(-0.5, 0);
}

void TestRf::reflection()
{
    QFETCH(Complex, z);
    QFETCH(double, zc);
    QFETCH(Complex, gamma);

    const Complex got = Reflection(z, zc);
    QVERIFY2(std::abs(got - gamma) < 1e-15, Text(got));
    const Complex back = ImpedanceOf(gamma, zc);
    QVERIFY2(std::abs(back - z) < 1e-12 * zc, Text(back));
}

// The SWR of a reflection's size; 1 and more (an open circuit, an active
// load, a lossless load measured a hair above 1) and anything not a number
// read as infinite, never as a negative number that would pass for a match.
void TestRf::swrOfReflectionSize_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("swr");

    QTest::newRow("0: matched") << 0.0 << 1.0;
    QTest::newRow("1/3") << 1.0 / 3 << 2.0;
    QTest::newRow("0.5") << 0.5 << 3.0;
    QTest::newRow("0.9") << 0.9 << 19.0;
    QTest::newRow("exactly 1") << 1.0 << Infinity;
    QTest::newRow("1.0000001") << 1.0000001 << Infinity;
    QTest::newRow("3: active load") << 3.0 << Infinity;
    QTest::newRow("infinite") << Infinity << Infinity;
    QTest::newRow("not a number") << NaN << Infinity;
}

void TestRf::swrOfReflectionSize()
{
    QFETCH(double, size);
    QFETCH(double, swr);

    const double got = SwrOf(size);
    QVERIFY2(SameSwr(got, swr), QByteArray::number(got, 'g', 17));
}

void TestRf::swrOfReflection_data()
{
    QTest::addColumn<Complex>("gamma");
    QTest::addColumn<double>("swr");

    QTest::newRow("0") << Complex(0, 0) << 1.0;
    QTest::newRow("j/3") << Complex(0, 1.0 / 3) << 2.0;
    QTest::newRow("-0.5") << Complex(-0.5, 0) << 3.0;
    QTest::newRow("0.3 - j0.4: size 0.5") << Complex(0.3, -0.4) << 3.0;
    QTest::newRow("j: on the rim") << Complex(0, 1) << Infinity;
    QTest::newRow("-1: short circuit") << Complex(-1, 0) << Infinity;
    QTest::newRow("1.0000001: a hair outside") << Complex(1.0000001, 0) << Infinity;
    QTest::newRow("not a number") << Complex(NaN, 0) << Infinity;
    QTest::newRow("imaginary part not a number") << Complex(0, NaN) << Infinity;
    QTest::newRow("infinite") << Complex(Infinity, 0) << Infinity;
    QTest::newRow("imaginary part -infinite") << Complex(0.1, -Infinity) << Infinity;
}

void TestRf::swrOfReflection()
{
    QFETCH(Complex, gamma);
    QFETCH(double, swr);

    const double got = SwrOf(gamma);
    QVERIFY2(SameSwr(got, swr), QByteArray::number(got, 'g', 17));
}

// b l = 2 pi l / (lambda VF), each length a fraction of the wavelength in the
// line (lambda from the pinned speed of light).
void TestRf::electricalLength_data()
{
    QTest::addColumn<double>("metres");
    QTest::addColumn<double>("vf");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<double>("radians");

    using Oracle::Lambda;
    QTest::newRow("none") << 0.0 << 0.66 << 10.0 << 0.0;
    QTest::newRow("a quarter wave in air") << Lambda(10) / 4 << 1.0 << 10.0 << Pi / 2;
    QTest::newRow("an eighth wave at VF 0.66") << Lambda(10) * 0.66 / 8 << 0.66 << 10.0 << Pi / 4;
    QTest::newRow("a tenth of a wave at 1 MHz") << Lambda(1) / 10 << 1.0 << 1.0 << Pi / 5;
    QTest::newRow("a whole wave at VF 0.82, 14.2 MHz") << Lambda(14.2) * 0.82 << 0.82 << 14.2 << 2 * Pi;
}

void TestRf::electricalLength()
{
    QFETCH(double, metres);
    QFETCH(double, vf);
    QFETCH(double, mhz);
    QFETCH(double, radians);

    const double got = ElectricalLength(metres, vf, mhz);
    QVERIFY2(std::abs(got - radians) < 1e-12, QByteArray::number(got, 'g', 17));
}

// The impedance through a length of line at 10 MHz, worked by hand from the
// line equation at the length's electrical angle.
void TestRf::throughLine_data()
{
    QTest::addColumn<Complex>("load");
    QTest::addColumn<double>("zc");
    QTest::addColumn<double>("metres");
    QTest::addColumn<double>("vf");
    QTest::addColumn<Complex>("expected");

    const double quarter = Oracle::Lambda(10) / 4, eighth = Oracle::Lambda(10) / 8;
    QTest::newRow("no line") << Complex(100, 30) << 75.0 << 0.0 << 0.66 << Complex(100, 30);
    // Zin = Zc^2 / ZL = 5625 / 50, with no infinite tangent on the way.
    QTest::newRow("quarter wave of 75 on 50") << Complex(50, 0) << 75.0 << quarter << 1.0 << Complex(112.5, 0);
    QTest::newRow("quarter wave at VF 0.66") << Complex(50, 0) << 75.0 << quarter * 0.66 << 0.66
                                             << Complex(112.5, 0);
    QTest::newRow("half wave: the load again") << Complex(100, 30) << 75.0 << 2 * quarter << 1.0
                                               << Complex(100, 30);
    // tan bl = 1: Zin = Zc (0 + j Zc) / Zc.
    QTest::newRow("eighth wave of short circuit") << Complex(0, 0) << 50.0 << eighth << 1.0 << Complex(0, 50);
    // 50 (100 + j50) / (50 + j100) = 50 (10000 - j7500) / 12500.
    QTest::newRow("eighth wave of 50 on 100") << Complex(100, 0) << 50.0 << eighth << 1.0 << Complex(40, -30);
    QTest::newRow("matched line") << Complex(50, 0) << 50.0 << eighth * 0.66 << 0.66 << Complex(50, 0);
}

void TestRf::throughLine()
{
    QFETCH(Complex, load);
    QFETCH(double, zc);
    QFETCH(double, metres);
    QFETCH(double, vf);
    QFETCH(Complex, expected);

    const Complex got = ThroughLine(load, zc, metres, vf, 10);
    QVERIFY2(std::abs(got - expected) < 1e-9, Text(got));
}

// Within Tuning::FrequencyTolerance of the larger, either way round.
void TestRf::sameFrequency_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<bool>("same");

    const double tolerance = Tuning::FrequencyTolerance;
    QTest::newRow("equal") << 7.1 << 7.1 << true;
    QTest::newRow("a GHz point at its MHz value") << 0.0071 * 1000 << 7.1 << true;
    QTest::newRow("half the tolerance apart") << 7.1 << 7.1 * (1 + tolerance / 2) << true;
    QTest::newRow("twice the tolerance apart") << 7.1 << 7.1 * (1 + 2 * tolerance) << false;
    QTest::newRow("a kHz apart") << 7.1 << 7.101 << false;
    QTest::newRow("zero") << 0.0 << 0.0 << true;
    QTest::newRow("zero and the least double") << 0.0 << std::numeric_limits<double>::denorm_min() << false;
}

void TestRf::sameFrequency()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(bool, same);

    QCOMPARE(SameFrequency(a, b), same);
    QCOMPARE(SameFrequency(b, a), same);
}

QTEST_APPLESS_MAIN(TestRf)
#include "tst_rf.moc"
