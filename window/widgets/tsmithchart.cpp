#include "window/widgets/tsmithchart.h"

#include "calc/match/smithchart.h"
#include "window/text/numbertext.h"
#include "window/widgets/curvecolours.h"
#include "window/widgets/plotscale.h"
#include "window/widgets/thinpath.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The usual grid of a Smith chart (normalised resistance and reactance).
constexpr double GridValues[] = {0.2, 0.5, 1, 2, 5};
// |Gamma| of an SWR of 2: (2 - 1) / (2 + 1).
constexpr double SwrTwoGamma = 1.0 / 3;

QColor Blend(const QColor &ground, const QColor &ink, double inkShare)
{
    return QColor::fromRgbF(float(ground.redF() + (ink.redF() - ground.redF()) * inkShare),
                            float(ground.greenF() + (ink.greenF() - ground.greenF()) * inkShare),
                            float(ground.blueF() + (ink.blueF() - ground.blueF()) * inkShare));
}

// A grid value as its label: "0.2", "5", with the locale's decimal separator.
QString GridText(double value, const QLocale &locale)
{
    return FixedText(value, value == std::round(value) ? 0 : 1, locale);
}

// The pen of a fine line: one device pixel at any ratio.
QPen HairPen(const QColor &colour)
{
    QPen pen(colour, 0);
    pen.setCosmetic(true);
    return pen;
}

// A polyline through the Gamma points on the chart; a point that is not
// finite breaks it. Points whose leaving out moves the line by less than
// `tolerance` pixels are left out; a tolerance of 0 keeps them all.
QPainterPath PathThrough(const std::vector<Complex> &points, const TSmithFrame &frame, qreal tolerance)
{
    TThinPath path(tolerance);
    for (const Complex &g : points) {
        if (Finite(g))
            path.Add(frame.PointOf(g));
        else
            path.Break();
    }
    return path.Finish();
}

// The band a range leaves around a curve of Gamma points: at each point the
// range's corners measured across the curve (along its normal), the band
// reaching the farthest either side; a point without a finite range breaks
// it. One polygon for each unbroken run, its two edges joined.
QPainterPath BandAround(const std::vector<Complex> &curve, const std::vector<std::array<Complex, 4>> &corners,
                        const TSmithFrame &frame)
{
    QPainterPath band;
    band.setFillRule(Qt::WindingFill);
    QPolygonF upper, lower;
    const auto finish = [&] {
        if (upper.size() >= 2) {
            std::reverse(lower.begin(), lower.end());
            band.addPolygon(upper + lower);
            band.closeSubpath();
        }
        upper.clear();
        lower.clear();
    };
    Complex normal(0, 1);
    const std::size_t count = std::min(curve.size(), corners.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Complex g = curve[i];
        const bool finite = Finite(g) && std::all_of(corners[i].begin(), corners[i].end(),
                                                     [](Complex c) { return Finite(c); });
        if (!finite) {
            finish();
            continue;
        }
        const Complex before = i > 0 && Finite(curve[i - 1]) ? curve[i - 1] : g;
        const Complex after = i + 1 < count && Finite(curve[i + 1]) ? curve[i + 1] : g;
        if (const Complex tangent = after - before; std::abs(tangent) > 0)
            normal = Complex(0, 1) * tangent / std::abs(tangent);
        double outward = 0, inward = 0;
        for (const Complex &c : corners[i]) {
            const double across = (std::conj(normal) * (c - g)).real();
            outward = std::max(outward, across);
            inward = std::min(inward, across);
        }
        upper << frame.PointOf(g + normal * outward);
        lower << frame.PointOf(g + normal * inward);
    }
    finish();
    return band;
}

// The length of a polyline through Gamma points, in device pixels.
double DeviceLength(const std::vector<Complex> &points, const TSmithFrame &frame, qreal ratio)
{
    double length = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += std::abs(points[i] - points[i - 1]);
    return length * frame.Radius * ratio;
}

// How the painter puts widget pixels on device pixels: device = widget ×
// Scale + Offset. The painter's device transform carries the device pixel
// ratio and the widget's place in its window, which can fall between device
// pixels at a ratio like 1.5; the ratio of painter.device() would not do, as
// QWidget::render() paints into an image of another ratio with the widget as
// the device. Under a rotation or a stretch there are no pixel edges to keep.
struct TDevice {
    qreal Scale = 1;
    QPointF Offset;
};

TDevice DeviceOf(const QPainter &painter)
{
    const QTransform t = painter.deviceTransform();
    if (t.type() <= QTransform::TxScale && t.m11() > 0 && qFuzzyCompare(t.m11(), t.m22()))
        return {t.m11(), QPointF(t.dx(), t.dy())};
    return {};
}

QPointF Fraction(QPointF p)
{
    return p - QPointF(std::floor(p.x()), std::floor(p.y()));
}

} // namespace

TSmithChart::TSmithChart(QWidget *parent)
    : TPlotWidget(parent)
{
    // Every pixel is painted, the grid's ground first: nothing behind need be.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(tr("Smith chart"));
    setAccessibleDescription(tr("The match drawn on a Smith chart normalised to the Z0 line"));
}

void TSmithChart::SetScene(const TSmithScene &newScene)
{
    scene = newScene;
    update();
}

TSmithFrame TSmithChart::Frame() const
{
    const qreal ratio = devicePixelRatioF();
    return FrameFor(size(), ratio, QPointF(mapTo(window(), QPoint())) * ratio);
}

TSmithFrame TSmithChart::FrameFor(QSize area, qreal ratio, QPointF offset) const
{
    // Room outside the rim for the reactance labels: their width at the sides,
    // a line above and below.
    const QFontMetricsF metrics(font());
    const double line = metrics.height();
    const double label = metrics.horizontalAdvance(QStringLiteral("-j") + GridText(0.5, locale()));
    const double margin = std::max(label + 0.6 * line, 1.4 * line);
    const double side = std::min(area.width(), area.height()) - 2 * margin;
    // In device pixels: the centre in the middle of one, the radius whole, so
    // that the axis and the rim's extremes fall on whole device pixels.
    const double radius = std::max(1.0, std::floor(side * ratio / 2));
    const double cx = std::floor(offset.x() + area.width() * ratio / 2) + 0.5;
    const double cy = std::floor(offset.y() + area.height() * ratio / 2) + 0.5;
    return TSmithFrame{QPointF(cx - offset.x(), cy - offset.y()) / ratio, radius / ratio};
}

QString TSmithChart::ReadOutAt(QPointF point) const
{
    const auto reading = SmithReading(GammaAt(point), scene.Z0);
    if (!reading)
        return QString();
    const QLocale &locale = this->locale();
    return QStringList{
        tr("z = %1").arg(ComplexText(reading->Normalised, 3, locale)),
        tr("Z = %1 Ω").arg(ComplexText(reading->Ohms, 2, locale)),
        tr("|Γ| = %1 ∠ %2°").arg(FixedText(reading->Magnitude, 3, locale), FixedText(reading->AngleDegrees, 1, locale)),
        tr("SWR = %1").arg(FixedText(reading->Swr, 2, locale)),
    }.join(u'\n');
}

QSize TSmithChart::sizeHint() const
{
    const int line = fontMetrics().height();
    return {24 * line, 24 * line};
}

QSize TSmithChart::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    return {12 * line, 12 * line};
}

void TSmithChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const TDevice device = DeviceOf(painter);
    const qreal ratio = device.Scale;
    const QPalette &colours = palette();
    const TSmithFrame frame = FrameFor(size(), ratio, device.Offset);

    // The grid changes only with the size, the scale and where the widget
    // starts within a device pixel, the colours, the font and the locale; it
    // is painted once for them and then copied pixel for pixel, from the
    // device pixel the widget starts in.
    const QPointF fraction = Fraction(device.Offset);
    const TGridKey key{size(), ratio, fraction, colours.color(QPalette::Base).rgba(),
                       colours.color(QPalette::Text).rgba(), font().toString(), locale().name()};
    if (grid.isNull() || !(key == gridKey)) {
        grid = QPixmap(qCeil(width() * ratio) + 1, qCeil(height() * ratio) + 1);
        grid.setDevicePixelRatio(ratio);
        grid.fill(colours.color(QPalette::Base));
        QPainter gridPainter(&grid);
        gridPainter.translate(fraction / ratio);
        gridPainter.setFont(font());
        PaintGrid(gridPainter, frame, colours);
        gridKey = key;
    }
    painter.save();
    painter.setClipRect(rect());
    painter.drawPixmap(-fraction / ratio, grid);
    painter.restore();
    PaintScene(painter, size(), frame, ratio, colours);

    PaintReadOut(painter, rect(), Qt::AlignRight);
}

void TSmithChart::PaintChart(QPainter &painter, QSize area, const QPalette &colours) const
{
    const TDevice device = DeviceOf(painter);
    const TSmithFrame frame = FrameFor(area, device.Scale, device.Offset);
    painter.save();
    painter.setFont(font());
    painter.fillRect(QRect(QPoint(), area), colours.color(QPalette::Base));
    PaintGrid(painter, frame, colours);
    painter.restore();
    PaintScene(painter, area, frame, device.Scale, colours);
}

void TSmithChart::PaintGrid(QPainter &painter, const TSmithFrame &frame, const QPalette &colours) const
{
    const TDevice device = DeviceOf(painter);
    const qreal ratio = device.Scale;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ground = colours.color(QPalette::Base), ink = colours.color(QPalette::Text);
    const QColor fine = Blend(ground, ink, 0.3), labels = Blend(ground, ink, 0.7);
    const QFontMetricsF metrics(painter.font());
    const QLocale &locale = this->locale();

    // Everything is worked out in device pixels from the centre, each circle
    // with a whole radius about a device pixel's middle, and turned back into
    // widget pixels to be drawn.
    const double R = frame.Radius * ratio;
    const QPointF c = frame.Centre * ratio + device.Offset;
    const auto toWidget = [&device](QPointF point) { return (point - device.Offset) / device.Scale; };
    const auto circle = [&](QPointF centre, double radius) {
        painter.drawEllipse(toWidget(centre), radius / ratio, radius / ratio);
    };
    const QPointF open = c + QPointF(R, 0); // Gamma = 1, where every grid circle meets

    painter.setPen(HairPen(fine));
    painter.setBrush(Qt::NoBrush);
    // The real axis, x = 0.
    painter.drawLine(toWidget(c - QPointF(R, 0)), toWidget(open));
    // Resistance circles: centre r / (r + 1), radius 1 / (r + 1) (Pozar,
    // Microwave Engineering, 4th ed., eq. 2.62), touching the rim at Gamma = 1.
    for (const double r : GridValues) {
        const double radius = std::round(R / (r + 1));
        circle(open - QPointF(radius, 0), radius);
    }
    // Reactance arcs: centre (1, 1 / x), radius 1 / |x| (eq. 2.63), the part
    // inside the rim, from Gamma = 1 to the second crossing, which is Gamma = 1
    // mirrored in the line through both circles' centres. Angles are Qt's,
    // counter-clockwise on the screen.
    for (const double magnitude : GridValues)
        for (const int sign : {+1, -1}) {
            const double radius = std::round(R / magnitude);
            const QPointF centre = open - QPointF(0, sign * radius); // screen y falls as x grows
            const QPointF u = (centre - c) / std::hypot(centre.x() - c.x(), centre.y() - c.y());
            const QPointF p = open - c;
            const QPointF crossing = c + 2 * QPointF::dotProduct(p, u) * u - p;
            const double from = qRadiansToDegrees(std::atan2(-(crossing.y() - centre.y()), crossing.x() - centre.x()));
            // Counter-clockwise to the bottom of the circle for x > 0, clockwise
            // to its top for x < 0.
            const double to = sign > 0 ? -90 : 90;
            double sweep = to - from;
            if (sign > 0)
                sweep = std::fmod(sweep + 720, 360);
            else
                sweep = -std::fmod(-sweep + 720, 360);
            QPainterPath arc;
            const QRectF box(toWidget(centre - QPointF(radius, radius)), toWidget(centre + QPointF(radius, radius)));
            arc.arcMoveTo(box, from);
            arc.arcTo(box, from, sweep);
            painter.drawPath(arc);

            // The label just outside the rim where the arc meets it.
            const QString text = (sign > 0 ? QStringLiteral("j") : QStringLiteral("-j")) + GridText(magnitude, locale);
            const QPointF outward = (crossing - c) / R;
            const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
            const double reach = R / ratio + 0.25 * metrics.height()
                                 + 0.5 * (std::abs(outward.x()) * size.width() + std::abs(outward.y()) * size.height());
            const QPointF middle = frame.Centre + outward * reach;
            painter.setPen(labels);
            painter.drawText(QRectF(middle - QPointF(size.width() / 2, size.height() / 2), size), Qt::AlignCenter, text);
            painter.setPen(HairPen(fine));
        }

    // The resistance labels, above the axis just right of each circle's left end.
    painter.setPen(labels);
    for (const double r : GridValues) {
        const double left = toWidget(open - QPointF(2 * std::round(R / (r + 1)), 0)).x();
        const QString text = GridText(r, locale);
        painter.drawText(QRectF(left + 0.15 * metrics.height(), frame.Centre.y() - metrics.height(),
                                metrics.horizontalAdvance(text) + 1, metrics.height()),
                         Qt::AlignLeft | Qt::AlignBottom, text);
    }

    // The 2:1 SWR circle, dashed.
    QPen swr = HairPen(Blend(ground, ink, 0.6));
    swr.setStyle(Qt::DashLine);
    painter.setPen(swr);
    circle(c, std::round(R * SwrTwoGamma));

    // The rim in ink, round(ratio) device pixels wide from the radius outwards,
    // so that its edges at the extremes fall on device pixel edges.
    const double rimWidth = std::max(1.0, std::round(ratio));
    painter.setPen(QPen(ink, rimWidth / ratio));
    circle(c, R + (rimWidth - 1) / 2);
    painter.restore();
}

void TSmithChart::PaintScene(QPainter &painter, QSize area, const TSmithFrame &frame, qreal ratio,
                             const QPalette &colours) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    const QColor ground = colours.color(QPalette::Base), ink = colours.color(QPalette::Text);
    const QFontMetricsF metrics(font());
    const double line = metrics.height();
    const QLocale &locale = this->locale();
    const auto dot = [&](Complex g, const QColor &colour, double radius) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(frame.PointOf(g), radius, radius);
        painter.setBrush(Qt::NoBrush);
    };

    // The Z0 line's impedance, to which the whole chart is normalised.
    painter.setPen(ink);
    painter.drawText(QRectF(line / 4, line / 4, area.width(), line), Qt::AlignLeft | Qt::AlignTop,
                     tr("Z0 = %1 Ω").arg(OhmsText(scene.Z0, locale)));

    // Nothing strays far beyond the rim (only an active load lies outside
    // it): the square about the rim is the clip, as a round one would cost
    // the painter a mask of the whole chart on every paint.
    painter.save();
    const double reach = frame.Radius * 1.02;
    painter.setClipRect(QRectF(frame.Centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)));
    // Curves through data stray from their points by at most a quarter of a
    // device pixel; the arcs, worked out at a point per device pixel, keep
    // every point.
    const qreal dataStep = 0.25 / ratio, arcStep = 0;

    // Where a feed line was taken out: the range it leaves as a band under
    // the load's curve, and the measurement as taken, faint.
    if (!scene.LoadRanges.empty()) {
        QColor shade = ink;
        shade.setAlphaF(0.16f);
        painter.fillPath(BandAround(scene.LoadCurve, scene.LoadRanges, frame), shade);
    }
    // The curves through data on whole device pixels: thousands of measured
    // points, and one at each frequency of the SWR curves.
    if (!scene.MeasuredCurve.empty()) {
        QPen pen(Blend(ground, ink, 0.5), PlotScale::WholeDevicePixels(0.07 * line, ratio), Qt::DashLine);
        pen.setJoinStyle(Qt::BevelJoin);
        painter.setPen(pen);
        painter.drawPath(PathThrough(scene.MeasuredCurve, frame, dataStep));
    }
    if (!scene.LoadCurve.empty()) {
        QPen pen(Blend(ground, ink, 0.75), PlotScale::WholeDevicePixels(0.1 * line, ratio));
        pen.setJoinStyle(Qt::BevelJoin);
        painter.setPen(pen);
        painter.drawPath(PathThrough(scene.LoadCurve, frame, dataStep));
    }
    for (std::size_t k = scene.InputLoops.size(); k-- > 0;) {
        QPen pen(PlotCurveColour(colours, qsizetype(k)), PlotScale::WholeDevicePixels(0.08 * line, ratio),
                 k == 0 ? Qt::SolidLine : Qt::DashLine);
        pen.setJoinStyle(Qt::BevelJoin);
        painter.setPen(pen);
        painter.drawPath(PathThrough(scene.InputLoops[k], frame, dataStep));
    }

    if (scene.Refused && scene.Load) {
        if (const auto circles = RefusalCircles(*scene.Load, scene.Z0, scene.Z1)) {
            QPen dashed(ink, 0.08 * line, Qt::DashLine);
            painter.setPen(dashed);
            for (const TSmithCircle &c : {circles->Load, circles->Matchable})
                painter.drawEllipse(frame.PointOf(c.Centre), c.Radius * frame.Radius, c.Radius * frame.Radius);
        }
    } else if (scene.Load) {
        // The second first, so that where the two share a circle the first,
        // the one the main result shows, lies on top.
        for (std::size_t k = std::min<std::size_t>(scene.Solutions.size(), 2); k-- > 0;) {
            // About one point per device pixel along each arc: a first, coarse
            // path measures them.
            const auto pathWith = [&](int first, int second) {
                return scene.Lossy && k < scene.Sections.size()
                           ? LossySolutionPath(*scene.Load, scene.Lines, scene.Sections[k], scene.FreqMHz, first,
                                               second)
                           : SolutionPath(*scene.Load, scene.Z0, scene.Z1, scene.Solutions[k], first, second);
            };
            const auto coarse = pathWith(64, 64);
            if (!coarse)
                continue;
            const auto points = [&](const std::vector<Complex> &arc) {
                return int(std::min<double>(MaxArcPoints, std::ceil(DeviceLength(arc, frame, ratio)) + 1));
            };
            const auto path = pathWith(points(coarse->FirstArc), points(coarse->SecondArc));
            const QColor colour = PlotCurveColour(colours, qsizetype(k));
            QPen pen(colour, 0.15 * line, k == 0 ? Qt::SolidLine : Qt::DashLine);
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::BevelJoin);
            painter.setPen(pen);
            painter.drawPath(PathThrough(path->FirstArc, frame, arcStep));
            painter.drawPath(PathThrough(path->SecondArc, frame, arcStep));
            dot(path->Junction, colour, 0.25 * line);
        }
    }
    painter.restore();

    // The match itself.
    dot(Complex(0, 0), ink, 0.15 * line);

    // The load: a ring in ink, named.
    const Complex loadGamma = scene.Load ? Reflection(*scene.Load, scene.Z0) : Complex(NAN, NAN);
    if (Finite(loadGamma) && std::abs(loadGamma) <= 1.05) {
        const QPointF at = frame.PointOf(loadGamma);
        painter.setPen(QPen(ink, 0.12 * line));
        painter.setBrush(ground);
        painter.drawEllipse(at, 0.3 * line, 0.3 * line);
        painter.setBrush(Qt::NoBrush);
        painter.drawText(QRectF(at + QPointF(0.4 * line, -1.3 * line), QSizeF(3 * line, line)),
                         Qt::AlignLeft | Qt::AlignBottom, tr("ZL"));
    }

    // A note below the chart, on the ground.
    if (!scene.Text.isEmpty()) {
        const QRectF room(line / 2, 0, area.width() - line, area.height() - line / 4);
        const QRectF text = metrics.boundingRect(room, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, scene.Text);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawRect(text.adjusted(-line / 4, -line / 8, line / 4, line / 8));
        painter.setPen(ink);
        painter.drawText(room, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, scene.Text);
    }
    painter.restore();
}
