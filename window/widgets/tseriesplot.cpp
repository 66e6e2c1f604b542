#include "window/widgets/tseriesplot.h"

#include "window/text/numbertext.h"
#include "window/widgets/curvecolours.h"
#include "window/widgets/thinpath.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The values of an axis's grid lines, from its first whole step to its last;
// none for an axis whose span the doubles cannot hold in steps.
QList<double> Ticks(const PlotScale::TAxis &axis)
{
    QList<double> ticks;
    const double steps = std::round((axis.To - axis.From) / axis.Step);
    if (!(steps >= 0 && steps <= 1000))
        return ticks;
    for (int k = 0; k <= int(steps); ++k)
        ticks << axis.From + k * axis.Step;
    return ticks;
}

} // namespace

TSeriesPlot::TSeriesPlot(QWidget *parent)
    : TPlotWidget(parent)
{
}

void TSeriesPlot::setFrequencyCaption(const QString &caption)
{
    xCaption = caption;
    update();
}

void TSeriesPlot::setValueCaption(const QString &caption)
{
    yCaption = caption;
    update();
}

void TSeriesPlot::setValueDecimals(int places)
{
    decimals = std::clamp(places, 0, 6);
    update();
}

void TSeriesPlot::SetSeries(const QList<QPointF> &points)
{
    series.clear();
    series.reserve(points.size());
    for (const QPointF &point : points)
        if (std::isfinite(point.x()) && std::isfinite(point.y()))
            series << point;
    std::stable_sort(series.begin(), series.end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    lowest = highest = 0;
    if (!series.isEmpty()) {
        const auto [low, high] = std::minmax_element(series.cbegin(), series.cend(),
                                                     [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
        lowest = low->y();
        highest = high->y();
    }
    note.clear();
    update();
}

void TSeriesPlot::Clear(const QString &why)
{
    series.clear();
    lowest = highest = 0;
    note = why;
    update();
}

// Room for the value labels on the left, the caption above, the frequency
// labels and caption below; the value axis takes a grid line every two lines
// of text at most, the frequency axis one every six.
TSeriesPlot::TLayout TSeriesPlot::LayoutFor(QSizeF size) const
{
    const QFontMetricsF metrics(font());
    const double line = metrics.height();
    const double top = 2 * line, bottom = size.height() - 2.6 * line, right = size.width() - 1.5 * line;
    TLayout layout;
    double labels = 0;
    if (!series.isEmpty()) {
        layout.Y = PlotScale::AxisFor(lowest, highest, std::max(2, int((bottom - top) / (2 * line))));
        const int places = PlotScale::DecimalsFor(layout.Y.Step);
        for (const double value : Ticks(layout.Y))
            labels = std::max(labels, metrics.horizontalAdvance(FixedText(value, places, locale())));
    }
    const double left = labels + line;
    if (!series.isEmpty())
        layout.X = PlotScale::AxisFor(series.first().x(), series.last().x(),
                                      std::max(2, int((right - left) / (6 * line))));
    layout.Area = QRectF(QPointF(left, top), QPointF(right, bottom));
    return layout;
}

QRectF TSeriesPlot::PlotArea() const
{
    return LayoutFor(size()).Area;
}

PlotScale::TAxis TSeriesPlot::FrequencyAxis() const
{
    return LayoutFor(size()).X;
}

PlotScale::TAxis TSeriesPlot::ValueAxis() const
{
    return LayoutFor(size()).Y;
}

QPointF TSeriesPlot::PixelAt(QPointF point) const
{
    const TLayout layout = LayoutFor(size());
    const QRectF &area = layout.Area;
    return {area.left() + (point.x() - layout.X.From) / (layout.X.To - layout.X.From) * area.width(),
            area.bottom() - (point.y() - layout.Y.From) / (layout.Y.To - layout.Y.From) * area.height()};
}

QString TSeriesPlot::ReadOutAt(QPointF point) const
{
    const TLayout layout = LayoutFor(size());
    const QRectF &area = layout.Area;
    if (series.isEmpty() || !area.contains(point) || area.width() <= 0)
        return QString();
    const double mhz = layout.X.From + (point.x() - area.left()) / area.width() * (layout.X.To - layout.X.From);
    // The first point at or beyond mhz, or the one before it if that is nearer.
    auto nearest = std::lower_bound(series.cbegin(), series.cend(), mhz,
                                    [](const QPointF &p, double f) { return p.x() < f; });
    if (nearest == series.cend() || (nearest != series.cbegin() && mhz - (nearest - 1)->x() < nearest->x() - mhz))
        --nearest;
    const QLocale &locale = this->locale();
    return tr("%1 MHz").arg(FixedText(nearest->x(), 3, locale)) + u'\n'
           + tr("%1: %2").arg(yCaption, FixedText(nearest->y(), decimals, locale));
}

QSize TSeriesPlot::sizeHint() const
{
    const int line = fontMetrics().height();
    return {24 * line, 13 * line};
}

QSize TSeriesPlot::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    return {16 * line, 9 * line};
}

void TSeriesPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintPlot(painter, size(), palette());
    PaintReadOut(painter, PlotArea(), Qt::AlignLeft);
}

void TSeriesPlot::PaintPlot(QPainter &painter, QSize size, const QPalette &colours) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    const double line = metrics.height();
    const QLocale &locale = this->locale();

    const TLayout layout = LayoutFor(size);
    const QRectF &plot = layout.Area;
    if (plot.width() < line || plot.height() < line) {
        painter.restore();
        return;
    }
    const PlotScale::TAxis &x = layout.X, &y = layout.Y;
    const auto xAt = [&](double mhz) { return plot.left() + (mhz - x.From) / (x.To - x.From) * plot.width(); };
    const auto yAt = [&](double v) { return plot.bottom() - (v - y.From) / (y.To - y.From) * plot.height(); };

    painter.fillRect(plot, colours.color(QPalette::Base));
    const QPen grid(colours.color(QPalette::Mid), 0); // cosmetic: one device pixel at any scale
    const QPen text(colours.color(QPalette::WindowText));

    painter.setPen(text);
    painter.drawText(QRectF(0, 0, size.width(), 1.4 * line), Qt::AlignLeft | Qt::AlignVCenter, yCaption);
    painter.drawText(QRectF(plot.left(), size.height() - 1.2 * line, plot.width(), line),
                     Qt::AlignHCenter | Qt::AlignVCenter, xCaption);

    if (!series.isEmpty()) {
        const int yPlaces = PlotScale::DecimalsFor(y.Step);
        for (const double value : Ticks(y)) {
            const double at = yAt(value);
            painter.setPen(grid);
            painter.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
            painter.setPen(text);
            painter.drawText(QRectF(0, at - line / 2, plot.left() - line / 3, line), Qt::AlignRight | Qt::AlignVCenter,
                             FixedText(value, yPlaces, locale));
        }
        const int xPlaces = PlotScale::DecimalsFor(x.Step);
        for (const double mhz : Ticks(x)) {
            const double at = xAt(mhz);
            painter.setPen(grid);
            painter.drawLine(QPointF(at, plot.top()), QPointF(at, plot.bottom()));
            painter.setPen(text);
            painter.drawText(QRectF(at - 3 * line, plot.bottom() + line / 6, 6 * line, line),
                             Qt::AlignHCenter | Qt::AlignTop, FixedText(mhz, xPlaces, locale));
        }
    }

    painter.setPen(QPen(colours.color(QPalette::Dark), 0));
    painter.drawRect(plot);

    if (series.isEmpty()) {
        if (!note.isEmpty()) {
            painter.setPen(colours.color(QPalette::Text));
            painter.drawText(plot.adjusted(line / 2, line / 2, -line / 2, -line / 2),
                             Qt::AlignCenter | Qt::TextWordWrap, note);
        }
        painter.restore();
        return;
    }

    painter.save();
    painter.setClipRect(plot);
    const QTransform device = painter.deviceTransform();
    const qreal scale = device.type() <= QTransform::TxScale && device.m11() > 0 ? device.m11() : 1;
    // A long sweep keeps what each device pixel column shows, and the line
    // through that leaves out what lies within a quarter of a device pixel.
    const QList<QPointF> shown =
        ReduceToColumns(series, x.From, x.To, std::max(1, int(plot.width() * scale)));
    TThinPath path(0.25 / scale);
    for (const QPointF &point : shown)
        path.Add(QPointF(xAt(point.x()), yAt(point.y())));
    const QColor colour = PlotCurveColour(colours, 0);
    QPen pen(colour, 0.15 * line);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter.strokePath(path.Finish(), pen);
    // Points a line of text apart or more are few enough to show each one.
    if (plot.width() >= series.size() * 0.8 * line) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (const QPointF &point : series)
            painter.drawEllipse(QPointF(xAt(point.x()), yAt(point.y())), 0.22 * line, 0.22 * line);
    }
    painter.restore();
    painter.restore();
}
