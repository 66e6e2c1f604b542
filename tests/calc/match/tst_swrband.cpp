// The 2:1 band of a match: where the SWR on the feed line first reaches 2 on
// either side of the design frequency, for a typed load and for a measured
// one, and why an edge is missing (the span or the measurement ends first).
//
// Each band is found twice: by the scanner alone, given the tests' own load
// and the line equation (tests/support/lineoracle.h), and by the design's
// bands as the window asks for them. The typed edges were worked with Python
// as a calculator from the lossless line equation and a scan of 1/1,000,000
// of the span; the measured ones come from a much finer scan here of the line
// equation on the tests' own model of the sweep.
#include "calc/cables/coax.h"
#include "calc/match/swrband.h"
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
#include <random>

using namespace DesignFixtures;

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

TInputReflection OracleInputOf(const TWorkingValues &lines, const TDesignSolution &s)
{
    return [lines, s](Complex load, double mhz) { return OracleInput(lines, s, load, mhz); };
}

// The tests' own loads for the scanner: a typed one, the same everywhere,
// and a measured one as the tests model the sweep.
TBandLoad TypedBandLoad(Complex ohms)
{
    return {[ohms](double) { return TMeasuredLoad{TLoadKind::Load, {}, ohms}; }, {}};
}

TBandLoad SweptBandLoad(const TMeasurement &m)
{
    TBandLoad load;
    load.At = [&m](double mhz) {
        const std::optional<Complex> gamma = Oracle::SweepGamma(m, mhz);
        if (!gamma)
            return TMeasuredLoad{};
        if (*gamma == Complex(1, 0))
            return TMeasuredLoad{TLoadKind::NoFiniteLoad, *gamma, {}};
        return TMeasuredLoad{TLoadKind::Load, *gamma, Oracle::Impedance(*gamma, m.ReferenceOhms)};
    };
    for (const TMeasuredPoint &p : m.Points)
        load.Points.push_back(p.MHz);
    return load;
}

// The sweep with points added, kept in increasing frequency.
TMeasurement WithPoints(TMeasurement m, const std::vector<TMeasuredPoint> &added)
{
    m.Points.insert(m.Points.end(), added.begin(), added.end());
    std::sort(m.Points.begin(), m.Points.end(),
              [](const TMeasuredPoint &a, const TMeasuredPoint &b) { return a.MHz < b.MHz; });
    return m;
}

// A design for the measured load as the program works it out: cut for the
// load at f0, the measurement travelling with it.
TDesignOutcome MeasuredOutcome(const TMeasurement &m, double f0)
{
    const Complex load = *Oracle::SweepLoad(m, f0);
    TDesignInputs inputs;
    inputs.FreqMHz = f0;
    SetWorking(inputs, StartUp(load.real(), load.imag()));
    inputs.Measurement = std::make_shared<const TMeasurement>(m);
    const TDesignOutcome outcome = WorkOutDesign(inputs);
    if (!outcome.Solved)
        qFatal("the fixture's load should be matchable");
    return outcome;
}

// The random designs of the sweep: catalogue cables, a load anywhere in the
// boxes' ranges and a frequency of 1 to 30 MHz; nothing where the
// combination is refused or the main result raises an arithmetic error.
std::optional<TDesignOutcome> DrawDesign(std::mt19937 &random)
{
    std::uniform_int_distribution<int> anyCable(1, CoaxCount - 1);
    std::uniform_real_distribution<double> resistance(10, 600), reactance(-600, 600), mhz(1, 30);
    const TCoax &line = CoaxTable[anyCable(random)];
    const TCoax &section = CoaxTable[anyCable(random)];
    const TWorkingValues in{.Z0 = double(line.Impedance), .Z1 = double(section.Impedance),
                            .RL = resistance(random), .XL = reactance(random),
                            .VF0 = line.VelocityFactor, .VF1 = section.VelocityFactor};
    TDesignOutcome outcome = Outcome(in, mhz(random));
    if (outcome.Verdict != TVerdict::Matched)
        return std::nullopt;
    return outcome;
}

// The first frequency from f0 towards the span's edge `spanEdge` where `swr`
// reaches 2, by a scan in `steps` steps and then bisection to well under a
// hertz; nothing where the SWR stays below 2. `end`, where given, is where the
// load's values stop: nothing past it is looked at, and the scan stops there.
struct TOracleEdge {
    TBandEdgeKind Kind = TBandEdgeKind::BeyondSpan;
    double MHz = 0;
};

TOracleEdge ScanOracle(double f0, double spanEdge, long steps, const std::function<double(double)> &swr,
                       std::optional<double> end = std::nullopt)
{
    const int side = spanEdge < f0 ? -1 : +1;
    double inside = f0;
    for (long k = 1; k <= steps; ++k) {
        double f = k == steps ? spanEdge : f0 + (spanEdge - f0) * double(k) / double(steps);
        const bool ended = end && side * (f - *end) > 0;
        if (ended)
            f = *end;
        if (swr(f) >= 2) {
            double outside = f;
            for (int i = 0; i < 60; ++i) {
                const double middle = (inside + outside) / 2;
                (swr(middle) < 2 ? inside : outside) = middle;
            }
            return {TBandEdgeKind::Found, (inside + outside) / 2};
        }
        if (ended)
            return {TBandEdgeKind::BeyondMeasurement, *end};
        inside = f;
    }
    return {TBandEdgeKind::BeyondSpan, spanEdge};
}

// Whether an edge is the expected one: a found edge to the scanner's
// resolution, an edge where the span or the measurement ends exactly there.
bool SameEdge(const TBandEdge &edge, const TOracleEdge &expected)
{
    if (edge.Kind != expected.Kind)
        return false;
    const double allowed = expected.Kind == TBandEdgeKind::Found ? Tuning::BandResolutionMHz
                                                                  : 1e-12 * expected.MHz;
    return std::abs(edge.MHz - expected.MHz) <= allowed;
}

QByteArray Shown(const TBandEdge &edge)
{
    const char *kind = edge.Kind == TBandEdgeKind::Found        ? "found"
                       : edge.Kind == TBandEdgeKind::BeyondSpan ? "beyond the span"
                                                                : "beyond the measurement";
    return QByteArray(kind) + " at " + QByteArray::number(edge.MHz, 'f', 6) + " MHz";
}

// "beyond" in the typed table: the SWR stays below 2 to the span's edge.
constexpr double Beyond = -1;

// The usual span, f0 - 25 % to f0 + 25 %.
TFrequencyRange Usual(double f0)
{
    return {f0 * (1 - SwrSpan), f0 * (1 + SwrSpan)};
}

} // namespace

Q_DECLARE_METATYPE(TMeasurement)
Q_DECLARE_METATYPE(TWorkingValues)
Q_DECLARE_METATYPE(TBandEdgeKind)

class TestSwrBand : public QObject {
    Q_OBJECT

private slots:
    void typedBand_data();
    void typedBand();
    void typedBandAgainstAFineScan();
    void withinTheCurvesSpan_data();
    void withinTheCurvesSpan();
    void measuredBand_data();
    void measuredBand();
    void spans_data();
    void spans();
    void noBand();
};

// The first frequency on each side of f0 where the SWR reaches 2, or beyond
// the span's edge (f0 +/- 25 %).
void TestSwrBand::typedBand_data()
{
    QTest::addColumn<TWorkingValues>("in");
    QTest::addColumn<double>("f0");
    QTest::addColumn<int>("solution");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");

    const TWorkingValues twinLead{.Z0 = 300, .Z1 = 450, .RL = 200, .XL = -100, .VF0 = 0.82, .VF1 = 0.95};
    QTest::newRow("start-up 1: wider than the span") << StartUp() << 3.7 << 0 << Beyond << Beyond;
    QTest::newRow("start-up 2") << StartUp() << 3.7 << 1 << 3.267870 << 4.226720;
    QTest::newRow("RL 25, 1") << StartUp(25) << 3.7 << 0 << 2.838456 << 4.435209;
    QTest::newRow("RL 25, 2: upper edge beyond") << StartUp(25) << 3.7 << 1 << 2.993242 << Beyond;
    QTest::newRow("twin lead 1: lower edge beyond") << twinLead << 14.2 << 0 << Beyond << 17.080635;
    QTest::newRow("twin lead 2") << twinLead << 14.2 << 1 << 11.669722 << Beyond;
}

void TestSwrBand::typedBand()
{
    QFETCH(TWorkingValues, in);
    QFETCH(double, f0);
    QFETCH(int, solution);
    QFETCH(double, lower);
    QFETCH(double, upper);

    const TDesignOutcome outcome = Outcome(in, f0);
    const std::size_t k = std::size_t(solution);
    const TSwrBand scanned =
        ScanSwrBand(f0, Usual(f0), TypedBandLoad({in.RL, in.XL}), OracleInputOf(in, outcome.Solutions[k]));
    const TSwrBand designed = SwrBands(outcome, WorkOutCurves(outcome))[k];
    const auto expected = [&](double mhz, int side) {
        return mhz == Beyond ? TOracleEdge{TBandEdgeKind::BeyondSpan, f0 * (1 + side * SwrSpan)}
                             : TOracleEdge{TBandEdgeKind::Found, mhz};
    };
    for (const TSwrBand &band : {scanned, designed}) {
        QVERIFY2(SameEdge(band.Lower, expected(lower, -1)), Shown(band.Lower));
        QVERIFY2(SameEdge(band.Upper, expected(upper, +1)), Shown(band.Upper));
    }
}

// The design's bands keep within its span, the one its curves are drawn
// over, on either side as far as it reaches: the edges above where they lie
// inside, and beyond the span's own edge where they do not.
void TestSwrBand::withinTheCurvesSpan_data()
{
    QTest::addColumn<TWorkingValues>("in");
    QTest::addColumn<double>("f0");
    QTest::addColumn<int>("solution");
    QTest::addColumn<double>("fromMHz");
    QTest::addColumn<double>("toMHz");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");

    QTest::newRow("start-up 2, +-15 %") << StartUp() << 3.7 << 1 << 3.145 << 4.255 << 3.267870 << 4.226720;
    QTest::newRow("start-up 2, 3.5 to 4.4 MHz") << StartUp() << 3.7 << 1 << 3.5 << 4.4 << Beyond << 4.226720;
    QTest::newRow("start-up 2, +-10 %") << StartUp() << 3.7 << 1 << 3.33 << 4.07 << Beyond << Beyond;
    QTest::newRow("RL 25, 1, 2.5 to 4.0 MHz") << StartUp(25) << 3.7 << 0 << 2.5 << 4.0 << 2.838456 << Beyond;
}

void TestSwrBand::withinTheCurvesSpan()
{
    QFETCH(TWorkingValues, in);
    QFETCH(double, f0);
    QFETCH(int, solution);
    QFETCH(double, fromMHz);
    QFETCH(double, toMHz);
    QFETCH(double, lower);
    QFETCH(double, upper);

    TDesignInputs inputs;
    inputs.FreqMHz = f0;
    SetWorking(inputs, in);
    inputs.Span = TFrequencyRange{fromMHz, toMHz};
    const TDesignOutcome outcome = WorkOutDesign(inputs);
    const TDesignCurves curves = WorkOutCurves(outcome);
    QCOMPARE(curves.FromMHz, fromMHz);
    QCOMPARE(curves.ToMHz, toMHz);
    const TSwrBand band = SwrBands(outcome, curves)[std::size_t(solution)];
    const auto expected = [&](double mhz, double spanEdge) {
        return mhz == Beyond ? TOracleEdge{TBandEdgeKind::BeyondSpan, spanEdge} : TOracleEdge{TBandEdgeKind::Found, mhz};
    };
    QVERIFY2(SameEdge(band.Lower, expected(lower, fromMHz)), Shown(band.Lower));
    QVERIFY2(SameEdge(band.Upper, expected(upper, toMHz)), Shown(band.Upper));
}

// Random designs: the band's edges are where a scan a hundred times finer,
// followed by bisection to 1e-9 MHz, first finds the SWR at 2.
void TestSwrBand::typedBandAgainstAFineScan()
{
    std::mt19937 random(1978);
    const long steps = 100 * std::lround(SwrSpan * Tuning::BandStepsPerF0);
    int edges = 0, beyond = 0;
    for (int trial = 0; trial < 3000 && edges < 60; ++trial) {
        const std::optional<TDesignOutcome> drawn = DrawDesign(random);
        if (!drawn)
            continue;
        const TWorkingValues in = drawn->Inputs.Working();
        const double f0 = drawn->Inputs.FreqMHz;
        const std::array<TSwrBand, 2> bands = SwrBands(*drawn, WorkOutCurves(*drawn));
        for (std::size_t k = 0; k < bands.size(); ++k) {
            const TDesignSolution &s = drawn->Solutions[k];
            const auto swr = [&](double mhz) { return Oracle::Swr(std::abs(OracleInput(in, s, {in.RL, in.XL}, mhz))); };
            for (const int side : {-1, +1}) {
                const TOracleEdge expected = ScanOracle(f0, f0 * (1 + side * SwrSpan), steps, swr);
                const TBandEdge &found = side < 0 ? bands[k].Lower : bands[k].Upper;
                const QByteArray where = QByteArray("trial ") + QByteArray::number(trial) + ": " + Shown(found);
                QVERIFY2(SameEdge(found, expected), where);
                (expected.Kind == TBandEdgeKind::Found ? edges : beyond) += 1;
            }
        }
    }
    QVERIFY2(edges >= 60 && beyond > 0, "the sweep should reach edges inside and beyond the span");
}

// The 2:1 band's edges on a measured load against a scan of the line
// equation on the interpolated load, ended by bisection, stopping at the
// measurement's last point where that comes first. The scan's steps of
// 4e-5 MHz are finer than the narrowest stretch past 2:1 here: with the match
// cut for 100 ohms, |Gamma_in| = |Gamma_L - 1/3| / |1 - Gamma_L / 3| reaches
// 1/3 at 0.4 of the way from 100 ohms to the open circuit, which leaves
// 1.2e-4 MHz past 2:1 around it (the notch, 2.8e-4 MHz). The kinds of edge
// are written out by hand.
void TestSwrBand::measuredBand_data()
{
    QTest::addColumn<TMeasurement>("m");
    QTest::addColumn<double>("f0");
    QTest::addColumn<int>("solution");
    QTest::addColumn<TBandEdgeKind>("lowerKind");
    QTest::addColumn<TBandEdgeKind>("upperKind");
    QTest::addColumn<double>("lowerMHz"); // a hand-worked edge, 0 where there is none

    const auto found = TBandEdgeKind::Found, span = TBandEdgeKind::BeyondSpan,
               sweep = TBandEdgeKind::BeyondMeasurement;
    const auto resistor100 = Resistor(100);
    const TMeasurement resistor = Sweep(5, 9.5, 10, 50, resistor100);
    QTest::newRow("RLC: both edges") << Sweep(5, 9.5, 451, 50, SeriesRlc) << 7.1 << 0 << found << found << 0.0;
    QTest::newRow("RLC, solution 2") << Sweep(5, 9.5, 91, 75, SeriesRlc) << 7.1 << 1 << found << found << 0.0;
    // 100 ohms: the SWR of a constant load depends on f/f0 alone, so these
    // are the typed load's bands at 3.7 MHz scaled to 7.1 MHz.
    QTest::newRow("100 ohms: wider than the span") << resistor << 7.1 << 0 << span << span << 0.0;
    QTest::newRow("100 ohms, measured 6.5 to 7.6: the sweep ends first")
        << Sweep(6.5, 7.6, 12, 50, resistor100) << 7.1 << 0 << sweep << sweep << 0.0;
    // 25 ohms, solution 2: lower edge 2.993242 MHz at 3.7 MHz, so
    // 2.993242 x 7.1 / 3.7 = 5.743789 MHz; upper edge beyond the span.
    const auto resistor25 = Resistor(25);
    QTest::newRow("25 ohms, measured to 8 MHz")
        << Sweep(5, 8, 7, 50, resistor25) << 7.1 << 1 << found << sweep << 5.743789;
    QTest::newRow("25 ohms, measured past the span")
        << Sweep(5, 9.5, 7, 50, resistor25) << 7.1 << 1 << found << span << 5.743789;

    // 100 ohms but 5 ohms at one point between two of the scan's steps
    // (7.171 and 7.1781 MHz), its neighbours 0.0002 MHz away.
    const Complex gamma100 = Oracle::Reflection(100, 50);
    const TMeasurement notch = WithPoints(
        resistor, {{7.17435, gamma100}, {7.17455, Oracle::Reflection(5, 50)}, {7.17475, gamma100}});
    QTest::newRow("a narrow notch between the scan's steps") << notch << 7.1 << 0 << span << found << 0.0;

    // An open circuit at 7.4 MHz, 100 ohms 0.0001 MHz either side, all
    // between two of the scan's steps (7.3982 and 7.4053 MHz): the open
    // itself is past 2:1, whatever the lines.
    const TMeasurement open = WithPoints(resistor, {{7.3999, gamma100}, {7.4, Complex(1, 0)}, {7.4001, gamma100}});
    QTest::newRow("a narrow open circuit at 7.4 MHz") << open << 7.1 << 0 << span << found << 0.0;
    // The last measured point is past 2:1 though the scan's last step inside is not.
    // (The scan's steps there are 7.597 and 7.6041 MHz.)
    TMeasurement endsHigh = Sweep(6.5, 7.6, 12, 50, resistor100);
    endsHigh.Points.back().Gamma = Oracle::Reflection(5, 50);
    endsHigh = WithPoints(endsHigh, {{7.599, gamma100}});
    QTest::newRow("the last point past 2:1") << endsHigh << 7.1 << 0 << sweep << found << 0.0;
}

void TestSwrBand::measuredBand()
{
    QFETCH(TMeasurement, m);
    QFETCH(double, f0);
    QFETCH(int, solution);
    QFETCH(TBandEdgeKind, lowerKind);
    QFETCH(TBandEdgeKind, upperKind);
    QFETCH(double, lowerMHz);

    const TDesignOutcome outcome = MeasuredOutcome(m, f0);
    const TWorkingValues lines = outcome.Inputs.Working();
    const TDesignSolution &s = outcome.Solutions[std::size_t(solution)];
    const TSwrBand scanned = ScanSwrBand(f0, Usual(f0), SweptBandLoad(m), OracleInputOf(lines, s));
    const TSwrBand designed = SwrBands(outcome, WorkOutCurves(outcome))[std::size_t(solution)];

    // The matched SWR on the tests' model of the sweep: infinite for an open
    // circuit, which stays open through lossless lines.
    const auto swr = [&](double mhz) {
        const Complex gamma = *Oracle::SweepGamma(m, mhz);
        if (gamma == Complex(1, 0))
            return Infinity;
        return Oracle::Swr(std::abs(OracleInput(lines, s, Oracle::Impedance(gamma, m.ReferenceOhms), mhz)));
    };
    const double step = 4e-5;
    for (const int side : {-1, +1}) {
        const double end = side < 0 ? m.Points.front().MHz : m.Points.back().MHz;
        const TOracleEdge expected =
            ScanOracle(f0, f0 * (1 + side * SwrSpan), std::lround(f0 * SwrSpan / step), swr, end);
        QCOMPARE(expected.Kind, side < 0 ? lowerKind : upperKind);
        for (const TSwrBand &band : {scanned, designed}) {
            const TBandEdge &edge = side < 0 ? band.Lower : band.Upper;
            QVERIFY2(SameEdge(edge, expected), (side < 0 ? "lower edge " : "upper edge ") + Shown(edge));
        }
    }
    if (lowerMHz != 0)
        for (const TSwrBand &band : {scanned, designed})
            QVERIFY2(std::abs(band.Lower.MHz - lowerMHz) <= Tuning::BandResolutionMHz, Shown(band.Lower));
}

// Each span the details offer, on a typed load and a measured one: the edges
// within it against a scan of the line equation a hundred times finer than
// the scanner's, "beyond" the span's own edge where the SWR stays below 2 that
// far. The loads are far from the lines, so that their 2:1 bands (about 2 %
// either side) end inside the narrower spans but not within 1 %; the kinds of
// edge are written out by hand.
void TestSwrBand::spans_data()
{
    QTest::addColumn<TMeasurement>("m"); // no points: the typed load of `in`
    QTest::addColumn<TWorkingValues>("in");
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("fromMHz");
    QTest::addColumn<double>("toMHz");
    QTest::addColumn<TBandEdgeKind>("lowerKind");
    QTest::addColumn<TBandEdgeKind>("upperKind");

    const auto found = TBandEdgeKind::Found, span = TBandEdgeKind::BeyondSpan;
    // 10 + j200 ohms on 50 through 600-ohm open wire at 7.1 MHz.
    const TWorkingValues wire{.Z0 = 50, .Z1 = 600, .RL = 10, .XL = 200, .VF0 = 0.66, .VF1 = 0.95};
    const TMeasurement typed;
    for (const double share : {0.25, 0.10, 0.05, 0.02, 0.01}) {
        const QByteArray name = "10 + j200 ohms, +-" + QByteArray::number(100 * share) + " %";
        QTest::newRow(name.constData()) << typed << wire << 7.1 << 7.1 * (1 - share) << 7.1 * (1 + share)
                                        << (share > 0.01 ? found : span) << (share > 0.01 ? found : span);
    }
    QTest::newRow("10 + j200 ohms, the 40 m band") << typed << wire << 7.1 << 7.0 << 7.3 << span << found;
    QTest::newRow("10 + j200 ohms, f0 on the band's edge") << typed << wire << 7.0 << 7.0 << 7.3 << span << found;

    // A series RLC of 5 ohms and 2 uH, resonant at 7.1 MHz, measured every
    // 10 kHz against 50 ohms and matched through 300-ohm twin lead.
    const TWorkingValues twin{.Z0 = 50, .Z1 = 300, .RL = 0, .XL = 0, .VF0 = 0.66, .VF1 = 0.82};
    const TMeasurement rlc =
        Sweep(5, 9.5, 451, 50, [](double f) { return SeriesRlc(f) - Complex(25, 0); });
    for (const double share : {0.25, 0.10, 0.05, 0.02, 0.01}) {
        const QByteArray name = "measured RLC, +-" + QByteArray::number(100 * share) + " %";
        QTest::newRow(name.constData()) << rlc << twin << 7.1 << 7.1 * (1 - share) << 7.1 * (1 + share)
                                        << (share > 0.01 ? found : span) << (share > 0.01 ? found : span);
    }
    QTest::newRow("measured RLC, the 40 m band") << rlc << twin << 7.1 << 7.0 << 7.3 << found << found;
}

void TestSwrBand::spans()
{
    QFETCH(TMeasurement, m);
    QFETCH(TWorkingValues, in);
    QFETCH(double, f0);
    QFETCH(double, fromMHz);
    QFETCH(double, toMHz);
    QFETCH(TBandEdgeKind, lowerKind);
    QFETCH(TBandEdgeKind, upperKind);

    // The design cut for the load at f0, typed or as measured, on the row's lines.
    const bool measured = !m.Points.empty();
    TDesignInputs inputs;
    inputs.FreqMHz = f0;
    const Complex atF0 = measured ? *Oracle::SweepLoad(m, f0) : Complex(in.RL, in.XL);
    SetWorking(inputs, {in.Z0, in.Z1, atF0.real(), atF0.imag(), in.VF0, in.VF1});
    if (measured)
        inputs.Measurement = std::make_shared<const TMeasurement>(m);
    inputs.Span = TFrequencyRange{fromMHz, toMHz};
    const TDesignOutcome outcome = WorkOutDesign(inputs);
    QVERIFY(outcome.Solved);
    const TWorkingValues lines = outcome.Inputs.Working();
    const std::array<TSwrBand, 2> bands = SwrBands(outcome, WorkOutCurves(outcome));
    for (std::size_t k = 0; k < bands.size(); ++k) {
        const TDesignSolution &s = outcome.Solutions[k];
        const auto swr = [&](double mhz) {
            const Complex load = measured ? *Oracle::SweepLoad(m, mhz) : Complex(in.RL, in.XL);
            return Oracle::Swr(std::abs(OracleInput(lines, s, load, mhz)));
        };
        const TSwrBand scanned = ScanSwrBand(f0, {fromMHz, toMHz},
                                             measured ? SweptBandLoad(m) : TypedBandLoad({in.RL, in.XL}),
                                             OracleInputOf(lines, s));
        for (const int side : {-1, +1}) {
            const double edge = side < 0 ? fromMHz : toMHz;
            // A hundred steps to each of the scanner's.
            const long steps = std::max(1L, std::lround(100 * std::abs(edge - f0) / f0 * Tuning::BandStepsPerF0));
            const TOracleEdge expected = ScanOracle(f0, edge, steps, swr);
            const QByteArray where = "solution " + QByteArray::number(k + 1) + (side < 0 ? ", lower " : ", upper ");
            if (k == 0)
                QCOMPARE(expected.Kind, side < 0 ? lowerKind : upperKind);
            for (const TSwrBand &band : {scanned, bands[k]}) {
                const TBandEdge &got = side < 0 ? band.Lower : band.Upper;
                QVERIFY2(SameEdge(got, expected), where + Shown(got));
            }
        }
    }
}

// Nothing to scan from: a load with no value at f0 ends the band at f0 on
// both sides, as do a frequency of 0 and a span that does not hold f0; an
// unsolved design has no band.
void TestSwrBand::noBand()
{
    const TMeasurement above = Sweep(7.5, 8.0, 6, 50, Resistor(100));
    const TDesignOutcome design = Outcome(StartUp(), 7.1);
    const TInputReflection input = OracleInputOf(StartUp(), design.Solutions[0]);
    const std::pair<double, TSwrBand> none[] = {
        {7.1, ScanSwrBand(7.1, Usual(7.1), SweptBandLoad(above), input)},
        {0.0, ScanSwrBand(0.0, Usual(0.0), TypedBandLoad(100), input)},
        {7.1, ScanSwrBand(7.1, {7.5, 8.0}, TypedBandLoad(100), input)},
    };
    for (const auto &[f0, band] : none)
        for (const TBandEdge &edge : {band.Lower, band.Upper}) {
            QCOMPARE(edge.Kind, TBandEdgeKind::BeyondMeasurement);
            QCOMPARE(edge.MHz, f0);
        }
    const TDesignOutcome unsolved = Outcome(StartUp(150), 7.1);
    for (const TSwrBand &band : SwrBands(unsolved, WorkOutCurves(unsolved)))
        for (const TBandEdge &edge : {band.Lower, band.Upper}) {
            QCOMPARE(edge.Kind, TBandEdgeKind::BeyondSpan);
            QCOMPARE(edge.MHz, 0.0);
        }
}

QTEST_APPLESS_MAIN(TestSwrBand)
#include "tst_swrband.moc"
