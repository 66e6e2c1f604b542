// A match cut for a measured load: the frequencies its curves are drawn at,
// the SWR with and without the match, the 2:1 band's edges, the thinning of
// long curves for drawing, and the matched input saved as a one-port.
//
// The loads are the tests' own: a series RLC circuit, Z = R + j(wL - 1/wC)
// (any circuits text), a constant resistor and a few made-up points, turned
// into a sweep with Gamma = (Z - R0) / (Z + R0). Between points the tests
// interpolate Gamma linearly in real and imaginary parts, the measurement's
// model of the load, and carry the load to the feed line with the line
// equation in tests/support/lineoracle.h.
#include "calc/design.h"
#include "calc/measureddesign.h"
#include "calc/touchstone.h"
#include "tests/support/lineoracle.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <random>

namespace {

using Complex = std::complex<double>;
constexpr double Pi = std::numbers::pi;
constexpr double Infinity = std::numeric_limits<double>::infinity();

// The start-up cables: RG-58A (8259) for Z0, RG-6 for Z1.
TWorkingValues Cables(double rl = 0, double xl = 0)
{
    return {.Z0 = 50, .Z1 = 75, .RL = rl, .XL = xl, .VF0 = 0.66, .VF1 = 0.75};
}

Complex GammaOf(Complex z, double r0)
{
    return (z - r0) / (z + r0);
}

// A series RLC circuit of 30 ohms and 2 uH resonant at 7.1 MHz:
// C = 1 / ((2 pi 7.1 MHz)^2 2 uH) = 251.24276840492404 pF.
Complex SeriesRlc(double mhz)
{
    const double r = 30, henries = 2e-6, farads = 2.5124276840492404e-10;
    const double w = 2 * Pi * mhz * 1e6;
    return {r, w * henries - 1 / (w * farads)};
}

// count points, from fromMHz to toMHz evenly, of a load z(f) against r0.
TMeasurement Sweep(double fromMHz, double toMHz, int count, double r0,
                   const std::function<Complex(double)> &z)
{
    TMeasurement m;
    m.ReferenceOhms = r0;
    for (int k = 0; k < count; ++k) {
        const double f = fromMHz + (toMHz - fromMHz) * k / (count - 1);
        m.Points.push_back({f, GammaOf(z(f), r0)});
    }
    return m;
}

Complex Resistor100(double)
{
    return 100;
}

// Gamma at mhz as the measurement describes it: linear between points;
// nothing outside them.
std::optional<Complex> TestGamma(const TMeasurement &m, double mhz)
{
    const auto &p = m.Points;
    for (std::size_t k = 0; k < p.size(); ++k) {
        if (std::abs(p[k].MHz - mhz) <= 1e-9 * mhz)
            return p[k].Gamma;
        if (k + 1 < p.size() && p[k].MHz < mhz && mhz < p[k + 1].MHz) {
            const double t = (mhz - p[k].MHz) / (p[k + 1].MHz - p[k].MHz);
            return p[k].Gamma + t * (p[k + 1].Gamma - p[k].Gamma);
        }
    }
    return std::nullopt;
}

// The load in ohms, none for an open circuit; Z = R0 (1 + Gamma) / (1 - Gamma).
std::optional<Complex> TestLoad(const TMeasurement &m, Complex gamma)
{
    if (gamma == Complex(1, 0))
        return std::nullopt;
    return m.ReferenceOhms * (1.0 + gamma) / (1.0 - gamma);
}

double SwrOfSize(double g)
{
    return g < 1 ? (1 + g) / (1 - g) : Infinity;
}

// The reflection the feed line sees through the solution's sections with `load` at the end.
Complex OracleInputGamma(const TWorkingValues &lines, const TDesignSolution &s, Complex load, double mhz)
{
    const Complex junction = Oracle::ThroughLine(load, lines.Z0, s.L1.Metres, lines.VF0, mhz);
    const Complex zIn = Oracle::ThroughLine(junction, lines.Z1, s.L2.Metres, lines.VF1, mhz);
    return GammaOf(zIn, lines.Z0);
}

// The matched SWR at mhz on the measured load: none outside the
// measurement, infinite for an open circuit (it stays open through lossless lines).
std::optional<double> OracleSwr(const TWorkingValues &lines, const TDesignSolution &s,
                                const TMeasurement &m, double mhz)
{
    const std::optional<Complex> gamma = TestGamma(m, mhz);
    if (!gamma)
        return std::nullopt;
    const std::optional<Complex> load = TestLoad(m, *gamma);
    if (!load)
        return Infinity;
    return SwrOfSize(std::abs(OracleInputGamma(lines, s, *load, mhz)));
}

// A solution cut for the measured load at f0, as the program designs it.
TDesignSolution DesignedFor(const TMeasurement &m, double f0, int which, TWorkingValues lines = Cables())
{
    const Complex load = *TestLoad(m, *TestGamma(m, f0));
    TDesignInputs inputs;
    inputs.FreqMHz = f0;
    inputs.Working = lines;
    inputs.Working.RL = load.real();
    inputs.Working.XL = load.imag();
    const TDesignOutcome outcome = WorkOutDesign(inputs);
    if (!outcome.Solved)
        qFatal("the fixture's load should be matchable");
    return outcome.Solutions[std::size_t(which)];
}

TMeasurement FromPoints(const QList<double> &mhz, double r0 = 50)
{
    TMeasurement m;
    m.ReferenceOhms = r0;
    for (const double f : mhz)
        m.Points.push_back({f, Complex(0.2, 0.1)});
    return m;
}

QByteArray Where(double mhz)
{
    return "at " + QByteArray::number(mhz, 'f', 6) + " MHz";
}

// The SWR curves as the details draw them for a measured load: through the
// measured loads in the span, the sections fixed (`lines` gives Z0, Z1, VF0
// and VF1), or the loads' own on a line of z0 with nothing matching them.
std::vector<TSwrPoint> MatchedCurve(const TWorkingValues &lines, const TDesignSolution &s,
                                    const TMeasurement &m, double f0)
{
    const std::vector<TLoadSample> loads = MeasuredLoads(m, f0);
    return SwrAt(loads, InputReflections(lines, s, loads));
}

std::vector<TSwrPoint> UnmatchedCurve(double z0, const TMeasurement &m, double f0)
{
    const std::vector<TLoadSample> loads = MeasuredLoads(m, f0);
    return SwrAt(loads, UnmatchedReflections(z0, loads));
}

} // namespace

Q_DECLARE_METATYPE(TMeasurement)
Q_DECLARE_METATYPE(TWorkingValues)
Q_DECLARE_METATYPE(TBandEdgeKind)

class TestMeasuredDesign : public QObject {
    Q_OBJECT

private slots:
    void frequencies_data();
    void frequencies();

    void matchedSwr_data();
    void matchedSwr();
    void unmatchedSwr_data();
    void unmatchedSwr();
    void openCircuitIsLeftOut();

    void band_data();
    void band();

    void columns_data();
    void columns();
    void shortCurvesAndNoColumns();

    void typedExportRoundTrip_data();
    void typedExportRoundTrip();
    void measuredExportRoundTrip();
};

// The span around 7.1 MHz is 5.325 to 8.875 MHz.
void TestMeasuredDesign::frequencies_data()
{
    QTest::addColumn<QList<double>>("measured");
    QTest::addColumn<double>("f0");
    QTest::addColumn<QList<double>>("expected");

    const QList<double> wide{5.0, 5.5, 6.0, 6.5, 7.0, 7.5, 8.0, 8.5, 9.0, 9.5};
    QTest::newRow("wider than the span: f0 added")
        << wide << 7.1 << QList<double>{5.5, 6.0, 6.5, 7.0, 7.1, 7.5, 8.0, 8.5};
    // Span 5.25 to 8.75.
    QTest::newRow("f0 a measured point, not doubled")
        << wide << 7.0 << QList<double>{5.5, 6.0, 6.5, 7.0, 7.5, 8.0, 8.5};
    QTest::newRow("f0 within 1e-9 of a point is that point")
        << wide << 7.0 * (1 + 5e-10) << QList<double>{5.5, 6.0, 6.5, 7.0, 7.5, 8.0, 8.5};
    QTest::newRow("measured from 7 MHz up: nothing below the sweep")
        << QList<double>{7.0, 7.5, 8.0, 8.5, 9.0} << 7.1 << QList<double>{7.0, 7.1, 7.5, 8.0, 8.5};
    QTest::newRow("sweep above f0: f0 not extrapolated")
        << QList<double>{7.5, 8.0, 8.5, 9.0} << 7.1 << QList<double>{7.5, 8.0, 8.5};
    QTest::newRow("sweep below f0") << QList<double>{4.0, 5.0, 6.0, 7.0} << 7.1
                                    << QList<double>{6.0, 7.0};
    QTest::newRow("sweep inside the span") << QList<double>{6.9, 7.0, 7.3} << 7.1
                                           << QList<double>{6.9, 7.0, 7.1, 7.3};
    QTest::newRow("points on the span's edges kept")
        << QList<double>{5.3, 5.325, 7.0, 8.875, 8.9} << 7.1 << QList<double>{5.325, 7.0, 7.1, 8.875};
    // 3.7 x 0.75 comes to 2.7750000000000004 in doubles, above the file's 2.775.
    QTest::newRow("a point on the span's edge as a file writes it")
        << QList<double>{2.7, 2.775, 3.7, 4.625, 4.7} << 3.7 << QList<double>{2.775, 3.7, 4.625};
    QTest::newRow("f0 the first point") << QList<double>{7.1, 8.0} << 7.1 << QList<double>{7.1, 8.0};
    QTest::newRow("f0 the last point") << QList<double>{6.0, 7.1} << 7.1 << QList<double>{6.0, 7.1};
    QTest::newRow("no point in the span, f0 between two")
        << QList<double>{5.0, 9.5} << 7.1 << QList<double>{7.1};
    QTest::newRow("one point, f0") << QList<double>{7.1} << 7.1 << QList<double>{7.1};
    QTest::newRow("no points") << QList<double>{} << 7.1 << QList<double>{};
    QTest::newRow("no frequency") << wide << 0.0 << QList<double>{};
}

void TestMeasuredDesign::frequencies()
{
    QFETCH(QList<double>, measured);
    QFETCH(double, f0);
    QFETCH(QList<double>, expected);

    const std::vector<double> got = MeasuredFrequencies(FromPoints(measured), f0);
    QList<double> shown(got.begin(), got.end());
    QCOMPARE(shown.size(), expected.size());
    for (qsizetype k = 0; k < shown.size(); ++k)
        QVERIFY2(std::abs(shown[k] - expected[k]) <= 1e-12 * expected[k], Where(shown[k]));
}

// The match's SWR at every frequency drawn, against the line equation on the
// interpolated load; 1 at f0 whether or not f0 is a measured point.
void TestMeasuredDesign::matchedSwr_data()
{
    QTest::addColumn<TMeasurement>("m");
    QTest::addColumn<TWorkingValues>("lines");
    QTest::addColumn<double>("f0");
    QTest::addColumn<int>("solution");

    const TMeasurement rlc50 = Sweep(5, 9.5, 46, 50, SeriesRlc);   // every 0.1 MHz
    const TMeasurement rlc75 = Sweep(5, 9.5, 181, 75, SeriesRlc);  // every 0.025 MHz
    const TWorkingValues twinLead{.Z0 = 300, .Z1 = 450, .RL = 0, .XL = 0, .VF0 = 0.82, .VF1 = 0.95};
    QTest::newRow("RLC, f0 a point, solution 1") << rlc50 << Cables() << 7.1 << 0;
    QTest::newRow("RLC, f0 a point, solution 2") << rlc50 << Cables() << 7.1 << 1;
    QTest::newRow("RLC, f0 between points") << rlc50 << Cables() << 7.13 << 0;
    QTest::newRow("RLC against 75 ohms, lines of 50 and 75") << rlc75 << Cables() << 6.9 << 1;
    QTest::newRow("RLC on twin lead") << Sweep(5, 9.5, 91, 50, [](double f) { return 8.0 * SeriesRlc(f); })
                                      << twinLead << 7.4 << 0;
    QTest::newRow("sweep inside the span")
        << Sweep(6.8, 7.6, 9, 50, SeriesRlc) << Cables() << 7.05 << 0;
}

void TestMeasuredDesign::matchedSwr()
{
    QFETCH(TMeasurement, m);
    QFETCH(TWorkingValues, lines);
    QFETCH(double, f0);
    QFETCH(int, solution);

    const TDesignSolution s = DesignedFor(m, f0, solution, lines);
    // The lines' RL and XL are the typed load's and must not be used.
    TWorkingValues typed = lines;
    typed.RL = 12345;
    typed.XL = -678;
    const std::vector<TSwrPoint> curve = MatchedCurve(typed, s, m, f0);
    QCOMPARE(curve.size(), MeasuredFrequencies(m, f0).size());
    bool sawF0 = false;
    for (const TSwrPoint &p : curve) {
        const double expected = *OracleSwr(lines, s, m, p.MHz);
        QVERIFY2(std::abs(p.Swr - expected) <= 1e-9 * expected, Where(p.MHz));
        if (std::abs(p.MHz - f0) <= 1e-9 * f0) {
            sawF0 = true;
            QVERIFY2(std::abs(p.Swr - 1) < 1e-9, "matched at f0");
        }
    }
    QVERIFY(sawF0);
    // The match does something away from f0.
    QVERIFY(std::any_of(curve.begin(), curve.end(), [](const TSwrPoint &p) { return p.Swr > 1.1; }));
}

// The load's own SWR on the feed line, no match: the measured Gamma carried
// to the Z0 line, SWR = (1 + |Gamma|) / (1 - |Gamma|).
void TestMeasuredDesign::unmatchedSwr_data()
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
    QTest::newRow("resistor on twin lead") << Sweep(5, 9.5, 10, 50, Resistor100) << 300.0 << 7.3
                                           << QList<double>{6.0, 7.3, 8.5} << QList<double>{3.0, 3.0, 3.0};
    // A negative resistance (an amplifier's input) reflects more than it
    // receives: no standing-wave ratio, shown as infinite.
    QTest::newRow("active load") << Sweep(6, 8, 5, 50, [](double) { return Complex(-10, 5); }) << 50.0
                                 << 7.0 << QList<double>{6.5, 7.0} << QList<double>{Infinity, Infinity};
    // A resistor measured only from 7.3 MHz, above f0: no design there, still drawn.
    QTest::newRow("sweep above f0") << Sweep(7.3, 8.0, 8, 50, Resistor100) << 50.0 << 7.1
                                    << QList<double>{7.3, 8.0} << QList<double>{2.0, 2.0};
}

void TestMeasuredDesign::unmatchedSwr()
{
    QFETCH(TMeasurement, m);
    QFETCH(double, z0);
    QFETCH(double, f0);
    QFETCH(QList<double>, pointsMHz);
    QFETCH(QList<double>, pointsSwr);

    const std::vector<TSwrPoint> curve = UnmatchedCurve(z0, m, f0);
    const std::vector<double> frequencies = MeasuredFrequencies(m, f0);
    QCOMPARE(curve.size(), frequencies.size());
    for (std::size_t k = 0; k < curve.size(); ++k) {
        QCOMPARE(curve[k].MHz, frequencies[k]);
        const double expected = SwrOfSize(
            Oracle::ReflectionSize(*TestLoad(m, *TestGamma(m, curve[k].MHz)), z0));
        if (std::isinf(expected))
            QVERIFY2(std::isinf(curve[k].Swr) && curve[k].Swr > 0, Where(curve[k].MHz));
        else
            QVERIFY2(std::abs(curve[k].Swr - expected) <= 1e-9 * expected, Where(curve[k].MHz));
    }
    for (qsizetype k = 0; k < pointsMHz.size(); ++k) {
        const auto at = std::find_if(curve.begin(), curve.end(), [&](const TSwrPoint &p) {
            return std::abs(p.MHz - pointsMHz[k]) < 1e-9;
        });
        QVERIFY2(at != curve.end(), Where(pointsMHz[k]));
        if (std::isinf(pointsSwr[k]))
            QVERIFY2(std::isinf(at->Swr), Where(pointsMHz[k]));
        else
            QVERIFY2(std::abs(at->Swr - pointsSwr[k]) < 1e-9, Where(pointsMHz[k]));
    }
}

// An open circuit has no finite load: that frequency is missing from both
// curves and from the saved input, and the rest are still there.
void TestMeasuredDesign::openCircuitIsLeftOut()
{
    TMeasurement m = Sweep(6, 8, 21, 50, Resistor100); // every 0.1 MHz
    m.Points[15].Gamma = 1;                               // 7.5 MHz
    const TDesignSolution s = DesignedFor(m, 7.0, 0);
    const auto has75 = [](const auto &points) {
        return std::any_of(points.begin(), points.end(), [](const auto &p) { return std::abs(p.MHz - 7.5) < 1e-9; });
    };
    const std::vector<TSwrPoint> matched = MatchedCurve(Cables(), s, m, 7.0);
    const std::vector<TSwrPoint> unmatched = UnmatchedCurve(50, m, 7.0);
    const TMeasurement saved = MatchedInputMeasured(Cables(), s, m, 7.0);
    QCOMPARE(matched.size(), 20u);
    QCOMPARE(unmatched.size(), 20u);
    QCOMPARE(saved.Points.size(), 20u);
    QVERIFY(!has75(matched) && !has75(unmatched) && !has75(saved.Points));
}

// The 2:1 band's edges against a scan of the line equation on the
// interpolated load in steps of 5e-6 MHz, ended by bisection, stopping at
// the measurement's last point where that comes first. The kinds of edge are
// written out by hand.
void TestMeasuredDesign::band_data()
{
    QTest::addColumn<TMeasurement>("m");
    QTest::addColumn<double>("f0");
    QTest::addColumn<int>("solution");
    QTest::addColumn<TBandEdgeKind>("lowerKind");
    QTest::addColumn<TBandEdgeKind>("upperKind");
    QTest::addColumn<double>("lowerMHz"); // a hand-worked edge, 0 where there is none

    const auto found = TBandEdgeKind::Found, span = TBandEdgeKind::BeyondSpan,
               sweep = TBandEdgeKind::BeyondMeasurement;
    const TMeasurement resistor = Sweep(5, 9.5, 10, 50, Resistor100);
    QTest::newRow("RLC: both edges") << Sweep(5, 9.5, 451, 50, SeriesRlc) << 7.1 << 0 << found << found << 0.0;
    QTest::newRow("RLC, solution 2") << Sweep(5, 9.5, 91, 75, SeriesRlc) << 7.1 << 1 << found << found << 0.0;
    // 100 ohms: the SWR of a constant load depends on f/f0 alone, so these
    // are the typed calculator's bands at 3.7 MHz scaled to 7.1 MHz.
    QTest::newRow("100 ohms: wider than the span") << resistor << 7.1 << 0 << span << span << 0.0;
    QTest::newRow("100 ohms, measured 6.5 to 7.6: the sweep ends first")
        << Sweep(6.5, 7.6, 12, 50, Resistor100) << 7.1 << 0 << sweep << sweep << 0.0;
    // 25 ohms, solution 2: lower edge 2.993242 MHz at 3.7 MHz, so
    // 2.993242 x 7.1 / 3.7 = 5.743789 MHz; upper edge beyond the span.
    QTest::newRow("25 ohms, measured to 8 MHz")
        << Sweep(5, 8, 7, 50, [](double) { return Complex(25); }) << 7.1 << 1 << found << sweep << 5.743789;
    QTest::newRow("25 ohms, measured past the span")
        << Sweep(5, 9.5, 7, 50, [](double) { return Complex(25); }) << 7.1 << 1 << found << span << 5.743789;

    // 100 ohms but 5 ohms at one point between two of the scan's steps
    // (7.171 and 7.1781 MHz), its neighbours 0.0002 MHz away.
    TMeasurement notch = resistor;
    for (const double f : {7.17435, 7.17455, 7.17475})
        notch.Points.push_back({f, GammaOf(f == 7.17455 ? 5 : 100, 50)});
    std::sort(notch.Points.begin(), notch.Points.end(),
              [](const TMeasuredPoint &a, const TMeasuredPoint &b) { return a.MHz < b.MHz; });
    QTest::newRow("a narrow notch between the scan's steps") << notch << 7.1 << 0 << span << found << 0.0;

    // An open circuit at 7.4 MHz, 100 ohms 0.0001 MHz either side, all
    // between two of the scan's steps (7.3982 and 7.4053 MHz): the open
    // itself is past 2:1, whatever the lines.
    TMeasurement open = resistor;
    for (const double f : {7.3999, 7.4, 7.4001})
        open.Points.push_back({f, f == 7.4 ? Complex(1) : GammaOf(100, 50)});
    std::sort(open.Points.begin(), open.Points.end(),
              [](const TMeasuredPoint &a, const TMeasuredPoint &b) { return a.MHz < b.MHz; });
    QTest::newRow("a narrow open circuit at 7.4 MHz") << open << 7.1 << 0 << span << found << 0.0;
    // The last measured point is past 2:1 though the scan's last step inside is not.
    // (The scan's steps there are 7.597 and 7.6041 MHz.)
    TMeasurement endsHigh = Sweep(6.5, 7.6, 12, 50, Resistor100);
    endsHigh.Points.back().Gamma = GammaOf(5, 50);
    endsHigh.Points.insert(endsHigh.Points.end() - 1, {7.599, GammaOf(100, 50)});
    QTest::newRow("the last point past 2:1") << endsHigh << 7.1 << 0 << sweep << found << 0.0;
}

void TestMeasuredDesign::band()
{
    QFETCH(TMeasurement, m);
    QFETCH(double, f0);
    QFETCH(int, solution);
    QFETCH(TBandEdgeKind, lowerKind);
    QFETCH(TBandEdgeKind, upperKind);
    QFETCH(double, lowerMHz);

    const TWorkingValues lines = Cables();
    const TDesignSolution s = DesignedFor(m, f0, solution);
    const TMeasuredBand band = MeasuredSwrBand(lines, s, m, f0);
    const double first = m.Points.front().MHz, last = m.Points.back().MHz;

    for (const int side : {-1, +1}) {
        const TBandEdge &edge = side < 0 ? band.Lower : band.Upper;
        const QByteArray name = side < 0 ? "lower edge" : "upper edge";
        QCOMPARE(edge.Kind, side < 0 ? lowerKind : upperKind);

        const double spanEdge = f0 * (1 + side * 0.25), sweepEnd = side < 0 ? first : last;
        const double step = 5e-6;
        const auto swrAt = [&](double f) { return *OracleSwr(lines, s, m, f); };
        double inside = f0;
        for (long k = 1;; ++k) {
            double f = f0 + side * step * double(k);
            if (side * (f - spanEdge) >= 0)
                f = spanEdge;
            const bool sweepEnded = side * (f - sweepEnd) > 0;
            if (sweepEnded)
                f = sweepEnd;
            if (swrAt(f) >= 2) {
                double outside = f;
                for (int i = 0; i < 60; ++i) {
                    const double middle = (inside + outside) / 2;
                    (swrAt(middle) < 2 ? inside : outside) = middle;
                }
                const double expected = (inside + outside) / 2;
                QCOMPARE(edge.Kind, TBandEdgeKind::Found);
                QVERIFY2(std::abs(edge.MHz - expected) <= 0.0005,
                         name + " " + Where(edge.MHz) + ", expected " + Where(expected));
                break;
            }
            if (sweepEnded) {
                QCOMPARE(edge.Kind, TBandEdgeKind::BeyondMeasurement);
                QCOMPARE(edge.MHz, sweepEnd);
                break;
            }
            if (f == spanEdge) {
                QCOMPARE(edge.Kind, TBandEdgeKind::BeyondSpan);
                QVERIFY2(std::abs(edge.MHz - spanEdge) < 1e-12, name);
                break;
            }
            inside = f;
        }
    }
    if (lowerMHz != 0)
        QVERIFY2(std::abs(band.Lower.MHz - lowerMHz) <= 0.0005, Where(band.Lower.MHz));
}

// Long curves thinned to the plot's columns: every column's first, lowest,
// highest and last point survive, in order; at most 4 a column and the
// nearest point outside each end.
void TestMeasuredDesign::columns_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("curveFrom");
    QTest::addColumn<double>("curveTo");
    QTest::addColumn<int>("columns");

    QTest::newRow("inside the range") << 20000 << 5.4 << 8.8 << 300;
    QTest::newRow("beyond both ends") << 20000 << 4.0 << 10.0 << 300;
    QTest::newRow("ending inside") << 5000 << 6.0 << 8.0 << 120;
    QTest::newRow("one column") << 50 << 5.325 << 8.875 << 1;
    // Off the columns' boundaries, so that no point's column hangs on rounding.
    QTest::newRow("just over two a column") << 601 << 5.33 << 8.87 << 300;
}

void TestMeasuredDesign::columns()
{
    QFETCH(int, points);
    QFETCH(double, curveFrom);
    QFETCH(double, curveTo);
    QFETCH(int, columns);

    const double from = 5.325, to = 8.875;
    // A noisy curve with a spike and a dip one point wide.
    std::mt19937 random(7100);
    std::uniform_real_distribution<double> noise(1.0, 3.0);
    std::vector<TSwrPoint> curve;
    for (int k = 0; k < points; ++k)
        curve.push_back({curveFrom + (curveTo - curveFrom) * k / (points - 1), noise(random)});
    curve[std::size_t(points / 3)].Swr = 40;
    curve[std::size_t(2 * points / 3)].Swr = 0.5;

    const std::vector<TSwrPoint> reduced = ReduceToColumns(curve, from, to, columns);
    QVERIFY(reduced.size() <= std::min(4 * std::size_t(columns) + 2, curve.size()));
    // Points of the curve itself, in increasing frequency.
    for (std::size_t k = 0; k < reduced.size(); ++k) {
        QVERIFY(std::any_of(curve.begin(), curve.end(), [&](const TSwrPoint &p) {
            return p.MHz == reduced[k].MHz && p.Swr == reduced[k].Swr;
        }));
        if (k > 0)
            QVERIFY(reduced[k].MHz > reduced[k - 1].MHz);
    }
    const auto kept = [&](const TSwrPoint &p) {
        return std::any_of(reduced.begin(), reduced.end(),
                           [&](const TSwrPoint &r) { return r.MHz == p.MHz; });
    };
    // Each column's own extremes and ends, the columns worked from the pixel width.
    const double width = (to - from) / columns;
    for (int c = 0; c < columns; ++c) {
        std::vector<TSwrPoint> in;
        for (const TSwrPoint &p : curve)
            if (p.MHz >= from + c * width && (p.MHz < from + (c + 1) * width || (c == columns - 1 && p.MHz <= to)))
                in.push_back(p);
        if (in.empty())
            continue;
        const auto [lowest, highest] = std::minmax_element(
            in.begin(), in.end(), [](const TSwrPoint &a, const TSwrPoint &b) { return a.Swr < b.Swr; });
        const QByteArray where = "column " + QByteArray::number(c);
        QVERIFY2(kept(in.front()) && kept(in.back()) && kept(*lowest) && kept(*highest), where);
    }
    // The spike and the dip are the extremes of their columns wherever they are.
    for (const std::size_t k : {std::size_t(points / 3), std::size_t(2 * points / 3)})
        QVERIFY(kept(curve[k]) || curve[k].MHz < from || curve[k].MHz > to);
    // The line into the plot from outside it: the nearest point beyond each end, no further.
    const auto before = std::find_if(curve.rbegin(), curve.rend(), [&](const TSwrPoint &p) { return p.MHz < from; });
    const auto after = std::find_if(curve.begin(), curve.end(), [&](const TSwrPoint &p) { return p.MHz > to; });
    if (before != curve.rend())
        QCOMPARE(reduced.front().MHz, before->MHz);
    if (after != curve.end())
        QCOMPARE(reduced.back().MHz, after->MHz);
    QCOMPARE(std::count_if(reduced.begin(), reduced.end(), [&](const TSwrPoint &p) { return p.MHz < from; }),
             before != curve.rend() ? 1 : 0);
    QCOMPARE(std::count_if(reduced.begin(), reduced.end(), [&](const TSwrPoint &p) { return p.MHz > to; }),
             after != curve.end() ? 1 : 0);
}

void TestMeasuredDesign::shortCurvesAndNoColumns()
{
    std::vector<TSwrPoint> curve;
    for (int k = 0; k < 600; ++k)
        curve.push_back({4.0 + 0.01 * k, 1.0 + (k % 7)});
    const std::vector<TSwrPoint> same = ReduceToColumns(curve, 5.325, 8.875, 300);
    QCOMPARE(same.size(), curve.size());
    QVERIFY(std::equal(same.begin(), same.end(), curve.begin(), [](const TSwrPoint &a, const TSwrPoint &b) {
        return a.MHz == b.MHz && a.Swr == b.Swr;
    }));
    QVERIFY(ReduceToColumns(curve, 5.325, 8.875, 0).empty());
    QVERIFY(ReduceToColumns(curve, 8.875, 5.325, 300).empty());
    QVERIFY(ReduceToColumns({}, 5.325, 8.875, 300).empty());
}

// The matched input of a typed load saved and read back: the reflection the
// line equation gives at each plotted frequency, against Z0.
void TestMeasuredDesign::typedExportRoundTrip_data()
{
    QTest::addColumn<TWorkingValues>("in");
    QTest::addColumn<double>("f0");
    QTest::addColumn<int>("solution");

    QTest::newRow("100 ohms on 50, solution 1") << Cables(100, 0) << 3.7 << 0;
    QTest::newRow("100 + j30 on 50, solution 2") << Cables(100, 30) << 14.2 << 1;
    QTest::newRow("twin lead") << TWorkingValues{.Z0 = 300, .Z1 = 450, .RL = 200, .XL = -100, .VF0 = 0.82, .VF1 = 0.95}
                               << 14.2 << 0;
}

void TestMeasuredDesign::typedExportRoundTrip()
{
    QFETCH(TWorkingValues, in);
    QFETCH(double, f0);
    QFETCH(int, solution);

    TDesignInputs inputs;
    inputs.FreqMHz = f0;
    inputs.Working = in;
    const TDesignSolution s = WorkOutDesign(inputs).Solutions[std::size_t(solution)];
    std::vector<TSwrPoint> samples = SwrCurve(in, s, f0, 101);
    // A repeated sample is saved once, as the file's frequencies must rise.
    samples.insert(samples.begin() + 50, samples[50]);

    const std::string file = WriteTouchstone(MatchedInputTyped(in, s, samples), {"matched input"});
    const TMeasurement back = ParseTouchstone(file, "matched.s1p", 1);
    QCOMPARE(back.ReferenceOhms, in.Z0);
    QCOMPARE(back.Points.size(), 101u);
    for (std::size_t k = 0; k < back.Points.size(); ++k) {
        const double f = f0 * (0.75 + 0.5 * double(k) / 100);
        QVERIFY2(std::abs(back.Points[k].MHz - f) <= 1e-9 * f, Where(f));
        const Complex expected = OracleInputGamma(in, s, {in.RL, in.XL}, f);
        QVERIFY2(std::abs(back.Points[k].Gamma - expected) < 1e-9, Where(f));
    }
    QVERIFY(std::abs(back.Points[50].Gamma) < 1e-9); // matched at f0
}

// The matched input of a measured load, measured against 75 ohms and fed by
// 50: saved at the drawn frequencies against 50 ohms and read back.
void TestMeasuredDesign::measuredExportRoundTrip()
{
    const TMeasurement m = Sweep(6.8, 9.5, 28, 75, SeriesRlc); // every 0.1 MHz
    const double f0 = 7.13;
    const TDesignSolution s = DesignedFor(m, f0, 1);
    const std::string file = WriteTouchstone(MatchedInputMeasured(Cables(), s, m, f0), {"matched input"});
    const TMeasurement back = ParseTouchstone(file, "matched.s1p", 1);
    QCOMPARE(back.ReferenceOhms, 50.0);
    // 6.8 to 8.9 MHz in the span 5.3475 to 8.9125, and f0.
    QCOMPARE(back.Points.size(), 23u);
    QVERIFY(std::abs(back.Points.front().MHz - 6.8) < 1e-9);
    QVERIFY(std::abs(back.Points.back().MHz - 8.9) < 1e-9);
    for (const TMeasuredPoint &p : back.Points) {
        const Complex expected = OracleInputGamma(Cables(), s, *TestLoad(m, *TestGamma(m, p.MHz)), p.MHz);
        QVERIFY2(std::abs(p.Gamma - expected) < 1e-9, Where(p.MHz));
        if (std::abs(p.MHz - f0) < 1e-12)
            QVERIFY(std::abs(p.Gamma) < 1e-9);
    }
    QVERIFY(std::any_of(back.Points.begin(), back.Points.end(),
                        [&](const TMeasuredPoint &p) { return std::abs(p.MHz - f0) < 1e-12; }));
}

QTEST_GUILESS_MAIN(TestMeasuredDesign)
#include "tst_measureddesign.moc"
