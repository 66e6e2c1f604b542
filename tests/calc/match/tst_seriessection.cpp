// The series-section calculation: the worked cases, the arithmetic errors
// the main result raises as a trapping floating-point unit would, and random
// matches checked against the line equation.
#include "calc/cables/coax.h"
#include "calc/match/seriessection.h"
#include "tests/support/lineoracle.h"

#include <QtTest>
#include <complex>
#include <numbers>
#include <random>

namespace {

// The start-up cables: RG-58A (8259) for Z0 and RG-6 for Z1, 100 + j0 ohms, 3.7 MHz.
TWorkingValues StartUp()
{
    return {.Z0 = 50, .Z1 = 75, .RL = 100, .XL = 0, .VF0 = 0.66, .VF1 = 0.75};
}

constexpr double StartUpMHz = 3.7;

} // namespace

Q_DECLARE_METATYPE(TWorkingValues)
Q_DECLARE_METATYPE(TVerdict)

class TestSeriesSection : public QObject {
    Q_OBJECT

private slots:
    void workedCases_data();
    void workedCases();
    void arithmeticErrors_data();
    void arithmeticErrors();
    void matchesTheLineEquation();
};

void TestSeriesSection::workedCases_data()
{
    QTest::addColumn<TWorkingValues>("in");
    QTest::addColumn<double>("freqMHz");
    QTest::addColumn<bool>("matched");
    QTest::addColumn<QString>("l2"); // metres, as the window rounds them
    QTest::addColumn<QString>("l1");

    TWorkingValues in = StartUp();
    QTest::newRow("start-up") << in << StartUpMHz << true << "9.799" << "2.223";
    in.RL = 25;
    QTest::newRow("RL 25: negative l1") << in << StartUpMHz << true << "9.799" << "-11.146";
    in = StartUp();
    in.XL = 30;
    QTest::newRow("XL 30 at 14.2 MHz") << in << 14.2 << true << "3.594" << "0.529";
    in = StartUp();
    in.RL = 90;
    in.XL = -20;
    // Here Regier's quotient for l1 is 0/0 in exact arithmetic, yet l1 is finite.
    QTest::newRow("90 - j20: l1 where its quotient cancels") << in << StartUpMHz << true << "8.968"
                                                              << "1.208";
    in.VF0 = 1;
    in.VF1 = 0.66;
    QTest::newRow("90 - j20 at 27 MHz") << in << 27.000000000000004 << true << "1.082" << "0.251";
    in = StartUp();
    in.RL = 150;
    QTest::newRow("RL 150: t < 0") << in << StartUpMHz << false << "" << "";
    in = StartUp();
    in.XL = -50;
    QTest::newRow("XL -50 at 7.1 MHz: t < 0") << in << 7.1 << false << "" << "";
    in = StartUp();
    in.Z1 = 50;
    QTest::newRow("Z1 = Z0") << in << StartUpMHz << false << "" << "";
}

void TestSeriesSection::workedCases()
{
    QFETCH(TWorkingValues, in);
    QFETCH(double, freqMHz);
    QFETCH(bool, matched);
    QFETCH(QString, l2);
    QFETCH(QString, l1);

    const TMatch match = Match(in, freqMHz);
    QCOMPARE(match.Verdict, matched ? TVerdict::Matched : TVerdict::Refused);
    QVERIFY(!match.Error);
    // A refusal has no way of matching at all.
    QCOMPARE(match.Solvable, matched);
    const TSeriesSection &out = match.Main;
    QCOMPARE(out.n, in.Z1 / in.Z0);
    QCOMPARE(out.r, in.RL / in.Z0);
    QCOMPARE(out.x, in.XL / in.Z0);
    if (matched) {
        QCOMPARE(QString::number(out.L2, 'f', 3), l2);
        QCOMPARE(QString::number(out.L1, 'f', 3), l1);
    }
}

// The first zero divisor decides the text: x/0 with x != 0 is a division by
// zero, 0/0 an invalid operation. Where it falls on a load that can be
// matched, both ways of matching still exist; a line of no impedance or a
// frequency of zero leaves nothing to match.
void TestSeriesSection::arithmeticErrors_data()
{
    QTest::addColumn<TWorkingValues>("in");
    QTest::addColumn<double>("freqMHz");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("solvable");

    TWorkingValues in = StartUp();
    in.RL = 50;
    QTest::newRow("matched load: 0/0 for l1") << in << StartUpMHz << "Invalid floating point operation"
                                              << true;
    in = StartUp();
    in.Z1 = 100;
    in.RL = 200;
    QTest::newRow("zero divisor for l2") << in << StartUpMHz << "Division by zero" << true;
    in = StartUp();
    in.Z1 = 50;
    in.RL = 50;
    QTest::newRow("Z1 = Z0 and matched: 0/0 before the refusal")
        << in << StartUpMHz << "Invalid floating point operation" << true;
    in = StartUp();
    in.Z0 = 0;
    QTest::newRow("Z0 of 0: Z1 / 0") << in << StartUpMHz << "Division by zero" << false;
    in = StartUp();
    in.Z1 = 0;
    QTest::newRow("Z1 of 0: 1 / n with n = 0") << in << StartUpMHz << "Division by zero" << false;
    QTest::newRow("0 MHz: c / 0") << StartUp() << 0.0 << "Division by zero" << false;
}

void TestSeriesSection::arithmeticErrors()
{
    QFETCH(TWorkingValues, in);
    QFETCH(double, freqMHz);
    QFETCH(QString, error);
    QFETCH(bool, solvable);

    const TMatch match = Match(in, freqMHz);
    QCOMPARE(match.Verdict, TVerdict::ArithmeticError);
    QVERIFY(match.Error);
    QCOMPARE(QString::fromUtf8(match.Error), error);
    QCOMPARE(match.Solvable, solvable);
    // The normalised values are kept.
    QCOMPARE(match.Main.n, in.Z1 / in.Z0);
    QCOMPARE(match.Main.r, in.RL / in.Z0);
}

// Transforms the load back through both sections with the lossless line
// equation and checks that the feed line sees its own impedance.
void TestSeriesSection::matchesTheLineEquation()
{
    using Oracle::ThroughLine;

    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> anyCable(1, CoaxCount - 1);
    std::uniform_real_distribution<double> resistance(10, 600), reactance(-600, 600), mhz(1, 30);
    int matched = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const TCoax &line = CoaxTable[anyCable(random)];
        const TCoax &section = CoaxTable[anyCable(random)];
        const TWorkingValues in{.Z0 = double(line.Impedance), .Z1 = double(section.Impedance),
                                .RL = resistance(random), .XL = reactance(random),
                                .VF0 = line.VelocityFactor, .VF1 = section.VelocityFactor};
        const double f = mhz(random);
        const TMatch match = Match(in, f);
        if (match.Verdict != TVerdict::Matched)
            continue;
        const TSeriesSection &out = match.Main;
        ++matched;

        const double lambda = Oracle::Lambda(f);
        const Oracle::Complex zIn = ThroughLine(ThroughLine({in.RL, in.XL}, in.Z0, out.L1, in.VF0, f),
                                                in.Z1, out.L2, in.VF1, f);
        const double gamma = Oracle::ReflectionSize(zIn, in.Z0);
        const QByteArray where = QByteArray("trial ") + QByteArray::number(trial);
        QVERIFY2(gamma < 1e-9, where);
        QVERIFY2(out.L2 >= 0 && out.L2 < lambda / 4 * in.VF1, where);
        QVERIFY2(std::abs(out.L1) < lambda / 4 * in.VF0, where);
    }
    QVERIFY2(matched > 1000, "the sweep should reach many matchable loads");
}

QTEST_APPLESS_MAIN(TestSeriesSection)
#include "tst_seriessection.moc"
