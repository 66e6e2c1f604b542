// The load across a band: 201 evenly spaced samples with both edges and the
// measured points inside; bands the measurement does not cover, bands that
// are empty or whose samples are not finite and increasing, samples damaged
// by hand, and an open circuit inside the band.
#include "calc/band/bandload.h"
#include "tests/support/bandfixtures.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <optional>
#include <vector>

using namespace BandFixtures;

Q_DECLARE_METATYPE(TBandLoadProblem)

class TestBandLoad : public QObject {
    Q_OBJECT

private slots:
    void bandSamples_data();
    void bandSamples();
    void badBand_data();
    void badBand();
    void unsampledBand_data();
    void unsampledBand();
    void damagedSamples_data();
    void damagedSamples();
    void uncoveredBand_data();
    void uncoveredBand();
    void noFiniteLoad();
    void severalBands_data();
    void severalBands();
};

// The band's samples: 201 evenly spaced with both edges, and every measured
// point strictly inside that is not one of them.
void TestBandLoad::bandSamples_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<int>("measured");

    // 1 kHz points against 2.5 kHz steps: 3.501, 3.502, 3.503, 3.504 between
    // 3.500 and 3.505, of which 3.5025 is a step: 400 between.
    QTest::newRow("80 m") << 3.5 << 4.0 << 400;
    // 1 kHz points against 100 Hz steps: every point is a step.
    QTest::newRow("narrow") << 3.6 << 3.62 << 0;
    // Against 7.5 kHz steps, every other step (99 inside) is a point.
    QTest::newRow("the whole sweep") << 3.0 << 4.5 << 1499 - 99;
}

void TestBandLoad::bandSamples()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(int, measured);
    const TBandLoadOutcome outcome = ResolveBandLoad(Rlc80(), lower, upper);
    QCOMPARE(outcome.Problem, TBandLoadProblem::None);
    const TBandSamples &s = outcome.Samples;
    QCOMPARE(s.CentreMHz, (lower + upper) / 2);
    QCOMPARE(int(s.Even.size()), EvenCount);
    QCOMPARE(s.Even.front().MHz, lower);
    QCOMPARE(s.Even.back().MHz, upper);
    QCOMPARE(int(s.Measured.size()), measured);
    for (const TBandSample &sample : s.Measured) {
        QVERIFY(sample.MHz > lower && sample.MHz < upper);
        const Complex expected = Oracle::SweepLoad(Rlc80(), sample.MHz).value();
        QVERIFY(std::abs(sample.Ohms - expected) <= 1e-9 * std::abs(expected));
    }
    for (const TBandSample &sample : s.Even) {
        const Complex expected = Oracle::SweepLoad(Rlc80(), sample.MHz).value();
        QVERIFY(std::abs(sample.Ohms - expected) <= 1e-9 * std::abs(expected));
    }
}

void TestBandLoad::badBand_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");

    QTest::newRow("reversed") << 4.0 << 3.5;
    QTest::newRow("no width") << 3.7 << 3.7;
    QTest::newRow("from 0 MHz") << 0.0 << 3.7;
    QTest::newRow("not a number") << std::nan("") << 3.7;
    QTest::newRow("to infinity") << 3.6 << Infinity;
}

void TestBandLoad::badBand()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QCOMPARE(ResolveBandLoad(Rlc80(), lower, upper).Problem, TBandLoadProblem::EmptyBand);
    QCOMPARE(ResolveBandLoad(Complex(50, 0), lower, upper).Problem, TBandLoadProblem::EmptyBand);
}

// Edges far beyond what the boxes allow, whose evenly spaced frequencies are
// not finite and increasing or have no finite wavelength: refused before any
// sample is taken, typed or measured.
void TestBandLoad::unsampledBand_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");

    QTest::newRow("an upper edge of 5.4e306 MHz: the steps overflow") << 1.0 << 5.4e306;
    QTest::newRow("the largest edges") << 1e308 << std::numeric_limits<double>::max();
    QTest::newRow("5e-324 to 1e-323 MHz: the samples repeat") << 5e-324 << 1e-323;
    QTest::newRow("1e-320 to 2e-320 MHz: no finite wavelength") << 1e-320 << 2e-320;
    QTest::newRow("a band one rounding wide") << 1.0 << std::nextafter(1.0, 2.0);
}

void TestBandLoad::unsampledBand()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    TMeasurement wide;
    wide.ReferenceOhms = 50;
    wide.Points = {{lower / 2, {0.2, 0}}, {upper, {0.3, 0.1}}};
    for (const TBandLoadOutcome &outcome :
         {ResolveBandLoad(Complex(100, 20), lower, upper), ResolveBandLoad(wide, lower, upper)}) {
        QCOMPARE(outcome.Problem, TBandLoadProblem::NoFrequencies);
        QVERIFY(outcome.Samples.Even.empty());
        QVERIFY(!ValidBandSamples(outcome.Samples));
    }
}

// Samples that are not a resolved band's, as a damaged caller might hand them
// on: each refused.
void TestBandLoad::damagedSamples_data()
{
    QTest::addColumn<int>("damage");
    QTest::newRow("as resolved") << 0;
    QTest::newRow("an even sample not a number") << 1;
    QTest::newRow("two even samples swapped") << 2;
    QTest::newRow("an even sample at infinity") << 3;
    QTest::newRow("a load that is not finite") << 4;
    QTest::newRow("a measured point outside the band") << 5;
    QTest::newRow("measured points out of order") << 6;
    QTest::newRow("the centre outside the band") << 7;
    QTest::newRow("a sample missing") << 8;
}

void TestBandLoad::damagedSamples()
{
    QFETCH(int, damage);
    TBandSamples s = ResolveBandLoad(Rlc80(), BandLower, BandUpper).Samples;
    QVERIFY(s.Measured.size() > 2);
    switch (damage) {
    case 1:
        s.Even[7].MHz = std::nan("");
        break;
    case 2:
        std::swap(s.Even[7].MHz, s.Even[8].MHz);
        break;
    case 3:
        s.Even[200].MHz = s.UpperMHz = Infinity;
        break;
    case 4:
        s.Even[100].Ohms = {Infinity, 0};
        break;
    case 5:
        s.Measured.back().MHz = 4.2;
        break;
    case 6:
        std::swap(s.Measured[0], s.Measured[1]);
        break;
    case 7:
        s.CentreMHz = 5;
        break;
    case 8:
        s.Even.pop_back();
        break;
    }
    QCOMPARE(ValidBandSamples(s), damage == 0);
}

// Which part of the band the sweep (3.0 to 4.5 MHz) leaves out.
void TestBandLoad::uncoveredBand_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<QList<double>>("uncovered"); // from, to, from, to

    QTest::newRow("below") << 2.9 << 3.6 << QList<double>{2.9, 3.0};
    QTest::newRow("above") << 4.4 << 4.6 << QList<double>{4.5, 4.6};
    QTest::newRow("both sides") << 2.0 << 5.0 << QList<double>{2.0, 3.0, 4.5, 5.0};
    QTest::newRow("all of it, above") << 5.0 << 6.0 << QList<double>{5.0, 6.0};
    QTest::newRow("all of it, below") << 1.0 << 2.0 << QList<double>{1.0, 2.0};
    QTest::newRow("the sweep exactly") << 3.0 << 4.5 << QList<double>{};
    QTest::newRow("a hair inside the tolerance") << 3.0 * (1 - 1e-11) << 4.5 * (1 + 1e-11) << QList<double>{};
}

void TestBandLoad::uncoveredBand()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(QList<double>, uncovered);
    const TBandLoadOutcome outcome = ResolveBandLoad(Rlc80(), lower, upper);
    QCOMPARE(outcome.Problem, uncovered.isEmpty() ? TBandLoadProblem::None : TBandLoadProblem::Uncovered);
    QList<double> found;
    for (const TFrequencyRange &range : outcome.Uncovered)
        found << range.FromMHz << range.ToMHz;
    QCOMPARE(found, uncovered);
    if (!uncovered.isEmpty())
        QVERIFY(outcome.Samples.Even.empty());

    // A sweep with no points covers nothing.
    const TBandLoadOutcome empty = ResolveBandLoad(TMeasurement{}, 3.5, 4.0);
    QCOMPARE(empty.Problem, TBandLoadProblem::Uncovered);
    QCOMPARE(empty.Uncovered.size(), std::size_t(1));
}

// An open circuit (Gamma = 1) in the band names its frequency; outside the
// band it does not matter. A typed load that is not finite has none either.
void TestBandLoad::noFiniteLoad()
{
    TMeasurement open = Rlc80();
    for (TMeasuredPoint &p : open.Points)
        if (std::abs(p.MHz - 3.7) < 1e-9 || std::abs(p.MHz - 3.81) < 1e-9 || std::abs(p.MHz - 3.2) < 1e-9)
            p.Gamma = 1;
    const TBandLoadOutcome inBand = ResolveBandLoad(open, 3.5, 4.0);
    QCOMPARE(inBand.Problem, TBandLoadProblem::NoFiniteLoad);
    QCOMPARE(inBand.AtMHz, 3.7);
    QVERIFY(inBand.Samples.Even.empty());
    QCOMPARE(ResolveBandLoad(open, 3.3, 3.6).Problem, TBandLoadProblem::None);

    const TBandLoadOutcome typed = ResolveBandLoad(Complex(Infinity, 0), 3.5, 4.0);
    QCOMPARE(typed.Problem, TBandLoadProblem::NoFiniteLoad);
    QCOMPARE(typed.AtMHz, 3.5);
}

// Several bands at once: each resolved as one band is and kept in order, or
// the first problem: none chosen, too many, bands that overlap or lie so
// far apart that the highest frequency is over 20 times the lowest band's
// centre, and a band the measurement does not reach, which is named.
void TestBandLoad::severalBands_data()
{
    QTest::addColumn<QList<double>>("edges"); // lower, upper, lower, upper...
    QTest::addColumn<TBandLoadProblem>("problem");
    QTest::addColumn<int>("failed");
    QTest::newRow("80 m") << QList<double>{3.5, 4.0} << TBandLoadProblem::None << 0;
    QTest::newRow("80 m and a band of one's own") << QList<double>{3.5, 3.6, 3.7, 4.2} << TBandLoadProblem::None << 0;
    QTest::newRow("touching") << QList<double>{3.2, 3.5, 3.5, 4.0} << TBandLoadProblem::None << 0;
    QTest::newRow("none") << QList<double>{} << TBandLoadProblem::NoBands << 0;
    QList<double> eleven;
    for (int k = 0; k < 11; ++k)
        eleven << 3.0 + 0.1 * k << 3.05 + 0.1 * k;
    QTest::newRow("eleven") << eleven << TBandLoadProblem::NoBands << 0;
    QTest::newRow("overlapping") << QList<double>{3.5, 3.8, 3.7, 4.0} << TBandLoadProblem::BandsOverlap << 0;
    QTest::newRow("out of order") << QList<double>{3.7, 4.0, 3.0, 3.2} << TBandLoadProblem::BandsOverlap << 0;
    QTest::newRow("not a number") << QList<double>{3.5, qQNaN(), 3.7, 4.0} << TBandLoadProblem::BandsOverlap << 0;
    // 1.0 to 1.1 MHz centres on 1.05: 22 MHz is 21 times that.
    QTest::newRow("too far apart") << QList<double>{1.0, 1.1, 21.9, 22.0} << TBandLoadProblem::BandsApart << 0;
    QTest::newRow("the second not reached")
        << QList<double>{3.5, 3.6, 4.4, 4.6} << TBandLoadProblem::Uncovered << 1;
    QTest::newRow("the first empty") << QList<double>{3.6, 3.6, 3.7, 4.0} << TBandLoadProblem::EmptyBand << 0;
}

void TestBandLoad::severalBands()
{
    QFETCH(QList<double>, edges);
    QFETCH(TBandLoadProblem, problem);
    QFETCH(int, failed);
    std::vector<TFrequencyRange> bands;
    for (qsizetype k = 0; k + 1 < edges.size(); k += 2)
        bands.push_back({edges[k], edges[k + 1]});
    const TBandSetOutcome outcome = ResolveBandSet(&Rlc80(), {}, bands);
    QCOMPARE(outcome.Problem, problem);
    if (problem != TBandLoadProblem::None) {
        QVERIFY(outcome.Set.Bands.empty());
        QVERIFY(!ValidBandSet(outcome.Set));
        QCOMPARE(outcome.FailedBand, std::size_t(failed));
        if (problem == TBandLoadProblem::Uncovered)
            QCOMPARE(outcome.Failed.Uncovered, (std::vector<TFrequencyRange>{{4.5, 4.6}}));
        return;
    }
    QVERIFY(ValidBandSet(outcome.Set));
    QCOMPARE(outcome.Set.Bands.size(), bands.size());
    for (std::size_t b = 0; b < bands.size(); ++b) {
        // Each band as it alone resolves.
        const TBandLoadOutcome alone = ResolveBandLoad(Rlc80(), bands[b].FromMHz, bands[b].ToMHz);
        QCOMPARE(outcome.Set.Bands[b].Even.size(), alone.Samples.Even.size());
        QCOMPARE(outcome.Set.Bands[b].Measured.size(), alone.Samples.Measured.size());
        QCOMPARE(outcome.Set.Bands[b].LowerMHz, bands[b].FromMHz);
    }
    QCOMPARE(outcome.Set.ReferenceMHz(), (bands.front().FromMHz + bands.front().ToMHz) / 2);
    // Reordered, the set is none.
    TBandSet reordered = outcome.Set;
    std::reverse(reordered.Bands.begin(), reordered.Bands.end());
    QCOMPARE(ValidBandSet(reordered), bands.size() == 1);
}

QTEST_APPLESS_MAIN(TestBandLoad)
#include "tst_bandload.moc"
