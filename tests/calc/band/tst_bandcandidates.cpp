// The Z1 lines a band design tries: the catalogue's cables grouped by
// impedance and velocity factor (read off the table by hand), a line of the
// user's own, lines of the Z0 line's impedance left out, and the groups of a
// search through the lines' loss, one for each loss figure.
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
    void splitByLossFigure_data();
    void splitByLossFigure();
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

// Through the lines' loss the cables of one impedance and velocity factor
// part by loss figure, each figure a search of its own: of the 75 ohm cables
// of velocity factor 0.66, RG-11 (8238), the RG-11A family (RG-11A, RG-12,
// RG-12A, RG-216), RG-59 (8241) and RG-59B (8263) each have their own; the
// cables without a figure (the 75 ohm hardline and twin lead, RG-133A) stay
// in a lossless search of their impedance; a measured cable of the user's own
// is a search of its own. Read off the loss table by hand.
void TestBandCandidates::splitByLossFigure_data()
{
    QTest::addColumn<double>("z1");
    QTest::addColumn<double>("vf1");
    QTest::addColumn<QList<QList<int>>>("lossy");    // the lossy groups' rows, by catalogue row
    QTest::addColumn<QList<int>>("lossless");        // the row of the lossless group

    QTest::newRow("75 ohm, 0.66: four figures") << 75.0 << 0.66
                                                << QList<QList<int>>{{9}, {11, 12, 13, 34}, {24}, {26}, {}}
                                                << QList<int>{};
    QTest::newRow("75 ohm, 0.81: the hardline, no figure") << 75.0 << 0.81 << QList<QList<int>>{} << QList<int>{40};
    QTest::newRow("75 ohm, 0.67: the twin lead, no figure") << 75.0 << 0.67 << QList<QList<int>>{} << QList<int>{41};
    QTest::newRow("95 ohm, 0.66: RG-133A, no figure") << 95.0 << 0.66 << QList<QList<int>>{} << QList<int>{31};
    QTest::newRow("95 ohm, 0.86: RG-62B") << 95.0 << 0.86 << QList<QList<int>>{{30}} << QList<int>{};
}

void TestBandCandidates::splitByLossFigure()
{
    QFETCH(double, z1);
    QFETCH(double, vf1);
    QFETCH(QList<QList<int>>, lossy);
    QFETCH(QList<int>, lossless);

    // With a measured 75 ohm cable of velocity factor 0.66 (the empty row).
    const TLineChoice own = MeasuredLine({75, 0.66, {true, 0.2, 0.001, false}}, 5);
    const TBandCandidates catalogue = CatalogueCandidates(50, own);
    const TBandCandidates split = SplitByLossFigure(catalogue);
    QCOMPARE(split.SameAsZ0, catalogue.SameAsZ0);
    QList<QList<int>> lossyFound;
    QList<int> losslessFound;
    std::size_t lines = 0, searches = 0;
    for (const TBandCableGroup &group : split.Groups) {
        for (const TBandCable &cable : group.Cables) {
            lines += cable.Lines.size();
            // A lossy group is one row of one figure.
            if (group.Loss.Known) {
                QCOMPARE(group.Cables.size(), std::size_t(1));
                QCOMPARE(cable.VF1, group.VF1);
                for (const TLineChoice &line : cable.Lines)
                    QCOMPARE(line.Line.Loss, group.Loss);
            } else {
                for (const TLineChoice &line : cable.Lines)
                    QVERIFY(!line.Line.Loss.Known);
            }
            if (group.Z1 != z1 || cable.VF1 != vf1)
                continue;
            const std::vector<int> rows = Indices(cable.Lines);
            if (group.Loss.Known)
                lossyFound.append(QList<int>(rows.begin(), rows.end()));
            else
                losslessFound = QList<int>(rows.begin(), rows.end());
        }
        ++searches;
    }
    QCOMPARE(lossyFound, lossy);
    QCOMPARE(losslessFound, lossless);
    // Every line once, and more searches than before.
    std::size_t before = 0;
    for (const TBandCableGroup &group : catalogue.Groups)
        for (const TBandCable &cable : group.Cables)
            before += cable.Lines.size();
    QCOMPARE(lines, before);
    QVERIFY(searches > catalogue.Groups.size());
    // A search already through loss stays as it is.
    QCOMPARE(SplitByLossFigure(split), split);
}

QTEST_APPLESS_MAIN(TestBandCandidates)
#include "tst_bandcandidates.moc"
