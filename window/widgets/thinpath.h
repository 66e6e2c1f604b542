#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>

// A polyline for the plots, built a point at a time, that leaves out the
// points a screen cannot show. Each piece is simplified when it ends
// (Douglas and Peucker, "Algorithms for the reduction of the number of points
// required to represent a digitized line or its caricature", The Canadian
// Cartographer 10(2), 1973): a point stays only where leaving it out would
// move the line by more than `tolerance`. No point moves, and the ends of
// each piece stay. A smooth curve of thousands of measured points keeps the
// few dozen the stroker then needs, instead of a join for every one.
class TThinPath {
public:
    // A tolerance of 0 keeps every point.
    explicit TThinPath(qreal tolerance)
        : tolerance(tolerance)
    {
    }

    // Joins `point` to the piece being drawn, or starts one.
    void Add(QPointF point) { piece.append(point); }
    // The next point starts a new piece.
    void Break();
    // The path, with every piece ended.
    QPainterPath Finish();

private:
    qreal tolerance;
    QList<QPointF> piece;
    QPainterPath path;
};
