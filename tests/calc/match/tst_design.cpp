// One design worked out: the main result's verdict with both ways of
// matching, the loads where the main result's formula meets a zero divisor
// although a match exists, a measured load the design cannot use, and the
// negative l1 the main result shows.
//
// Expected values come from published worked examples and the textbook line
// equation (tests/support/lineoracle.h), worked by hand or with Python as a
// calculator, not from the program's formulas.
#include "calc/match/design.h"
#include "tests/support/designfixtures.h"
#include "tests/support/lineoracle.h"

#include <QtTest>
#include <cmath>

using namespace DesignFixtures;

namespace {

// |Gamma| the feed line sees through both sections of a solution.
double ReflectionAt(const TWorkingValues &in, const TDesignSolution &s, double mhz)
{
    using Oracle::ThroughLine;
    const Oracle::Complex zIn = ThroughLine(ThroughLine({in.RL, in.XL}, in.Z0, s.L1.Metres, in.VF0, mhz),
                                            in.Z1, s.L2.Metres, in.VF1, mhz);
    return Oracle::ReflectionSize(zIn, in.Z0);
}

} // namespace

Q_DECLARE_METATYPE(TWorkingValues)
Q_DECLARE_METATYPE(TVerdict)
Q_DECLARE_METATYPE(TLoadCase)

class TestDesign : public QObject {
    Q_OBJECT

private slots:
    void twelfthWaveTransformer();
    void verdicts_data();
    void verdicts();
    void wholeHalfWavesAreNone();
    void inputsTravelWithTheOutcome();
    void noLoad_data();
    void noLoad();
    void shownNegativeL1_data();
    void shownNegativeL1();
    void span_data();
    void span();
};

// The twelfth-wave transformer (B. Bramham, "A convenient transformer for
// matching co-axial lines", Electronic Engineering, 1961): between 50 and 75
// ohms both sections are theta with tan^2 theta = n / (n^2 + n + 1), n = 1.5,
// so theta = 29.334 degrees, 0.0815 of a wavelength in each line. At 14.2 MHz,
// lambda = 21.1121 m: l2 = 21.1121 * 0.08148 * 0.80 = 1.376 m and
// l1 = 21.1121 * 0.08148 * 0.66 = 1.135 m.
void TestDesign::twelfthWaveTransformer()
{
    const TWorkingValues in{.Z0 = 50, .Z1 = 75, .RL = 75, .XL = 0, .VF0 = 0.66, .VF1 = 0.80};
    const TDesignOutcome outcome = Outcome(in, 14.2);
    QCOMPARE(outcome.Verdict, TVerdict::Matched);
    QVERIFY(outcome.Solved);
    QCOMPARE(QString::number(outcome.Main.L2, 'f', 3), "1.376");
    QCOMPARE(QString::number(outcome.Main.L1, 'f', 3), "1.135");
    const TDesignSolution &s = outcome.Solutions[0];
    QCOMPARE(QString::number(s.L2.Degrees, 'f', 3), "29.334");
    QCOMPARE(QString::number(s.L1.Degrees, 'f', 3), "29.334");
    QCOMPARE(QString::number(s.L2.Wavelengths, 'f', 4), "0.0815");
    QCOMPARE(QString::number(s.L1.Wavelengths, 'f', 4), "0.0815");
}

// The main result's verdict and, apart from it, whether a match exists. Every
// zero divisor of the main formula falls on a load that can be matched: there
// the main result raises, and both solutions still bring the load to Z0.
void TestDesign::verdicts_data()
{
    QTest::addColumn<TWorkingValues>("in");
    QTest::addColumn<TVerdict>("verdict");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("solved");
    // Electrical lengths of solution 1 in degrees, l2 then l1, where known
    // independently; empty where only the line equation is checked.
    QTest::addColumn<QList<double>>("degrees");

    QTest::newRow("start-up") << StartUp() << TVerdict::Matched << "" << true << QList<double>{};
    QTest::newRow("RL 150: refused") << StartUp(150) << TVerdict::Refused << "" << false
                                     << QList<double>{};
    TWorkingValues in = StartUp();
    in.Z1 = 50;
    QTest::newRow("Z1 = Z0: refused") << in << TVerdict::Refused << "" << false << QList<double>{};
    // A matched load needs no sections.
    QTest::newRow("matched load") << StartUp(50) << TVerdict::ArithmeticError
                                  << "Invalid floating point operation" << true
                                  << QList<double>{0, 0};
    in.RL = 50;
    QTest::newRow("matched load, Z1 = Z0") << in << TVerdict::ArithmeticError
                                           << "Invalid floating point operation" << true
                                           << QList<double>{0, 0};
    // A quarter wave of 100 ohms turns 200 ohms into 100^2 / 200 = 50.
    in = StartUp(200);
    in.Z1 = 100;
    QTest::newRow("quarter-wave Z1 section") << in << TVerdict::ArithmeticError << "Division by zero"
                                             << true << QList<double>{90, 0};
    // A quarter wave of Z0 turns 41 + j13 into 2500 / (41 + j13) = 55.405 - j17.568,
    // whose |Gamma| on 75 ohms is 0.2, that of 50 ohms: a Z1 section of
    // (arg Gamma - arg(-0.2)) / 2 = 24.775 degrees brings it to 50.
    QTest::newRow("quarter-wave l1, 41 + j13") << StartUp(41, 13) << TVerdict::ArithmeticError
                                               << "Division by zero" << true
                                               << QList<double>{24.775, 90};
    QTest::newRow("quarter-wave l1, 1200/39 + j500/39")
        << StartUp(1200.0 / 39, 500.0 / 39) << TVerdict::ArithmeticError << "Division by zero"
        << true << QList<double>{};
}

void TestDesign::verdicts()
{
    QFETCH(TWorkingValues, in);
    QFETCH(TVerdict, verdict);
    QFETCH(QString, error);
    QFETCH(bool, solved);
    QFETCH(QList<double>, degrees);

    const double mhz = 3.7;
    const TDesignOutcome outcome = Outcome(in, mhz);
    QCOMPARE(outcome.Verdict, verdict);
    QCOMPARE(QString::fromStdString(outcome.Error), error);
    QCOMPARE(outcome.Solved, solved);
    // The main result's error is the main calculation's.
    const TMatch match = Match(in, mhz);
    QCOMPARE(QString::fromUtf8(match.Error ? match.Error : ""), error);
    QCOMPARE(outcome.Main.n, in.Z1 / in.Z0);
    QCOMPARE(outcome.Main.r, in.RL / in.Z0);
    QCOMPARE(outcome.Main.x, in.XL / in.Z0);
    if (!solved)
        return;
    for (const TDesignSolution &s : outcome.Solutions) {
        QVERIFY2(ReflectionAt(in, s, mhz) < 1e-9, qPrintable(QString::number(ReflectionAt(in, s, mhz))));
        QVERIFY(s.L2.Wavelengths >= 0 && s.L2.Wavelengths < 0.5);
        QVERIFY(s.L1.Wavelengths >= 0 && s.L1.Wavelengths < 0.5);
    }
    if (!degrees.isEmpty()) {
        QVERIFY2(std::abs(outcome.Solutions[0].L2.Degrees - degrees[0]) < 5e-4,
                 qPrintable(QString::number(outcome.Solutions[0].L2.Degrees, 'f', 6)));
        QVERIFY2(std::abs(outcome.Solutions[0].L1.Degrees - degrees[1]) < 5e-4,
                 qPrintable(QString::number(outcome.Solutions[0].L1.Degrees, 'f', 6)));
    }
}

// A load a hair from matched: t is about 1e-18, so solution 2's Z1 section is
// half a wave less a nanoradian. Half a wave is the same as none, and is
// given as none, not as 0.4999999997 of a wavelength.
void TestDesign::wholeHalfWavesAreNone()
{
    const TDesignOutcome outcome = Outcome(StartUp(50 + 1e-7), 3.7);
    QVERIFY(outcome.Solved);
    for (const TDesignSolution &s : outcome.Solutions) {
        QCOMPARE(s.L2.Wavelengths, 0.0);
        QCOMPARE(s.L1.Wavelengths, 0.0);
    }
}

// The outcome carries what it was worked out from, for every view of it.
void TestDesign::inputsTravelWithTheOutcome()
{
    const TDesignOutcome outcome = Outcome(StartUp(25), 3.7);
    QCOMPARE(outcome.Inputs.FreqMHz, 3.7);
    QCOMPARE(outcome.Inputs.RL, 25.0);
    QCOMPARE(outcome.Inputs.Z1Line, UserDefinedLine(75, 0.75));
    // The main result as the window shows it, a negative l1 included.
    QCOMPARE(QString::number(outcome.Main.L2, 'f', 3), "9.799");
    QCOMPARE(QString::number(outcome.Main.L1, 'f', 3), "-11.146");
}

// A measured load that cannot be used at the frequency: no design, whatever
// the boxes hold, and the reason travels with the outcome.
void TestDesign::noLoad_data()
{
    QTest::addColumn<TLoadCase>("loadCase");

    QTest::newRow("outside the measured span") << TLoadCase::OutsideSpan;
    QTest::newRow("beyond the boxes' limits") << TLoadCase::BeyondLimits;
    QTest::newRow("no finite load") << TLoadCase::NoFiniteLoad;
}

void TestDesign::noLoad()
{
    QFETCH(TLoadCase, loadCase);

    TDesignInputs inputs;
    inputs.FreqMHz = 3.7;
    SetWorking(inputs, StartUp()); // a load that could be matched
    inputs.Load.Case = loadCase;
    const TDesignOutcome outcome = WorkOutDesign(inputs);
    QCOMPARE(outcome.Verdict, TVerdict::NoLoad);
    QVERIFY(!outcome.Solved);
    QVERIFY(outcome.Error.empty());
    QCOMPARE(outcome.Inputs.Load.Case, loadCase);
    QVERIFY(!ShownNegativeL1(outcome));
}

// The Z0 length the main result shows for solution 1 where it is beyond a
// quarter wave: half a wavelength shorter, negative, in all four units. Worked
// with Python as a calculator from Regier's formulas (QST, July 1978) taken
// into [0, 180) degrees: RL 25 at 3.7 MHz has theta1 = 104.963 degrees, shown
// as -75.037 degrees, -0.20844 of a wavelength, 81.02499 m x 0.66 x -0.20844
// = -11.146 m = -36.570 ft; 200 - j100 on twin lead at 14.2 MHz has theta1 =
// 140.082 degrees, shown as -39.918 degrees, -0.11088 of a wavelength,
// 21.11214 m x 0.82 x -0.11088 = -1.920 m = -6.298 ft.
void TestDesign::shownNegativeL1_data()
{
    QTest::addColumn<TWorkingValues>("in");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QStringList>("shown"); // metres, feet, degrees, wavelengths; empty for none

    QTest::newRow("RL 25") << StartUp(25) << 3.7 << QStringList{"-11.146", "-36.570", "-75.0", "-0.208"};
    const TWorkingValues twinLead{.Z0 = 300, .Z1 = 450, .RL = 200, .XL = -100, .VF0 = 0.82, .VF1 = 0.95};
    QTest::newRow("twin lead at 14.2 MHz") << twinLead << 14.2
                                           << QStringList{"-1.920", "-6.298", "-39.9", "-0.111"};
    QTest::newRow("start-up: l1 under a quarter wave") << StartUp() << 3.7 << QStringList{};
    QTest::newRow("RL 150: refused") << StartUp(150) << 3.7 << QStringList{};
    TWorkingValues quarterWave = StartUp(200);
    quarterWave.Z1 = 100;
    QTest::newRow("quarter-wave Z1 section: arithmetic error") << quarterWave << 3.7 << QStringList{};
}

void TestDesign::shownNegativeL1()
{
    QFETCH(TWorkingValues, in);
    QFETCH(double, mhz);
    QFETCH(QStringList, shown);

    const TDesignOutcome outcome = Outcome(in, mhz);
    const std::optional<TSectionLength> l1 = ShownNegativeL1(outcome);
    QCOMPARE(l1.has_value(), !shown.isEmpty());
    if (!l1)
        return;
    QCOMPARE((QStringList{QString::number(l1->Metres, 'f', 3), QString::number(l1->Feet, 'f', 3),
                          QString::number(l1->Degrees, 'f', 1), QString::number(l1->Wavelengths, 'f', 3)}),
             shown);
    // The main result shows the same length.
    QCOMPARE(QString::number(outcome.Main.L1, 'f', 3), shown[0]);
}

// The span the views look at: f0 - 25 % to f0 + 25 % unless one is chosen;
// a chosen span only where it holds the frequency (its edges included).
void TestDesign::span_data()
{
    QTest::addColumn<double>("f0");
    QTest::addColumn<QList<double>>("chosen"); // from and to; none: not chosen
    QTest::addColumn<double>("fromMHz");
    QTest::addColumn<double>("toMHz");

    QTest::newRow("none chosen") << 3.7 << QList<double>{} << 2.775 << 4.625;
    QTest::newRow("+-2 %") << 7.1 << QList<double>{6.958, 7.242} << 6.958 << 7.242;
    QTest::newRow("a band off the frequency's middle") << 3.7 << QList<double>{3.5, 4.0} << 3.5 << 4.0;
    QTest::newRow("f0 on its lower edge") << 7.0 << QList<double>{7.0, 7.3} << 7.0 << 7.3;
    QTest::newRow("f0 on its upper edge") << 7.3 << QList<double>{7.0, 7.3} << 7.0 << 7.3;
    QTest::newRow("one that misses f0") << 3.7 << QList<double>{7.0, 7.3} << 2.775 << 4.625;
    QTest::newRow("one running down") << 3.7 << QList<double>{4.0, 3.5} << 2.775 << 4.625;
    QTest::newRow("one of no width") << 3.7 << QList<double>{3.7, 3.7} << 2.775 << 4.625;
    QTest::newRow("one from 0") << 3.7 << QList<double>{0.0, 4.0} << 2.775 << 4.625;
    QTest::newRow("one without end") << 3.7 << QList<double>{3.5, qInf()} << 2.775 << 4.625;
}

void TestDesign::span()
{
    QFETCH(double, f0);
    QFETCH(QList<double>, chosen);
    QFETCH(double, fromMHz);
    QFETCH(double, toMHz);

    TDesignInputs inputs;
    inputs.FreqMHz = f0;
    if (!chosen.isEmpty())
        inputs.Span = TFrequencyRange{chosen[0], chosen[1]};
    const TFrequencyRange span = DesignSpan(inputs);
    QVERIFY2(std::abs(span.FromMHz - fromMHz) < 1e-12 && std::abs(span.ToMHz - toMHz) < 1e-12,
             qPrintable(QStringLiteral("%1 to %2 MHz").arg(span.FromMHz).arg(span.ToMHz)));
}

QTEST_APPLESS_MAIN(TestDesign)
#include "tst_design.moc"
