// The Z1 lines a band design tries: the catalogue's cables grouped by
// impedance and velocity factor (read off the table by hand), a line of the
// user's own, and lines of the Z0 line's impedance left out.
#include "calc/band/bandcandidates.h"
#include "calc/cables/coax.h"
#include "tests/support/bandfixtures.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <optional>
#include <vector>

using namespace BandFixtures;

class TestBandCandidates : public QObject {
    Q_OBJECT

private slots:
    void catalogueGroups_data();
    void catalogueGroups();
    void singleCable_data();
    void singleCable();
};

// The catalogue's cables as searches: one per impedance other than the Z0
// line's, with a row per velocity factor; the Z0 line's own impedance is
// named and left out. Read off the table by hand.
void TestBandCandidates::catalogueGroups_data()
{
    QTest::addColumn<double>("z0");
    QTest::addColumn<bool>("withUser");
    QTest::addColumn<double>("userZ");
    QTest::addColumn<double>("userVF");
    QTest::addColumn<QList<double>>("impedances");
    QTest::addColumn<QList<int>>("sameAsZ0");
    QTest::addColumn<bool>("userSameAsZ0");
    QTest::addColumn<double>("rowZ");   // one row to look at
    QTest::addColumn<double>("rowVF");
    QTest::addColumn<QList<int>>("rowIndices");

    const QList<int> fifty{2, 4, 8, 17, 20, 21, 23, 32, 33, 36, 37, 38, 39};
    const QList<int> seventyFive{1, 9, 10, 11, 12, 13, 24, 25, 26, 34, 40, 41, 44};
    QTest::newRow("50 ohm feed line") << 50.0 << false << 0.0 << 0.0 << QList<double>{51, 52, 54, 75, 93, 95, 300}
                                      << fifty << false << 51.0 << 0.66 << QList<int>{6, 7};
    QTest::newRow("52 ohm rows") << 50.0 << false << 0.0 << 0.0 << QList<double>{51, 52, 54, 75, 93, 95, 300} << fifty
                                 << false << 52.0 << 0.66 << QList<int>{3, 5, 14, 15, 35};
    QTest::newRow("300 ohm by velocity factor") << 50.0 << false << 0.0 << 0.0
                                                << QList<double>{51, 52, 54, 75, 93, 95, 300} << fifty << false << 300.0
                                                << 0.95 << QList<int>{43};
    QTest::newRow("75 ohm feed line") << 75.0 << false << 0.0 << 0.0 << QList<double>{50, 51, 52, 54, 93, 95, 300}
                                      << seventyFive << false << 50.0 << 0.78 << QList<int>{2, 4, 21, 37};
    QTest::newRow("a user-defined cable of its own") << 50.0 << true << 110.0 << 0.7
                                                     << QList<double>{51, 52, 54, 75, 93, 95, 110, 300} << fifty << false
                                                     << 110.0 << 0.7 << QList<int>{};
    QTest::newRow("a user-defined 50 ohm cable") << 50.0 << true << 50.0 << 0.7
                                                 << QList<double>{51, 52, 54, 75, 93, 95, 300} << fifty << true << 51.0
                                                 << 0.66 << QList<int>{6, 7};
}

void TestBandCandidates::catalogueGroups()
{
    QFETCH(double, z0);
    QFETCH(bool, withUser);
    QFETCH(double, userZ);
    QFETCH(double, userVF);
    QFETCH(QList<double>, impedances);
    QFETCH(QList<int>, sameAsZ0);
    QFETCH(bool, userSameAsZ0);
    QFETCH(double, rowZ);
    QFETCH(double, rowVF);
    QFETCH(QList<int>, rowIndices);

    const TBandCandidates candidates =
        CatalogueCandidates(z0, withUser ? std::optional(UserDefinedLine(userZ, userVF)) : std::nullopt);
    QList<double> found;
    for (const TBandCableGroup &group : candidates.Groups) {
        found.append(group.Z1);
        for (const TBandCable &cable : group.Cables)
            QCOMPARE(cable.Z1, group.Z1);
    }
    QCOMPARE(found, impedances);
    const std::vector<int> sameRows = Indices(candidates.SameAsZ0);
    QCOMPARE(QList<int>(sameRows.begin(), sameRows.end()), sameAsZ0);
    // The user's own line comes last among those not searched.
    QCOMPARE(!candidates.SameAsZ0.empty() && candidates.SameAsZ0.back().Source == TLineSource::UserDefined,
             userSameAsZ0);

    const auto group = std::find_if(candidates.Groups.begin(), candidates.Groups.end(),
                                    [&](const TBandCableGroup &g) { return g.Z1 == rowZ; });
    QVERIFY(group != candidates.Groups.end());
    const auto row = std::find_if(group->Cables.begin(), group->Cables.end(), [&](const TBandCable &c) {
        return c.VF1 == rowVF && OwnLine(c) == rowIndices.isEmpty();
    });
    QVERIFY(row != group->Cables.end());
    const std::vector<int> rowRows = Indices(row->Lines);
    QCOMPARE(QList<int>(rowRows.begin(), rowRows.end()), rowIndices);
    // Every catalogue cable but the sentinel, once.
    QList<int> all(sameRows.begin(), sameRows.end());
    for (const TBandCableGroup &g : candidates.Groups)
        for (const TBandCable &c : g.Cables)
            for (const int index : Indices(c.Lines))
                all.append(index);
    std::sort(all.begin(), all.end());
    QCOMPARE(all.size(), qsizetype(CoaxCount - 1));
    QCOMPARE(all.front(), 1);
    QCOMPARE(all.back(), CoaxCount - 1);
}

// One cable: searched unless it is of the Z0 line's impedance; the catalogue's
// sentinel row is no cable.
void TestBandCandidates::singleCable_data()
{
    QTest::addColumn<int>("index"); // -1: a user-defined 75 ohm cable
    QTest::addColumn<bool>("cable");
    QTest::addColumn<bool>("searched");

    QTest::newRow("RG-6") << 1 << true << true;
    QTest::newRow("RG-58A (8259), as the Z0 line") << 20 << true << false;
    QTest::newRow("the sentinel") << 0 << false << false;
    QTest::newRow("outside the table") << CoaxCount << false << false;
    QTest::newRow("user-defined") << -1 << true << true;
}

void TestBandCandidates::singleCable()
{
    QFETCH(int, index);
    QFETCH(bool, cable);
    QFETCH(bool, searched);
    const std::optional<TLineChoice> c = index < 0 ? std::optional(UserDefinedLine(75, 0.7)) : CatalogueLine(index);
    QCOMPARE(c.has_value(), cable);
    if (!c)
        return;
    const TBandCandidates candidates = SingleCandidate(50, *c);
    QCOMPARE(candidates.Groups.size(), std::size_t(searched ? 1 : 0));
    QCOMPARE(candidates.SameAsZ0.empty(), searched);
    if (searched) {
        QCOMPARE(candidates.Groups.front().Cables.size(), std::size_t(1));
        QCOMPARE(OwnLine(candidates.Groups.front().Cables.front()), index < 0);
    }
}

QTEST_APPLESS_MAIN(TestBandCandidates)
#include "tst_bandcandidates.moc"
