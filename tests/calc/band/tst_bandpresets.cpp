// The band a first look starts from (the preset holding the frequency, or
// 1 % either side of it) and the span drawn around a band.
#include "calc/band/bandpresets.h"
#include "tests/support/bandfixtures.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <optional>
#include <vector>

using namespace BandFixtures;

class TestBandPresets : public QObject {
    Q_OBJECT

private slots:
    void presetHolding_data();
    void presetHolding();
    void bandAround_data();
    void bandAround();
    void bandSpan_data();
    void bandSpan();
    void severalBandsSpan_data();
    void severalBandsSpan();
    void presetOfEdges();
};

// The band a first opening starts from: the preset holding the frequency,
// edges included.
void TestBandPresets::presetHolding_data()
{
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QString>("band"); // empty: none

    QTest::newRow("the start-up frequency") << 3.7 << "80 m";
    QTest::newRow("160 m's lower edge") << 1.8 << "160 m";
    QTest::newRow("160 m's upper edge") << 2.0 << "160 m";
    QTest::newRow("between 160 and 80 m") << 2.5 << "";
    QTest::newRow("60 m") << 5.36 << "60 m";
    QTest::newRow("just above 60 m") << 5.368 << "";
    QTest::newRow("30 m") << 10.125 << "30 m";
    QTest::newRow("17 m") << 18.1 << "17 m";
    QTest::newRow("10 m's upper edge") << 29.7 << "10 m";
    QTest::newRow("above 10 m") << 30.0 << "";
}

void TestBandPresets::presetHolding()
{
    QFETCH(double, mhz);
    QFETCH(QString, band);
    const std::optional<int> preset = PresetHolding(mhz);
    QCOMPARE(preset.has_value(), !band.isEmpty());
    if (preset)
        QCOMPARE(QString::fromUtf8(BandPresets[std::size_t(*preset)].Name), band);
}

// Elsewhere 1 % either side, to 0.001 MHz, within 1 to 30 MHz.
void TestBandPresets::bandAround_data()
{
    QTest::addColumn<double>("mhz");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");

    QTest::newRow("2.5 MHz") << 2.5 << 2.475 << 2.525;
    QTest::newRow("12.345 MHz: rounded") << 12.345 << 12.222 << 12.468;
    QTest::newRow("1 MHz: kept above 1") << 1.0 << 1.0 << 1.01;
    QTest::newRow("30 MHz: kept below 30") << 30.0 << 29.7 << 30.0;
}

void TestBandPresets::bandAround()
{
    QFETCH(double, mhz);
    QFETCH(double, lower);
    QFETCH(double, upper);
    const TFrequencyRange band = BandAround(mhz, 1, 30);
    QCOMPARE(band.FromMHz, lower);
    QCOMPARE(band.ToMHz, upper);
}

// The span drawn: a quarter of the band's width either side, within 1 to 30
// MHz and within the measurement.
void TestBandPresets::bandSpan_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("firstPoint"); // 0: a typed load
    QTest::addColumn<double>("lastPoint");
    QTest::addColumn<double>("from"); // NaN: none
    QTest::addColumn<double>("to");

    const double none = qQNaN();
    QTest::newRow("80 m, typed") << 3.5 << 4.0 << 0.0 << 0.0 << 3.375 << 4.125;
    QTest::newRow("80 m, measured beyond the span") << 3.5 << 4.0 << 3.0 << 4.5 << 3.375 << 4.125;
    QTest::newRow("80 m, measured just across the band") << 3.5 << 4.0 << 3.45 << 4.05 << 3.45 << 4.05;
    QTest::newRow("1 to 1.2 MHz: not below 1 MHz") << 1.0 << 1.2 << 0.0 << 0.0 << 1.0 << 1.25;
    QTest::newRow("10 m: not above 30 MHz") << 28.0 << 29.7 << 0.0 << 0.0 << 27.575 << 30.0;
    QTest::newRow("reversed") << 4.0 << 3.5 << 0.0 << 0.0 << none << none;
    QTest::newRow("no width") << 3.5 << 3.5 << 0.0 << 0.0 << none << none;
    QTest::newRow("measured, not reaching the band") << 7.0 << 7.3 << 3.0 << 4.0 << none << none;
}

void TestBandPresets::bandSpan()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, firstPoint);
    QFETCH(double, lastPoint);
    QFETCH(double, from);
    QFETCH(double, to);

    TMeasurement m;
    m.Points = {{firstPoint, {0.2, 0}}, {lastPoint, {0.2, 0}}};
    const std::optional<TFrequencyRange> span = BandSpan(lower, upper, 1, 30, firstPoint > 0 ? &m : nullptr);
    QCOMPARE(span.has_value(), !qIsNaN(from));
    if (span) {
        QVERIFY2(std::abs(span->FromMHz - from) < 1e-12, qPrintable(QString::number(span->FromMHz, 'g', 17)));
        QVERIFY2(std::abs(span->ToMHz - to) < 1e-12, qPrintable(QString::number(span->ToMHz, 'g', 17)));
    }
}

// The span around several bands: from a quarter of the lowest band's width
// below it to a quarter of the highest's above it, within 1 to 30 MHz and
// the measurement; none for no band or a band that is empty.
void TestBandPresets::severalBandsSpan_data()
{
    QTest::addColumn<QList<double>>("edges"); // lower, upper, lower, upper...
    QTest::addColumn<double>("lastPoint");    // of a measurement from 1 MHz; 0 for none
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    const double none = qQNaN();
    QTest::newRow("40 m and 20 m") << QList<double>{7.0, 7.3, 14.0, 14.35} << 0.0 << 6.925 << 14.4375;
    QTest::newRow("80 m, 40 m and 15 m") << QList<double>{3.5, 4.0, 7.0, 7.3, 21.0, 21.45} << 0.0 << 3.375 << 21.5625;
    QTest::newRow("one band") << QList<double>{7.0, 7.3} << 0.0 << 6.925 << 7.375;
    QTest::newRow("160 m to 10 m") << QList<double>{1.8, 2.0, 28.0, 29.7} << 0.0 << 1.75 << 30.0;
    QTest::newRow("measured to 14.2 MHz") << QList<double>{7.0, 7.3, 14.0, 14.35} << 14.2 << 6.925 << 14.2;
    QTest::newRow("no band") << QList<double>{} << 0.0 << none << none;
    QTest::newRow("an empty band") << QList<double>{7.0, 7.3, 14.35, 14.0} << 0.0 << none << none;
}

void TestBandPresets::severalBandsSpan()
{
    QFETCH(QList<double>, edges);
    QFETCH(double, lastPoint);
    QFETCH(double, from);
    QFETCH(double, to);
    std::vector<TFrequencyRange> bands;
    for (qsizetype k = 0; k + 1 < edges.size(); k += 2)
        bands.push_back({edges[k], edges[k + 1]});
    TMeasurement m;
    m.Points = {{1.0, {0.2, 0}}, {lastPoint, {0.2, 0}}};
    const std::optional<TFrequencyRange> span = BandsSpan(bands, 1, 30, lastPoint > 0 ? &m : nullptr);
    QCOMPARE(span.has_value(), !qIsNaN(from));
    if (span) {
        QVERIFY2(std::abs(span->FromMHz - from) < 1e-12, qPrintable(QString::number(span->FromMHz, 'g', 17)));
        QVERIFY2(std::abs(span->ToMHz - to) < 1e-12, qPrintable(QString::number(span->ToMHz, 'g', 17)));
    }
}

// The preset of exactly a band's edges, as typed; none for any other.
void TestBandPresets::presetOfEdges()
{
    QCOMPARE(PresetOfEdges(7.0, 7.3), std::optional<int>(3));
    QCOMPARE(PresetOfEdges(28.0, 29.7), std::optional<int>(9));
    QCOMPARE(PresetOfEdges(7.0, 7.2), std::nullopt);
    QCOMPARE(PresetOfEdges(qQNaN(), 7.3), std::nullopt);
    QCOMPARE(PresetBand(5)->Edges, (TFrequencyRange{14.0, 14.35}));
    QVERIFY(!PresetBand(10));
    QVERIFY(!PresetBand(-1));
}

QTEST_APPLESS_MAIN(TestBandPresets)
#include "tst_bandpresets.moc"
