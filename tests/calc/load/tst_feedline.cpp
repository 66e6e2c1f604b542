// A measurement with its feed line taken out: through a model of the line
// and through the line's own open and short sweeps, a sweep read between its
// points, the spans the sweeps cannot serve, the range the tolerances leave
// and where it is too wide to tell the load.
//
// Loads are taken through the line by the tests' own lossy line
// (tests/support/lossyoracle.h, from the textbook), and the ranges are
// checked against a brute force over a grid of the tolerance box with the
// same oracle; the worked figures of a dipole behind 20 m of RG-213 (8267)
// are the design's own examples.
#include "calc/load/feedline.h"
#include "tests/support/lossyoracle.h"

#include <QtTest>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using Oracle::TLossyCable;

// RG-213 (8267) and RG-58A (8259) as the catalogue has them.
constexpr TLossyCable RG213{50, 0.66, 0.1675, 0.00226, 20};
constexpr TLossyCable RG58A{50, 0.66, 0.4532, 0.0089, 30};

TLossyCable Long(TLossyCable cable, double metres)
{
    cable.Metres = metres;
    return cable;
}

// The program's line for the oracle's cable; no figure where both are 0.
TLine LineOf(const TLossyCable &cable)
{
    const bool known = cable.K1 != 0 || cable.K2 != 0;
    return {cable.Ohms, cable.VelocityFactor, {known, cable.K1, cable.K2, false}};
}

TFeedCable FeedCable(const TLossyCable &cable, const TFeedTolerances &tolerances = {})
{
    return {LineOf(cable), cable.Metres, tolerances};
}

// A sweep of z(f) against r0 at the given frequencies.
std::shared_ptr<const TMeasurement> Sweep(const std::vector<double> &mhz, const std::function<Complex(double)> &z,
                                          double r0 = 50)
{
    auto m = std::make_shared<TMeasurement>();
    m->ReferenceOhms = r0;
    for (const double f : mhz)
        m->Points.push_back({f, Oracle::Reflection(z(f), r0)});
    return m;
}

std::vector<double> Steps(double fromMHz, double stepMHz, int count)
{
    std::vector<double> mhz;
    for (int k = 0; k < count; ++k)
        mhz.push_back(fromMHz + stepMHz * k);
    return mhz;
}

// What an analyser reads through the cable with `load` at its far end.
std::function<Complex(double)> Through(const TLossyCable &cable, std::function<Complex(double)> load)
{
    return [cable, load](double f) { return Oracle::ThroughCable(load(f), cable, f); };
}

std::function<Complex(double)> Fixed(Complex ohms)
{
    return [ohms](double) { return ohms; };
}

// The cable's near-end impedance, its far end open or shorted.
std::function<Complex(double)> Ended(const TLossyCable &cable, Oracle::TEnd end)
{
    return [cable, end](double f) { return Oracle::CableInput(cable, end, f); };
}

Complex OhmsOf(const TMeasuredPoint &p, double r0)
{
    return Oracle::Impedance(p.Gamma, r0);
}

QByteArray Text(Complex z)
{
    return QByteArray::number(z.real(), 'g', 12) + (z.imag() < 0 ? " - j" : " + j")
           + QByteArray::number(std::abs(z.imag()), 'g', 12);
}

// The range of the far-end load over a grid of the box, by the oracle.
struct TBrute {
    double RMin = 1e300, RMax = -1e300, XMin = 1e300, XMax = -1e300, GMin = 1e300, GMax = -1e300;
};

TBrute BruteForce(Complex seen, const TLossyCable &cable, const TFeedTolerances &t, double mhz, double z0)
{
    TBrute b;
    const auto grid = [](double centre, double halfWidth, int steps, int k) {
        return centre - halfWidth + 2 * halfWidth * k / (steps - 1);
    };
    for (int l = 0; l < 21; ++l)
        for (int v = 0; v < 21; ++v)
            for (int s = 0; s < 5; ++s)
                for (int z = 0; z < 5; ++z) {
                    TLossyCable c = cable;
                    c.Metres = grid(cable.Metres, t.LengthMetres, 21, l);
                    c.VelocityFactor = grid(cable.VelocityFactor, cable.VelocityFactor * t.VelocityFactor, 21, v);
                    const double scale = grid(1, t.Loss, 5, s);
                    c.K1 *= scale;
                    c.K2 *= scale;
                    c.Ohms = grid(cable.Ohms, cable.Ohms * t.Impedance, 5, z);
                    const Complex far = Oracle::FarEndOfCable(seen, c, mhz);
                    const double g = Oracle::ReflectionSize(far, z0);
                    b.RMin = std::min(b.RMin, far.real());
                    b.RMax = std::max(b.RMax, far.real());
                    b.XMin = std::min(b.XMin, far.imag());
                    b.XMax = std::max(b.XMax, far.imag());
                    b.GMin = std::min(b.GMin, g);
                    b.GMax = std::max(b.GMax, g);
                }
    return b;
}

// The range as the program gives it for one measured point.
TFeedRange ProgramRange(Complex seen, const TLossyCable &cable, const TFeedTolerances &t, double mhz, double z0)
{
    const auto measured = Sweep({mhz}, Fixed(seen));
    const TFeedCable model = FeedCable(cable, t);
    const TFeedPoint point = TakeOutCable(measured, model, UserDefinedLine(cable.Ohms, cable.VelocityFactor));
    const std::vector<TFeedRange> ranges = FeedRanges(point, model, z0);
    return ranges.empty() ? TFeedRange{} : ranges.front();
}

TFeedTolerances Tolerances(double cm, double vfPercent, double lossPercent, double zPercent)
{
    return {cm / 100, vfPercent / 100, lossPercent / 100, zPercent / 100};
}

} // namespace

Q_DECLARE_METATYPE(TLossyCable)
Q_DECLARE_METATYPE(Complex)
Q_DECLARE_METATYPE(TFeedTolerances)

class TestFeedLine : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void workedFigures_data();
    void workedFigures();
    void ownSweeps_data();
    void ownSweeps();
    void sweepBetweenPoints();
    void anotherSweepThroughTheSameLine();
    void spansTheSweepsCannotServe_data();
    void spansTheSweepsCannotServe();
    void givesBackPower();
    void farEndOfAnOpenCircuit();
    void rangesAgainstBruteForce_data();
    void rangesAgainstBruteForce();
    void cannotTell_data();
    void cannotTell();
    void rangeBetweenPoints();
};

// A load taken through the line by the oracle comes back, point by point,
// within 1e-9 of itself.
void TestFeedLine::roundTrip_data()
{
    QTest::addColumn<TLossyCable>("cable");
    QTest::addColumn<double>("fromMHz");
    QTest::addColumn<Complex>("load");
    QTest::addColumn<double>("r0");

    QTest::newRow("RG-213, 20 m, a dipole at 28 MHz") << RG213 << 27.8 << Complex(16.89, -13.29) << 50.0;
    QTest::newRow("RG-58A, 30 m, 7 MHz, 200 + j150") << RG58A << 6.9 << Complex(200, 150) << 50.0;
    QTest::newRow("RG-8X, 5 m, 1.8 MHz, 12 - j300")
        << TLossyCable{50, 0.78, 0.2725, 0.00369, 5} << 1.8 << Complex(12, -300) << 50.0;
    QTest::newRow("300-ohm twin lead, 40 m, against 75 ohms")
        << TLossyCable{300, 0.82, 0.0958, 0.00072, 40} << 14.0 << Complex(600, 0) << 75.0;
    QTest::newRow("open wire, 60 m, 2000 - j900") << TLossyCable{300, 0.95, 0.0362, 0, 60} << 3.5
                                                  << Complex(2000, -900) << 50.0;
    QTest::newRow("no loss figure, 75 ohms, 12 m") << TLossyCable{75, 0.8, 0, 0, 12} << 10.0 << Complex(30, 40)
                                                   << 50.0;
    // 100 m of RG-58A loses 9 dB at 29 MHz: an SWR of 10 reads as 1.2 at
    // the analyser.
    QTest::newRow("RG-58A, 100 m, 5 ohms (SWR 10) at 29 MHz")
        << Long(RG58A, 100) << 29.0 << Complex(5, 0) << 50.0;
    QTest::newRow("RG-58A, 100 m, 500 ohms (SWR 10) at 29 MHz")
        << Long(RG58A, 100) << 29.0 << Complex(500, 0) << 50.0;
}

void TestFeedLine::roundTrip()
{
    QFETCH(TLossyCable, cable);
    QFETCH(double, fromMHz);
    QFETCH(Complex, load);
    QFETCH(double, r0);

    const auto measured = Sweep(Steps(fromMHz, 0.05, 9), Through(cable, Fixed(load)), r0);
    const TFeedPoint point = TakeOutCable(measured, FeedCable(cable), UserDefinedLine(cable.Ohms, cable.VelocityFactor));
    QCOMPARE(point.Load->Points.size(), measured->Points.size());
    QCOMPARE(point.Load->ReferenceOhms, r0);
    QVERIFY(point.GivesBackPower.empty());
    for (std::size_t k = 0; k < measured->Points.size(); ++k) {
        QCOMPARE(point.Load->Points[k].MHz, measured->Points[k].MHz);
        const Complex back = OhmsOf(point.Load->Points[k], r0);
        QVERIFY2(std::abs(back - load) <= 1e-9 * std::abs(load), Text(back));
    }
}

// The design's worked figures: the dipole measured 89.97 - j55.88 ohms at
// 28.001 MHz through RG-213 (8267), and the same with the line's values off.
void TestFeedLine::workedFigures_data()
{
    QTest::addColumn<TLossyCable>("cable");
    QTest::addColumn<Complex>("expected");

    QTest::newRow("20.000 m") << RG213 << Complex(16.89, -13.29);
    QTest::newRow("lossless") << TLossyCable{50, 0.66, 0, 0, 20} << Complex(19.48, -9.54);
    QTest::newRow("20.1 m") << Long(RG213, 20.1) << Complex(17.81, -17.66);
    QTest::newRow("19.9 m") << Long(RG213, 19.9) << Complex(16.26, -9.07);
    QTest::newRow("velocity factor 0.6534") << TLossyCable{50, 0.6534, 0.1675, 0.00226, 20} << Complex(19.13, -22.30);
    QTest::newRow("velocity factor 0.6666") << TLossyCable{50, 0.6666, 0.1675, 0.00226, 20} << Complex(15.87, -5.08);
    QTest::newRow("49 ohms") << TLossyCable{49, 0.66, 0.1675, 0.00226, 20} << Complex(16.26, -13.43);
    QTest::newRow("51 ohms") << TLossyCable{51, 0.66, 0.1675, 0.00226, 20} << Complex(17.52, -13.14);
}

void TestFeedLine::workedFigures()
{
    QFETCH(TLossyCable, cable);
    QFETCH(Complex, expected);

    const auto measured = Sweep({28.001}, Fixed(Complex(89.97, -55.88)));
    const TFeedPoint point = TakeOutCable(measured, FeedCable(cable), UserDefinedLine(cable.Ohms, cable.VelocityFactor));
    QCOMPARE(point.Load->Points.size(), std::size_t(1));
    const Complex far = OhmsOf(point.Load->Points[0], 50);
    // Given to two decimals; the 49 and 51 ohm figures name R alone.
    QVERIFY2(std::abs(far.real() - expected.real()) <= 0.005, Text(far));
    QVERIFY2(std::abs(far.imag() - expected.imag()) <= 0.005, Text(far));
}

// The feed line's own sweeps, far end open and shorted, written by the oracle
// for a uniform lossy line, give the load back within 1e-9 with no model;
// each file may have a reference of its own.
void TestFeedLine::ownSweeps_data()
{
    QTest::addColumn<TLossyCable>("cable");
    QTest::addColumn<double>("fromMHz");
    QTest::addColumn<Complex>("load");
    QTest::addColumn<double>("sweepR0");

    QTest::newRow("RG-213, 20 m, the dipole") << RG213 << 27.8 << Complex(16.89, -13.29) << 50.0;
    QTest::newRow("RG-58A, 30 m, sweeps against 75 ohms") << RG58A << 7.0 << Complex(200, 150) << 75.0;
    QTest::newRow("RG-58A, 100 m, SWR 10") << Long(RG58A, 100) << 29.0 << Complex(5, 0) << 50.0;
    QTest::newRow("twin lead, a quarter wave at 14.05 MHz")
        << TLossyCable{300, 0.82, 0.0958, 0.00072, 4.37427} << 14.0 << Complex(600, -50) << 50.0;
}

void TestFeedLine::ownSweeps()
{
    QFETCH(TLossyCable, cable);
    QFETCH(double, fromMHz);
    QFETCH(Complex, load);
    QFETCH(double, sweepR0);

    const std::vector<double> mhz = Steps(fromMHz, 0.05, 5);
    const auto measured = Sweep(mhz, Through(cable, Fixed(load)));
    const auto open = Sweep(mhz, Ended(cable, Oracle::TEnd::Open), sweepR0);
    const auto shorted = Sweep(mhz, Ended(cable, Oracle::TEnd::Short), sweepR0);
    const TFeedPoint point = TakeOutSweeps(measured, open, shorted);
    QCOMPARE(point.Method, TFeedMethod::Sweeps);
    QCOMPARE(point.Load->Points.size(), mhz.size());
    QVERIFY(point.Ranges.empty());
    for (const TMeasuredPoint &p : point.Load->Points) {
        const Complex back = OhmsOf(p, 50);
        QVERIFY2(std::abs(back - load) <= 1e-9 * std::abs(load), Text(back));
    }
    QCOMPARE(CheckSpans(point, {{fromMHz, fromMHz + 1}}).Problem, TFeedSpanCheck::None);
}

// Another measurement taken through the same feed line (the built match,
// swept from the shack as the antenna was) has the same line taken out, by
// its model or by its own sweeps: the oracle's far-end load comes back.
void TestFeedLine::anotherSweepThroughTheSameLine()
{
    const TLossyCable cable = Long(RG213, 20);
    const std::vector<double> mhz = Steps(27.9, 0.05, 5);
    const auto antenna = Sweep(mhz, Through(cable, Fixed({89.97, -55.88})));
    const Complex match(48.5, 3.2);
    const auto built = Sweep(mhz, Through(cable, Fixed(match)), 75);
    const TFeedPoint byModel = TakeOutCable(antenna, FeedCable(cable), *CatalogueLine(32));
    const TFeedPoint bySweeps = TakeOutSweeps(antenna, Sweep(mhz, Ended(cable, Oracle::TEnd::Open)),
                                              Sweep(mhz, Ended(cable, Oracle::TEnd::Short)));
    for (const TFeedPoint *feedLine : {&byModel, &bySweeps}) {
        const TFeedPoint again = TakeOutAgain(*feedLine, built);
        QCOMPARE(again.Method, feedLine->Method);
        QCOMPARE(again.Load->Points.size(), mhz.size());
        for (const TMeasuredPoint &p : again.Load->Points) {
            const Complex back = OhmsOf(p, 75);
            QVERIFY2(std::abs(back - match) <= 1e-9 * std::abs(match), Text(back));
        }
    }
}

// Sweeps 0.29 MHz apart around 28 MHz through 20 m of RG-213 turn 21 degrees
// from point to point. Read in magnitude and phase between their points they
// give the dipole back within 0.01 ohm; read linearly in Gamma (as the
// oracle's SweepGamma does) they would be some 0.4 ohm off.
void TestFeedLine::sweepBetweenPoints()
{
    const Complex dipole(16.89, -13.29);
    const std::vector<double> mhz = Steps(27.0, 0.29, 8); // 27.87 and 28.16 around 28.0
    const auto open = Sweep(mhz, Ended(RG213, Oracle::TEnd::Open));
    const auto shorted = Sweep(mhz, Ended(RG213, Oracle::TEnd::Short));
    const auto measured = Sweep({28.0}, Through(RG213, Fixed(dipole)));

    const TFeedPoint point = TakeOutSweeps(measured, open, shorted);
    QCOMPARE(point.Load->Points.size(), std::size_t(1));
    const Complex back = OhmsOf(point.Load->Points[0], 50);
    QVERIFY2(std::abs(back - dipole) < 0.01, Text(back));

    const Complex zoc = *Oracle::SweepLoad(*open, 28.0), zsc = *Oracle::SweepLoad(*shorted, 28.0);
    const Complex zm = Oracle::Impedance(measured->Points[0].Gamma, 50);
    const Complex linear = zoc * (zm - zsc) / (zoc - zm);
    QVERIFY2(std::abs(linear - dipole) > 0.3, Text(linear));

    // On a point, its own value; outside, none.
    const TSweepValue on = SweepAt(*open, 27.29);
    QCOMPARE(on.Kind, TSweepValue::Value);
    QCOMPARE(on.Gamma, open->Points[1].Gamma);
    QCOMPARE(SweepAt(*open, 26.9).Kind, TSweepValue::Outside);
    QCOMPARE(SweepAt(*open, 29.1).Kind, TSweepValue::Outside);
}

// Sweeps that do not reach across the measured points in a span in use, or
// whose points lie more than 45 degrees apart around one, cannot serve it;
// a span that keeps clear of those points can be served.
void TestFeedLine::spansTheSweepsCannotServe_data()
{
    QTest::addColumn<double>("openFrom");
    QTest::addColumn<double>("shortTo");
    QTest::addColumn<double>("shortStep");
    QTest::addColumn<double>("spanFrom");
    QTest::addColumn<double>("spanTo");
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("sweep");
    QTest::addColumn<double>("partFrom");
    QTest::addColumn<double>("partTo");

    // The measurement: 27.5 to 28.6 MHz in 0.1 MHz steps; the sweeps from
    // openFrom and from 27 MHz, in 0.05 MHz steps unless said.
    const int none = TFeedSpanCheck::None, uncovered = TFeedSpanCheck::Uncovered,
              apart = TFeedSpanCheck::TooFarApart;
    QTest::newRow("both cover it") << 27.0 << 29.0 << 0.05 << 27.0 << 29.0 << none << 0 << 0.0 << 0.0;
    QTest::newRow("the short sweep ends at 28.2") << 27.0 << 28.2 << 0.05 << 27.0 << 29.0 << uncovered
                                                  << int(ShortEnd) << 28.3 << 28.6;
    QTest::newRow("the open sweep starts at 27.8") << 27.8 << 29.0 << 0.05 << 27.0 << 29.0 << uncovered
                                                   << int(OpenEnd) << 27.5 << 27.7;
    QTest::newRow("a span clear of where it does not reach") << 27.8 << 29.0 << 0.05 << 27.8 << 29.0 << none
                                                             << 0 << 0.0 << 0.0;
    // 20 m of RG-213 turns 73 degrees a MHz.
    QTest::newRow("the short sweep 1 MHz apart") << 27.0 << 29.0 << 1.0 << 28.05 << 28.45 << apart
                                                 << int(ShortEnd) << 28.1 << 28.4;
}

void TestFeedLine::spansTheSweepsCannotServe()
{
    QFETCH(double, openFrom);
    QFETCH(double, shortTo);
    QFETCH(double, shortStep);
    QFETCH(double, spanFrom);
    QFETCH(double, spanTo);
    QFETCH(int, problem);
    QFETCH(int, sweep);
    QFETCH(double, partFrom);
    QFETCH(double, partTo);

    const auto steps = [](double from, double to, double step) {
        return Steps(from, step, int(std::lround((to - from) / step)) + 1);
    };
    const auto open = Sweep(steps(openFrom, 29.0, 0.05), Ended(RG213, Oracle::TEnd::Open));
    const auto shorted = Sweep(steps(27.0, shortTo, shortStep), Ended(RG213, Oracle::TEnd::Short));
    const auto measured = Sweep(Steps(27.5, 0.1, 12), Through(RG213, Fixed(Complex(16.89, -13.29))));
    const TFeedPoint point = TakeOutSweeps(measured, open, shorted);
    const TFeedSpanCheck check = CheckSpans(point, {{spanFrom, spanTo}});
    QCOMPARE(int(check.Problem), problem);
    if (problem == TFeedSpanCheck::None)
        return;
    QCOMPARE(int(check.Sweep), sweep);
    QVERIFY(std::abs(check.Part.FromMHz - partFrom) < 1e-9);
    QVERIFY(std::abs(check.Part.ToMHz - partTo) < 1e-9);
    // Where both sweeps serve, the load is there; elsewhere it is left out.
    QVERIFY(point.Load->Points.size() < measured->Points.size());
}

// A reflection larger than the line's loss allows means a far end that gives
// back power: 0.9 through 2 dB of loss is 0.9 x 10^(4/20) = 1.43 at the far
// end (against Zc; the line's complex Zc moves it by some 2 % against 50
// ohms). Those points are named in runs, and kept for the design to refuse.
void TestFeedLine::givesBackPower()
{
    // RG-58A at 7 MHz loses 1.26 dB/100 ft: 48.3 m is 2 dB.
    const TLossyCable cable = Long(RG58A, 48.3);
    auto measured = std::make_shared<TMeasurement>();
    for (const double f : Steps(6.9, 0.05, 8)) {
        const bool reflective = f > 6.97 && f < 7.13;
        const Complex seen = Oracle::ThroughCable(Complex(25, 10), cable, f);
        measured->Points.push_back({f, reflective ? std::polar(0.9, 1.0) : Oracle::Reflection(seen, 50)});
    }
    const TFeedPoint point = TakeOutCable(measured, FeedCable(cable), UserDefinedLine(50, 0.66));
    QCOMPARE(point.GivesBackPower.size(), std::size_t(1));
    QVERIFY(std::abs(point.GivesBackPower[0].FromMHz - 7.0) < 1e-9);
    QVERIFY(std::abs(point.GivesBackPower[0].ToMHz - 7.1) < 1e-9);
    QCOMPARE(point.Load->Points.size(), measured->Points.size());
    for (const TMeasuredPoint &p : point.Load->Points) {
        const bool active = p.MHz > 6.97 && p.MHz < 7.13;
        QCOMPARE(std::abs(p.Gamma) > 1, active);
        if (active)
            QVERIFY2(std::abs(std::abs(p.Gamma) - 0.9 * std::pow(10.0, 4.0 / 20)) < 0.05,
                     QByteArray::number(std::abs(p.Gamma)));
    }
}

// An open circuit at the analyser, a reflection of 1, stays finite on the
// way: a lossless quarter wave turns it into a short circuit (Gamma -1), a
// half wave gives it back (Gamma 1, which the design takes as no finite
// load), and its range is no number nowhere.
void TestFeedLine::farEndOfAnOpenCircuit()
{
    const TLine lossless{50, 1, {}};
    const double halfWave = SpeedOfLightMetresPerMicrosecond / 10 / 2;
    const Complex quarter = FarEndReflection(Complex(1, 0), 50, LineAt(lossless, 10), halfWave / 2, 50);
    QVERIFY2(std::abs(quarter - Complex(-1, 0)) < 1e-12, Text(quarter));
    auto open = std::make_shared<TMeasurement>();
    open->Points = {{10, Complex(1, 0)}, {10.1, Complex(1, 0)}};
    const TFeedCable cable{lossless, halfWave, {}};
    const TFeedPoint point = TakeOutCable(open, cable, UserDefinedLine(50, 1));
    QCOMPARE(point.Load->Points.size(), std::size_t(2));
    QVERIFY2(std::abs(point.Load->Points[0].Gamma - Complex(1, 0)) < 1e-12, Text(point.Load->Points[0].Gamma));
    QVERIFY(std::abs(std::abs(point.Load->Points[1].Gamma) - 1) < 1e-12);
    for (const TFeedRange &range : FeedRanges(point, cable, 50))
        QVERIFY(!std::isnan(range.RMin) && !std::isnan(range.XMax) && !std::isnan(range.GammaMax));
}

// The range over the whole box against a brute force with the oracle over a
// grid of it (21 lengths, 21 velocity factors, 5 losses, 5 impedances),
// within 1 % of each range's width, and always holding the nominal load.
void TestFeedLine::rangesAgainstBruteForce_data()
{
    QTest::addColumn<TLossyCable>("cable");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<Complex>("load");
    QTest::addColumn<TFeedTolerances>("tolerances");
    QTest::addColumn<double>("rFrom"); // worked figures, where there are some
    QTest::addColumn<double>("rTo");

    const TFeedTolerances defaults;
    // At a resonant load the nominal R is the top of the range: the box's
    // corners alone give 67.16 to 68.93 ohms, leaving out 70.00.
    QTest::newRow("70 + j0 at 28.4 MHz, the impedance exact")
        << RG213 << 28.4 << Complex(70, 0) << Tolerances(2, 1, 10, 0) << 67.16 << 70.40;
    QTest::newRow("the dipole at 28.001 MHz") << RG213 << 28.001 << Complex(16.89, -13.29) << defaults << 0.0 << 0.0;
    QTest::newRow("RG-58A, 30 m, 200 + j150 at 7.1 MHz") << RG58A << 7.1 << Complex(200, 150) << defaults << 0.0
                                                          << 0.0;
    // 1.88 radians of electrical length across the box.
    QTest::newRow("RG-8X, 30 m, 1 m and 5 % off, at 14.2 MHz")
        << TLossyCable{50, 0.78, 0.2725, 0.00369, 30} << 14.2 << Complex(35, -20) << Tolerances(100, 5, 20, 5)
        << 0.0 << 0.0;
    QTest::newRow("no loss figure, a 75-ohm line") << TLossyCable{75, 0.8, 0, 0, 12} << 10.0 << Complex(30, 40)
                                                   << defaults << 0.0 << 0.0;
}

void TestFeedLine::rangesAgainstBruteForce()
{
    QFETCH(TLossyCable, cable);
    QFETCH(double, mhz);
    QFETCH(Complex, load);
    QFETCH(TFeedTolerances, tolerances);
    QFETCH(double, rFrom);
    QFETCH(double, rTo);

    const double z0 = 50;
    const Complex seen = Oracle::ThroughCable(load, cable, mhz);
    const TBrute brute = BruteForce(seen, cable, tolerances, mhz, z0);
    const TFeedRange range = ProgramRange(seen, cable, tolerances, mhz, z0);
    const auto within = [](double got, double expected, double width, const char *what) {
        const bool close = std::abs(got - expected) <= 0.01 * width;
        if (!close)
            qWarning("%s: %.6f, brute force %.6f, width %.6f", what, got, expected, width);
        return close;
    };
    QVERIFY(within(range.RMin, brute.RMin, brute.RMax - brute.RMin, "lowest R"));
    QVERIFY(within(range.RMax, brute.RMax, brute.RMax - brute.RMin, "highest R"));
    QVERIFY(within(range.XMin, brute.XMin, brute.XMax - brute.XMin, "lowest X"));
    QVERIFY(within(range.XMax, brute.XMax, brute.XMax - brute.XMin, "highest X"));
    QVERIFY(within(range.GammaMin, brute.GMin, brute.GMax - brute.GMin, "lowest |Gamma|"));
    QVERIFY(within(range.GammaMax, brute.GMax, brute.GMax - brute.GMin, "highest |Gamma|"));
    QVERIFY(range.RMin <= load.real() && load.real() <= range.RMax);
    QVERIFY(range.XMin <= load.imag() && load.imag() <= range.XMax);
    if (rTo > 0) {
        QVERIFY2(std::abs(range.RMin - rFrom) <= 0.005, QByteArray::number(range.RMin));
        QVERIFY2(std::abs(range.RMax - rTo) <= 0.005, QByteArray::number(range.RMax));
    }
}

// Where the measurement cannot tell the load. A 5-ohm load (SWR 10) behind
// 1.2 dB of RG-58A, assuming 1.0 or 1.4 dB, is some 6.1 or 3.9 ohms at the
// feed point: more than 20 % either way. A 25-ohm load moves by some 4 %.
void TestFeedLine::cannotTell_data()
{
    QTest::addColumn<Complex>("load");
    QTest::addColumn<TFeedTolerances>("tolerances");
    QTest::addColumn<bool>("cannot");
    QTest::addColumn<double>("rFrom"); // about, where the design's figures give it
    QTest::addColumn<double>("rTo");

    // 1.0 and 1.4 dB of 1.2: a sixth either way.
    const TFeedTolerances lossOnly = Tolerances(0, 0, 100.0 / 6, 0);
    QTest::newRow("5 ohms, the loss a sixth off") << Complex(5, 0) << lossOnly << true << 3.9 << 6.1;
    QTest::newRow("25 ohms, the loss a sixth off") << Complex(25, 0) << lossOnly << false << 0.0 << 0.0;
    // The length moves 2 ohms of R round a circle of |Gamma| 0.96: R passes
    // through 0.
    QTest::newRow("2 - j5 ohms, the default tolerances") << Complex(2, -5) << TFeedTolerances{} << true << 0.0
                                                         << 0.0;
}

void TestFeedLine::cannotTell()
{
    QFETCH(Complex, load);
    QFETCH(TFeedTolerances, tolerances);
    QFETCH(bool, cannot);
    QFETCH(double, rFrom);
    QFETCH(double, rTo);

    // RG-58A at 7 MHz loses 1.26 dB/100 ft, 1.2 dB in 29.0 m; 28.266 m is
    // two half waves, which keeps a resistive load resistive at the analyser.
    const TLossyCable cable = Long(RG58A, 28.266);
    const std::vector<double> mhz = Steps(6.95, 0.05, 3);
    const auto measured = Sweep(mhz, Through(cable, Fixed(load)));
    const TFeedCable model = FeedCable(cable, tolerances);
    TFeedPoint point = TakeOutCable(measured, model, UserDefinedLine(50, 0.66));
    point.Ranges = FeedRanges(point, model, 50);

    const TCannotTell inside = CannotTellWithin(point, {{6.9, 7.2}});
    QCOMPARE(inside.Parts.empty(), !cannot);
    if (cannot) {
        QCOMPARE(inside.Parts.size(), std::size_t(1));
        QVERIFY(std::abs(inside.Parts[0].FromMHz - 6.95) < 1e-9);
        QVERIFY(std::abs(inside.Parts[0].ToMHz - 7.05) < 1e-9);
        QVERIFY(inside.Spread > 0.2);
    }
    // Nothing is said of what lies outside the spans in use.
    QVERIFY(CannotTellWithin(point, {{7.5, 8.0}}).Parts.empty());
    if (rTo > 0) {
        const TFeedRange &at7 = point.Ranges[1];
        QVERIFY2(std::abs(at7.RMin - rFrom) < 0.1, QByteArray::number(at7.RMin));
        QVERIFY2(std::abs(at7.RMax - rTo) < 0.1, QByteArray::number(at7.RMax));
    }
}

// Between two points each end of the range moves linearly with the
// frequency, and holds the load there.
void TestFeedLine::rangeBetweenPoints()
{
    TFeedPoint point;
    auto load = std::make_shared<TMeasurement>();
    load->Points = {{7.0, Oracle::Reflection(Complex(40, 0), 50)}, {7.2, Oracle::Reflection(Complex(60, 10), 50)}};
    point.Load = load;
    point.Ranges = {{38, 42, -2, 3, 0.1, 0.2}, {58, 66, 6, 11, 0.2, 0.4}};
    const std::optional<TFeedRange> between = RangeAt(point, 7.05, Complex(43.5, 2));
    QVERIFY(between);
    QCOMPARE(between->RMin, 43.0); // 38 + (58 - 38) / 4
    QCOMPARE(between->RMax, 48.0);
    QCOMPARE(between->XMin, 0.0);
    QCOMPARE(between->XMax, 5.0);
    QVERIFY(std::abs(between->GammaMax - 0.25) < 1e-12);
    // A load outside the interpolated range widens it.
    QCOMPARE(RangeAt(point, 7.05, Complex(50, -3))->RMax, 50.0);
    QCOMPARE(RangeAt(point, 7.05, Complex(50, -3))->XMin, -3.0);
    QCOMPARE(RangeAt(point, 7.2, Complex(60, 10))->RMax, 66.0);
    QVERIFY(!RangeAt(point, 7.3, Complex(60, 10)));
}

QTEST_APPLESS_MAIN(TestFeedLine)
#include "tst_feedline.moc"
