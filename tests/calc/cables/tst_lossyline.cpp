// Lines with loss. Expected values come from outside the code: Zc and the
// effective velocity factor of a generic RG-58 were worked by hand from the
// line's R, L, G and C; the catalogue's matched-loss figures; the tests' own
// lossless line equation; and the loss of a match as the power the line's R
// and G take along its length, integrated here from the textbook solution
// of the telegrapher's equations.
#include "calc/cables/coax.h"
#include "calc/match/solution.h"
#include "calc/cables/lossyline.h"
#include "calc/match/seriessection.h"
#include "tests/support/lineoracle.h"

#include <QtTest>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

using Complex = std::complex<double>;

TLine Lossless(double ohms, double vf)
{
    return {ohms, vf, TCableLoss{}};
}

TLine WithLoss(double ohms, double vf, double k1, double k2)
{
    return {ohms, vf, TCableLoss{true, k1, k2, false}};
}

// A generic RG-58 from the ARRL table.
TLine GenericRG58()
{
    return WithLoss(50, 0.66, 0.444, 0.00129);
}

// The catalogue lines of the worked matches, with their figures as the loss
// notes give them.
TLine RG213()
{
    return WithLoss(50, 0.66, 0.1675, 0.00226);
}

TLine RG11Belden8213()
{
    return WithLoss(75, 0.78, 0.1294, 0.0);
}

TLine TwinLead300()
{
    return WithLoss(300, 0.82, 0.0958, 0.00072);
}

bool Near(Complex a, Complex b, double relative)
{
    return std::abs(a - b) <= relative * std::abs(b);
}

QByteArray Text(Complex z)
{
    return QByteArray::number(z.real(), 'g', 12) + (z.imag() < 0 ? " - j" : " + j")
         + QByteArray::number(std::abs(z.imag()), 'g', 12);
}

// The telegrapher's equations for one line, written from their definitions:
// the figure's sqrt(f) part as R = 2 Z alpha_c, its f part as
// G = 2 alpha_d / Z, L = Z / (c VF), C = 1 / (Z c VF), and the conductors'
// internal reactance equal to R.
struct TTelegrapher {
    double R = 0; // ohms per metre
    double G = 0; // siemens per metre
    Complex Zc;
    Complex Gamma;

    TTelegrapher(const TLine &line, double mhz)
    {
        const double nepersPerDbPerMetre = std::numbers::ln10 / 20 / 30.48; // 1 dB / 100 ft
        const double c = 299792458.0;
        const double omega = 2 * std::numbers::pi * mhz * 1e6;
        const double l = line.Ohms / (c * line.VelocityFactor);
        const double cap = 1 / (line.Ohms * c * line.VelocityFactor);
        R = 2 * line.Ohms * line.Loss.K1 * std::sqrt(mhz) * nepersPerDbPerMetre;
        G = 2 * line.Loss.K2 * mhz * nepersPerDbPerMetre / line.Ohms;
        const Complex z(R, R + omega * l);
        const Complex y(G, omega * cap);
        Zc = std::sqrt(z / y);
        Gamma = std::sqrt(z * y);
    }
};

// Voltage and current a distance d from a section's far end, given them at
// that end: V(d) = V+ e^(gamma d) + V- e^(-gamma d),
// I(d) = (V+ e^(gamma d) - V- e^(-gamma d)) / Zc.
struct TEnd {
    Complex V;
    Complex I;
};

TEnd Along(const TTelegrapher &line, TEnd far, double d)
{
    const Complex forward = (far.V + line.Zc * far.I) / 2.0;
    const Complex backward = (far.V - line.Zc * far.I) / 2.0;
    const Complex grow = std::exp(line.Gamma * d), shrink = std::exp(-line.Gamma * d);
    return {forward * grow + backward * shrink, (forward * grow - backward * shrink) / line.Zc};
}

// The power the section takes, the integral of 1/2 (R |I|^2 + G |V|^2) over
// its length, by Simpson's rule.
double Dissipated(const TTelegrapher &line, TEnd far, double metres)
{
    constexpr int Steps = 2000;
    const double h = metres / Steps;
    const auto density = [&](double d) {
        const TEnd at = Along(line, far, d);
        return 0.5 * (line.R * std::norm(at.I) + line.G * std::norm(at.V));
    };
    double sum = density(0) + density(metres);
    for (int k = 1; k < Steps; ++k)
        sum += (k % 2 ? 4 : 2) * density(k * h);
    return sum * h / 3;
}

} // namespace

Q_DECLARE_METATYPE(TLine)

class TestLossyLine : public QObject {
    Q_OBJECT

private slots:
    void handWorkedRG58_data();
    void handWorkedRG58();
    void matchedLossFollowsTheFigure_data();
    void matchedLossFollowsTheFigure();

    void withoutLossIsTheLineEquation_data();
    void withoutLossIsTheLineEquation();
    void lossOfAMatch_data();
    void lossOfAMatch();
    void longLineSettlesOnZc();
    void edges_data();
    void edges();
};

void TestLossyLine::handWorkedRG58_data()
{
    QTest::addColumn<double>("mhz");
    QTest::addColumn<Complex>("zc");
    QTest::addColumn<double>("vf");

    QTest::newRow("1 MHz") << 1.0 << Complex(52.64, -2.50) << 0.627;
    QTest::newRow("10 MHz") << 10.0 << Complex(50.84, -0.81) << 0.649;
}

void TestLossyLine::handWorkedRG58()
{
    QFETCH(double, mhz);
    QFETCH(Complex, zc);
    QFETCH(double, vf);

    const TLineConstants k = LineConstants(GenericRG58(), mhz);
    QVERIFY2(std::abs(k.Zc.real() - zc.real()) <= 0.02 && std::abs(k.Zc.imag() - zc.imag()) <= 0.02,
             Text(k.Zc).constData());
    QVERIFY(k.Gamma.real() > 0);
    QVERIFY(std::abs(EffectiveVelocityFactor(GenericRG58(), mhz) - vf) <= 0.001);
}

// Every catalogue line with a figure: the model's matched loss, Re(gamma),
// within 5 % of the figure k1 sqrt(f) + k2 f across the HF bands. The
// internal inductance takes a little off at the low end; a slip in a unit
// (feet for metres, dB for nepers) or a factor of 2 in R or G is far outside.
void TestLossyLine::matchedLossFollowsTheFigure_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < CoaxCount; ++row)
        if (CoaxLossTable[row].Known)
            QTest::newRow(CoaxTable[row].Name) << row;
}

void TestLossyLine::matchedLossFollowsTheFigure()
{
    QFETCH(int, row);

    const TCableLoss &figure = CoaxLossTable[row];
    const TLine line{double(CoaxTable[row].Impedance), CoaxTable[row].VelocityFactor, figure};
    for (const double mhz : {1.8, 3.5, 7.0, 10.1, 14.0, 21.0, 28.0, 30.0}) {
        const double expected = figure.K1 * std::sqrt(mhz) + figure.K2 * mhz;
        const double model = ModelMatchedLossDbPer100Ft(line, mhz);
        QVERIFY2(std::abs(model / expected - 1) <= 0.05,
                 qPrintable(QStringLiteral("%1 against %2 dB/100 ft at %3 MHz")
                                .arg(model).arg(expected).arg(mhz)));
    }
}

// With no figure, or a figure of nothing, a line is the lossless line of the
// line equation: one section, and the whole match through both.
void TestLossyLine::withoutLossIsTheLineEquation_data()
{
    QTest::addColumn<bool>("z0Known"); // a figure of 0 + 0, or none at all
    QTest::addColumn<bool>("z1Known");
    QTest::addColumn<double>("l2");
    QTest::addColumn<double>("l1");
    QTest::addColumn<Complex>("load");
    QTest::addColumn<double>("mhz");

    // Start-up lines (50 ohm, VF 0.66; 75 ohm, VF 0.75), 100 ohms at 3.7 MHz,
    // at the lengths of both solutions.
    QTest::newRow("none: solution 1") << false << false << 9.799287 << 2.222723 << Complex(100, 0) << 3.7;
    QTest::newRow("none: solution 2") << false << false << 20.585084 << 24.515523 << Complex(100, 0) << 3.7;
    QTest::newRow("zero: solution 1") << true << true << 9.799287 << 2.222723 << Complex(100, 0) << 3.7;
    QTest::newRow("zero: solution 2") << true << true << 20.585084 << 24.515523 << Complex(100, 0) << 3.7;
    QTest::newRow("zero Z0, none Z1") << true << false << 9.799287 << 2.222723 << Complex(100, 0) << 3.7;
    QTest::newRow("none Z0, zero Z1") << false << true << 9.799287 << 2.222723 << Complex(100, 0) << 3.7;
    // Quarter waves at 14.2 MHz (lambda 21.112145 m; 3.483504 m of VF 0.66,
    // 3.958527 m of VF 0.75) turn the load over twice.
    QTest::newRow("zero: quarter waves")
        << true << true << 3.958527 << 3.483504 << Complex(30, -40) << 14.2;
    QTest::newRow("zero: reactive load, long lines")
        << true << true << 61.3 << 104.9 << Complex(0, 75) << 28.5;
    QTest::newRow("none: no length") << false << false << 0.0 << 0.0 << Complex(12, 34) << 7.0;
}

void TestLossyLine::withoutLossIsTheLineEquation()
{
    QFETCH(bool, z0Known);
    QFETCH(bool, z1Known);
    QFETCH(double, l2);
    QFETCH(double, l1);
    QFETCH(Complex, load);
    QFETCH(double, mhz);

    TLine z0Line = Lossless(50, 0.66), z1Line = Lossless(75, 0.75);
    z0Line.Loss.Known = z0Known;
    z1Line.Loss.Known = z1Known;
    const Complex atJunction = Oracle::ThroughLine(load, 50, l1, 0.66, mhz);
    const Complex zIn = Oracle::ThroughLine(atJunction, 75, l2, 0.75, mhz);
    const double reflection = Oracle::ReflectionSize(zIn, 50);

    QVERIFY2(Near(ThroughLossyLine(load, z0Line, l1, mhz), atJunction, 1e-9),
             Text(ThroughLossyLine(load, z0Line, l1, mhz)).constData());
    const TMatchAtFrequency match = LossyMatch(z0Line, z1Line, l2, l1, load, mhz);
    QVERIFY2(Near(match.InputOhms, zIn, 1e-9), (Text(match.InputOhms) + " against " + Text(zIn)).constData());
    QVERIFY(std::abs(std::abs(match.InputReflection) - reflection) <= 1e-9);
    // A reactive load's SWR is infinite, and only rounding says how large.
    if (load.real() > 0) {
        QVERIFY(std::abs(match.Swr - (1 + reflection) / (1 - reflection)) <= 1e-8);
        QVERIFY2(std::abs(match.LossDb) <= 1e-9, QByteArray::number(match.LossDb).constData());
        QVERIFY(std::abs(match.ReachesLoad - 100) <= 1e-7);
    }
    if (!z0Known && !z1Known) {
        QCOMPARE(match.LossDb, 0.0);
        QCOMPARE(match.ReachesLoad, 100.0);
    }
}

// The power into a match less the power into its load equals the power the
// lines' R and G take along both sections, integrated here from the
// telegrapher solution. The lengths are the lossless design's; the "about"
// values are the losses and SWR a builder would read for them.
void TestLossyLine::lossOfAMatch_data()
{
    QTest::addColumn<TLine>("z0Line");
    QTest::addColumn<TLine>("z1Line");
    QTest::addColumn<double>("rl");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<int>("solution");
    QTest::addColumn<double>("aboutDb");
    QTest::addColumn<double>("aboutSwr"); // 0: none given

    QTest::newRow("40 m, 100 ohms, RG-213 and RG-11: solution 1")
        << RG213() << RG11Belden8213() << 100.0 << 7.1 << 0 << 0.09 << 0.0;
    QTest::newRow("40 m, 100 ohms, RG-213 and RG-11: solution 2")
        << RG213() << RG11Belden8213() << 100.0 << 7.1 << 1 << 0.37 << 0.0;
    QTest::newRow("80 m, 600 ohms, RG-213 and 300-ohm twin lead: solution 1")
        << RG213() << TwinLead300() << 600.0 << 3.75 << 0 << 0.20 << 0.0;
    QTest::newRow("80 m, 600 ohms, RG-213 and 300-ohm twin lead: solution 2")
        << RG213() << TwinLead300() << 600.0 << 3.75 << 1 << 1.7 << 1.7;
}

void TestLossyLine::lossOfAMatch()
{
    QFETCH(TLine, z0Line);
    QFETCH(TLine, z1Line);
    QFETCH(double, rl);
    QFETCH(double, mhz);
    QFETCH(int, solution);
    QFETCH(double, aboutDb);
    QFETCH(double, aboutSwr);

    const TWorkingValues in{.Z0 = z0Line.Ohms, .Z1 = z1Line.Ohms, .RL = rl, .XL = 0,
                            .VF0 = z0Line.VelocityFactor, .VF1 = z1Line.VelocityFactor};
    const TMatch geometry = Match(in, mhz);
    QVERIFY(geometry.Solvable);
    const TDesignSolution lengths = DesignSolution(geometry.Angles[solution], in, mhz);
    const double l2 = lengths.L2.Metres, l1 = lengths.L1.Metres;

    // 1 A into the load, carried back to the junction and to the feed line.
    const TTelegrapher z0(z0Line, mhz), z1(z1Line, mhz);
    const TEnd atLoad{Complex(rl, 0), 1.0};
    const TEnd atJunction = Along(z0, atLoad, l1);
    const TEnd atInput = Along(z1, atJunction, l2);
    const double loadPower = 0.5 * rl;
    const double inputPower = 0.5 * (atInput.V * std::conj(atInput.I)).real();
    const double lost = Dissipated(z0, atLoad, l1) + Dissipated(z1, atJunction, l2);
    QVERIFY2(std::abs(inputPower - loadPower - lost) <= 1e-9 * lost, "the integration itself");

    const TMatchAtFrequency match = LossyMatch(z0Line, z1Line, l2, l1, Complex(rl, 0), mhz);
    const double matchLost = loadPower * (std::pow(10, match.LossDb / 10) - 1);
    QVERIFY2(std::abs(matchLost - lost) <= 1e-6 * lost,
             qPrintable(QStringLiteral("%1 W lost, integral %2 W").arg(matchLost).arg(lost)));
    QVERIFY(std::abs(match.ReachesLoad - 100 * loadPower / (loadPower + lost)) <= 1e-6);
    const Complex zIn = atInput.V / atInput.I;
    QVERIFY2(Near(match.InputOhms, zIn, 1e-9), (Text(match.InputOhms) + " against " + Text(zIn)).constData());
    const double reflection = Oracle::ReflectionSize(zIn, z0Line.Ohms);
    QVERIFY(std::abs(match.Swr - (1 + reflection) / (1 - reflection)) <= 1e-8);

    QVERIFY2(std::abs(match.LossDb - aboutDb) <= 0.05 * aboutDb + 0.005, QByteArray::number(match.LossDb).constData());
    if (aboutSwr > 0)
        QVERIFY2(std::abs(match.Swr - aboutSwr) <= 0.05 * aboutSwr, QByteArray::number(match.Swr).constData());
}

// 100 and 1000 km of the generic RG-58 at 10 MHz: the input is Zc whatever
// the load, and the loss is the line's, about 1.4 dB per 100 ft, with
// nothing left to reach the load. exp(gamma l) alone would overflow at
// 1000 km (5,300 nepers).
void TestLossyLine::longLineSettlesOnZc()
{
    const Complex zc(50.84, -0.81);
    const double perMetre = (0.444 * std::sqrt(10.0) + 0.00129 * 10) / 30.48;
    for (const double metres : {1e5, 1e6}) {
        const Complex through = ThroughLossyLine(Complex(5, 300), GenericRG58(), metres, 10);
        QVERIFY2(std::abs(through.real() - zc.real()) <= 0.02 && std::abs(through.imag() - zc.imag()) <= 0.02,
                 Text(through).constData());
        const TMatchAtFrequency match =
            LossyMatch(GenericRG58(), GenericRG58(), metres / 2, metres / 2, Complex(5, 300), 10);
        QVERIFY2(std::abs(match.InputOhms - through) <= 0.02, Text(match.InputOhms).constData());
        QVERIFY2(std::abs(match.LossDb / (perMetre * metres) - 1) <= 0.05, QByteArray::number(match.LossDb).constData());
        QVERIFY(match.ReachesLoad >= 0 && match.ReachesLoad < 1e-300);
        const double reflection = Oracle::ReflectionSize(zc, 50);
        QVERIFY(std::abs(match.Swr - (1 + reflection) / (1 - reflection)) <= 0.001);
    }
}

// Loads that take no power, or give it; no length at all.
void TestLossyLine::edges_data()
{
    QTest::addColumn<Complex>("load");
    QTest::addColumn<double>("metres"); // of each section
    QTest::addColumn<double>("lossDb");
    QTest::addColumn<double>("reachesLoad");

    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("reactive load: all lost") << Complex(0, 40) << 5.0 << infinity << 0.0;
    QTest::newRow("short circuit: all lost") << Complex(0, 0) << 5.0 << infinity << 0.0;
    QTest::newRow("no length: nothing lost") << Complex(20, -70) << 0.0 << 0.0 << 100.0;
    QTest::newRow("active load: no loss to speak of") << Complex(-20, 10) << 5.0 << qQNaN() << qQNaN();
}

void TestLossyLine::edges()
{
    QFETCH(Complex, load);
    QFETCH(double, metres);
    QFETCH(double, lossDb);
    QFETCH(double, reachesLoad);

    const TMatchAtFrequency match = LossyMatch(GenericRG58(), RG11Belden8213(), metres, metres, load, 7);
    QCOMPARE(match.LossDb, lossDb);
    QCOMPARE(match.ReachesLoad, reachesLoad);
    if (metres == 0)
        QCOMPARE(match.InputOhms, load);
}

QTEST_APPLESS_MAIN(TestLossyLine)
#include "tst_lossyline.moc"
