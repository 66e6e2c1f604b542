// The load a measurement gives: between and at its points, the frequency the
// frequency box is offered for it, the rounding the load boxes keep, and
// whether the design can use the load at a frequency and, where not, why.
//
// The sweeps are hand-made: each point's reflection coefficient is worked
// from a chosen load with Gamma = (Z - R0) / (Z + R0)
// (tests/support/lineoracle.h). A box keeps a value as
// QString::number(value, 'f', decimals).toDouble() (QDoubleSpinBox rounds so),
// which gives the rounded values expected here.
#include "calc/load/measuredload.h"
#include "tests/support/lineoracle.h"

#include <QtTest>
#include <cmath>
#include <limits>

namespace {

// One point of a sweep: the frequency and the load there.
struct TPointLoad {
    double MHz;
    Complex Ohms;
};

// A sweep through the given loads, against r0.
TMeasurement Through(std::initializer_list<TPointLoad> loads, double r0 = 50)
{
    TMeasurement m;
    m.ReferenceOhms = r0;
    for (const TPointLoad &p : loads)
        m.Points.push_back({p.MHz, Oracle::Reflection(p.Ohms, r0)});
    return m;
}

// Points at the given frequencies, all of 100 ohms.
TMeasurement AtFrequencies(const QList<double> &mhz)
{
    TMeasurement m;
    for (const double f : mhz)
        m.Points.push_back({f, Complex(1.0 / 3, 0)});
    return m;
}

// As a box with `decimals` decimals keeps the value.
double AsBoxKeeps(double value, int decimals)
{
    return QString::number(value, 'f', decimals).toDouble();
}

QByteArray Text(Complex z)
{
    return QByteArray::number(z.real(), 'g', 17) + (z.imag() < 0 ? " - j" : " + j") +
           QByteArray::number(std::abs(z.imag()), 'g', 17);
}

} // namespace

Q_DECLARE_METATYPE(Complex)
Q_DECLARE_METATYPE(TMeasurement)
Q_DECLARE_METATYPE(TLoadLimits)
Q_DECLARE_METATYPE(TLoadCase)

class TestMeasuredLoad : public QObject {
    Q_OBJECT

private slots:
    void loadAt_data();
    void loadAt();
    void frequencyWithin_data();
    void frequencyWithin();
    void roundedToDecimals_data();
    void roundedToDecimals();
    void resolveLoad_data();
    void resolveLoad();
};

// The load at and between the points of a sweep against 50 ohms:
//   10 MHz   Gamma 0            (50 ohms)
//   20 MHz   Gamma 1/3          (50 (4/3)/(2/3) = 100 ohms)
//   30 MHz   Gamma j/3          (50 (1 + j/3)/(1 - j/3) = 50 (8 + j6)/10 = 40 + j30)
//   40 MHz   Gamma 1 + j0.5
//   50 MHz   Gamma 1 - j0.5     (halfway between, Gamma is exactly 1: an open)
//   60 MHz   Gamma 1            (an open)
//   70 MHz   Gamma 1 + j1e-310  (1 - Gamma so small that Z overflows)
void TestMeasuredLoad::loadAt_data()
{
    QTest::addColumn<double>("MHz");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("gammaRe");
    QTest::addColumn<double>("gammaIm");
    QTest::addColumn<double>("ohmsRe");
    QTest::addColumn<double>("ohmsIm");

    const int load = int(TLoadKind::Load);
    const int outside = int(TLoadKind::OutsideSpan);
    const int open = int(TLoadKind::NoFiniteLoad);
    QTest::newRow("first point") << 10.0 << load << 0.0 << 0.0 << 50.0 << 0.0;
    QTest::newRow("a point") << 20.0 << load << 1.0 / 3 << 0.0 << 100.0 << 0.0;
    QTest::newRow("a point off by 1e-10") << 30.000000003 << load << 0.0 << 1.0 / 3 << 40.0 << 30.0;
    // A quarter of the way from 1/3 to j/3: 1/4 + j/12; Z = 50 (5/4 + j/12)/(3/4 - j/12)
    // = 50 (5/4 + j/12)(3/4 + j/12)/(9/16 + 1/144) = 50 (0.9305... + j0.1666...)/0.56944...
    QTest::newRow("between") << 22.5 << load << 0.25 << 1.0 / 12 << 50 * (15.0 / 16 - 1.0 / 144) / (82.0 / 144)
                             << 50 * (5.0 / 48 + 1.0 / 16) / (82.0 / 144);
    QTest::newRow("between, Gamma 1") << 45.0 << open << 1.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("on Gamma 1") << 60.0 << open << 1.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("Z beyond double") << 70.0 << open << 1.0 << 1e-310 << 0.0 << 0.0;
    QTest::newRow("last point within 1e-9") << 70.00000001 << open << 1.0 << 1e-310 << 0.0 << 0.0;
    QTest::newRow("below") << 9.99 << outside << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("above") << 70.01 << outside << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("NaN") << std::nan("") << outside << 0.0 << 0.0 << 0.0 << 0.0;
}

void TestMeasuredLoad::loadAt()
{
    QFETCH(double, MHz);
    QFETCH(int, kind);
    QFETCH(double, gammaRe);
    QFETCH(double, gammaIm);
    QFETCH(double, ohmsRe);
    QFETCH(double, ohmsIm);

    TMeasurement sweep;
    sweep.ReferenceOhms = 50;
    sweep.Points = {{10, {0, 0}},    {20, {1.0 / 3, 0}}, {30, {0, 1.0 / 3}}, {40, {1, 0.5}},
                    {50, {1, -0.5}}, {60, {1, 0}},       {70, {1, 1e-310}}};
    const TMeasuredLoad found = LoadAt(sweep, MHz);
    QCOMPARE(int(found.Kind), kind);
    QVERIFY(LoadAt(TMeasurement{}, MHz).Kind == TLoadKind::OutsideSpan);
    if (found.Kind == TLoadKind::OutsideSpan)
        return;
    QVERIFY(std::abs(found.Gamma - Complex(gammaRe, gammaIm)) < 1e-12);
    if (found.Kind == TLoadKind::Load)
        QVERIFY2(std::abs(found.Ohms - Complex(ohmsRe, ohmsIm)) < 1e-9, Text(found.Ohms));
}

// The frequency offered for a measurement: a whole number of kHz, inside both
// the measured span (within the tolerance a point is found at) and the box's
// limits, nearest the middle of what they share.
void TestMeasuredLoad::frequencyWithin_data()
{
    QTest::addColumn<QList<double>>("measured");
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");
    QTest::addColumn<bool>("some");
    QTest::addColumn<double>("expected");

    const double tolerance = Tuning::FrequencyTolerance;
    QTest::newRow("inside the box: its middle") << QList<double>{3.5, 3.6, 4.0} << 1.0 << 30.0 << true << 3.75;
    QTest::newRow("a middle off the kHz grid: 7.15025") << QList<double>{7.0, 7.3005} << 1.0 << 30.0 << true
                                                        << 7.15;
    QTest::newRow("a middle rounded up: 7.00075") << QList<double>{7.0, 7.0015} << 1.0 << 30.0 << true << 7.001;
    QTest::newRow("wider than the box: the box's middle") << QList<double>{0.1, 100.0} << 1.0 << 30.0 << true
                                                          << 15.5;
    QTest::newRow("across the bottom: 1 to 1.5") << QList<double>{0.5, 1.5} << 1.0 << 30.0 << true << 1.25;
    QTest::newRow("across the top: 20 to 30") << QList<double>{20.0, 40.0} << 1.0 << 30.0 << true << 25.0;
    QTest::newRow("below the box: 0.5 to 0.9") << QList<double>{0.5, 0.7, 0.9} << 1.0 << 30.0 << false << 0.0;
    QTest::newRow("above the box: from 30.0004") << QList<double>{30.0004, 40.0} << 1.0 << 30.0 << false << 0.0;
    // The part inside the box is 29.9996 to 30: its middle rounds to 30.000.
    QTest::newRow("29.9996 to 40: the top kHz") << QList<double>{29.9996, 40.0} << 1.0 << 30.0 << true << 30.0;
    QTest::newRow("0.5 to 1.0004: the bottom kHz") << QList<double>{0.5, 1.0004} << 1.0 << 30.0 << true << 1.0;
    QTest::newRow("ending on the box's bottom") << QList<double>{0.5, 1.0} << 1.0 << 30.0 << true << 1.0;
    QTest::newRow("no whole kHz inside: 7.0004 to 7.0009") << QList<double>{7.0004, 7.0009} << 1.0 << 30.0
                                                            << false << 0.0;
    QTest::newRow("one point on the grid") << QList<double>{7.1} << 1.0 << 30.0 << true << 7.1;
    QTest::newRow("one point off the grid") << QList<double>{7.1234567} << 1.0 << 30.0 << false << 0.0;
    // A point read from a file in GHz may land a hair off its kHz.
    QTest::newRow("one point a hair above its kHz") << QList<double>{7.1 * (1 + tolerance / 2)} << 1.0 << 30.0
                                                    << true << 7.1;
    QTest::newRow("starting a hair above a kHz") << QList<double>{7.0 * (1 + tolerance / 2), 7.0004} << 1.0
                                                 << 30.0 << true << 7.0;
    // The span reaches the box only within the tolerance: the box's own
    // limit is a frequency the measurement has a load at.
    QTest::newRow("ending a hair inside the box's bottom")
        << QList<double>{0.5, 1.0 * (1 + tolerance / 2)} << 1.0 << 30.0 << true << 1.0;
    QTest::newRow("ending a hair beyond the box's bottom")
        << QList<double>{0.5, 1.0 * (1 - tolerance / 2)} << 1.0 << 30.0 << true << 1.0;
    QTest::newRow("starting a hair beyond the box's top")
        << QList<double>{30.0 * (1 + tolerance / 2), 40.0} << 1.0 << 30.0 << true << 30.0;
    QTest::newRow("no points") << QList<double>{} << 1.0 << 30.0 << false << 0.0;
}

void TestMeasuredLoad::frequencyWithin()
{
    QFETCH(QList<double>, measured);
    QFETCH(double, lowest);
    QFETCH(double, highest);
    QFETCH(bool, some);
    QFETCH(double, expected);

    const TMeasurement m = AtFrequencies(measured);
    const std::optional<double> got = FrequencyWithin(m, lowest, highest);
    QVERIFY2(got.has_value() == some, QByteArray::number(got.value_or(-1), 'g', 17));
    if (!got)
        return;
    QCOMPARE(*got, expected);
    // A value the box keeps as it is, with a load there.
    QCOMPARE(AsBoxKeeps(*got, 3), *got);
    QVERIFY(LoadAt(m, *got).Kind == TLoadKind::Load);
}

// Rounded as the box keeps the value, ties included (a value exactly
// halfway, as 12.25 is in binary, goes away from zero), and a small
// negative value becomes 0 rather than -0, which a box would show as "-0.0".
void TestMeasuredLoad::roundedToDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");

    QTest::newRow("73.04999 to 1") << 73.04999 << 1;
    QTest::newRow("20.35001 to 1") << 20.35001 << 1;
    QTest::newRow("0.15 (just under) to 1") << 0.15 << 1;
    QTest::newRow("599.96 to 1") << 599.96 << 1;
    QTest::newRow("-123.456789 to 3") << -123.456789 << 3;
    QTest::newRow("7 to 1") << 7.0 << 1;
    QTest::newRow("1e300 to 1") << 1e300 << 1;
    QTest::newRow("tie: 12.25 to 1") << 12.25 << 1;
    QTest::newRow("tie: -12.25 to 1") << -12.25 << 1;
    QTest::newRow("tie: 0.125 to 2") << 0.125 << 2;
    QTest::newRow("tie: 20.5 to 0") << 20.5 << 0;
    QTest::newRow("-0.04 to 1") << -0.04 << 1;
}

void TestMeasuredLoad::roundedToDecimals()
{
    QFETCH(double, value);
    QFETCH(int, decimals);

    const double got = RoundedToDecimals(value, decimals);
    QVERIFY2(got == AsBoxKeeps(value, decimals), QByteArray::number(got, 'g', 17));
    QVERIFY2(!std::signbit(got) || got != 0, "-0");
}

// Each case of a hand-made sweep against 50 ohms, with its numbers:
//    5 MHz   73.04999 + j20.35001   a load inside the boxes
//  5.5 MHz   9.96                   below 10 ohms, though the box would show 10.0
//    6 MHz   5                      below 10 ohms
//    7 MHz   950                    above 600 ohms
//    8 MHz   50 - j700              below -600 ohms
//    9 MHz   50 + j700              above 600 ohms
//   10 MHz   Gamma 1                an open circuit
void TestMeasuredLoad::resolveLoad_data()
{
    QTest::addColumn<TMeasurement>("m");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<TLoadLimits>("limits");
    QTest::addColumn<TLoadCase>("loadCase");
    QTest::addColumn<Complex>("ohms"); // as measured
    QTest::addColumn<double>("spanFrom");
    QTest::addColumn<double>("spanTo");

    TMeasurement hand = Through({{5, {73.04999, 20.35001}},
                                 {5.5, {9.96, 0}},
                                 {6, {5, 0}},
                                 {7, {950, 0}},
                                 {8, {50, -700}},
                                 {9, {50, 700}}});
    hand.Points.push_back({10, Complex(1, 0)});
    const TLoadLimits boxes;
    TLoadLimits fine;
    fine.RLDecimals = 2;
    fine.XLDecimals = 0;
    const auto load = TLoadCase::Load, outside = TLoadCase::OutsideSpan, beyond = TLoadCase::BeyondLimits,
               open = TLoadCase::NoFiniteLoad;

    QTest::newRow("a load: 73.0 + j20.4") << hand << 5.0 << boxes << load << Complex(73.04999, 20.35001) << 0.0
                                          << 0.0;
    QTest::newRow("a load to the limits' decimals: 73.05 + j20")
        << hand << 5.0 << fine << load << Complex(73.04999, 20.35001) << 0.0 << 0.0;
    QTest::newRow("below the sweep") << hand << 4.9 << boxes << outside << Complex() << 5.0 << 10.0;
    QTest::newRow("above the sweep") << hand << 10.1 << boxes << outside << Complex() << 5.0 << 10.0;
    QTest::newRow("no sweep") << TMeasurement{} << 7.1 << boxes << outside << Complex() << 0.0 << 0.0;
    QTest::newRow("RL under the least, as measured") << hand << 5.5 << boxes << beyond << Complex(9.96, 0) << 0.0
                                                     << 0.0;
    QTest::newRow("RL below 10") << hand << 6.0 << boxes << beyond << Complex(5, 0) << 0.0 << 0.0;
    QTest::newRow("RL above 600") << hand << 7.0 << boxes << beyond << Complex(950, 0) << 0.0 << 0.0;
    QTest::newRow("XL below -600") << hand << 8.0 << boxes << beyond << Complex(50, -700) << 0.0 << 0.0;
    QTest::newRow("XL above 600") << hand << 9.0 << boxes << beyond << Complex(50, 700) << 0.0 << 0.0;
    TLoadLimits wide;
    wide.RLMax = 1000;
    QTest::newRow("RL 950 inside wider limits") << hand << 7.0 << wide << load << Complex(950, 0) << 0.0 << 0.0;
    QTest::newRow("an open circuit") << hand << 10.0 << boxes << open << Complex() << 0.0 << 0.0;
    // Against a reference of 12.25 ohms, Gamma 0 is exactly 12.25 ohms:
    // halfway between 12.2 and 12.3 in binary too.
    TMeasurement tie;
    tie.ReferenceOhms = 12.25;
    tie.Points = {{7, Complex(0, 0)}};
    QTest::newRow("a load halfway between two tenths") << tie << 7.0 << boxes << load << Complex(12.25, 0) << 0.0
                                                       << 0.0;
}

void TestMeasuredLoad::resolveLoad()
{
    QFETCH(TMeasurement, m);
    QFETCH(double, mhz);
    QFETCH(TLoadLimits, limits);
    QFETCH(TLoadCase, loadCase);
    QFETCH(Complex, ohms);
    QFETCH(double, spanFrom);
    QFETCH(double, spanTo);

    const TResolvedLoad resolved = ResolveLoad(m, mhz, limits);
    QCOMPARE(resolved.Case, loadCase);
    QCOMPARE(resolved.FreqMHz, mhz);
    switch (loadCase) {
    case TLoadCase::Load:
        // Exactly the load the boxes show.
        QVERIFY2(resolved.Ohms.real() == AsBoxKeeps(ohms.real(), limits.RLDecimals) &&
                     resolved.Ohms.imag() == AsBoxKeeps(ohms.imag(), limits.XLDecimals),
                 Text(resolved.Ohms));
        break;
    case TLoadCase::OutsideSpan:
        QCOMPARE(resolved.SpanFromMHz, spanFrom);
        QCOMPARE(resolved.SpanToMHz, spanTo);
        break;
    case TLoadCase::BeyondLimits:
        QVERIFY2(std::abs(resolved.Ohms - ohms) < 1e-9 * std::abs(ohms), Text(resolved.Ohms));
        QCOMPARE(resolved.Limits.RLMin, limits.RLMin);
        QCOMPARE(resolved.Limits.RLMax, limits.RLMax);
        QCOMPARE(resolved.Limits.XLMin, limits.XLMin);
        QCOMPARE(resolved.Limits.XLMax, limits.XLMax);
        break;
    case TLoadCase::NoFiniteLoad:
        break;
    }
}

QTEST_APPLESS_MAIN(TestMeasuredLoad)
#include "tst_measuredload.moc"
