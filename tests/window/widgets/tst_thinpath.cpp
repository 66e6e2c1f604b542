// The plots' polylines thinned to what a screen can show: the line drawn
// must stay within the tolerance of every point given, keep the ends of each
// piece, and keep what the tolerance cannot drop.
#include "window/widgets/thinpath.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <numbers>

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
};

QTEST_APPLESS_MAIN(TestThinPath)
#include "tst_thinpath.moc"
