// The plots' polylines thinned to what a screen can show: the line drawn
// must stay within the tolerance of every point given, keep the ends of each
// piece, and keep what the tolerance cannot drop; and long curves thinned to
// the plot's pixel columns.
#include "window/widgets/thinpath.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace {

using Points = QList<QPointF>;

// The polyline as drawn: each piece's points, in order.
QList<Points> Pieces(const QPainterPath &path)
{
    QList<Points> pieces;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            pieces.append(Points());
        pieces.back().append(QPointF(e.x, e.y));
    }
    return pieces;
}

double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0;
    const QPointF off = p - a - t * ab;
    return std::hypot(off.x(), off.y());
}

double DistanceToPolyline(QPointF p, const Points &line)
{
    double nearest = std::hypot(p.x() - line.front().x(), p.y() - line.front().y());
    for (qsizetype i = 1; i < line.size(); ++i)
        nearest = std::min(nearest, DistanceToSegment(p, line[i - 1], line[i]));
    return nearest;
}

QPainterPath Thin(const Points &points, double tolerance)
{
    TThinPath path(tolerance);
    for (const QPointF &p : points)
        path.Add(p);
    return path.Finish();
}

} // namespace

class TestThinPath : public QObject {
    Q_OBJECT

private slots:
    void keepsWhatTheToleranceCannotDrop_data()
    {
        QTest::addColumn<Points>("points");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<Points>("drawn");

        QTest::newRow("a straight run becomes its ends")
            << Points{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 10}} << 0.25 << Points{{0, 0}, {10, 10}};
        QTest::newRow("a corner stays")
            << Points{{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}} << 0.25
            << Points{{0, 0}, {10, 0}, {10, 10}};
        QTest::newRow("a bump within the tolerance goes")
            << Points{{0, 0}, {5, 0.2}, {10, 0}} << 0.25 << Points{{0, 0}, {10, 0}};
        QTest::newRow("a bump beyond it stays")
            << Points{{0, 0}, {5, 0.3}, {10, 0}} << 0.25 << Points{{0, 0}, {5, 0.3}, {10, 0}};
        // Measured from the segment, not its line: a curve that turns back
        // keeps its turning point.
        QTest::newRow("a turn back stays")
            << Points{{0, 0}, {10, 0}, {4, 0}} << 0.25 << Points{{0, 0}, {10, 0}, {4, 0}};
        QTest::newRow("tolerance 0 keeps every point")
            << Points{{0, 0}, {1, 1}, {2, 2}} << 0.0 << Points{{0, 0}, {1, 1}, {2, 2}};
        QTest::newRow("a single point") << Points{{3, 4}} << 0.25 << Points{{3, 4}};
    }

    void keepsWhatTheToleranceCannotDrop()
    {
        QFETCH(Points, points);
        QFETCH(double, tolerance);
        QFETCH(Points, drawn);
        QCOMPARE(Pieces(Thin(points, tolerance)), QList<Points>{drawn});
    }

    // A smooth curve of many points, as a long measurement gives: far fewer
    // points, every one of the given ones within the tolerance of the line.
    void staysWithinTheTolerance()
    {
        Points wave;
        for (int i = 0; i <= 4000; ++i)
            wave.append(QPointF(i * 0.1, 80 * std::sin(i * 0.1 * 2 * std::numbers::pi / 150)));
        const double tolerance = 0.25;
        const QList<Points> pieces = Pieces(Thin(wave, tolerance));
        QCOMPARE(pieces.size(), 1);
        const Points &line = pieces.front();
        QCOMPARE(line.front(), wave.front());
        QCOMPARE(line.back(), wave.back());
        QVERIFY2(line.size() < wave.size() / 10, qPrintable(QString::number(line.size())));
        for (const QPointF &p : wave)
            QVERIFY2(DistanceToPolyline(p, line) <= tolerance + 1e-9,
                     qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
    }

    // A break ends a piece with its own last point; the next starts afresh.
    void breaksStartNewPieces()
    {
        TThinPath path(0.25);
        for (const QPointF &p : {QPointF(0, 0), QPointF(5, 0), QPointF(10, 0)})
            path.Add(p);
        path.Break();
        path.Break(); // a second break adds no empty piece
        for (const QPointF &p : {QPointF(0, 5), QPointF(10, 5)})
            path.Add(p);
        QCOMPARE(Pieces(path.Finish()),
                 (QList<Points>{{{0, 0}, {10, 0}}, {{0, 5}, {10, 5}}}));
    }

    void columns_data();
    void columns();
    void shortCurvesAndNoColumns();
};

// Long curves thinned to the plot's columns: every column's first, lowest,
// highest and last point survive, in order; at most 4 a column and the
// nearest point outside each end.
void TestThinPath::columns_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("curveFrom");
    QTest::addColumn<double>("curveTo");
    QTest::addColumn<int>("columns");

    QTest::newRow("inside the range") << 20000 << 5.4 << 8.8 << 300;
    QTest::newRow("beyond both ends") << 20000 << 4.0 << 10.0 << 300;
    QTest::newRow("ending inside") << 5000 << 6.0 << 8.0 << 120;
    QTest::newRow("one column") << 50 << 5.325 << 8.875 << 1;
    // Off the columns' boundaries, so that no point's column hangs on rounding.
    QTest::newRow("just over two a column") << 601 << 5.33 << 8.87 << 300;
}

void TestThinPath::columns()
{
    QFETCH(int, points);
    QFETCH(double, curveFrom);
    QFETCH(double, curveTo);
    QFETCH(int, columns);

    const double from = 5.325, to = 8.875;
    // A noisy curve with a spike and a dip one point wide.
    std::mt19937 random(7100);
    std::uniform_real_distribution<double> noise(1.0, 3.0);
    QList<QPointF> curve;
    for (int k = 0; k < points; ++k)
        curve.append({curveFrom + (curveTo - curveFrom) * k / (points - 1), noise(random)});
    curve[points / 3].setY(40);
    curve[2 * points / 3].setY(0.5);

    const QList<QPointF> reduced = ReduceToColumns(curve, from, to, columns);
    QVERIFY(reduced.size() <= std::min(4 * qsizetype(columns) + 2, curve.size()));
    // The curve's first point at or above a frequency: it rises in frequency.
    const auto firstFrom = [&](double mhz) {
        return std::partition_point(curve.cbegin(), curve.cend(), [mhz](const QPointF &p) { return p.x() < mhz; });
    };
    // Points of the curve itself, in increasing frequency.
    for (qsizetype k = 0; k < reduced.size(); ++k) {
        const auto at = firstFrom(reduced[k].x());
        QVERIFY(at != curve.cend() && at->x() == reduced[k].x() && at->y() == reduced[k].y());
        if (k > 0)
            QVERIFY(reduced[k].x() > reduced[k - 1].x());
    }
    const auto kept = [&](const QPointF &p) {
        return std::any_of(reduced.begin(), reduced.end(), [&](const QPointF &r) { return r.x() == p.x(); });
    };
    // Each column's own extremes and ends, the columns worked from the pixel
    // width: from + c width <= MHz < from + (c + 1) width, the last up to `to`
    // as well; each column is one run of the curve.
    const double width = (to - from) / columns;
    const auto firstBeyondTo = std::partition_point(curve.cbegin(), curve.cend(),
                                                    [to](const QPointF &p) { return p.x() <= to; });
    for (int c = 0; c < columns; ++c) {
        const auto begin = firstFrom(from + c * width);
        auto end = firstFrom(from + (c + 1) * width);
        if (c == columns - 1)
            end = std::max(end, firstBeyondTo);
        if (begin >= end)
            continue;
        const auto [lowest, highest] = std::minmax_element(
            begin, end, [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
        const QByteArray where = "column " + QByteArray::number(c);
        QVERIFY2(kept(*begin) && kept(*(end - 1)) && kept(*lowest) && kept(*highest), where);
    }
    // The spike and the dip are the extremes of their columns wherever they are.
    for (const qsizetype k : {qsizetype(points / 3), qsizetype(2 * points / 3)})
        QVERIFY(kept(curve[k]) || curve[k].x() < from || curve[k].x() > to);
    // The line into the plot from outside it: the nearest point beyond each end, no further.
    const auto before = std::find_if(curve.rbegin(), curve.rend(), [&](const QPointF &p) { return p.x() < from; });
    const auto after = std::find_if(curve.begin(), curve.end(), [&](const QPointF &p) { return p.x() > to; });
    if (before != curve.rend())
        QCOMPARE(reduced.front().x(), before->x());
    if (after != curve.end())
        QCOMPARE(reduced.back().x(), after->x());
    QCOMPARE(std::count_if(reduced.begin(), reduced.end(), [&](const QPointF &p) { return p.x() < from; }),
             before != curve.rend() ? 1 : 0);
    QCOMPARE(std::count_if(reduced.begin(), reduced.end(), [&](const QPointF &p) { return p.x() > to; }),
             after != curve.end() ? 1 : 0);
}

void TestThinPath::shortCurvesAndNoColumns()
{
    QList<QPointF> curve;
    for (int k = 0; k < 600; ++k)
        curve.append({4.0 + 0.01 * k, 1.0 + (k % 7)});
    const QList<QPointF> same = ReduceToColumns(curve, 5.325, 8.875, 300);
    QCOMPARE(same.size(), curve.size());
    QVERIFY(std::equal(same.begin(), same.end(), curve.begin(), [](const QPointF &a, const QPointF &b) {
        return a.x() == b.x() && a.y() == b.y();
    }));
    QVERIFY(ReduceToColumns(curve, 5.325, 8.875, 0).isEmpty());
    QVERIFY(ReduceToColumns(curve, 8.875, 5.325, 300).isEmpty());
    QVERIFY(ReduceToColumns({}, 5.325, 8.875, 300).isEmpty());
}

QTEST_APPLESS_MAIN(TestThinPath)
#include "tst_thinpath.moc"
