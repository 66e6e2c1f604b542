// A design's worst SWR across the band, its share under the limit, its loss
// at the centre and its worst loss from the feed line to the load through the
// lines' loss figures, against the tests' own lossy line
// (tests/support/lossyoracle.h) and the power balance of a source driving it.
#include "calc/band/bandloss.h"
#include "calc/cables/coaxloss.h"
#include "tests/support/bandfixtures.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <optional>
#include <vector>

using namespace BandFixtures;

class TestBandLoss : public QObject {
    Q_OBJECT

private slots:
    void bandLoss_data();
    void bandLoss();
    void bandLossOfOddLoads_data();
    void bandLossOfOddLoads();
    void lossHidesAMismatch();
};

// With the lines' loss figures: the worst SWR over the band's samples and the
// loss at its centre, against the tests' own lossy lines.
void TestBandLoss::bandLoss_data()
{
    QTest::addColumn<bool>("measured"); // the 80 m RLC sweep, else 100 + j20 ohms typed
    QTest::addColumn<double>("z0k1");
    QTest::addColumn<double>("z0k2");
    QTest::addColumn<double>("z1k1");
    QTest::addColumn<double>("z1k2");

    QTest::newRow("typed load, RG-58A and RG-6 figures") << false << 0.4532 << 0.0089 << 0.1821 << 0.00055;
    QTest::newRow("typed load, a Z0 line without a figure") << false << 0.0 << 0.0 << 0.1821 << 0.00055;
    QTest::newRow("typed load, lossless lines") << false << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("80 m RLC sweep, RG-58A and RG-6 figures") << true << 0.4532 << 0.0089 << 0.1821 << 0.00055;
}

void TestBandLoss::bandLoss()
{
    QFETCH(bool, measured);
    QFETCH(double, z0k1);
    QFETCH(double, z0k2);
    QFETCH(double, z1k1);
    QFETCH(double, z1k2);

    const Oracle::TLossyCable z0{50, 0.66, z0k1, z0k2}, z1{75, 0.75, z1k1, z1k2};
    const double l2 = Metres(0.779, 0.75), l1 = Metres(0.487, 0.66);
    const Complex typed(100, 20);
    const TTestLoad load{measured ? &Rlc80() : nullptr, typed};
    const TBandSamples samples = measured ? Samples80() : TypedSamples(typed, BandLower, BandUpper);

    const TBandLoss loss = BandLossOf(samples, {LineOf(z0), LineOf(z1)}, l2, l1, 2);
    double worst = 0, worstAt = 0, worstLoss = 0;
    for (const double f : BandFrequencies(load, BandLower, BandUpper)) {
        const double swr = OracleLossyMatch(z0, z1, l2, l1, load.At(f), f).Swr;
        if (swr > worst) {
            worst = swr;
            worstAt = f;
        }
        worstLoss = std::max(worstLoss, OraclePowerBalanceDb(z0, z1, l2, l1, load.At(f), f));
    }
    const std::vector<double> even = EvenFrequencies(BandLower, BandUpper);
    double under = 0;
    for (std::size_t k = 0; k < even.size(); ++k)
        if (OracleLossyMatch(z0, z1, l2, l1, load.At(even[k]), even[k]).Swr <= 2)
            under += (k == 0 || k + 1 == even.size()) ? 0.5 : 1;
    QCOMPARE(loss.ShareUnder, under / (EvenCount - 1));
    QVERIFY(loss.WorstLossDb);
    QVERIFY2(std::abs(*loss.WorstLossDb - worstLoss) < 1e-9,
             qPrintable(QStringLiteral("%1, expected %2").arg(*loss.WorstLossDb, 0, 'g', 12).arg(worstLoss, 0, 'g', 12)));
    QVERIFY2(std::abs(loss.WorstSwr - worst) < 1e-9 * worst,
             qPrintable(QStringLiteral("%1, expected %2").arg(loss.WorstSwr, 0, 'g', 12).arg(worst, 0, 'g', 12)));
    QVERIFY2(std::abs(loss.WorstMHz - worstAt) < 1e-9, qPrintable(QString::number(loss.WorstMHz, 'g', 12)));
    const double centreLoss = OracleLossyMatch(z0, z1, l2, l1, load.At(BandCentre), BandCentre).LossDb;
    QVERIFY(loss.CentreLossDb);
    QVERIFY2(std::abs(*loss.CentreLossDb - centreLoss) < 1e-9,
             qPrintable(QStringLiteral("%1, expected %2").arg(*loss.CentreLossDb).arg(centreLoss)));
    if (z0k1 == 0 && z1k1 == 0)
        QCOMPARE(*loss.CentreLossDb, 0.0);
    else
        QVERIFY(*loss.CentreLossDb > 0.01);
}

// Loads with no loss to speak of: a reactance takes no power, so all that
// goes in is lost; an active load gives power back; and samples that are not
// a band's give nothing.
void TestBandLoss::bandLossOfOddLoads_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("resolved");
    QTest::addColumn<double>("centreLoss"); // NaN: none
    QTest::addColumn<double>("worstLoss");  // NaN: none
    QTest::addColumn<bool>("finiteSwr");

    QTest::newRow("a reactance: infinite loss") << 0.0 << 50.0 << true << qInf() << qInf() << true;
    QTest::newRow("an active load: none") << -40.0 << 5.0 << true << qQNaN() << qQNaN() << false;
    QTest::newRow("no samples") << 50.0 << 0.0 << false << qQNaN() << qQNaN() << false;
}

void TestBandLoss::bandLossOfOddLoads()
{
    QFETCH(double, r);
    QFETCH(double, x);
    QFETCH(bool, resolved);
    QFETCH(double, centreLoss);
    QFETCH(double, worstLoss);
    QFETCH(bool, finiteSwr);

    const Oracle::TLossyCable z0{50, 0.66, 0.4532, 0.0089}, z1{75, 0.75, 0.1821, 0.00055};
    const TBandSamples samples = resolved ? TypedSamples({r, x}, BandLower, BandUpper) : TBandSamples{};
    const TBandLoss loss = BandLossOf(samples, {LineOf(z0), LineOf(z1)}, 9.8, 2.2, 2);
    QCOMPARE(loss.CentreLossDb.has_value(), !qIsNaN(centreLoss));
    if (loss.CentreLossDb)
        QCOMPARE(*loss.CentreLossDb, centreLoss);
    QCOMPARE(loss.WorstLossDb.has_value(), !qIsNaN(worstLoss));
    if (loss.WorstLossDb)
        QCOMPARE(*loss.WorstLossDb, worstLoss);
    QVERIFY(!std::isnan(loss.WorstSwr));
    QCOMPARE(std::isfinite(loss.WorstSwr), finiteSwr);
    if (finiteSwr)
        QVERIFY(loss.WorstSwr > 1);
}

// Two wavelengths of RG-58A (8259) at 29 MHz, 13.65 m, lose about 1.2 dB
// each way and turn a load of SWR 3 (150 ohms on 50) into 2.2 with no match
// at all; yet the load gets less power than with no cable, whose mismatch
// alone loses 10 log10(4 S / (S + 1)^2) = 1.25 dB: loss hides a mismatch but
// cannot win the loss goal.
void TestBandLoss::lossHidesAMismatch()
{
    const TLine rg58 = CatalogueLine(20)->Line;
    const Oracle::TLossyCable cable{50, 0.66, rg58.Loss.K1, rg58.Loss.K2};
    QVERIFY(std::abs(MatchedLossDbPer100Ft(rg58.Loss, 29) * 13.65 / Oracle::MetresPer100Ft - 1.2) < 0.1);
    const TBandSamples samples = TypedSamples(150, 28.9, 29.1);
    const TBandLoss loss = BandLossOf(samples, {rg58, rg58}, 0, 13.65, 2);
    QVERIFY2(std::abs(loss.WorstSwr - 2.2) < 0.05, qPrintable(QString::number(loss.WorstSwr)));
    double worst = 0, worstLoss = 0;
    for (const double f : EvenFrequencies(28.9, 29.1)) {
        worst = std::max(worst, OracleLossyMatch(cable, cable, 0, 13.65, 150, f).Swr);
        worstLoss = std::max(worstLoss, OraclePowerBalanceDb(cable, cable, 0, 13.65, 150, f));
    }
    QVERIFY(std::abs(loss.WorstSwr - worst) < 1e-9 * worst);
    QVERIFY(loss.WorstLossDb && std::abs(*loss.WorstLossDb - worstLoss) < 1e-9);
    const double alone = -10 * std::log10(4 * 3.0 / 16);
    QVERIFY2(*loss.WorstLossDb > alone + 1, qPrintable(QString::number(*loss.WorstLossDb)));
    const TBandLoss none = BandLossOf(samples, {rg58, rg58}, 0, 0, 2);
    QVERIFY(none.WorstLossDb && std::abs(*none.WorstLossDb - alone) < 1e-9);
    QVERIFY(std::abs(none.WorstSwr - 3) < 1e-9);
}

QTEST_APPLESS_MAIN(TestBandLoss)
#include "tst_bandloss.moc"
