// The trim of a built match against the tests' own lines: built matches
// written by the tests' own lossy line (tests/support/buildfixtures.h) with
// l2 4.0 cm and l1 1.5 cm long, on 201-point sweeps over the band and a
// quarter of its width either side; their lengths found without noise and
// with seeded noise, the standard errors against the spread of seeded
// repeats, a sweep of another load and one beyond the range refused, the
// range itself, and the cuts against a brute-force grid of every millimetre
// by the tests' own lines. The designs come from the textbook series-section
// formula, never from the program.
#include "calc/build/buildtrim.h"
#include "calc/core/constants.h"
#include "calc/core/frequencies.h"
#include "tests/support/bandfixtures.h"
#include "tests/support/buildfixtures.h"
#include "tests/support/designfixtures.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numeric>
#include <vector>

using namespace BandFixtures;
using BuildFixtures::BuiltSweep;
using BuildFixtures::Matched;
using BuildFixtures::TBuiltSweep;
using BuildFixtures::TLengths;

namespace {

constexpr double Millimetre = 0.001;
// How much longer than designed the tests build each section.
constexpr double L2Long = 0.040, L1Long = 0.015;

// Cables of the tests' own, with loss figures of the size of RG-213's and
// RG-11's, or none.
Oracle::TLossyCable Z0Cable(bool lossy)
{
    return lossy ? Oracle::TLossyCable{50, 0.66, 0.20, 0.002} : Oracle::TLossyCable{50, 0.66, 0, 0};
}

Oracle::TLossyCable Z1Cable(bool lossy)
{
    return lossy ? Oracle::TLossyCable{75, 0.66, 0.18, 0.0006} : Oracle::TLossyCable{75, 0.66, 0, 0};
}

// A design of the tests: a band, the cables, the load (typed, or a
// measurement of a series RLC circuit across the band and beyond), and the
// lengths of one solution at the band's centre for the load there.
struct TCase {
    double Lower = 7.0, Upper = 7.3;
    bool Lossy = true;
    bool Measured = false;
    Complex Typed{100, 15};
    int Solution = 1;
    // Where set: sections of 1.0 and 1.6 wavelengths at the band's centre
    // in place of the formula's.
    bool Long = false;
};

struct TBuilt {
    TCase Case;
    Oracle::TLossyCable Z0, Z1;
    TMeasurement Load; // where measured
    TTrimDesign Design;
    TLengths Designed;

    Complex LoadAt(double mhz) const { return Case.Measured ? Oracle::SweepLoad(Load, mhz).value() : Case.Typed; }
    // The band and a quarter of its width either side.
    double SpanFrom() const { return Case.Lower - 0.25 * (Case.Upper - Case.Lower); }
    double SpanTo() const { return Case.Upper + 0.25 * (Case.Upper - Case.Lower); }
};

TBuilt Built(const TCase &c)
{
    TBuilt b;
    b.Case = c;
    b.Z0 = Z0Cable(c.Lossy);
    b.Z1 = Z1Cable(c.Lossy);
    const double centre = (c.Lower + c.Upper) / 2;
    if (c.Measured) {
        const double width = c.Upper - c.Lower;
        b.Load = DesignFixtures::Sweep(c.Lower - width, c.Upper + width, 121, 50, [centre](double f) {
            return BandFixtures::SeriesRlc(f, 90, 4, centre);
        });
    }
    b.Designed = c.Long ? TLengths{Oracle::Lambda(centre) * 0.66, 1.6 * Oracle::Lambda(centre) * 0.66}
                        : Matched(b.LoadAt(centre), 50, 75, 0.66, 0.66, centre, c.Solution);
    b.Design.Lines = {LineOf(b.Z0), LineOf(b.Z1)};
    b.Design.Metres = {b.Designed.L2, b.Designed.L1};
    b.Design.Load = {c.Measured ? &b.Load : nullptr, c.Typed};
    b.Design.Bands = {{c.Lower, c.Upper}};
    return b;
}

// The sweep of the match built l2Long and l1Long off its design.
TMeasurement SweepOf(const TBuilt &b, double l2Long, double l1Long, TBuiltSweep plan = {})
{
    plan.FromMHz = b.SpanFrom();
    plan.ToMHz = b.SpanTo();
    return BuiltSweep(b.Z0, b.Z1, b.Designed.L2 + l2Long, b.Designed.L1 + l1Long,
                      [&b](double f) { return b.LoadAt(f); }, plan);
}

// Each length's range by its rule: the larger of 20 cm and 5 % either way,
// at most an eighth of a wavelength in its line at the band's upper edge.
TLengthRange RuleRange(double metres, double vf, double upper)
{
    const double half = std::min(std::max(0.20, 0.05 * metres), Oracle::Lambda(upper) * vf / 8);
    return {std::max(0.0, metres - half), metres + half};
}

// The worst SWR over the samples by the tests' own lines.
double OracleWorst(const std::vector<TBandSample> &samples, const TBuilt &b, double l2, double l1)
{
    double worst = 0;
    for (const TBandSample &s : samples)
        worst = std::max(worst, OracleLossyMatch(b.Z0, b.Z1, l2, l1, s.Ohms, s.MHz).Swr);
    return worst;
}

// The band's samples for the advice: fewer than the window takes, so that
// every millimetre of the range can be tried below.
std::vector<TBandSample> AdviceSamples(const TBuilt &b, int count = 25)
{
    std::vector<TBandSample> samples;
    for (const double f : EvenlySpaced(b.Case.Lower, b.Case.Upper, count))
        samples.push_back({f, b.LoadAt(f)});
    return samples;
}

// Every pair of cuts in millimetres from 0 to most2 and most1 (the cut of a
// section held at 0 where its most is 0) by the tests' own lines, the
// lengths l2 and l1 before them: the lowest worst SWR, and the least cut
// among the pairs that give it.
struct TBrute {
    int Cut2 = 0, Cut1 = 0;
    double Worst = Infinity;
};

TBrute BruteForce(const std::vector<TBandSample> &samples, const TBuilt &b, double l2, double l1, int most2, int most1)
{
    // Each sample's wave at the junction for every l1, and the Z1 section's
    // matrix for every l2, so that each pair costs a few products.
    const std::size_t n = samples.size();
    std::vector<Complex> jv(n * std::size_t(most1 + 1)), ji(jv.size());
    for (int c = 0; c <= most1; ++c)
        for (std::size_t s = 0; s < n; ++s) {
            Complex v = samples[s].Ohms, i = 1;
            ThroughCable(v, i, b.Z0, l1 - c * Millimetre, samples[s].MHz);
            jv[std::size_t(c) * n + s] = v;
            ji[std::size_t(c) * n + s] = i;
        }
    struct TMatrix {
        Complex Cosh, ZSinh, SinhOverZ;
    };
    std::vector<TMatrix> m(n * std::size_t(most2 + 1));
    for (int c = 0; c <= most2; ++c)
        for (std::size_t s = 0; s < n; ++s) {
            const Oracle::TPerMetre line = Oracle::PerMetre(b.Z1, samples[s].MHz);
            const Complex gl = line.Gamma * (l2 - c * Millimetre);
            m[std::size_t(c) * n + s] = {std::cosh(gl), line.Zc * std::sinh(gl), std::sinh(gl) / line.Zc};
        }
    TBrute best;
    for (int c2 = 0; c2 <= most2; ++c2)
        for (int c1 = 0; c1 <= most1; ++c1) {
            double worst = 0;
            for (std::size_t s = 0; s < n && worst <= best.Worst; ++s) {
                const TMatrix &a = m[std::size_t(c2) * n + s];
                const Complex v = jv[std::size_t(c1) * n + s], i = ji[std::size_t(c1) * n + s];
                const Complex z = (a.Cosh * v + a.ZSinh * i) / (a.SinhOverZ * v + a.Cosh * i);
                worst = std::max(worst, Oracle::Swr(Oracle::ReflectionSize(z, b.Z0.Ohms)));
            }
            if (worst < best.Worst || (worst == best.Worst && c2 + c1 < best.Cut2 + best.Cut1))
                best = {c2, c1, worst};
        }
    return best;
}

// A fit as the advice takes it: the lengths as built, their ranges by the
// rule and their standard errors.
TTrimFit FitOf(const TBuilt &b, double l2, double l1, double error2, double error1)
{
    TTrimFit fit;
    fit.Refusal = TTrimRefusal::None;
    fit.Rms = 0;
    fit.Metres = {l2, l1};
    fit.StandardError = {error2, error1};
    fit.Range = {RuleRange(b.Designed.L2, 0.66, b.Case.Upper), RuleRange(b.Designed.L1, 0.66, b.Case.Upper)};
    return fit;
}

int MostMillimetres(double metres, const TLengthRange &range)
{
    return int(std::floor((metres - range.Lowest) / Millimetre + 1e-9));
}

int Millimetres(double metres)
{
    return int(std::lround(metres / Millimetre));
}

// The cuts chosen give the brute force's lowest worst SWR. A valley of
// near-equal cuts is lined with lattice points a hair apart (its floor,
// sampled at every millimetre, moves by up to some 2e-4 in the SWR from one
// to the next), so the choice is held to within 5e-4 of the lowest, a
// twentieth of the advice's last digit: a wrong valley is far more.
void ExpectBest(const std::vector<TBandSample> &samples, const TBuilt &b, const TSectionPair &before,
                const TTrimChoice &choice, const TBrute &brute)
{
    const double after = OracleWorst(samples, b, before[0] - choice.CutMetres[0], before[1] - choice.CutMetres[1]);
    QVERIFY2(std::abs(choice.WorstAfter - after) < 1e-9, qPrintable(QString::number(after, 'f', 9)));
    QVERIFY2(after >= brute.Worst - 1e-9 && after <= brute.Worst + 5e-4,
             qPrintable(QStringLiteral("cut %1 and %2 mm: %3; the best, %4 and %5 mm: %6")
                            .arg(Millimetres(choice.CutMetres[0]))
                            .arg(Millimetres(choice.CutMetres[1]))
                            .arg(after, 0, 'f', 6)
                            .arg(brute.Cut2)
                            .arg(brute.Cut1)
                            .arg(brute.Worst, 0, 'f', 6)));
    for (const double cut : choice.CutMetres)
        QCOMPARE(cut, Millimetres(cut) * Millimetre);
}

} // namespace

Q_DECLARE_METATYPE(TCase)

class TestBuildTrim : public QObject {
    Q_OBJECT

private slots:
    void rangeOfEachLength_data();
    void rangeOfEachLength();
    void lengthsWithoutNoise_data();
    void lengthsWithoutNoise();
    void noiseAndItsStandardErrors();
    void refused_data();
    void refused();
    void partOfTheBand();
    void severalBands();
    void hostileSweeps_data();
    void hostileSweeps();
    void cutsAgainstEveryMillimetre_data();
    void cutsAgainstEveryMillimetre();
    void sectionShort_data();
    void sectionShort();
    void noAdviceWithoutAFit();
};

// The larger of 20 cm and 5 %, never more than an eighth of a wavelength at
// the band's upper edge, never below nothing.
void TestBuildTrim::rangeOfEachLength_data()
{
    QTest::addColumn<double>("metres");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");

    // An eighth of a wavelength at 7.3 MHz in a line of 0.66: 3.388 m.
    QTest::newRow("short: 20 cm") << 1.0 << 7.3 << 0.80 << 1.20;
    QTest::newRow("5 % of 10 m") << 10.0 << 7.3 << 9.5 << 10.5;
    QTest::newRow("5 % of 4 m is 20 cm") << 4.0 << 7.3 << 3.8 << 4.2;
    QTest::newRow("an eighth of a wave at 7.3 MHz")
        << 80.0 << 7.3 << 80 - Oracle::Lambda(7.3) * 0.66 / 8 << 80 + Oracle::Lambda(7.3) * 0.66 / 8;
    QTest::newRow("none shorter than nothing") << 0.05 << 7.3 << 0.0 << 0.25;
}

void TestBuildTrim::rangeOfEachLength()
{
    QFETCH(double, metres);
    QFETCH(double, upper);
    QFETCH(double, lowest);
    QFETCH(double, highest);

    TTrimDesign design;
    design.Lines = {LineOf(Z0Cable(false)), LineOf(Z1Cable(false))};
    design.Metres = {metres, metres};
    design.Bands = {{upper - 0.3, upper}};
    const std::array<TLengthRange, 2> ranges = TrimRanges(design);
    for (const TLengthRange &range : ranges) {
        QVERIFY2(std::abs(range.Lowest - lowest) < 1e-12, qPrintable(QString::number(range.Lowest, 'f', 6)));
        QVERIFY2(std::abs(range.Highest - highest) < 1e-12, qPrintable(QString::number(range.Highest, 'f', 6)));
    }
}

// Without noise the lengths come back within 0.1 mm, lossy and lossless,
// for a typed and a measured load, short and long sections.
void TestBuildTrim::lengthsWithoutNoise_data()
{
    QTest::addColumn<TCase>("design");
    QTest::addColumn<double>("reference"); // the analyser's, in ohms

    QTest::newRow("40 m, typed, lossy") << TCase{} << 50.0;
    QTest::newRow("40 m, typed, lossless") << TCase{.Lossy = false} << 50.0;
    QTest::newRow("40 m, measured, lossy") << TCase{.Measured = true} << 50.0;
    QTest::newRow("40 m, measured, lossless") << TCase{.Lossy = false, .Measured = true} << 50.0;
    QTest::newRow("80 m, solution 2: long sections")
        << TCase{.Lower = 3.5, .Upper = 4.0, .Typed = {100, 15}, .Solution = 2} << 50.0;
    QTest::newRow("10 m, solution 2") << TCase{.Lower = 28.0, .Upper = 29.7, .Typed = {30, -10}, .Solution = 2} << 50.0;
    // Across the span such a design has minima a half wave apart in either
    // length; the range holds one.
    QTest::newRow("80 m, 1.0 and 1.6 wavelengths") << TCase{.Lower = 3.5, .Upper = 4.0, .Long = true} << 50.0;
    QTest::newRow("80 m, 1.0 and 1.6 wavelengths, measured")
        << TCase{.Lower = 3.5, .Upper = 4.0, .Measured = true, .Long = true} << 50.0;
    QTest::newRow("a 75 ohm analyser") << TCase{} << 75.0;
    QTest::newRow("a 75 ohm analyser, measured load") << TCase{.Measured = true} << 75.0;
}

void TestBuildTrim::lengthsWithoutNoise()
{
    QFETCH(TCase, design);
    QFETCH(double, reference);

    const TBuilt b = Built(design);
    const TTrimFit fit = FitBuiltMatch(b.Design, SweepOf(b, L2Long, L1Long, {.ReferenceOhms = reference}));
    QCOMPARE(fit.Refusal, TTrimRefusal::None);
    QCOMPARE(fit.Points, std::size_t(201));
    QVERIFY(fit.Missing.empty());
    QVERIFY(fit.Fits());
    const double errors[2] = {fit.Metres[0] - (b.Designed.L2 + L2Long), fit.Metres[1] - (b.Designed.L1 + L1Long)};
    for (const double error : errors)
        QVERIFY2(std::abs(error) < 0.1 * Millimetre, qPrintable(QStringLiteral("%1 mm off").arg(error * 1000)));
    QVERIFY2(fit.Rms < 1e-6, qPrintable(QString::number(fit.Rms)));
    QCOMPARE(fit.Span.FromMHz, b.SpanFrom());
    QCOMPARE(fit.Span.ToMHz, b.SpanTo());
}

// With noise of 0.002 in each part of Gamma: each length within three of
// its standard errors, and the standard errors within 20 % of the spread
// of 200 seeded repeats. (The spread of n samples is itself known to about
// 1 / sqrt(2 (n - 1)), 5 % for 200: a 20 % test of it holds by a wide
// margin when the errors are right and fails when they are not.)
void TestBuildTrim::noiseAndItsStandardErrors()
{
    const TBuilt b = Built(TCase{});
    const double truth[2] = {b.Designed.L2 + L2Long, b.Designed.L1 + L1Long};
    // The clean sweep once; each repeat adds its own noise to it.
    const TMeasurement clean = SweepOf(b, L2Long, L1Long);
    constexpr int repeats = 200;
    double sum[2] = {0, 0}, sumSquares[2] = {0, 0}, reported[2] = {0, 0};
    for (int r = 0; r < repeats; ++r) {
        TMeasurement noisy = clean;
        Oracle::TNoise noise(std::uint32_t(1000 + r));
        for (TMeasuredPoint &p : noisy.Points) {
            const double re = noise.Next(), im = noise.Next();
            p.Gamma += 0.002 * Complex(re, im);
        }
        const TTrimFit fit = FitBuiltMatch(b.Design, noisy);
        QCOMPARE(fit.Refusal, TTrimRefusal::None);
        for (std::size_t i = 0; i < 2; ++i) {
            const double error = fit.Metres[i] - truth[i];
            QVERIFY(std::isfinite(fit.StandardError[i]) && fit.StandardError[i] > 0);
            if (r == 0)
                QVERIFY2(std::abs(error) <= 3 * fit.StandardError[i],
                         qPrintable(QStringLiteral("%1 mm off, standard error %2 mm")
                                        .arg(error * 1000)
                                        .arg(fit.StandardError[i] * 1000)));
            sum[i] += error;
            sumSquares[i] += error * error;
            reported[i] += fit.StandardError[i] / repeats;
        }
        // The rms of uniform noise of 0.002 in each part: 0.002 sqrt(2/3).
        QVERIFY2(std::abs(fit.Rms / (0.002 * std::sqrt(2.0 / 3)) - 1) < 0.15, qPrintable(QString::number(fit.Rms)));
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const double mean = sum[i] / repeats;
        const double spread = std::sqrt((sumSquares[i] - repeats * mean * mean) / (repeats - 1));
        QVERIFY2(std::abs(reported[i] / spread - 1) <= 0.2,
                 qPrintable(QStringLiteral("section %1: standard error %2 mm, spread %3 mm")
                                .arg(i)
                                .arg(reported[i] * 1000)
                                .arg(spread * 1000)));
    }
}

// A sweep of another load does not fit (and no advice comes of it); a
// match built beyond the range is refused on its edge; too few points.
void TestBuildTrim::refused_data()
{
    QTest::addColumn<int>("kind"); // 0 another load, 1 l2 beyond the range, 2 l1 short beyond it, 3 four points
    QTest::addColumn<int>("refusal"); // -1: any
    QTest::addColumn<bool>("edge2");
    QTest::addColumn<bool>("edge1");

    // (The best fit of another load may lie inside the range or on its edge.)
    QTest::newRow("another load") << 0 << -1 << false << false;
    QTest::newRow("l2 beyond its range") << 1 << int(TTrimRefusal::OnEdge) << true << false;
    QTest::newRow("l1 short beyond its range") << 2 << int(TTrimRefusal::OnEdge) << false << true;
    QTest::newRow("four points") << 3 << int(TTrimRefusal::TooFewPoints) << false << false;
}

void TestBuildTrim::refused()
{
    QFETCH(int, kind);
    QFETCH(int, refusal);
    QFETCH(bool, edge2);
    QFETCH(bool, edge1);

    const TBuilt b = Built(TCase{});
    const TLengthRange r2 = RuleRange(b.Designed.L2, 0.66, 7.3), r1 = RuleRange(b.Designed.L1, 0.66, 7.3);
    TMeasurement sweep;
    if (kind == 0) {
        TBuiltSweep plan;
        plan.FromMHz = b.SpanFrom();
        plan.ToMHz = b.SpanTo();
        sweep = BuiltSweep(b.Z0, b.Z1, b.Designed.L2, b.Designed.L1, [](double) { return Complex(25, -40); }, plan);
    } else if (kind == 1) {
        sweep = SweepOf(b, (r2.Highest - b.Designed.L2) + 0.10, L1Long);
    } else if (kind == 2) {
        sweep = SweepOf(b, L2Long, -(b.Designed.L1 - r1.Lowest) - 0.08);
    } else {
        sweep = SweepOf(b, L2Long, L1Long, {.Points = 4});
    }
    const TTrimFit fit = FitBuiltMatch(b.Design, sweep);
    if (refusal >= 0) {
        QCOMPARE(int(fit.Refusal), refusal);
        QCOMPARE(fit.OnEdgeOf[0], edge2);
        QCOMPARE(fit.OnEdgeOf[1], edge1);
    }
    QVERIFY(!fit.Fits());
    if (kind == 0)
        QVERIFY2(fit.Rms > BuildTuning::TrimMisfitRms, qPrintable(QString::number(fit.Rms)));
    if (kind == 1)
        QCOMPARE(fit.Metres[0], r2.Highest);
    if (kind == 2)
        QCOMPARE(fit.Metres[1], r1.Lowest);
    if (kind == 3)
        QCOMPARE(fit.Points, std::size_t(4));
    QVERIFY(!AdviseTrim(AdviceSamples(b), b.Design, fit, 0.01));
}

// A sweep that covers part of the band: fitted on what it covers, and the
// parts missing named; one that lies wholly beside the band, in the quarter
// of its width below or above it, misses the whole band.
void TestBuildTrim::partOfTheBand()
{
    const TBuilt b = Built(TCase{});
    const auto sweepOf = [&b](double from, double to, int points) {
        TBuiltSweep plan;
        plan.FromMHz = from;
        plan.ToMHz = to;
        plan.Points = points;
        return BuiltSweep(b.Z0, b.Z1, b.Designed.L2 + L2Long, b.Designed.L1 + L1Long,
                          [&b](double f) { return b.LoadAt(f); }, plan);
    };
    for (const auto &[from, to] : {std::pair{6.93, 6.99}, {7.31, 7.37}}) {
        const TTrimFit beside = FitBuiltMatch(b.Design, sweepOf(from, to, 13));
        QCOMPARE(beside.Refusal, TTrimRefusal::None);
        QCOMPARE(beside.Missing, (std::vector<TFrequencyRange>{{7.0, 7.3}}));
    }

    const TMeasurement sweep = sweepOf(7.1, 7.25, 31);
    const TTrimFit fit = FitBuiltMatch(b.Design, sweep);
    QCOMPARE(fit.Refusal, TTrimRefusal::None);
    QCOMPARE(fit.Points, std::size_t(31));
    QCOMPARE(fit.Missing.size(), std::size_t(2));
    const TFrequencyRange missing[2] = {{7.0, 7.1}, {7.25, 7.3}};
    for (std::size_t k = 0; k < 2; ++k) {
        QVERIFY(std::abs(fit.Missing[k].FromMHz - missing[k].FromMHz) < 1e-12);
        QVERIFY(std::abs(fit.Missing[k].ToMHz - missing[k].ToMHz) < 1e-12);
    }
    QVERIFY(std::abs(fit.Metres[0] - (b.Designed.L2 + L2Long)) < 0.1 * Millimetre);
    QVERIFY(std::abs(fit.Metres[1] - (b.Designed.L1 + L1Long)) < 0.1 * Millimetre);
}

// A design for 40 m and 20 m: the points fitted are those of each band and
// a quarter of its width either side, not those between; a sweep of 40 m
// alone fits on 40 m and names 20 m as missing.
void TestBuildTrim::severalBands()
{
    TBuilt b = Built(TCase{});
    b.Design.Bands = {{7.0, 7.3}, {14.0, 14.35}};
    const auto sweep = [&b](double from, double to, int points) {
        TBuiltSweep plan;
        plan.FromMHz = from;
        plan.ToMHz = to;
        plan.Points = points;
        return BuiltSweep(b.Z0, b.Z1, b.Designed.L2 + L2Long, b.Designed.L1 + L1Long,
                          [&b](double f) { return b.LoadAt(f); }, plan);
    };
    // Every 50 kHz from 6.5 to 14.85 MHz: 9 of them in 40 m's span (6.925 to
    // 7.375: 6.95 to 7.35), 10 in 20 m's (13.9125 to 14.4375: 13.95 to 14.40).
    const TTrimFit both = FitBuiltMatch(b.Design, sweep(6.5, 14.85, 168));
    QCOMPARE(both.Refusal, TTrimRefusal::None);
    QCOMPARE(both.Points, std::size_t(9 + 10));
    QVERIFY(both.Missing.empty());
    QVERIFY(std::abs(both.Span.FromMHz - 6.925) < 1e-12 && std::abs(both.Span.ToMHz - 14.4375) < 1e-12);
    QVERIFY(std::abs(both.Metres[0] - (b.Designed.L2 + L2Long)) < 0.1 * Millimetre);
    QVERIFY(std::abs(both.Metres[1] - (b.Designed.L1 + L1Long)) < 0.1 * Millimetre);

    const TTrimFit low = FitBuiltMatch(b.Design, sweep(6.9, 7.4, 51));
    QCOMPARE(low.Refusal, TTrimRefusal::None);
    QCOMPARE(low.Missing, (std::vector<TFrequencyRange>{{14.0, 14.35}}));
    QVERIFY(std::abs(low.Metres[0] - (b.Designed.L2 + L2Long)) < 0.1 * Millimetre);
}

// Points the fit cannot use are left out, and a sweep of nothing usable or
// with no reference is refused; nothing comes out as NaN, and a long sweep
// is fitted quickly.
void TestBuildTrim::hostileSweeps_data()
{
    // 0 NaN points, 1 no reference, 2 empty, 3 all outside, 4 100,001
    // points, 5 an open circuit everywhere
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("refusal"); // -1: any

    QTest::newRow("points of NaN among them") << 0 << int(TTrimRefusal::None);
    QTest::newRow("a reference of 0 ohms") << 1 << int(TTrimRefusal::NoDesign);
    QTest::newRow("no points") << 2 << int(TTrimRefusal::TooFewPoints);
    QTest::newRow("all outside the span") << 3 << int(TTrimRefusal::TooFewPoints);
    QTest::newRow("100,001 points") << 4 << int(TTrimRefusal::None);
    QTest::newRow("open circuit everywhere") << 5 << -1;
}

void TestBuildTrim::hostileSweeps()
{
    QFETCH(int, kind);
    QFETCH(int, refusal);

    const TBuilt b = Built(TCase{});
    TMeasurement sweep = SweepOf(b, L2Long, L1Long, {.Points = kind == 4 ? 100001 : 201});
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    if (kind == 0)
        for (std::size_t k = 0; k < sweep.Points.size(); k += 10)
            sweep.Points[k].Gamma = {nan, 0};
    if (kind == 1)
        sweep.ReferenceOhms = 0;
    if (kind == 2)
        sweep.Points.clear();
    if (kind == 3)
        for (TMeasuredPoint &p : sweep.Points)
            p.MHz += 10;
    if (kind == 5)
        for (TMeasuredPoint &p : sweep.Points)
            p.Gamma = 1;
    QElapsedTimer timer;
    timer.start();
    const TTrimFit fit = FitBuiltMatch(b.Design, sweep);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    if (refusal >= 0)
        QCOMPARE(int(fit.Refusal), refusal);
    for (const double value : {fit.Metres[0], fit.Metres[1], fit.Rms, fit.StandardError[0], fit.StandardError[1]})
        QVERIFY(!std::isnan(value));
    if (kind == 0 || kind == 4) {
        QVERIFY(fit.Fits());
        QVERIFY(fit.Points <= std::size_t(BuildTuning::TrimMostPoints));
        QVERIFY(std::abs(fit.Metres[0] - (b.Designed.L2 + L2Long)) < 0.1 * Millimetre);
    }
    if (kind == 5)
        QVERIFY(!fit.Fits());
}

// The best cuts, to the millimetre, against every pair of cuts over the
// fit's range by the tests' own lines. A cut under twice its standard error
// is left, and the other is then the best alone; a cut over 20 cm is made
// in two steps.
void TestBuildTrim::cutsAgainstEveryMillimetre_data()
{
    QTest::addColumn<TCase>("design");
    QTest::addColumn<double>("l2Long");
    QTest::addColumn<double>("l1Long");
    QTest::addColumn<double>("error2"); // the standard errors of the fit
    QTest::addColumn<double>("error1");
    QTest::addColumn<bool>("left2"); // the cut the errors leave out
    QTest::addColumn<bool>("left1");

    // Each section built longer than the fit's own case, so that there is
    // something to cut: the design, made for one frequency, is at its
    // best across the band a little long.
    const double long2 = 0.15, long1 = 0.18, told = 0.0002, untold = 1.0;
    QTest::newRow("both long, lossy") << TCase{} << long2 << long1 << told << told << false << false;
    QTest::newRow("both long, lossless") << TCase{.Lossy = false} << long2 << long1 << 0.0 << 0.0 << false << false;
    QTest::newRow("both long, measured load") << TCase{.Measured = true} << long2 << long1 << told << told << false
                                              << false;
    QTest::newRow("l1's cut under twice its error") << TCase{} << long2 << long1 << told << untold << false << true;
    QTest::newRow("l2's cut under twice its error") << TCase{} << long2 << long1 << untold << told << true << false;
    QTest::newRow("neither told") << TCase{} << long2 << long1 << Infinity << Infinity << true << true;
    QTest::newRow("as designed") << TCase{} << 0.0 << 0.0 << told << told << false << false;
    QTest::newRow("the fit's own case") << TCase{} << L2Long << L1Long << told << told << false << false;
    QTest::newRow("over 20 cm: two steps") << TCase{.Lower = 3.5, .Upper = 4.0, .Solution = 2} << 0.35 << 0.0
                                          << told << untold << false << true;
}

void TestBuildTrim::cutsAgainstEveryMillimetre()
{
    QFETCH(TCase, design);
    QFETCH(double, l2Long);
    QFETCH(double, l1Long);
    QFETCH(double, error2);
    QFETCH(double, error1);
    QFETCH(bool, left2);
    QFETCH(bool, left1);

    const TBuilt b = Built(design);
    const double l2 = b.Designed.L2 + l2Long, l1 = b.Designed.L1 + l1Long;
    const TTrimFit fit = FitOf(b, l2, l1, error2, error1);
    const std::vector<TBandSample> samples = AdviceSamples(b);
    const std::optional<TTrimAdvice> advice = AdviseTrim(samples, b.Design, fit, 0.01);
    QVERIFY(advice);
    QVERIFY(!advice->Lengthened);
    QCOMPARE(advice->ShortMetres, (TSectionPair{0, 0}));

    const TBrute brute = BruteForce(samples, b, l2, l1, left2 ? 0 : MostMillimetres(l2, fit.Range[0]),
                                    left1 ? 0 : MostMillimetres(l1, fit.Range[1]));
    const TTrimChoice &choice = advice->AsItIs;
    ExpectBest(samples, b, {l2, l1}, choice, brute);
    if (left2)
        QCOMPARE(choice.CutMetres[0], 0.0);
    if (left1)
        QCOMPARE(choice.CutMetres[1], 0.0);
    QVERIFY(std::abs(choice.WorstBefore - OracleWorst(samples, b, l2, l1)) < 1e-9);
    QVERIFY(choice.WorstAfter <= choice.WorstBefore);
    QCOMPARE(choice.Metres[0], l2 - choice.CutMetres[0]);
    QCOMPARE(choice.Metres[1], l1 - choice.CutMetres[1]);
    // A cut advised is at least twice its standard error.
    for (std::size_t i = 0; i < 2; ++i) {
        if (choice.CutMetres[i] > 0)
            QVERIFY(choice.CutMetres[i] >= 2 * fit.StandardError[i]);
        const int first = choice.CutMetres[i] > 0.2 + 1e-9 ? Millimetres(choice.CutMetres[i]) / 2 : 0;
        QCOMPARE(Millimetres(choice.FirstStepMetres[i]), first);
    }
    if (l2Long > 0.2)
        QVERIFY(choice.FirstStepMetres[0] > 0);
}

// A section short by more than the cut tolerance: the best cut with it as
// it is, and lengthened back by the difference.
void TestBuildTrim::sectionShort_data()
{
    QTest::addColumn<double>("l2Long");
    QTest::addColumn<double>("l1Long");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<bool>("short2");
    QTest::addColumn<bool>("short1");

    QTest::newRow("l1 3 cm short") << L2Long << -0.03 << 0.01 << false << true;
    QTest::newRow("l2 2 cm short") << -0.02 << L1Long << 0.01 << true << false;
    QTest::newRow("both short") << -0.02 << -0.03 << 0.01 << true << true;
    QTest::newRow("l1 short within the tolerance") << L2Long << -0.008 << 0.01 << false << false;
}

void TestBuildTrim::sectionShort()
{
    QFETCH(double, l2Long);
    QFETCH(double, l1Long);
    QFETCH(double, tolerance);
    QFETCH(bool, short2);
    QFETCH(bool, short1);

    const TBuilt b = Built(TCase{});
    const double l2 = b.Designed.L2 + l2Long, l1 = b.Designed.L1 + l1Long;
    const TTrimFit fit = FitOf(b, l2, l1, 0.0002, 0.0002);
    const std::vector<TBandSample> samples = AdviceSamples(b);
    const std::optional<TTrimAdvice> advice = AdviseTrim(samples, b.Design, fit, tolerance);
    QVERIFY(advice);
    QCOMPARE(advice->ShortMetres[0] > 0, short2);
    QCOMPARE(advice->ShortMetres[1] > 0, short1);
    if (short2)
        QVERIFY(std::abs(advice->ShortMetres[0] + l2Long) < 1e-12);
    if (short1)
        QVERIFY(std::abs(advice->ShortMetres[1] + l1Long) < 1e-12);
    QCOMPARE(advice->Lengthened.has_value(), short2 || short1);
    const double before = OracleWorst(samples, b, l2, l1);

    // As it is: a short section is not cut.
    const int most2 = MostMillimetres(l2, fit.Range[0]), most1 = MostMillimetres(l1, fit.Range[1]);
    const TBrute asItIs = BruteForce(samples, b, l2, l1, short2 ? 0 : most2, short1 ? 0 : most1);
    ExpectBest(samples, b, {l2, l1}, advice->AsItIs, asItIs);
    if (short2)
        QCOMPARE(advice->AsItIs.CutMetres[0], 0.0);
    if (short1)
        QCOMPARE(advice->AsItIs.CutMetres[1], 0.0);
    QVERIFY(std::abs(advice->AsItIs.WorstBefore - before) < 1e-9);
    if (!advice->Lengthened)
        return;
    // Lengthened back: each short section as designed, the others cut.
    const TTrimChoice &lengthened = *advice->Lengthened;
    const double at2 = short2 ? b.Designed.L2 : l2, at1 = short1 ? b.Designed.L1 : l1;
    const TBrute brute = BruteForce(samples, b, at2, at1, short2 ? 0 : most2, short1 ? 0 : most1);
    QCOMPARE(lengthened.LengthenMetres, advice->ShortMetres);
    ExpectBest(samples, b, {at2, at1}, lengthened, brute);
    QVERIFY(std::abs(lengthened.WorstBefore - before) < 1e-9);
    QVERIFY(std::abs(lengthened.Metres[0] - (at2 - lengthened.CutMetres[0])) < 1e-12);
    QVERIFY(std::abs(lengthened.Metres[1] - (at1 - lengthened.CutMetres[1])) < 1e-12);
}

// No advice from a fit that does not explain the sweep, or from none.
void TestBuildTrim::noAdviceWithoutAFit()
{
    const TBuilt b = Built(TCase{});
    TTrimFit fit = FitOf(b, b.Designed.L2, b.Designed.L1, 0.001, 0.001);
    fit.Rms = 0.0501;
    QVERIFY(!AdviseTrim(AdviceSamples(b), b.Design, fit, 0.01));
    fit.Rms = 0.0499;
    QVERIFY(AdviseTrim(AdviceSamples(b), b.Design, fit, 0.01));
    QVERIFY(!AdviseTrim({}, b.Design, fit, 0.01));
    fit.Refusal = TTrimRefusal::OnEdge;
    QVERIFY(!AdviseTrim(AdviceSamples(b), b.Design, fit, 0.01));
}

QTEST_APPLESS_MAIN(TestBuildTrim)
#include "tst_buildtrim.moc"
