// The catalogue's matched-loss figures: the table against the published fit
// (k1, k2, and the fitted loss at 1, 3.5, 7, 14 and 30 MHz rounded to
// 0.01 dB, as the sourced loss notes give them), the rows without a figure,
// and the rows whose figure reads low at the low end (the fit more than 20 %
// below a published point at 1 to 5 MHz).
#include "calc/cables/coax.h"
#include "calc/cables/coaxloss.h"

#include <QtTest>
#include <cmath>
#include <set>

class TestCoaxLoss : public QObject {
    Q_OBJECT

private slots:
    void figures_data();
    void figures();
    void fittedLoss_data();
    void fittedLoss();
    void readsLowBelow5MHz();
    void lookupStaysInside();
};

// Rows as the loss notes give them, with the catalogue name to show the
// table is in the catalogue's order.
void TestCoaxLoss::figures_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("known");
    QTest::addColumn<double>("k1");
    QTest::addColumn<double>("k2");

    QTest::newRow("0: the sentinel") << 0 << "User defined" << false << 0.0 << 0.0;
    QTest::newRow("1: first") << 1 << "RG-6" << true << 0.1821 << 0.00055;
    QTest::newRow("10: k2 pinned") << 10 << "RG-11 (8213)" << true << 0.1294 << 0.0;
    QTest::newRow("21") << 21 << "RG-58A (8219)" << true << 0.3998 << 0.00509;
    QTest::newRow("31: unknown") << 31 << "RG-133A" << false << 0.0 << 0.0;
    QTest::newRow("32") << 32 << "RG-213 (8267)" << true << 0.1675 << 0.00226;
    QTest::newRow("35: a figure for the RG type") << 35 << "RG-218 (ex RG-17)" << true << 0.0724 << 0.00276;
    QTest::newRow("37: smallest k2") << 37 << "9914 (Belden)" << true << 0.1383 << 0.00008;
    QTest::newRow("39") << 39 << "Hardline (50 ohm)" << true << 0.0641 << 0.00020;
    QTest::newRow("40: unknown") << 40 << "Hardline (75 ohm)" << false << 0.0 << 0.0;
    QTest::newRow("41: unknown") << 41 << "Twin lead (75 ohm)" << false << 0.0 << 0.0;
    QTest::newRow("42") << 42 << "Twin lead (300 ohm)" << true << 0.0958 << 0.00072;
    QTest::newRow("44: last") << 44 << "Open wire (1\")" << true << 0.0250 << 0.0;
}

void TestCoaxLoss::figures()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(bool, known);
    QFETCH(double, k1);
    QFETCH(double, k2);

    QCOMPARE(QString::fromUtf8(CoaxTable[row].Name), name);
    const TCableLoss &loss = CoaxLossTable[row];
    QCOMPARE(loss.Known, known);
    QCOMPARE(loss.K1, k1);
    QCOMPARE(loss.K2, k2);
    if (!known)
        QVERIFY(std::isnan(MatchedLossDbPer100Ft(loss, 7)));
}

// The fitted loss in dB per 100 ft, as the loss notes print it.
void TestCoaxLoss::fittedLoss_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<double>>("fitted"); // at 1, 3.5, 7, 14, 30 MHz

    QTest::newRow("2 RG-8X (9258)") << 2 << QList<double>{0.28, 0.52, 0.75, 1.07, 1.60};
    QTest::newRow("17 RG-55A") << 17 << QList<double>{0.41, 0.78, 1.12, 1.62, 2.46};
    QTest::newRow("20 RG-58A (8259)") << 20 << QList<double>{0.46, 0.88, 1.26, 1.82, 2.75};
    QTest::newRow("25 RG-59 (8212)") << 25 << QList<double>{0.30, 0.56, 0.80, 1.13, 1.65};
    QTest::newRow("32 RG-213 (8267)") << 32 << QList<double>{0.17, 0.32, 0.46, 0.66, 0.99};
    QTest::newRow("43 Open wire (1/2\")") << 43 << QList<double>{0.04, 0.07, 0.10, 0.14, 0.20};
}

void TestCoaxLoss::fittedLoss()
{
    QFETCH(int, row);
    QFETCH(QList<double>, fitted);

    const QList<double> mhz{1, 3.5, 7, 14, 30};
    for (qsizetype k = 0; k < mhz.size(); ++k) {
        const double loss = MatchedLossDbPer100Ft(CoaxLossTable[row], mhz[k]);
        QVERIFY2(std::abs(loss - fitted[k]) <= 0.005 + 1e-12,
                 qPrintable(QStringLiteral("%1 dB at %2 MHz").arg(loss).arg(mhz[k])));
    }
}

// The rows whose worst misfit in the loss notes is 20 % low or worse: the
// RG-59 rows (-44, -50, -43 %), 9914F (-51 %), RG-213 and RG-215 (-37 %),
// RG-11 (8213) (-35 %) and 9913 (-20.2 % at 5 MHz). The next worst is RG-8X
// at -8 %.
void TestCoaxLoss::readsLowBelow5MHz()
{
    const std::set<int> low{10, 24, 25, 26, 32, 33, 36, 38};
    for (int row = 0; row < CoaxCount; ++row) {
        const TCableLoss &loss = CoaxLossTable[row];
        QVERIFY2(loss.ReadsLowBelow5MHz == (low.count(row) > 0), CoaxTable[row].Name);
        QVERIFY2(loss.Known || !loss.ReadsLowBelow5MHz, CoaxTable[row].Name);
    }
}

void TestCoaxLoss::lookupStaysInside()
{
    QCOMPARE(CoaxLossAt(-1), nullptr);
    QCOMPARE(CoaxLossAt(CoaxCount), nullptr);
    QCOMPARE(CoaxLossAt(0), &CoaxLossTable[0]);
    QCOMPARE(CoaxLossAt(CoaxCount - 1), &CoaxLossTable[CoaxCount - 1]);
}

QTEST_APPLESS_MAIN(TestCoaxLoss)
#include "tst_coaxloss.moc"
