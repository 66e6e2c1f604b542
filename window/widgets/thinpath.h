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

// A curve of (MHz, SWR) points thinned for drawing across `columns` pixel
// columns spanning fromMHz to toMHz: where it has more than two points a
// column, each column keeps its first, lowest, highest and last point, in
// frequency order, so the line drawn through them looks the same; the
// nearest point outside each end of the range is kept for the line entering
// the plot. At most 4 columns + 2 points. A curve of two points a column or
// fewer comes back as it is. The curve must be in increasing frequency.
// Nothing comes back for fewer than one column or a range that is empty.
QList<QPointF> ReduceToColumns(const QList<QPointF> &curve, double fromMHz, double toMHz, int columns);
