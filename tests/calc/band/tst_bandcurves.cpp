// A pair of lengths across the span around a band: the frequencies drawn,
// and the SWR by the tests' own lossless and lossy lines.
#include "calc/band/bandcurves.h"
#include "tests/support/bandfixtures.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <optional>
#include <vector>

using namespace BandFixtures;

class TestBandCurves : public QObject {
    Q_OBJECT

private slots:
    void curveFrequencies();
    void severalBandsFrequencies();
    void bandCurve();
};

// The curve's frequencies: evenly spaced with both ends, and the measured
// points and the design frequency strictly inside that are none of those.
void TestBandCurves::curveFrequencies()
{
    TMeasurement m;
    for (const double f : {9.95, 10.05, 10.1, 10.1000000001, 10.97, 11.0, 11.5})
        m.Points.push_back({f, {0.1, 0}});
    const std::vector<double> f = CurveFrequencies({10, 11}, 11, &m, 10.45);
    const std::vector<double> expected{10.0, 10.05, 10.1, 10.2, 10.3, 10.4, 10.45,
                                       10.5, 10.6, 10.7, 10.8, 10.9, 10.97, 11.0};
    QCOMPARE(f.size(), expected.size());
    for (std::size_t k = 0; k < f.size(); ++k)
        QVERIFY2(std::abs(f[k] - expected[k]) < 1e-12, qPrintable(QString::number(f[k], 'g', 17)));

    QCOMPARE(CurveFrequencies({10, 11}, 201).size(), std::size_t(201));
    QCOMPARE(CurveFrequencies({10, 11}, 201, nullptr, 10.5).size(), std::size_t(201)); // one of them
    QCOMPARE(CurveFrequencies({10, 11}, 201, nullptr, 12).size(), std::size_t(201));   // outside
    QVERIFY(CurveFrequencies({11, 10}, 201).empty());
}

// Across several bands each band has its own 201 evenly spaced frequencies
// besides the span's, once each and in increasing order: 60 m's 16 kHz
// holds one or two of the span's (10 kHz apart) and its own 201; a band of
// damaged edges adds none; and a typed load's matched input takes them all.
void TestBandCurves::severalBandsFrequencies()
{
    const TFrequencyRange span{5.347, 7.375};
    const std::vector<TFrequencyRange> bands{{5.351, 5.367}, {7.0, 7.3}};
    const std::vector<double> f = BandsCurveFrequencies(span, bands);
    QVERIFY(std::adjacent_find(f.begin(), f.end(), [](double a, double b) { return !(a < b); }) == f.end());
    QCOMPARE(f.front(), span.FromMHz);
    QCOMPARE(f.back(), span.ToMHz);
    const auto has = [&f](double mhz) {
        return std::any_of(f.begin(), f.end(), [mhz](double at) { return std::abs(at - mhz) <= 1e-9 * mhz; });
    };
    std::size_t inSixty = 0;
    for (const double at : f)
        inSixty += at >= 5.351 && at <= 5.367;
    QVERIFY2(inSixty >= 202 && inSixty <= 203, qPrintable(QString::number(inSixty)));
    for (const TFrequencyRange &band : bands)
        for (int k = 0; k <= 200; ++k)
            QVERIFY(has(band.FromMHz + (band.ToMHz - band.FromMHz) * k / 200));
    // 201 across the span, 201 in 60 m, and those of 40 m not already there.
    QVERIFY(f.size() > 402 && f.size() <= 603);
    QCOMPARE(BandsCurveFrequencies(span, {{qQNaN(), 7.0}, {7.3, 7.0}}).size(), std::size_t(201));
    const TMeasurement input = BandsMatchedInput({{50, 0.66, {}}, {75, 0.75, {}}}, 9.799, 2.223,
                                                 {nullptr, Complex(100, 0)}, span, bands);
    QCOMPARE(input.Points.size(), f.size());
}

// A design's SWR across the span by the line equation: a typed load at
// every frequency, a measured one between its points (an open circuit and
// what lies outside the sweep left out), and through lossy lines.
void TestBandCurves::bandCurve()
{
    const TLines lines;
    const TDesignLines lossless{{50, 0.66, {}}, {75, 0.75, {}}};
    const double l2 = 9.799, l1 = 2.223;

    const std::vector<double> typedAt{3.5, 3.7, 4.0};
    const TBandCurve typed = BandCurve(lossless, l2, l1, {nullptr, Complex(100, 0)}, typedAt);
    QCOMPARE(typed.MHz, typedAt);
    for (std::size_t k = 0; k < typedAt.size(); ++k) {
        const double swr = OracleSwr(lines, l2, l1, Complex(100, 0), typedAt[k]);
        QVERIFY2(std::abs(typed.Swr[k] - swr) < 1e-9 * swr, qPrintable(QString::number(typed.Swr[k])));
        QVERIFY(std::abs(Oracle::Swr(std::abs(typed.Input[k])) - swr) < 1e-9 * swr);
    }

    TMeasurement sweep;
    sweep.ReferenceOhms = 50;
    sweep.Points = {{7.0, Oracle::Reflection({60, -10}, 50)}, {7.1, {1, 0}}, {7.2, Oracle::Reflection({80, 10}, 50)}};
    const TBandCurve measured = BandCurve(lossless, l2, l1, {&sweep, {}}, {6.9, 7.0, 7.05, 7.1, 7.2, 7.3});
    QCOMPARE(measured.MHz, (std::vector<double>{7.0, 7.05, 7.2}));
    for (std::size_t k = 0; k < measured.MHz.size(); ++k) {
        const double f = measured.MHz[k];
        const double swr = OracleSwr(lines, l2, l1, Oracle::SweepLoad(sweep, f).value(), f);
        QVERIFY2(std::abs(measured.Swr[k] - swr) < 1e-9 * swr, qPrintable(QString::number(measured.Swr[k])));
    }

    const Oracle::TLossyCable z0{50, 0.66, 0.4532, 0.0089}, z1{75, 0.75, 0.1821, 0.00055};
    const TBandCurve lossy = BandCurve({LineOf(z0), LineOf(z1)}, l2, l1, {nullptr, Complex(100, 0)}, {3.7});
    const double swr = OracleLossyMatch(z0, z1, l2, l1, Complex(100, 0), 3.7).Swr;
    QVERIFY2(std::abs(lossy.Swr.at(0) - swr) < 1e-9 * swr, qPrintable(QString::number(lossy.Swr.at(0))));
}

QTEST_APPLESS_MAIN(TestBandCurves)
#include "tst_bandcurves.moc"
