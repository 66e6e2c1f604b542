// The cable catalogue: the rows the lists show and a lookup that never
// reads outside the table.
#include "calc/cables/coax.h"

#include <QtTest>
#include <limits>

// Checks sampled catalogue rows field by field, then the lookup's bounds. Qt Test runs catalogue()
// once for each row catalogue_data() adds, so a new sample needs only a new row there.
class TestCoax : public QObject {
    Q_OBJECT

private slots:
    void catalogue_data();
    void catalogue();
    void catalogueLookupStaysInside();
};

void TestCoax::catalogue_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("impedance");
    QTest::addColumn<double>("velocityFactor");

    // Row 0 is found like any other, but its -1 figures mustn't enter a calculation.
    QTest::newRow("0: the sentinel") << 0 << "User defined" << -1 << -1.0;
    QTest::newRow("1: Z1 at start") << 1 << "RG-6" << 75 << 0.75;
    QTest::newRow("20: Z0 at start") << 20 << "RG-58A (8259)" << 50 << 0.66;
    QTest::newRow("24") << 24 << "RG-59 (8241)" << 75 << 0.66;
    QTest::newRow("42") << 42 << "Twin lead (300 ohm)" << 300 << 0.82;
    QTest::newRow("43: inch sign") << 43 << "Open wire (1/2\")" << 300 << 0.95;
    QTest::newRow("44: last") << 44 << "Open wire (1\")" << 75 << 0.95;
}

void TestCoax::catalogue()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(int, impedance);
    QFETCH(double, velocityFactor);

    // Rows are known by position: 45 entries make 44 the last index, which the bounds test relies
    // on too.
    QCOMPARE(CoaxTable.size(), 45u);
    const TCoax *cable = CoaxAt(row);
    // A failed QVERIFY returns here, before the null pointer is dereferenced.
    QVERIFY(cable);
    QCOMPARE(QString::fromUtf8(cable->Name), name);
    QCOMPARE(cable->Impedance, impedance);
    QCOMPARE(cable->VelocityFactor, velocityFactor);
}

void TestCoax::catalogueLookupStaysInside()
{
    // -1 and 45 lie just outside 0 to 44; the lowest int would overflow if negated.
    for (const int outside : {-1, 45, 1000, std::numeric_limits<int>::min()})
        QCOMPARE(CoaxAt(outside), nullptr);
    // Equal addresses show the lookup returns the table's own entry, not a copy.
    QCOMPARE(CoaxAt(44), &CoaxTable.back());
}

QTEST_APPLESS_MAIN(TestCoax)
#include "tst_coax.moc"
