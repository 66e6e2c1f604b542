#include "window/widgets/tswrplot.h"

#include "window/text/numbertext.h"
#include "window/widgets/curvecolours.h"
#include "window/widgets/plotscale.h"
#include "window/widgets/thinpath.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

constexpr double SwrBottom = 1;
constexpr double SwrTopLeast = 3; // the scale's top without limit lines
constexpr double LineHeadroom = 1.2; // the scale's top over the highest limit line
constexpr double SwrGridStep = 0.5;
constexpr double BandShade = 0.16; // the shaded band's opacity
constexpr double RangeShade = 0.3; // the range's opacity
constexpr double SwrMarked = 2; // the usual limit, drawn a little stronger

// The polyline through `points` (in pixels) cut off above `ceiling`: each
// segment that crosses it ends or starts where it crosses, so what lies
// below is drawn exactly as the whole line would be, and the stroker gets no
// work from what the clip would hide. The line is thinned to `tolerance`.
QPainterPath PathBelow(const QList<QPointF> &points, double ceiling, qreal tolerance)
{
    TThinPath path(tolerance);
    const auto crossing = [ceiling](QPointF a, QPointF b) {
        const double t = (ceiling - a.y()) / (b.y() - a.y());
        return QPointF(a.x() + t * (b.x() - a.x()), ceiling);
    };
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF &here = points[i];
        const bool below = here.y() >= ceiling;
        const bool wasBelow = i > 0 && points[i - 1].y() >= ceiling;
        if (i > 0 && below != wasBelow)
            path.Add(crossing(points[i - 1], here));
        if (below)
            path.Add(here);
        else
            path.Break();
    }
    return path.Finish();
}

// The value at mhz of points that run up in frequency, by straight lines
// between them; nothing outside them.
std::optional<double> ValueAt(const QList<QPointF> &points, double mhz)
{
    // The first at or beyond mhz ends the step.
    const auto after = std::lower_bound(points.cbegin(), points.cend(), mhz,
                                        [](const QPointF &p, double f) { return p.x() < f; });
    if (after == points.cend())
        return std::nullopt;
    if (after->x() == mhz)
        return after->y();
    if (after == points.cbegin())
        return std::nullopt;
    const QPointF &before = *(after - 1);
    const double t = (mhz - before.x()) / (after->x() - before.x());
    return before.y() + t * (after->y() - before.y());
}

} // namespace

TSwrPlot::TSwrPlot(QWidget *parent)
    : TPlotWidget(parent)
{
}

void TSwrPlot::setLegend(const QStringList &names)
{
    legendNames = names;
    update();
}

void TSwrPlot::setFrequencyCaption(const QString &caption)
{
    xCaption = caption;
    update();
}

void TSwrPlot::setSwrCaption(const QString &caption)
{
    yCaption = caption;
    update();
}

void TSwrPlot::setMarkCaption(const QString &caption)
{
    fCaption = caption;
    update();
}

void TSwrPlot::SetCurves(double from, double to, double mark, const QList<QList<QPointF>> &points)
{
    fromMHz = from;
    toMHz = to;
    markMHz = mark;
    hasSpan = to > from;
    const int columns = std::max(1, int(width() * devicePixelRatioF()));
    curves.clear();
    for (const QList<QPointF> &curve : points)
        curves << ReduceToColumns(curve, from, to, columns);
    update();
}

void TSwrPlot::Clear()
{
    hasSpan = false;
    curves.clear();
    update();
}

void TSwrPlot::SetBand(double from, double to)
{
    band = std::make_pair(std::min(from, to), std::max(from, to));
    update();
}

void TSwrPlot::ClearBand()
{
    band.reset();
    update();
}

void TSwrPlot::SetLines(const QList<TSwrLine> &lines)
{
    swrLines = lines;
    update();
}

double TSwrPlot::SwrTop() const
{
    double top = SwrTopLeast;
    for (const TSwrLine &line : swrLines)
        if (std::isfinite(line.Swr))
            top = std::max(top, LineHeadroom * line.Swr);
    return top;
}

QColor TSwrPlot::CurveColour(qsizetype k) const
{
    return PlotCurveColour(palette(), k);
}

// Room for the SWR labels on the left, the legend above, the frequency labels
// and caption below.
QRectF TSwrPlot::PlotAreaIn(QSizeF size) const
{
    const QFontMetricsF metrics(font());
    const double line = metrics.height();
    const double left = metrics.horizontalAdvance(FixedText(SwrTop(), 1, locale())) + line;
    return QRectF(QPointF(left, 2 * line), QPointF(size.width() - 1.5 * line, size.height() - 2.6 * line));
}

QRectF TSwrPlot::PlotArea() const
{
    return PlotAreaIn(size());
}

double TSwrPlot::XAt(double mhz) const
{
    const QRectF plot = PlotArea();
    return plot.left() + (mhz - fromMHz) / (toMHz - fromMHz) * plot.width();
}

std::optional<double> TSwrPlot::MHzAt(double x) const
{
    const QRectF plot = PlotArea();
    if (!hasSpan || plot.width() <= 0)
        return std::nullopt;
    return fromMHz + (x - plot.left()) / plot.width() * (toMHz - fromMHz);
}

std::optional<double> TSwrPlot::SwrAt(qsizetype k, double mhz) const
{
    if (k < 0 || k >= curves.size())
        return std::nullopt;
    return ValueAt(curves[k], mhz);
}

void TSwrPlot::setRangeCaption(const QString &caption)
{
    rCaption = caption;
    update();
}

void TSwrPlot::SetRange(const QList<QPointF> &lowest, const QList<QPointF> &highest)
{
    const qsizetype count = std::min(lowest.size(), highest.size());
    rangeLowest = lowest.first(count);
    rangeHighest = highest.first(count);
    update();
}

void TSwrPlot::ClearRange()
{
    rangeLowest.clear();
    rangeHighest.clear();
    update();
}

std::optional<std::pair<double, double>> TSwrPlot::RangeAt(double mhz) const
{
    const std::optional<double> lowest = ValueAt(rangeLowest, mhz), highest = ValueAt(rangeHighest, mhz);
    if (!lowest || !highest)
        return std::nullopt;
    return std::make_pair(*lowest, *highest);
}

QString TSwrPlot::ReadOutAt(QPointF point) const
{
    if (!PlotArea().contains(point))
        return QString();
    const auto mhz = MHzAt(point.x());
    if (!mhz)
        return QString();
    const QLocale &locale = this->locale();
    // As many decimals as a pixel of the plot tells apart.
    const double perPixel = (toMHz - fromMHz) / std::max(1.0, PlotArea().width());
    const int decimals = std::clamp(int(std::ceil(-std::log10(perPixel))), 0, 6);
    QStringList lines{tr("%1 MHz").arg(FixedText(*mhz, decimals, locale))};
    for (qsizetype k = 0; k < curves.size(); ++k) {
        const QString name = k < legendNames.size() ? legendNames[k] : QString::number(k + 1);
        const auto swr = SwrAt(k, *mhz);
        lines << tr("%1: SWR %2").arg(name, swr ? SwrText(*swr, locale) : QStringLiteral("-"));
    }
    if (const auto range = HasRange() ? RangeAt(*mhz) : std::nullopt)
        lines << tr("%1: SWR %2 to %3")
                     .arg(rCaption.isEmpty() ? tr("Range") : rCaption, SwrText(range->first, locale),
                          SwrText(range->second, locale));
    return lines.join(u'\n');
}

QSize TSwrPlot::sizeHint() const
{
    const int line = fontMetrics().height();
    return {32 * line, 16 * line};
}

QSize TSwrPlot::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    return {20 * line, 10 * line};
}

void TSwrPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintPlot(painter, size(), palette());

    PaintReadOut(painter, PlotArea(), Qt::AlignLeft);
}

void TSwrPlot::PaintPlot(QPainter &painter, QSize size, const QPalette &colours) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    const double line = metrics.height();
    const QLocale &locale = this->locale();
    const int width = size.width(), height = size.height();

    const QRectF plot = PlotAreaIn(size);
    if (plot.width() < line || plot.height() < line) {
        painter.restore();
        return;
    }
    const auto xAt = [&](double mhz) { return plot.left() + (mhz - fromMHz) / (toMHz - fromMHz) * plot.width(); };
    const double top = SwrTop();
    const auto yAt = [&](double swr) { return plot.bottom() - (swr - SwrBottom) / (top - SwrBottom) * plot.height(); };

    painter.fillRect(plot, colours.color(QPalette::Base));
    if (hasSpan && band && band->first < toMHz && band->second > fromMHz) {
        // The band under the grid and the curves, in a tint of the
        // selection's colour that suits light and dark grounds.
        QColor shade = colours.color(QPalette::Highlight);
        shade.setAlphaF(BandShade);
        const double left = xAt(std::max(band->first, fromMHz)), right = xAt(std::min(band->second, toMHz));
        painter.fillRect(QRectF(QPointF(left, plot.top()), QPointF(right, plot.bottom())), shade);
    }
    QPen grid(colours.color(QPalette::Mid), 0); // cosmetic: one device pixel at any scale
    QPen text(colours.color(QPalette::WindowText));

    // SWR grid and labels.
    // A taller scale keeps about as many grid lines as the usual one.
    const double gridStep = top <= SwrTopLeast ? SwrGridStep : PlotScale::TickStep(top - SwrBottom, 5);
    for (double swr = SwrBottom; swr <= top + 1e-9; swr += gridStep) {
        const double y = yAt(swr);
        QPen pen = grid;
        if (swr == SwrMarked)
            pen = QPen(colours.color(QPalette::Text), 0, Qt::SolidLine);
        painter.setPen(pen);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(text);
        const QRectF label(0, y - line / 2, plot.left() - line / 3, line);
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, FixedText(swr, 1, locale));
    }
    painter.setPen(text);
    painter.drawText(QRectF(0, 0, width / 2.0, 1.4 * line), Qt::AlignLeft | Qt::AlignVCenter, yCaption);
    painter.drawText(QRectF(plot.left(), height - 1.2 * line, plot.width(), line),
                     Qt::AlignHCenter | Qt::AlignVCenter, xCaption);

    if (hasSpan) {
        // Frequency grid and labels.
        const double step = PlotScale::TickStep(toMHz - fromMHz, std::max(2, int(plot.width() / (6 * line))));
        const int decimals = PlotScale::DecimalsFor(step);
        for (double f = std::ceil(fromMHz / step - 1e-9) * step; f <= toMHz + 1e-9 * step; f += step) {
            const double x = xAt(f);
            painter.setPen(grid);
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            painter.setPen(text);
            painter.drawText(QRectF(x - 3 * line, plot.bottom() + line / 6, 6 * line, line),
                             Qt::AlignHCenter | Qt::AlignTop, FixedText(f, decimals, locale));
        }
    }

    painter.setPen(QPen(colours.color(QPalette::Dark), 0));
    painter.drawRect(plot);

    // The named lines, each name above its line at the right end, or below
    // where it would overlap the name of the line beneath.
    QList<TSwrLine> lines = swrLines;
    std::sort(lines.begin(), lines.end(), [](const TSwrLine &a, const TSwrLine &b) { return a.Swr < b.Swr; });
    QRectF lastName;
    for (const TSwrLine &limit : lines) {
        if (!(limit.Swr >= SwrBottom && limit.Swr <= top))
            continue;
        const double y = yAt(limit.Swr);
        // Thinner than the curves, so that a dotted limit is not taken for a dotted curve.
        QPen pen(colours.color(QPalette::Text), 0.06 * line, limit.Style);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        const double nameWidth = metrics.horizontalAdvance(limit.Name) + 1;
        QRectF name(plot.right() - line / 4 - nameWidth, y - 1.05 * line, nameWidth, line);
        if (name.intersects(lastName))
            name.moveTop(y + 0.05 * line);
        painter.setPen(text);
        painter.drawText(name, Qt::AlignRight | Qt::AlignVCenter, limit.Name);
        lastName = name;
    }

    if (hasSpan && markMHz >= fromMHz && markMHz <= toMHz) {
        const double x = xAt(markMHz);
        painter.setPen(QPen(colours.color(QPalette::Text), 0, Qt::DashDotLine));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(QRectF(x + line / 4, plot.top() + line / 8, 4 * line, line),
                         Qt::AlignLeft | Qt::AlignTop, fCaption);
    }

    // Curves, clipped to the plot; the second dashed so that colour is not the only difference.
    const auto penFor = [&](qsizetype k) {
        QPen pen(PlotCurveColour(colours, k), 0.15 * line,
                 k == 0 ? Qt::SolidLine : k == 1 ? Qt::DashLine : Qt::DotLine);
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    };
    painter.save();
    painter.setClipRect(plot);
    // Far above the top is as good as infinite, and keeps a path finite.
    const auto yClipped = [&](double swr) { return yAt(std::isfinite(swr) ? std::min(swr, 2 * top) : 2 * top); };
    if (hasSpan && HasRange()) {
        // Under the curves: the highest SWRs left to right, the lowest back.
        QPolygonF area;
        area.reserve(2 * rangeLowest.size());
        for (const QPointF &point : rangeHighest)
            area << QPointF(xAt(point.x()), yClipped(point.y()));
        for (qsizetype i = rangeLowest.size() - 1; i >= 0; --i)
            area << QPointF(xAt(rangeLowest[i].x()), yClipped(rangeLowest[i].y()));
        QColor shade = PlotCurveColour(colours, 0);
        shade.setAlphaF(RangeShade);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawPolygon(area);
        painter.setBrush(Qt::NoBrush);
    }
    // Within a quarter of a device pixel, the curve drawn is the curve: more
    // points show nothing more, and cost the stroker a join each.
    const QTransform device = painter.deviceTransform();
    const qreal scale = device.type() <= QTransform::TxScale && device.m11() > 0 ? device.m11() : 1;
    // Above the plot, a pen's width beyond its top edge, nothing shows.
    const double ceiling = plot.top() - 0.3 * line;
    for (qsizetype k = 0; k < curves.size(); ++k) {
        QList<QPointF> pixels;
        pixels.reserve(curves[k].size());
        for (const QPointF &point : curves[k])
            pixels << QPointF(xAt(point.x()), yClipped(point.y()));
        painter.strokePath(PathBelow(pixels, ceiling, 0.25 / scale), penFor(k));
    }
    painter.restore();

    // Legend, right-aligned above the plot, the range's swatch last.
    if (!curves.isEmpty()) {
        double x = plot.right();
        const double y = 0.75 * line;
        if (HasRange() && !rCaption.isEmpty()) {
            const double textWidth = metrics.horizontalAdvance(rCaption);
            x -= textWidth;
            painter.setPen(text);
            painter.drawText(QRectF(x, 0, textWidth + 1, 1.5 * line), Qt::AlignLeft | Qt::AlignVCenter, rCaption);
            x -= 0.4 * line;
            QColor shade = PlotCurveColour(colours, 0);
            shade.setAlphaF(RangeShade);
            painter.fillRect(QRectF(QPointF(x - 2 * line, y - 0.35 * line), QPointF(x, y + 0.35 * line)), shade);
            x -= 3.2 * line;
        }
                for (qsizetype k = std::min(curves.size(), legendNames.size()) - 1; k >= 0; --k) {
            if (curves[k].isEmpty())
                continue; // a curve left out keeps its place and colour, not its name
            const double textWidth = metrics.horizontalAdvance(legendNames[k]);
            x -= textWidth;
            painter.setPen(text);
            painter.drawText(QRectF(x, 0, textWidth + 1, 1.5 * line), Qt::AlignLeft | Qt::AlignVCenter,
                             legendNames[k]);
            x -= 0.4 * line;
            painter.setPen(penFor(k));
            painter.drawLine(QPointF(x - 2 * line, y), QPointF(x, y));
            x -= 3.2 * line;
        }
    }
    painter.restore();
}
