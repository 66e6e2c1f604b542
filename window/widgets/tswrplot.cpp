#include "window/widgets/tswrplot.h"

#include "window/text/numbertext.h"
#include "window/widgets/curvecolours.h"
#include "window/widgets/plotscale.h"
#include "window/widgets/thinpath.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double SwrBottom = 1;
constexpr double SwrTopLeast = 3; // the scale's top without limit lines
constexpr double LineHeadroom = 1.2; // the scale's top over the highest limit line
constexpr double SwrGridStep = 0.5;
constexpr double BandShade = 0.16; // the shaded band's opacity
constexpr double SwrMarked = 2; // the usual limit, drawn a little stronger
constexpr double CurveWidth = 0.15;     // the curves' pens, in lines of the font
constexpr double FineCurveWidth = 0.07; // made whole device pixels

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

void TSwrPlot::setFineCurves(bool on)
{
    fine = on;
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
    const QList<QPointF> &points = curves[k];
    // The points run up in frequency; the first at or beyond mhz ends the step.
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
    const QTransform device = painter.deviceTransform();
    const qreal scale = device.type() <= QTransform::TxScale && device.m11() > 0 ? device.m11() : 1;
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
        const Qt::PenStyle style = k == 0 ? Qt::SolidLine : k == 1 ? Qt::DashLine : Qt::DotLine;
        const double usual = CurveWidth * line;
        QPen pen(PlotCurveColour(colours, k), fine ? PlotScale::WholeDevicePixels(FineCurveWidth * line, scale) : usual,
                 style);
        pen.setCapStyle(Qt::FlatCap);
        if (fine && style != Qt::SolidLine) {
            // Qt's dashes (4, 2) and dots (1, 2) in pen widths, as long as
            // a usual curve's.
            const double stretch = usual / pen.widthF();
            pen.setDashPattern(style == Qt::DashLine ? QList<qreal>{4 * stretch, 2 * stretch}
                                                     : QList<qreal>{stretch, 2 * stretch});
        }
        return pen;
    };
    painter.save();
    painter.setClipRect(plot);
    // Within a quarter of a device pixel, the curve drawn is the curve: more
    // points show nothing more, and cost the stroker a join each.
    // Above the plot, a pen's width beyond its top edge, nothing shows.
    const double ceiling = plot.top() - 0.3 * line;
    for (qsizetype k = 0; k < curves.size(); ++k) {
        QList<QPointF> pixels;
        pixels.reserve(curves[k].size());
        for (const QPointF &point : curves[k]) {
            // Far above the top is as good as infinite, and keeps the path finite.
            const double swr = std::isfinite(point.y()) ? std::min(point.y(), 2 * top) : 2 * top;
            pixels << QPointF(xAt(point.x()), yAt(swr));
        }
        painter.strokePath(PathBelow(pixels, ceiling, 0.25 / scale), penFor(k));
    }
    painter.restore();

    // Legend, right-aligned above the plot.
    if (!curves.isEmpty()) {
        double x = plot.right();
        const double y = 0.75 * line;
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
