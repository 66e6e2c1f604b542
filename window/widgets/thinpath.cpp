#include "window/widgets/thinpath.h"

#include "calc/core/vectorstate.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The points one simplification looks at, at most. Douglas-Peucker takes
// time in the square of a piece's length when each split peels off one
// point (a tight spiral does that), and a measurement can put 10,001 points
// in one piece; in runs of this many, sharing their ends, the worst case
// stays linear in the length, and the ends kept add nothing one can see.
constexpr qsizetype RunLength = 256;

// The point of points[first + 1] to points[last - 1] farthest from the
// segment from points[first] to points[last], and the square of its distance;
// -1 where there is none between.
std::pair<qsizetype, qreal> Farthest(const QPointF *points, qsizetype first, qsizetype last)
{
    const QPointF a = points[first], ab = points[last] - a;
    const qreal length2 = QPointF::dotProduct(ab, ab);
    qreal farthest = -1;
    qsizetype at = first;
    for (qsizetype i = first + 1; i < last; ++i) {
        const QPointF ap = points[i] - a;
        qreal t = length2 > 0 ? QPointF::dotProduct(ap, ab) / length2 : 0;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        const QPointF off = ap - t * ab;
        const qreal d = QPointF::dotProduct(off, off);
        if (d > farthest) {
            farthest = d;
            at = i;
        }
    }
    return {at, farthest};
}

} // namespace

void TThinPath::Break()
{
    const qsizetype n = piece.size();
    if (n == 0)
        return;
    // Between strokes of Qt's painting, which can leave the processor's
    // vector registers in a state that slows this loop several times over.
    ClearVectorUpperState();
    const QPointF *points = piece.constData();
    std::vector<bool> keep(std::size_t(n), tolerance <= 0);
    keep.front() = keep.back() = true;
    const qreal limit = tolerance * tolerance;
    // The spans still to look at, on a stack of our own: a run of hundreds
    // of points would nest as deep.
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    for (qsizetype start = 0; tolerance > 0 && start + 1 < n; start += RunLength) {
        const qsizetype end = std::min(start + RunLength, n - 1);
        keep[std::size_t(start)] = keep[std::size_t(end)] = true;
        spans.emplace_back(start, end);
        while (!spans.empty()) {
            const auto [first, last] = spans.back();
            spans.pop_back();
            const auto [at, farthest] = Farthest(points, first, last);
            if (farthest > limit) {
                keep[std::size_t(at)] = true;
                spans.emplace_back(first, at);
                spans.emplace_back(at, last);
            }
        }
    }
    path.moveTo(points[0]);
    for (qsizetype i = 1; i < n; ++i)
        if (keep[std::size_t(i)])
            path.lineTo(points[i]);
    piece.clear();
}

QPainterPath TThinPath::Finish()
{
    Break();
    return path;
}

QList<QPointF> ReduceToColumns(const QList<QPointF> &curve, double fromMHz, double toMHz, int columns)
{
    if (columns < 1 || !(toMHz > fromMHz))
        return {};
    if (curve.size() <= 2 * qsizetype(columns))
        return curve;

    QList<QPointF> reduced;
    reduced.reserve(4 * qsizetype(columns) + 2);
    const auto column = [&](double mhz) {
        const double at = (mhz - fromMHz) / (toMHz - fromMHz) * columns;
        return std::min(columns - 1, static_cast<int>(at));
    };
    qsizetype k = std::partition_point(curve.cbegin(), curve.cend(), [&](const QPointF &p) { return p.x() < fromMHz; })
                  - curve.cbegin();
    if (k > 0)
        reduced.append(curve[k - 1]);
    while (k < curve.size() && curve[k].x() <= toMHz) {
        const int here = column(curve[k].x());
        qsizetype first = k, lowest = k, highest = k, last = k;
        for (++k; k < curve.size() && curve[k].x() <= toMHz && column(curve[k].x()) == here; ++k) {
            last = k;
            if (curve[k].y() < curve[lowest].y())
                lowest = k;
            if (curve[k].y() > curve[highest].y())
                highest = k;
        }
        qsizetype kept[] = {first, lowest, highest, last};
        std::sort(std::begin(kept), std::end(kept));
        for (std::size_t i = 0; i < 4; ++i)
            if (i == 0 || kept[i] != kept[i - 1])
                reduced.append(curve[kept[i]]);
    }
    if (k < curve.size())
        reduced.append(curve[k]);
    return reduced;
}
