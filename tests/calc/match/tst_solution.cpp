// One way of matching: both solutions, each length four ways, and what the
// feed line sees through them across the band.
//
// Expected values come from the physics, not from the program's formulas:
// tables were worked with Python as a calculator from the lossless line
// equation (l2 where |Gamma| of Z0 seen through the Z1 section reaches
// |Gamma(load)|, found by bisection; l1 as the Z0 length that minimises
// |Gamma(Zin)|, found by a scan and a golden-section search; SWR from the
// line equation), and the sweeps check the program against the line
// equation here.
#include "calc/cables/coax.h"
#include "calc/match/design.h"
#include "tests/support/designfixtures.h"
#include "tests/support/lineoracle.h"

#include <QtTest>
#include <complex>
#include <numbers>
#include <random>

namespace {

// The start-up cables: RG-58A (8259) for Z0 and RG-6 for Z1, 100 + j0 ohms.
TWorkingValues StartUp(double rl = 100, double xl = 0)
{
    return {.Z0 = 50, .Z1 = 75, .RL = rl, .XL = xl, .VF0 = 0.66, .VF1 = 0.75};
}

using Oracle::Lambda;
using Oracle::ThroughLine;

// Both solutions for the inputs, as the program works a design out.
TDesignOutcome Outcome(const TWorkingValues &in, double mhz)
{
    TDesignInputs inputs;
    inputs.FreqMHz = mhz;
    DesignFixtures::SetWorking(inputs, in);
    return WorkOutDesign(inputs);
}

// What the feed line sees at mhz with the solution's lengths fixed.
double ReflectionAt(const TWorkingValues &in, const TDesignSolution &s, double mhz)
{
    const Complex zIn = ThroughLine(ThroughLine({in.RL, in.XL}, in.Z0, s.L1.Metres, in.VF0, mhz),
                                    in.Z1, s.L2.Metres, in.VF1, mhz);
    return Oracle::ReflectionSize(zIn, in.Z0);
}

// One random draw of catalogue cables, a load anywhere in the boxes' ranges
// and a frequency of 1 to 30 MHz: its design, or nothing where the
// combination is refused or the main result raises an arithmetic error.
struct TRandomDesign {
    TWorkingValues in;
    double mhz = 0;
    std::array<TDesignSolution, 2> design;
};

std::optional<TRandomDesign> DrawDesign(std::mt19937 &random)
{
    std::uniform_int_distribution<int> anyCable(1, CoaxCount - 1);
    std::uniform_real_distribution<double> resistance(10, 600), reactance(-600, 600), mhz(1, 30);
    const TCoax &line = CoaxTable[anyCable(random)];
    const TCoax &section = CoaxTable[anyCable(random)];
    TRandomDesign d;
    d.in = {.Z0 = double(line.Impedance), .Z1 = double(section.Impedance),
            .RL = resistance(random), .XL = reactance(random),
            .VF0 = line.VelocityFactor, .VF1 = section.VelocityFactor};
    d.mhz = mhz(random);
    const TDesignOutcome outcome = Outcome(d.in, d.mhz);
    if (outcome.Verdict != TVerdict::Matched)
        return std::nullopt;
    d.design = outcome.Solutions;
    return d;
}

} // namespace

Q_DECLARE_METATYPE(TWorkingValues)

class TestSolution : public QObject {
    Q_OBJECT

private slots:
    void solutions_data();
    void solutions();
    void fourUnits_data();
    void fourUnits();
    void bothSolutionsMatchTheLineEquation();

    void inputReflection_data();
    void inputReflection();
};

// Lengths in metres of solution 1 (tan(b l2) = +sqrt(t)) and solution 2, each
// as cable that can be cut.
void TestSolution::solutions_data()
{
    QTest::addColumn<TWorkingValues>("in");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QList<double>>("metres"); // l2, l1 of solution 1, then of solution 2

    QTest::newRow("start-up") << StartUp() << 3.7
                              << QList<double>{9.799287, 2.222723, 20.585084, 24.515523};
    QTest::newRow("RL 25: l1 half a wave longer than shown")
        << StartUp(25) << 3.7 << QList<double>{9.799287, 15.591846, 20.585084, 11.146400};
    QTest::newRow("XL 30 at 14.2 MHz") << StartUp(100, 30) << 14.2
                                       << QList<double>{3.593805, 0.528643, 4.323250, 0.232070};
    // On the curve x^2 = (r - 1)(n^2 - r) / n^2 Regier's quotient for l1 is 0/0.
    QTest::newRow("cancel curve 90 - j20") << StartUp(90, -20) << 3.7
                                           << QList<double>{8.968471, 1.207693, 21.415900, 22.792119};
    QTest::newRow("cancel curve 90 + j20") << StartUp(90, 20) << 3.7
                                           << QList<double>{8.968471, 3.946127, 21.415900, 25.530554};
    QTest::newRow("cancel curve 54.9 + j11.2")
        << StartUp(54.9, 11.2) << 3.7 << QList<double>{2.744756, 9.859078, 27.639615, 25.832965};
    QTest::newRow("cancel curve 54.9 - j11.2")
        << StartUp(54.9, -11.2) << 3.7 << QList<double>{2.744756, 0.905281, 27.639615, 16.879168};
    // The inverse of the conjugate of Z0 seen through a 70 degree Z1 section:
    // l1 is a quarter of a wavelength.
    QTest::newRow("quarter-wave l1") << StartUp(23.766768785106112, 6.365410207229591) << 3.7
                                     << QList<double>{11.816144, 13.369123, 18.568227, 10.610489};
}

void TestSolution::solutions()
{
    QFETCH(TWorkingValues, in);
    QFETCH(double, mhz);
    QFETCH(QList<double>, metres);

    const TDesignOutcome design = Outcome(in, mhz);
    QVERIFY(design.Verdict == TVerdict::Matched);
    for (std::size_t k = 0; k < 2; ++k) {
        const TDesignSolution &s = design.Solutions[k];
        QVERIFY2(std::abs(s.L2.Metres - metres[qsizetype(2 * k)]) < 2e-6, qPrintable(QString::number(s.L2.Metres, 'f', 6)));
        QVERIFY2(std::abs(s.L1.Metres - metres[qsizetype(2 * k + 1)]) < 2e-6, qPrintable(QString::number(s.L1.Metres, 'f', 6)));
        QVERIFY(ReflectionAt(in, s, mhz) < 1e-9);
    }

    // The main result is solution 1, with l1 possibly half a wave shorter.
    const TMatch match = Match(in, mhz);
    QVERIFY(match.Verdict == TVerdict::Matched);
    const TSeriesSection &main = match.Main;
    QCOMPARE(main.L2, design.Solutions[0].L2.Metres);
    QCOMPARE(design.Main.L2, main.L2);
    QCOMPARE(design.Main.L1, main.L1);
    const double halfWave = Lambda(mhz) / 2 * in.VF0;
    const double l1 = design.Solutions[0].L1.Metres;
    QVERIFY(std::abs(main.L1 - l1) < 1e-9 || std::abs(main.L1 - (l1 - halfWave)) < 1e-9);
}

// Each section as metres, feet, electrical degrees and wavelengths, rounded
// as shown: feet are metres / 0.3048, the fraction is the electrical length
// over 360 degrees.
void TestSolution::fourUnits_data()
{
    QTest::addColumn<TWorkingValues>("in");
    QTest::addColumn<int>("solution");
    QTest::addColumn<QStringList>("l2");
    QTest::addColumn<QStringList>("l1");

    QTest::newRow("start-up, solution 1") << StartUp() << 0
                                          << QStringList{"9.799", "32.150", "58.1", "0.161"}
                                          << QStringList{"2.223", "7.292", "15.0", "0.042"};
    QTest::newRow("start-up, solution 2") << StartUp() << 1
                                          << QStringList{"20.585", "67.536", "121.9", "0.339"}
                                          << QStringList{"24.516", "80.432", "165.0", "0.458"};
    QTest::newRow("RL 25, solution 1: l1 that can be cut")
        << StartUp(25) << 0 << QStringList{"9.799", "32.150", "58.1", "0.161"}
        << QStringList{"15.592", "51.154", "105.0", "0.292"};
}

void TestSolution::fourUnits()
{
    QFETCH(TWorkingValues, in);
    QFETCH(int, solution);
    QFETCH(QStringList, l2);
    QFETCH(QStringList, l1);

    const auto shown = [](const TSectionLength &l) {
        return QStringList{QString::number(l.Metres, 'f', 3), QString::number(l.Feet, 'f', 3),
                           QString::number(l.Degrees, 'f', 1), QString::number(l.Wavelengths, 'f', 3)};
    };
    const TDesignSolution s = Outcome(in, 3.7).Solutions[std::size_t(solution)];
    QCOMPARE(shown(s.L2), l2);
    QCOMPARE(shown(s.L1), l1);
}

// Random cables, loads and frequencies: wherever a match exists, both
// solutions bring the load to Z0 through the line equation, with lengths that
// can be cut (each shorter than half a wave).
void TestSolution::bothSolutionsMatchTheLineEquation()
{
    std::mt19937 random(20261216);
    int matched = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const std::optional<TRandomDesign> drawn = DrawDesign(random);
        if (!drawn)
            continue;
        ++matched;
        const auto &[in, f, design] = *drawn;
        const QByteArray where = QByteArray("trial ") + QByteArray::number(trial);
        for (const TDesignSolution &s : design) {
            QVERIFY2(ReflectionAt(in, s, f) < 1e-9, where);
            QVERIFY2(s.L2.Metres >= 0 && s.L2.Metres < Lambda(f) / 2 * in.VF1, where);
            QVERIFY2(s.L1.Metres >= 0 && s.L1.Metres < Lambda(f) / 2 * in.VF0, where);
        }
        // The two are different ways of matching: l2 of one is half a wave
        // less l2 of the other.
        QVERIFY2(std::abs(design[0].L2.Metres + design[1].L2.Metres
                          - Lambda(f) / 2 * in.VF1) < 1e-9, where);
    }
    QVERIFY2(matched > 1000, "the sweep should reach many matchable loads");
}

// SWR on the feed line with the lengths cut for f0, worked from the line
// equation. The load is given apart from the lines: the lines' own RL and XL
// (the typed load) must not stand in for it.
void TestSolution::inputReflection_data()
{
    QTest::addColumn<TWorkingValues>("in");
    QTest::addColumn<double>("f0");
    QTest::addColumn<int>("solution");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<double>("swr");

    const TWorkingValues twinLead{.Z0 = 300, .Z1 = 450, .RL = 200, .XL = -100, .VF0 = 0.82, .VF1 = 0.95};
    QTest::newRow("start-up 1 at f0") << StartUp() << 3.7 << 0 << 3.7 << 1.0;
    QTest::newRow("start-up 1 at 2.96") << StartUp() << 3.7 << 0 << 2.96 << 1.257152;
    QTest::newRow("start-up 1 at 4.44") << StartUp() << 3.7 << 0 << 4.44 << 1.276735;
    QTest::newRow("start-up 2 at 2.96") << StartUp() << 3.7 << 1 << 2.96 << 2.994740;
    QTest::newRow("start-up 2 at 3.33") << StartUp() << 3.7 << 1 << 3.33 << 1.819431;
    QTest::newRow("start-up 2 at 3.885") << StartUp() << 3.7 << 1 << 3.885 << 1.327116;
    QTest::newRow("start-up 2 at 4.44") << StartUp() << 3.7 << 1 << 4.44 << 2.343449;
    QTest::newRow("XL 30, 1 at 11.36") << StartUp(100, 30) << 14.2 << 0 << 11.36 << 1.364916;
    QTest::newRow("XL 30, 1 at 17.04") << StartUp(100, 30) << 14.2 << 0 << 17.04 << 1.373251;
    QTest::newRow("XL 30, 2 at 11.36") << StartUp(100, 30) << 14.2 << 1 << 11.36 << 1.371122;
    QTest::newRow("RL 25, 1 at 4.44") << StartUp(25) << 3.7 << 0 << 4.44 << 2.008412;
    QTest::newRow("RL 25, 2 at 2.96") << StartUp(25) << 3.7 << 1 << 2.96 << 2.059968;
    QTest::newRow("twin lead 1 at 17.04") << twinLead << 14.2 << 0 << 17.04 << 1.982149;
    QTest::newRow("twin lead 2 at 11.36") << twinLead << 14.2 << 1 << 11.36 << 2.162085;
}

void TestSolution::inputReflection()
{
    QFETCH(TWorkingValues, in);
    QFETCH(double, f0);
    QFETCH(int, solution);
    QFETCH(double, mhz);
    QFETCH(double, swr);

    const TDesignSolution s = Outcome(in, f0).Solutions[std::size_t(solution)];
    TWorkingValues lines = in;
    lines.RL = 12345;
    lines.XL = -678;
    const Complex got = InputReflection(lines, s, {in.RL, in.XL}, mhz);
    const double gotSwr = Oracle::Swr(std::abs(got));
    QVERIFY2(std::abs(gotSwr - swr) < 2e-6, qPrintable(QString::number(gotSwr, 'f', 6)));
    // The reflection itself, phase and all, is the line equation's.
    const Complex zIn = Oracle::ThroughLine(Oracle::ThroughLine({in.RL, in.XL}, in.Z0, s.L1.Metres, in.VF0, mhz),
                                            in.Z1, s.L2.Metres, in.VF1, mhz);
    QVERIFY(std::abs(got - Oracle::Reflection(zIn, in.Z0)) < 1e-9);
}

QTEST_APPLESS_MAIN(TestSolution)
#include "tst_solution.moc"
