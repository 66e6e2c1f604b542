#include "window/widgets/thinpath.h"

#include <utility>
#include <vector>

namespace {

// The square of the distance from p to the segment from a to b.
qreal SquaredDistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a, ap = p - a;
    const qreal length2 = QPointF::dotProduct(ab, ab);
    qreal t = length2 > 0 ? QPointF::dotProduct(ap, ab) / length2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const QPointF off = ap - t * ab;
    return QPointF::dotProduct(off, off);
}

} // namespace

void TThinPath::Break()
{
    const qsizetype n = piece.size();
    if (n == 0)
        return;
    std::vector<bool> keep(std::size_t(n), tolerance <= 0);
    keep.front() = keep.back() = true;
    if (tolerance > 0 && n > 2) {
        // The spans still to look at, on a stack of our own: a piece of
        // thousands of points would nest as deep.
        const qreal limit = tolerance * tolerance;
        std::vector<std::pair<qsizetype, qsizetype>> spans{{0, n - 1}};
        while (!spans.empty()) {
            const auto [first, last] = spans.back();
            spans.pop_back();
            qreal farthest = -1;
            qsizetype at = first;
            for (qsizetype i = first + 1; i < last; ++i) {
                const qreal d = SquaredDistanceToSegment(piece[i], piece[first], piece[last]);
                if (d > farthest) {
                    farthest = d;
                    at = i;
                }
            }
            if (farthest > limit) {
                keep[std::size_t(at)] = true;
                spans.emplace_back(first, at);
                spans.emplace_back(at, last);
            }
        }
    }
    path.moveTo(piece.front());
    for (qsizetype i = 1; i < n; ++i)
        if (keep[std::size_t(i)])
            path.lineTo(piece[i]);
    piece.clear();
}

QPainterPath TThinPath::Finish()
{
    Break();
    return path;
}
