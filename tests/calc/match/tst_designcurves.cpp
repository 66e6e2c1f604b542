// A design across the span around its frequency: the frequencies a measured
// curve is drawn at, the load and what the feed line sees there through each
// solution (and, for a measured load, with nothing matching it), and the
// matched input saved as a one-port.
//
// The loads are the tests' own: a series RLC circuit, Z = R + j(wL - 1/wC)
// (any circuits text), a constant resistor and a few made-up points, turned
// into a sweep with Gamma = (Z - R0) / (Z + R0). Between points the tests
// interpolate Gamma linearly in real and imaginary parts, the measurement's
// model of the load, and carry the load to the feed line with the line
// equation; both are in tests/support/lineoracle.h.
#include "calc/match/designcurves.h"
#include "tests/support/designfixtures.h"
#include "tests/support/lineoracle.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>

using namespace DesignFixtures;

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// The start-up cables: RG-58A (8259) for Z0, RG-6 for Z1.
// The start-up lines; their load is not used where the load is measured.
TWorkingValues Cables(double rl = 0, double xl = 0)
{
    return StartUp(rl, xl);
}

const TWorkingValues TwinLead{.Z0 = 300, .Z1 = 450, .RL = 200, .XL = -100, .VF0 = 0.82, .VF1 = 0.95};

// Points at the given frequencies, all of the same load.
TMeasurement FromPoints(const QList<double> &mhz)
{
    TMeasurement m;
    for (const double f : mhz)
        m.Points.push_back({f, Complex(0.2, 0.1)});
    return m;
}

// A design for the measured load as the program works it out: cut for the
// load at f0, the measurement travelling with it.
TDesignOutcome MeasuredOutcome(const TMeasurement &m, double f0, const TWorkingValues &lines = Cables())
{
    const Complex load = *Oracle::SweepLoad(m, f0);
    TDesignInputs inputs;
    inputs.FreqMHz = f0;
    SetWorking(inputs, lines);
    inputs.RL = load.real();
    inputs.XL = load.imag();
    inputs.Measurement = std::make_shared<const TMeasurement>(m);
    const TDesignOutcome outcome = WorkOutDesign(inputs);
    if (!outcome.Solved)
        qFatal("the fixture's load should be matchable");
    return outcome;
}

TDesignOutcome TypedOutcome(const TWorkingValues &in, double f0)
{
    TDesignInputs inputs;
    inputs.FreqMHz = f0;
    SetWorking(inputs, in);
    return WorkOutDesign(inputs);
}

// The usual span, f0 - 25 % to f0 + 25 %.
TFrequencyRange Usual(double f0)
{
    return {f0 * 0.75, f0 * 1.25};
}

bool Near(Complex got, Complex expected, double tolerance)
{
    return std::abs(got - expected) <= tolerance;
}

QByteArray Where(double mhz)
{
    return "at " + QByteArray::number(mhz, 'f', 6) + " MHz";
}

} // namespace

Q_DECLARE_METATYPE(TMeasurement)
Q_DECLARE_METATYPE(TWorkingValues)

class TestDesignCurves : public QObject {
    Q_OBJECT

private slots:
    void frequencies_data();
    void frequencies();

    void matchedCurves_data();
    void matchedCurves();
    void unmatchedCurves_data();
    void unmatchedCurves();
    void openCircuitIsLeftOut();

    void typedCurves_data();
    void typedCurves();
    void measuredMatchedInput();
};

// The usual span around 7.1 MHz is 5.325 to 8.875 MHz; a span of 0 to 0
// here is the usual one.
void TestDesignCurves::frequencies_data()
{
    QTest::addColumn<QList<double>>("measured");
    QTest::addColumn<double>("f0");
    QTest::addColumn<QList<double>>("expected");
    QTest::addColumn<double>("fromMHz");
    QTest::addColumn<double>("toMHz");

    const QList<double> wide{5.0, 5.5, 6.0, 6.5, 7.0, 7.5, 8.0, 8.5, 9.0, 9.5};
    QTest::newRow("wider than the span: f0 added")
        << wide << 7.1 << QList<double>{5.5, 6.0, 6.5, 7.0, 7.1, 7.5, 8.0, 8.5} << 0.0 << 0.0;
    // Span 5.25 to 8.75.
    QTest::newRow("f0 a measured point, not doubled")
        << wide << 7.0 << QList<double>{5.5, 6.0, 6.5, 7.0, 7.5, 8.0, 8.5} << 0.0 << 0.0;
    QTest::newRow("f0 within the tolerance of a point is that point")
        << wide << 7.0 * (1 + Tuning::FrequencyTolerance / 2) << QList<double>{5.5, 6.0, 6.5, 7.0, 7.5, 8.0, 8.5}
        << 0.0 << 0.0;
    QTest::newRow("measured from 7 MHz up: nothing below the sweep")
        << QList<double>{7.0, 7.5, 8.0, 8.5, 9.0} << 7.1 << QList<double>{7.0, 7.1, 7.5, 8.0, 8.5} << 0.0 << 0.0;
    QTest::newRow("sweep above f0: f0 not extrapolated")
        << QList<double>{7.5, 8.0, 8.5, 9.0} << 7.1 << QList<double>{7.5, 8.0, 8.5} << 0.0 << 0.0;
    QTest::newRow("sweep below f0") << QList<double>{4.0, 5.0, 6.0, 7.0} << 7.1
                                    << QList<double>{6.0, 7.0} << 0.0 << 0.0;
    QTest::newRow("sweep inside the span") << QList<double>{6.9, 7.0, 7.3} << 7.1
                                           << QList<double>{6.9, 7.0, 7.1, 7.3} << 0.0 << 0.0;
    QTest::newRow("points on the span's edges kept")
        << QList<double>{5.3, 5.325, 7.0, 8.875, 8.9} << 7.1 << QList<double>{5.325, 7.0, 7.1, 8.875} << 0.0
        << 0.0;
    // 3.7 x 0.75 comes to 2.7750000000000004 in doubles, above the file's 2.775.
    QTest::newRow("a point on the span's edge as a file writes it")
        << QList<double>{2.7, 2.775, 3.7, 4.625, 4.7} << 3.7 << QList<double>{2.775, 3.7, 4.625} << 0.0
        << 0.0;
    QTest::newRow("f0 the first point")
        << QList<double>{7.1, 8.0} << 7.1 << QList<double>{7.1, 8.0} << 0.0 << 0.0;
    QTest::newRow("f0 the last point") << QList<double>{6.0, 7.1} << 7.1 << QList<double>{6.0, 7.1} << 0.0 << 0.0;
    QTest::newRow("no point in the span, f0 between two")
        << QList<double>{5.0, 9.5} << 7.1 << QList<double>{7.1} << 0.0 << 0.0;
    QTest::newRow("one point, f0") << QList<double>{7.1} << 7.1 << QList<double>{7.1} << 0.0 << 0.0;
    QTest::newRow("no points") << QList<double>{} << 7.1 << QList<double>{} << 0.0 << 0.0;
    QTest::newRow("no frequency") << wide << 0.0 << QList<double>{} << 0.0 << 0.0;
    // Narrower spans: +-2 % of 7.1 MHz is 6.958 to 7.242 MHz, the 40 m band
    // 7.0 to 7.3 MHz, which holds 7.1 off its middle.
    const QList<double> fine{6.9, 6.95, 6.96, 7.0, 7.05, 7.24, 7.25, 7.3, 7.35};
    QTest::newRow("+-2 %") << fine << 7.1 << QList<double>{6.96, 7.0, 7.05, 7.1, 7.24} << 6.958 << 7.242;
    QTest::newRow("a band off f0's middle")
        << fine << 7.1 << QList<double>{7.0, 7.05, 7.1, 7.24, 7.25, 7.3} << 7.0 << 7.3;
    QTest::newRow("f0 on the band's edge")
        << fine << 7.0 << QList<double>{7.0, 7.05, 7.24, 7.25, 7.3} << 7.0 << 7.3;
}

void TestDesignCurves::frequencies()
{
    QFETCH(QList<double>, measured);
    QFETCH(double, f0);
    QFETCH(QList<double>, expected);
    QFETCH(double, fromMHz);
    QFETCH(double, toMHz);

    const TFrequencyRange span = toMHz > 0 ? TFrequencyRange{fromMHz, toMHz} : Usual(f0);
    const std::vector<double> got = MeasuredFrequencies(FromPoints(measured), f0, span);
    QList<double> shown(got.begin(), got.end());
    QCOMPARE(shown.size(), expected.size());
    for (qsizetype k = 0; k < shown.size(); ++k)
        QVERIFY2(std::abs(shown[k] - expected[k]) <= 1e-12 * expected[k], Where(shown[k]));
}

// The match on a measured load at every frequency drawn, against the line
// equation on the interpolated load; SWR 1 at f0 whether or not f0 is a
// measured point.
void TestDesignCurves::matchedCurves_data()
{
    QTest::addColumn<TMeasurement>("m");
    QTest::addColumn<TWorkingValues>("lines");
    QTest::addColumn<double>("f0");
    QTest::addColumn<int>("solution");

    const TMeasurement rlc50 = Sweep(5, 9.5, 46, 50, SeriesRlc);   // every 0.1 MHz
    const TMeasurement rlc75 = Sweep(5, 9.5, 181, 75, SeriesRlc);  // every 0.025 MHz
    QTest::newRow("RLC, f0 a point, solution 1") << rlc50 << Cables() << 7.1 << 0;
    QTest::newRow("RLC, f0 a point, solution 2") << rlc50 << Cables() << 7.1 << 1;
    QTest::newRow("RLC, f0 between points") << rlc50 << Cables() << 7.13 << 0;
    QTest::newRow("RLC against 75 ohms, lines of 50 and 75") << rlc75 << Cables() << 6.9 << 1;
    QTest::newRow("RLC on twin lead") << Sweep(5, 9.5, 91, 50, [](double f) { return 8.0 * SeriesRlc(f); })
                                      << TwinLead << 7.4 << 0;
    QTest::newRow("sweep inside the span")
        << Sweep(6.8, 7.6, 9, 50, SeriesRlc) << Cables() << 7.05 << 0;
}

void TestDesignCurves::matchedCurves()
{
    QFETCH(TMeasurement, m);
    QFETCH(TWorkingValues, lines);
    QFETCH(double, f0);
    QFETCH(int, solution);

    TDesignOutcome outcome = MeasuredOutcome(m, f0, lines);
    // The boxes' RL and XL are the typed load's and must not be used.
    outcome.Inputs.RL = 12345;
    outcome.Inputs.XL = -678;
    const TDesignSolution &s = outcome.Solutions[std::size_t(solution)];
    const TDesignCurves curves = WorkOutCurves(outcome);
    QCOMPARE(curves.FromMHz, f0 * (1 - SwrSpan));
    QCOMPARE(curves.ToMHz, f0 * (1 + SwrSpan));
    QCOMPARE(curves.MHz, MeasuredFrequencies(m, f0, Usual(f0)));
    const std::vector<Complex> &inputs = curves.Inputs[std::size_t(solution)];
    const std::vector<double> &swr = curves.Swr[std::size_t(solution)];
    QCOMPARE(curves.Loads.size(), curves.MHz.size());
    QCOMPARE(inputs.size(), curves.MHz.size());
    QCOMPARE(swr.size(), curves.MHz.size());
    bool sawF0 = false;
    for (std::size_t i = 0; i < curves.MHz.size(); ++i) {
        const double f = curves.MHz[i];
        const Complex load = *Oracle::SweepLoad(m, f);
        QVERIFY2(Near(curves.Loads[i], load, 1e-9 * std::abs(load)), Where(f));
        const Complex input = OracleInput(lines, s, load, f);
        QVERIFY2(Near(inputs[i], input, 1e-9), Where(f));
        const double expected = Oracle::Swr(std::abs(input));
        QVERIFY2(std::abs(swr[i] - expected) <= 1e-9 * expected, Where(f));
        if (std::abs(f - f0) <= 1e-9 * f0) {
            sawF0 = true;
            QVERIFY2(std::abs(swr[i] - 1) < 1e-9, "matched at f0");
        }
    }
    QVERIFY(sawF0);
    // The match does something away from f0.
    QVERIFY(std::any_of(swr.begin(), swr.end(), [](double v) { return v > 1.1; }));
}

// The load's own SWR on the feed line, no match: the measured load seen by
// the Z0 line, SWR = (1 + |Gamma|) / (1 - |Gamma|). Drawn whether or not the
// design is solved.
void TestDesignCurves::unmatchedCurves_data()
{
    QTest::addColumn<TMeasurement>("m");
    QTest::addColumn<double>("z0");
    QTest::addColumn<double>("f0");
    QTest::addColumn<QList<double>>("pointsMHz"); // where a literal is known
    QTest::addColumn<QList<double>>("pointsSwr");

    // The RLC at its points, by hand (Python as a calculator): 30 ohms at
    // 7.1 MHz is 50/30; at 7.5 MHz 30 + j9.785013918 gives 1.7634167366;
    // at 6.5 MHz 30 - j15.775628340 gives 1.9086496869.
    const QList<double> rlcAt{6.5, 7.1, 7.5};
    const QList<double> rlcSwr{1.9086496869446024, 5.0 / 3, 1.7634167366080027};
    QTest::newRow("RLC measured against 50") << Sweep(5, 9.5, 46, 50, SeriesRlc) << 50.0 << 7.1
                                             << rlcAt << rlcSwr;
    QTest::newRow("RLC measured against 75, seen by 50")
        << Sweep(5, 9.5, 46, 75, SeriesRlc) << 50.0 << 7.1 << rlcAt << rlcSwr;
    // 100 ohms on a 300 ohm line: SWR 3 at every frequency.
    QTest::newRow("resistor on twin lead") << Sweep(5, 9.5, 10, 50, Resistor(100)) << 300.0 << 7.3
                                           << QList<double>{6.0, 7.3, 8.5} << QList<double>{3.0, 3.0, 3.0};
    // A negative resistance (an amplifier's input) reflects more than it
    // receives: no standing-wave ratio, shown as infinite.
    QTest::newRow("active load") << Sweep(6, 8, 5, 50, [](double) { return Complex(-10, 5); }) << 50.0
                                 << 7.0 << QList<double>{6.5, 7.0} << QList<double>{Infinity, Infinity};
    // A resistor measured only from 7.3 MHz, above f0: no design there, still drawn.
    QTest::newRow("sweep above f0") << Sweep(7.3, 8.0, 8, 50, Resistor(100)) << 50.0 << 7.1
                                    << QList<double>{7.3, 8.0} << QList<double>{2.0, 2.0};
}

void TestDesignCurves::unmatchedCurves()
{
    QFETCH(TMeasurement, m);
    QFETCH(double, z0);
    QFETCH(double, f0);
    QFETCH(QList<double>, pointsMHz);
    QFETCH(QList<double>, pointsSwr);

    // A design the load cannot be used for: nothing is matched.
    TDesignInputs inputs;
    inputs.FreqMHz = f0;
    SetWorking(inputs, Cables(12345, -678));
    inputs.Z0Line.Line.Ohms = z0;
    inputs.Measurement = std::make_shared<const TMeasurement>(m);
    inputs.Load.Case = TLoadCase::BeyondLimits;
    const TDesignOutcome outcome = WorkOutDesign(inputs);
    QVERIFY(!outcome.Solved);

    const TDesignCurves curves = WorkOutCurves(outcome);
    QCOMPARE(curves.MHz, MeasuredFrequencies(m, f0, Usual(f0)));
    QCOMPARE(curves.Unmatched.size(), curves.MHz.size());
    QCOMPARE(curves.UnmatchedSwr.size(), curves.MHz.size());
    for (std::size_t k = 0; k < curves.MHz.size(); ++k) {
        const double f = curves.MHz[k];
        const Complex gamma = Oracle::Reflection(*Oracle::SweepLoad(m, f), z0);
        QVERIFY2(Near(curves.Unmatched[k], gamma, 1e-12), Where(f));
        const double expected = Oracle::Swr(std::abs(gamma));
        if (std::isinf(expected))
            QVERIFY2(std::isinf(curves.UnmatchedSwr[k]) && curves.UnmatchedSwr[k] > 0, Where(f));
        else
            QVERIFY2(std::abs(curves.UnmatchedSwr[k] - expected) <= 1e-9 * expected, Where(f));
    }
    for (qsizetype k = 0; k < pointsMHz.size(); ++k) {
        const auto at = std::find_if(curves.MHz.begin(), curves.MHz.end(),
                                     [&](double f) { return std::abs(f - pointsMHz[k]) < 1e-9; });
        QVERIFY2(at != curves.MHz.end(), Where(pointsMHz[k]));
        const double swr = curves.UnmatchedSwr[std::size_t(at - curves.MHz.begin())];
        if (std::isinf(pointsSwr[k]))
            QVERIFY2(std::isinf(swr), Where(pointsMHz[k]));
        else
            QVERIFY2(std::abs(swr - pointsSwr[k]) < 1e-9, Where(pointsMHz[k]));
    }
    for (std::size_t s = 0; s < 2; ++s) {
        QVERIFY(curves.Inputs[s].empty());
        QVERIFY(curves.Swr[s].empty());
    }
}

// An open circuit has no finite load: that frequency is missing from every
// curve and from the saved input, and the rest are still there.
void TestDesignCurves::openCircuitIsLeftOut()
{
    TMeasurement m = Sweep(6, 8, 21, 50, Resistor(100)); // every 0.1 MHz
    m.Points[15].Gamma = 1;                                // 7.5 MHz
    const TDesignOutcome outcome = MeasuredOutcome(m, 7.0);
    const TDesignCurves curves = WorkOutCurves(outcome);
    const TMeasurement saved = MatchedInput(outcome, curves, 0);
    QCOMPARE(curves.MHz.size(), 20u);
    QCOMPARE(curves.Loads.size(), 20u);
    QCOMPARE(curves.Swr[0].size(), 20u);
    QCOMPARE(curves.UnmatchedSwr.size(), 20u);
    QCOMPARE(saved.Points.size(), 20u);
    const auto at75 = [](double f) { return std::abs(f - 7.5) < 1e-9; };
    QVERIFY(std::none_of(curves.MHz.begin(), curves.MHz.end(), at75));
    QVERIFY(std::none_of(saved.Points.begin(), saved.Points.end(),
                         [&](const TMeasuredPoint &p) { return at75(p.MHz); }));
}

// A typed load: the same load at Tuning::CurvePoints evenly spaced
// frequencies across the span, what the feed line sees there by the line
// equation, and that as the matched input, against Z0. The span is the
// design's where it holds f0 (a span of 0 to 0: none given), else the usual.
void TestDesignCurves::typedCurves_data()
{
    QTest::addColumn<TWorkingValues>("in");
    QTest::addColumn<double>("f0");
    QTest::addColumn<int>("solution");
    QTest::addColumn<double>("fromMHz");
    QTest::addColumn<double>("toMHz");
    QTest::addColumn<double>("drawnFrom");
    QTest::addColumn<double>("drawnTo");

    QTest::newRow("100 ohms on 50, solution 1") << Cables(100, 0) << 3.7 << 0 << 0.0 << 0.0 << 2.775 << 4.625;
    QTest::newRow("100 + j30 on 50, solution 2")
        << Cables(100, 30) << 14.2 << 1 << 0.0 << 0.0 << 10.65 << 17.75;
    QTest::newRow("twin lead") << TwinLead << 14.2 << 0 << 0.0 << 0.0 << 10.65 << 17.75;
    QTest::newRow("+-2 %") << Cables(100, 30) << 14.2 << 0 << 13.916 << 14.484 << 13.916 << 14.484;
    QTest::newRow("the 80 m band, f0 off its middle")
        << Cables(100, 0) << 3.7 << 1 << 3.5 << 4.0 << 3.5 << 4.0;
    QTest::newRow("a span that misses f0: the usual")
        << Cables(100, 0) << 3.7 << 0 << 7.0 << 7.3 << 2.775 << 4.625;
}

void TestDesignCurves::typedCurves()
{
    QFETCH(TWorkingValues, in);
    QFETCH(double, f0);
    QFETCH(int, solution);
    QFETCH(double, fromMHz);
    QFETCH(double, toMHz);
    QFETCH(double, drawnFrom);
    QFETCH(double, drawnTo);

    TDesignInputs inputs;
    inputs.FreqMHz = f0;
    SetWorking(inputs, in);
    if (toMHz > 0)
        inputs.Span = TFrequencyRange{fromMHz, toMHz};
    const TDesignOutcome outcome = WorkOutDesign(inputs);
    const TDesignSolution &s = outcome.Solutions[std::size_t(solution)];
    const TDesignCurves curves = WorkOutCurves(outcome);
    QVERIFY(std::abs(curves.FromMHz - drawnFrom) < 1e-12 && std::abs(curves.ToMHz - drawnTo) < 1e-12);
    const std::size_t count = Tuning::CurvePoints;
    QCOMPARE(curves.MHz.size(), count);
    QCOMPARE(curves.Loads.size(), count);
    QCOMPARE(curves.Swr[std::size_t(solution)].size(), count);
    QVERIFY(curves.Unmatched.empty() && curves.UnmatchedSwr.empty());
    const TMeasurement saved = MatchedInput(outcome, curves, std::size_t(solution));
    QCOMPARE(saved.ReferenceOhms, in.Z0);
    QCOMPARE(saved.Points.size(), count);
    for (std::size_t k = 0; k < count; ++k) {
        const double f = drawnFrom + (drawnTo - drawnFrom) * double(k) / double(count - 1);
        QVERIFY2(std::abs(curves.MHz[k] - f) <= 1e-9 * f, Where(f));
        QCOMPARE(curves.Loads[k], Complex(in.RL, in.XL));
        const Complex expected = OracleInput(in, s, {in.RL, in.XL}, f);
        QVERIFY2(std::abs(curves.Swr[std::size_t(solution)][k] - Oracle::Swr(std::abs(expected))) < 1e-9,
                 Where(f));
        QVERIFY2(std::abs(saved.Points[k].MHz - f) <= 1e-9 * f, Where(f));
        QVERIFY2(Near(saved.Points[k].Gamma, expected, 1e-9), Where(f));
        if (std::abs(f - f0) < 1e-12 * f0) // f0, where the match is exact
            QVERIFY(std::abs(saved.Points[k].Gamma) < 1e-9);
    }

    // Nothing is drawn for a typed load that is not matched.
    const TDesignCurves refused = WorkOutCurves(TypedOutcome(Cables(150, 0), f0));
    QVERIFY(refused.MHz.empty() && refused.Loads.empty() && refused.Swr[0].empty());
}

// The matched input of a measured load, measured against 75 ohms and fed by
// 50: at the drawn frequencies, against 50 ohms.
void TestDesignCurves::measuredMatchedInput()
{
    const TMeasurement m = Sweep(6.8, 9.5, 28, 75, SeriesRlc); // every 0.1 MHz
    const double f0 = 7.13;
    const TDesignOutcome outcome = MeasuredOutcome(m, f0);
    const TDesignSolution &s = outcome.Solutions[1];
    const TDesignCurves curves = WorkOutCurves(outcome);
    const TMeasurement saved = MatchedInput(outcome, curves, 1);
    QCOMPARE(saved.ReferenceOhms, 50.0);
    // 6.8 to 8.9 MHz in the span 5.3475 to 8.9125, and f0.
    QCOMPARE(saved.Points.size(), 23u);
    QVERIFY(std::abs(saved.Points.front().MHz - 6.8) < 1e-9);
    QVERIFY(std::abs(saved.Points.back().MHz - 8.9) < 1e-9);
    for (const TMeasuredPoint &p : saved.Points) {
        const Complex expected = OracleInput(Cables(), s, *Oracle::SweepLoad(m, p.MHz), p.MHz);
        QVERIFY2(Near(p.Gamma, expected, 1e-9), Where(p.MHz));
        if (std::abs(p.MHz - f0) < 1e-12)
            QVERIFY(std::abs(p.Gamma) < 1e-9);
    }
    QVERIFY(std::any_of(saved.Points.begin(), saved.Points.end(),
                        [&](const TMeasuredPoint &p) { return std::abs(p.MHz - f0) < 1e-12; }));
    // There are two solutions, no third.
    const TMeasurement none = MatchedInput(outcome, curves, 2);
    QVERIFY(none.Points.empty());
    QCOMPARE(none.ReferenceOhms, 50.0);
}

QTEST_APPLESS_MAIN(TestDesignCurves)
#include "tst_designcurves.moc"
