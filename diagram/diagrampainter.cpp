#include "diagram/diagrampainter.h"

#include "diagram/diagramgeometry.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

using Diagram::TSpan;

// ---------------------------------------------------------------- lines

// Picture pixels, both ends included, along one axis.
struct TRun {
    int from, to;
};

constexpr TRun Columns(const TSpan &s) { return {s.x0, s.x1}; }
constexpr TRun Rows(const TSpan &s) { return {s.y0, s.y1}; }
constexpr int Length(TRun r) { return r.to - r.from + 1; }
constexpr bool Vertical(const TSpan &s) { return Length(Rows(s)) > Length(Columns(s)); }
constexpr bool Touch(TRun a, TRun b) { return a.from <= b.to && b.from <= a.to; }

// Every straight line: those of the arrangement, the extension lines, and the
// dimension lines either side of their breaks. The extension line the two
// dimensions share comes twice, which paints nothing differently.
constexpr std::size_t StraightLineCount =
    std::size(Diagram::Lines) + 4 * std::size(Diagram::Dimensions);

constexpr std::array<TSpan, StraightLineCount> ListStraightLines()
{
    std::array<TSpan, StraightLineCount> lines{};
    std::size_t n = 0;
    for (const TSpan &line : Diagram::Lines)
        lines[n++] = line;
    const int y = Diagram::DimensionY;
    for (const Diagram::TDimension &d : Diagram::Dimensions) {
        lines[n++] = d.leftExtension;
        lines[n++] = d.rightExtension;
        lines[n++] = {d.lineX0, y, d.breakX0, y};
        lines[n++] = {d.breakX1, y, d.lineX1, y};
    }
    return lines;
}

constexpr std::array<TSpan, StraightLineCount> StraightLines = ListStraightLines();

// Picture pixels to device pixels along one axis: device = picture × scale +
// offset, the scale being the device pixel ratio as a rule.
struct TAxis {
    double scale, offset;

    // The device pixel edge nearest to the picture pixel edge x.
    int Edge(int x) const { return int(std::lround(x * scale + offset)); }
    // A line w picture pixels wide is round(w × scale) device pixels wide: as
    // wide at every position, whatever the rounding of its edges would give.
    int Width(int w) const { return std::max(1, int(std::lround(w * scale))); }
    // Device edges [near, far) across a line: from its near edge, its width on.
    std::pair<int, int> Across(TRun run) const
    {
        const int near = Edge(run.from);
        return {near, near + Width(Length(run))};
    }
};

struct TSnap {
    TAxis x, y;
};

// The device edge where `line` ends at the picture edge `edge` along it. An
// end on the near or far side of a line crossing it takes that line's snapped
// side: the far side of a line is its near side plus its width, which may lie
// a device pixel off the rounded picture edge, and rounding the end by itself
// would leave a notch or a spur at a corner, or a gap between a dimension line
// and its extension line.
int AlongEdge(const TSpan &line, int edge, const TSnap &snap)
{
    const bool vertical = Vertical(line);
    const TAxis &along = vertical ? snap.y : snap.x;
    const TRun width = vertical ? Columns(line) : Rows(line);
    for (const TSpan &other : StraightLines) {
        if (Vertical(other) == vertical || !Touch(vertical ? Columns(other) : Rows(other), width))
            continue;
        const TRun across = vertical ? Rows(other) : Columns(other);
        const auto [near, far] = along.Across(across);
        if (edge == across.from)
            return near;
        if (edge == across.to + 1)
            return far;
    }
    return along.Edge(edge);
}

// The device pixels a straight line fills.
QRect DeviceRect(const TSpan &line, const TSnap &snap)
{
    if (Vertical(line)) {
        const auto [left, right] = snap.x.Across(Columns(line));
        const int top = AlongEdge(line, line.y0, snap), bottom = AlongEdge(line, line.y1 + 1, snap);
        return QRect(left, top, right - left, bottom - top);
    }
    const auto [top, bottom] = snap.y.Across(Rows(line));
    const int left = AlongEdge(line, line.x0, snap), right = AlongEdge(line, line.x1 + 1, snap);
    return QRect(left, top, right - left, bottom - top);
}

// In device pixels.
void PaintLines(QPainter &painter, const TSnap &snap, const QColor &ink)
{
    for (const TSpan &line : StraightLines)
        painter.fillRect(DeviceRect(line, snap), ink);
}

// Filled, their tips on the inner sides of the extension lines and their axes
// on the middle of the dimension line as it was snapped. In device pixels.
void PaintArrowheads(QPainter &painter, const TSnap &snap, const QColor &ink)
{
    const auto [top, bottom] = snap.y.Across({Diagram::DimensionY, Diagram::DimensionY});
    const double y = (top + bottom) / 2.0;
    const double length = Diagram::ArrowLength * snap.x.scale;
    const double half = Diagram::ArrowHeight * snap.y.scale / 2;

    QPainterPath heads;
    const auto addHead = [&](double tipX, double baseX) {
        heads.addPolygon(QPolygonF{QPointF(tipX, y), QPointF(baseX, y - half), QPointF(baseX, y + half)});
        heads.closeSubpath();
    };
    for (const Diagram::TDimension &d : Diagram::Dimensions) {
        const double left = snap.x.Across(Columns(d.leftExtension)).second;
        const double right = snap.x.Across(Columns(d.rightExtension)).first;
        addHead(left, left + length);
        addHead(right, right - length);
    }
    painter.fillPath(heads, ink);
}

// ---------------------------------------------------------------- lettering

// The lettering is this drawing's own stroke alphabet: each glyph is the path
// of a pen's centre in a box one unit high (y down, 0 at the top, 1 on the
// baseline), stroked with a round pen. It needs no font, so the drawing looks
// the same wherever the program runs, and the strokes scale to every box and
// every device pixel ratio.

QPainterPath GlyphZ()
{
    QPainterPath p;
    p.moveTo(0.02, 0);
    p.lineTo(0.60, 0);
    p.lineTo(0, 1);
    p.lineTo(0.62, 1);
    return p;
}

QPainterPath GlyphL()
{
    QPainterPath p;
    p.moveTo(0, 0);
    p.lineTo(0, 1);
    p.lineTo(0.50, 1);
    return p;
}

QPainterPath GlyphZero()
{
    QPainterPath p;
    p.addEllipse(QRectF(0, 0, 0.56, 1));
    return p;
}

QPainterPath GlyphOne()
{
    QPainterPath p;
    p.moveTo(0, 0.24);
    p.lineTo(0.30, 0);
    p.lineTo(0.30, 1);
    return p;
}

QPainterPath GlyphTwo()
{
    QPainterPath p;
    p.moveTo(0.02, 0.25);
    p.cubicTo(0.04, 0.08, 0.15, 0, 0.28, 0);
    p.cubicTo(0.43, 0, 0.54, 0.10, 0.54, 0.25);
    p.cubicTo(0.54, 0.42, 0.40, 0.52, 0, 1);
    p.lineTo(0.58, 1);
    return p;
}

// The script l: up from the left to a narrow loop at the top, down its left
// side and out to the right at the baseline.
QPainterPath GlyphScriptL()
{
    QPainterPath p;
    p.moveTo(0, 0.72);
    p.cubicTo(0.24, 0.56, 0.52, 0.34, 0.52, 0.15);
    p.cubicTo(0.52, 0.05, 0.46, 0, 0.38, 0);
    p.cubicTo(0.24, 0, 0.17, 0.22, 0.17, 0.52);
    p.cubicTo(0.17, 0.82, 0.24, 1, 0.38, 1);
    p.cubicTo(0.47, 1, 0.54, 0.95, 0.60, 0.86);
    return p;
}

struct TGlyph {
    const char *text; // UTF-8, as in the geometry
    QPainterPath (*strokes)();
};

const TGlyph Glyphs[] = {
    {"Z", GlyphZ},   {"L", GlyphL},   {"0", GlyphZero},
    {"1", GlyphOne}, {"2", GlyphTwo}, {"\u2113", GlyphScriptL},
};

QPainterPath Glyph(const char *text)
{
    for (const TGlyph &glyph : Glyphs)
        if (std::strcmp(glyph.text, text) == 0)
            return glyph.strokes();
    Q_ASSERT_X(false, "Diagram::Paint", "a lettering uses a glyph the stroke alphabet lacks");
    return {};
}

// The index is set smaller and lower than the symbol, in the symbol's units.
constexpr double IndexSize = 0.62;
constexpr double IndexDrop = 0.28; // its baseline below the symbol's
constexpr double IndexGap = 0.16;  // between the two, stroke centre to stroke centre

// The pen: a tenth of the symbol's height or so, as in stroke lettering, but
// never so thin that a stroke turns grey at a ratio of 1.
constexpr double PenPerBoxHeight = 0.085;
constexpr double ThinnestPen = 1.15;

QPainterPath LetteringStrokes(const Diagram::TLettering &lettering)
{
    QPainterPath strokes = Glyph(lettering.symbol);
    const QPainterPath index = Glyph(lettering.index);
    QTransform place;
    place.translate(strokes.boundingRect().right() + IndexGap - IndexSize * index.boundingRect().left(),
                    1 + IndexDrop - IndexSize);
    place.scale(IndexSize, IndexSize);
    strokes.addPath(place.map(index));
    return strokes;
}

// Fills the lettering's box from top to bottom: its strokes, ink edges
// included, reach the box's top and bottom pixel edges and are centred across
// it, narrowed only if they would not fit its width. In picture pixels.
void PaintLettering(QPainter &painter, const Diagram::TLettering &lettering, const QColor &ink)
{
    const TSpan &b = lettering.box;
    const QRectF box(QPointF(b.x0, b.y0), QPointF(b.x1 + 1, b.y1 + 1));
    const double pen = std::max(ThinnestPen, PenPerBoxHeight * box.height());
    const QRectF inside = box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);

    const QPainterPath strokes = LetteringStrokes(lettering);
    const QRectF drawn = strokes.boundingRect();
    const double yScale = inside.height() / drawn.height();
    const double xScale = std::min(yScale, inside.width() / drawn.width());
    QTransform toBox;
    toBox.translate(inside.center().x(), inside.top());
    toBox.scale(xScale, yScale);
    toBox.translate(-drawn.center().x(), -drawn.top());

    painter.setPen(QPen(ink, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(toBox.map(strokes));
}

} // namespace

void Diagram::Paint(QPainter &painter, const QRect &groundArea, const QColor &ground, const QColor &ink)
{
    painter.save();
    painter.fillRect(groundArea, ground);

    // The lines and arrowheads are placed on the device's own pixels. The
    // painter's device transform carries the device pixel ratio, and the
    // widget's place in the window, which can fall between device pixels at
    // a ratio like 1.5; the device pixel ratio of painter.device() would not
    // do, as QWidget::render() paints into an image of another ratio with the
    // widget as the device. Under a rotation there are no pixel edges to keep.
    const QTransform toDevice = painter.deviceTransform();
    const bool upright = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && toDevice.m22() > 0;
    const TSnap snap = upright ? TSnap{{toDevice.m11(), toDevice.dx()}, {toDevice.m22(), toDevice.dy()}}
                               : TSnap{{1, 0}, {1, 0}};
    painter.save();
    if (upright)
        painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintLines(painter, snap, ink);
    painter.setRenderHint(QPainter::Antialiasing, true);
    PaintArrowheads(painter, snap, ink);
    painter.restore();

    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const TLettering &lettering : Letterings)
        PaintLettering(painter, lettering, ink);
    for (const TDimension &dimension : Dimensions)
        PaintLettering(painter, dimension.lettering, ink);
    painter.restore();
}

QList<QRect> Diagram::InkedAreas()
{
    const auto rect = [](const TSpan &s) { return QRect(QPoint(s.x0, s.y0), QPoint(s.x1, s.y1)); };
    QList<QRect> ink;
    for (const TSpan &line : StraightLines)
        ink << rect(line);
    const int half = ArrowHeight / 2;
    for (const TDimension &d : Dimensions) {
        ink << QRect(d.leftExtension.x1 + 1, DimensionY - half, ArrowLength, ArrowHeight + 1)
            << QRect(d.rightExtension.x0 - ArrowLength, DimensionY - half, ArrowLength, ArrowHeight + 1)
            << rect(d.lettering.box);
    }
    for (const TLettering &lettering : Letterings)
        ink << rect(lettering.box);
    return ink;
}
