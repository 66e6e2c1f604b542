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
constexpr double WorstHeadroom = 1.1; // the scale's top over the design's worst SWR
constexpr double SwrTopMost = 20; // no higher: the shape of what is matched stays readable
constexpr double SwrGridStep = 0.5;
// The legend, in lines of text: a row's height, an entry's sample of its
// pen, the room between the sample and the name, and between two entries.
constexpr double LegendRow = 1.5;
constexpr double LegendSample = 2;
constexpr double LegendSampleGap = 0.4;
constexpr double LegendGap = 1.2;
// Room kept between two names, in lines.
constexpr double NameGap = 0.05;
constexpr double BandShade = 0.16; // the shaded band's opacity
constexpr double BandLeastPixels = 3; // the narrowest a shaded band is drawn
constexpr double RangeShade = 0.3; // the range's opacity
constexpr double SwrMarked = 2; // the usual limit, drawn a little stronger
constexpr double CurvePen = 0.15; // the curves' pens, in lines
constexpr double FineCurvePen = 0.07; // with fine curves, made whole device pixels

// The polyline through `points` (in pixels) held down at `ceiling`: where it
// runs above, it runs along the ceiling instead, from where it crosses it to
// where it comes back, so that a curve above the scale still shows at its
// top, and what lies below is drawn exactly as the whole line would be. The
// line is thinned to `tolerance`.
QPainterPath PathHeldAt(const QList<QPointF> &points, double ceiling, qreal tolerance)
{
    TThinPath path(tolerance);
    const auto crossing = [ceiling](QPointF a, QPointF b) {
        const double t = (ceiling - a.y()) / (b.y() - a.y());
        return QPointF(a.x() + t * (b.x() - a.x()), ceiling);
    };
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF &here = points[i];
        const bool above = here.y() < ceiling;
        if (i > 0 && above != (points[i - 1].y() < ceiling))
            path.Add(crossing(points[i - 1], here));
        path.Add(above ? QPointF(here.x(), ceiling) : here);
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

// A legend entry's width: its sample of the curve, the gap and its name.
double LegendEntryWidth(const QFontMetricsF &metrics, const QString &name)
{
    return (LegendSample + LegendSampleGap) * metrics.height() + metrics.horizontalAdvance(name) + 1;
}

} // namespace

TSwrPlot::TSwrPlot(QWidget *parent)
    : TPlotWidget(parent)
{
}

void TSwrPlot::setLegend(const QStringList &names)
{
    legendNames = names;
    updateGeometry();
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
    updateGeometry();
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
    bands.clear();
    rangeLowest.clear();
    rangeHighest.clear();
    swrLines.clear();
    worstSwr.reset();
    update();
}

void TSwrPlot::SetBand(double from, double to)
{
    SetBands({std::make_pair(from, to)});
}

void TSwrPlot::SetBands(const QList<std::pair<double, double>> &shaded)
{
    bands.clear();
    for (const auto &[from, to] : shaded)
        bands.append(std::make_pair(std::min(from, to), std::max(from, to)));
    update();
}

void TSwrPlot::ClearBand()
{
    bands.clear();
    update();
}

void TSwrPlot::SetLines(const QList<TSwrLine> &lines)
{
    swrLines = lines;
    update();
}

void TSwrPlot::SetWorstSwr(std::optional<double> swr)
{
    worstSwr = swr;
    update();
}

double TSwrPlot::SwrTop() const
{
    double top = SwrTopLeast;
    for (const TSwrLine &line : swrLines)
        if (std::isfinite(line.Swr))
            top = std::max(top, LineHeadroom * line.Swr);
    // An infinite worst SWR (an open circuit) takes the scale to its top.
    if (worstSwr && !std::isnan(*worstSwr))
        top = std::max(top, WorstHeadroom * *worstSwr);
    return std::min(top, SwrTopMost);
}

QColor TSwrPlot::CurveColour(qsizetype k) const
{
    return PlotCurveColour(palette(), k);
}

// Room for the SWR labels on the left, the legend above (right of the SWR
// caption, its entries right-aligned in as many rows as they need), the
// frequency labels and caption below; the names of the lines inside the plot
// at its right edge.
TSwrPlot::TLayout TSwrPlot::LayoutFor(QSizeF size) const
{
    const QFontMetricsF metrics(font());
    const double line = metrics.height();
    TLayout layout;

    // The legend's rows, filled in the curves' order.
    const double right = size.width() - 1.5 * line;
    const double room = right - (metrics.horizontalAdvance(yCaption) + line);
    QList<QList<qsizetype>> rows{{}};
    QList<double> rowWidths{0};
    layout.Legend.resize(curves.size());
    // The range's entry comes last, as index curves.size().
    const qsizetype rangeEntry = curves.size();
    const bool rangeShown = HasRange() && !rCaption.isEmpty();
    const auto widthOf = [&](qsizetype k) {
        return LegendEntryWidth(metrics, k == rangeEntry ? rCaption : legendNames[k]);
    };
    QList<qsizetype> entries;
    for (qsizetype k = 0; k < std::min(curves.size(), legendNames.size()); ++k)
        if (!curves[k].isEmpty()) // a curve left out keeps its place and colour, not its name
            entries.append(k);
    if (rangeShown)
        entries.append(rangeEntry);
    for (const qsizetype k : entries) {
        const double width = widthOf(k);
        const double wider = rows.back().isEmpty() ? width : rowWidths.back() + LegendGap * line + width;
        if (wider > room && !rows.back().isEmpty()) {
            rows.append(QList<qsizetype>());
            rowWidths.append(width);
        } else {
            rowWidths.back() = wider;
        }
        rows.back().append(k);
    }
    for (qsizetype r = 0; r < rows.size(); ++r) {
        double x = std::max(0.0, right - rowWidths[r]);
        for (const qsizetype k : rows[r]) {
            const QRectF entry(x, r * LegendRow * line, widthOf(k), LegendRow * line);
            (k == rangeEntry ? layout.Range : layout.Legend[k]) = entry;
            x += widthOf(k) + LegendGap * line;
        }
    }

    const double left = metrics.horizontalAdvance(FixedText(SwrTop(), 1, locale())) + line;
    const double top = (rows.size() * LegendRow + 0.5) * line;
    layout.Plot = QRectF(QPointF(left, top), QPointF(right, size.height() - 2.6 * line));
    const QRectF &plot = layout.Plot;

    if (hasSpan && markMHz >= fromMHz && markMHz <= toMHz && !fCaption.isEmpty()) {
        // Right of the mark, or left of it where the plot ends first.
        const double x = plot.left() + (markMHz - fromMHz) / (toMHz - fromMHz) * plot.width();
        const double width = metrics.horizontalAdvance(fCaption) + 1;
        const double left = x + line / 4 + width <= plot.right() ? x + line / 4 : x - line / 4 - width;
        layout.Mark = QRectF(left, plot.top() + line / 8, width, line);
    }

    // The names from the top line down, each just above its line where
    // that is clear of the names above it and of the mark's caption, else
    // just below it, else right under the name above; then, where the last
    // ones run past the bottom, pushed up together.
    const double swrTop = SwrTop();
    const auto yAt = [&](double swr) {
        return plot.bottom() - (swr - SwrBottom) / (swrTop - SwrBottom) * plot.height();
    };
    QList<qsizetype> order;
    for (qsizetype i = 0; i < swrLines.size(); ++i)
        if (swrLines[i].Swr >= SwrBottom && swrLines[i].Swr <= swrTop)
            order.append(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return swrLines[a].Swr > swrLines[b].Swr; });
    layout.Names.resize(swrLines.size());
    double floor = plot.top();
    for (const qsizetype i : order) {
        const double width = metrics.horizontalAdvance(swrLines[i].Name) + 1;
        const double x = plot.right() - line / 4 - width;
        double least = floor;
        if (!layout.Mark.isEmpty() && layout.Mark.left() < x + width && layout.Mark.right() > x)
            least = std::max(least, layout.Mark.bottom() + NameGap * line);
        const double y = yAt(swrLines[i].Swr);
        double nameTop = least;
        for (const double wanted : {y - (1 + NameGap) * line, y + NameGap * line})
            if (wanted >= least && wanted + line <= plot.bottom()) {
                nameTop = wanted;
                break;
            }
        layout.Names[i] = QRectF(x, nameTop, width, line);
        floor = nameTop + (1 + NameGap) * line;
    }
    double ceiling = plot.bottom();
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        QRectF &name = layout.Names[*it];
        if (name.bottom() > ceiling)
            name.moveBottom(ceiling);
        ceiling = name.top() - NameGap * line;
    }
    return layout;
}

QRectF TSwrPlot::PlotAreaIn(QSizeF size) const
{
    return LayoutFor(size).Plot;
}

QRectF TSwrPlot::PlotArea() const
{
    return PlotAreaIn(size());
}

QList<QRectF> TSwrPlot::LineNameRects() const
{
    return LayoutFor(size()).Names;
}

QList<QRectF> TSwrPlot::LegendRects() const
{
    return LayoutFor(size()).Legend;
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
    updateGeometry();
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

// Wide enough, at the least, for the whole legend in one row beside the SWR
// caption.
QSize TSwrPlot::sizeHint() const
{
    const int line = fontMetrics().height();
    return {std::max(32 * line, minimumSizeHint().width()), 16 * line};
}

QSize TSwrPlot::minimumSizeHint() const
{
    const QFontMetricsF metrics(font());
    const double line = metrics.height();
    // Room for the whole legend in one row, the range's entry included.
    QStringList names = legendNames;
    if (!rCaption.isEmpty())
        names << rCaption;
    double legend = 0;
    for (const QString &name : names)
        legend += LegendEntryWidth(metrics, name) + LegendGap * line;
    const double beside = metrics.horizontalAdvance(yCaption) + line + legend + 1.5 * line;
    return {std::max(20 * fontMetrics().height(), int(std::ceil(beside))), 10 * fontMetrics().height()};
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

    const TLayout layout = LayoutFor(size);
    const QRectF plot = layout.Plot;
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
    // The bands under the grid and the curves, in a tint of the selection's
    // colour that suits light and dark grounds; a band narrower than a few
    // pixels beside the span widened about its centre to be seen.
    QColor shade = colours.color(QPalette::Highlight);
    shade.setAlphaF(BandShade);
    for (const auto &[from, to] : bands) {
        if (!hasSpan || !(from < toMHz && to > fromMHz))
            continue;
        double left = xAt(std::max(from, fromMHz)), right = xAt(std::min(to, toMHz));
        if (right - left < BandLeastPixels) {
            // On whole pixels, so that so narrow a shade is not blurred away.
            left = std::max(plot.left(), std::round((left + right) / 2 - BandLeastPixels / 2));
            right = std::min(plot.right(), left + BandLeastPixels);
        }
        painter.fillRect(QRectF(QPointF(left, plot.top()), QPointF(right, plot.bottom())), shade);
    }
    QPen grid(colours.color(QPalette::Mid), 0); // cosmetic: one device pixel at any scale
    QPen text(colours.color(QPalette::WindowText));

    // SWR grid and labels: the bottom, then whole steps. A taller scale
    // keeps about as many grid lines as the usual one.
    const double gridStep = top <= SwrTopLeast ? SwrGridStep : PlotScale::TickStep(top - SwrBottom, 5);
    QList<double> gridSwr{SwrBottom};
    for (double swr = (std::floor(SwrBottom / gridStep + 1e-9) + 1) * gridStep; swr <= top + 1e-9; swr += gridStep)
        gridSwr.append(swr);
    // The labels from the top down, each where it clears the one above (on a
    // short, tall scale the bottom's 1.0 may give way to the step above it).
    double labelFloor = -line;
    for (auto it = gridSwr.crbegin(); it != gridSwr.crend(); ++it) {
        const double swr = *it;
        const double y = yAt(swr);
        QPen pen = grid;
        if (std::abs(swr - SwrMarked) < 1e-9)
            pen = QPen(colours.color(QPalette::Text), 0, Qt::SolidLine);
        painter.setPen(pen);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        const QRectF label(0, y - line / 2, plot.left() - line / 3, line);
        if (label.top() < labelFloor)
            continue;
        painter.setPen(text);
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, FixedText(swr, 1, locale));
        labelFloor = label.bottom();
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

    // The named lines, each with its name where the layout puts it.
    for (qsizetype i = 0; i < swrLines.size(); ++i) {
        const TSwrLine &limit = swrLines[i];
        if (layout.Names[i].isEmpty())
            continue;
        const double y = yAt(limit.Swr);
        // Thinner than the curves, so that a dotted limit is not taken for a dotted curve.
        QPen pen(colours.color(QPalette::Text), 0.06 * line, limit.Style);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(text);
        painter.drawText(layout.Names[i], Qt::AlignRight | Qt::AlignVCenter, limit.Name);
    }

    if (hasSpan && markMHz >= fromMHz && markMHz <= toMHz) {
        const double x = xAt(markMHz);
        painter.setPen(QPen(colours.color(QPalette::Text), 0, Qt::DashDotLine));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(colours.color(QPalette::Text));
        if (!layout.Mark.isEmpty())
            painter.drawText(layout.Mark, Qt::AlignLeft | Qt::AlignTop, fCaption);
    }

    // Curves, clipped to the plot; the second dashed so that colour is not the only difference.
    const double curveWidth = fine ? PlotScale::WholeDevicePixels(FineCurvePen * line, scale) : CurvePen * line;
    const auto penFor = [&](qsizetype k) {
        const Qt::PenStyle style = k == 0 ? Qt::SolidLine : k == 1 ? Qt::DashLine : Qt::DotLine;
        const double usual = CurvePen * line;
        QPen pen(PlotCurveColour(colours, k), curveWidth, style);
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
    // A curve above the scale runs along its top, its pen whole inside the plot.
    const double ceiling = plot.top() + curveWidth / 2;
    for (qsizetype k = 0; k < curves.size(); ++k) {
        QList<QPointF> pixels;
        pixels.reserve(curves[k].size());
        for (const QPointF &point : curves[k]) {
            // A point above the top keeps its value, so that the line to it
            // leaves the plot where the curve does; an infinite SWR is a
            // million times the top, which keeps the path finite and leaves
            // the plot straight above the point before it.
            const double swr = std::isfinite(point.y()) ? std::min(point.y(), 1e6 * top) : 1e6 * top;
            pixels << QPointF(xAt(point.x()), yAt(swr));
        }
        painter.strokePath(PathHeldAt(pixels, ceiling, 0.25 / scale), penFor(k));
    }
    painter.restore();

    // Legend, each entry its pen's sample and then its name.
    for (qsizetype k = 0; k < layout.Legend.size(); ++k) {
        const QRectF &entry = layout.Legend[k];
        if (entry.isEmpty())
            continue;
        const double y = entry.center().y();
        painter.setPen(penFor(k));
        painter.drawLine(QPointF(entry.left(), y), QPointF(entry.left() + LegendSample * line, y));
        painter.setPen(text);
        painter.drawText(entry.adjusted((LegendSample + LegendSampleGap) * line, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, legendNames[k]);
    }
    if (!layout.Range.isEmpty()) {
        // The range's swatch: a block of its shade, then its name.
        const QRectF &entry = layout.Range;
        QColor shade = PlotCurveColour(colours, 0);
        shade.setAlphaF(RangeShade);
        const double y = entry.center().y();
        painter.fillRect(QRectF(QPointF(entry.left(), y - 0.35 * line),
                                QPointF(entry.left() + LegendSample * line, y + 0.35 * line)),
                         shade);
        painter.setPen(text);
        painter.drawText(entry.adjusted((LegendSample + LegendSampleGap) * line, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, rCaption);
    }
    painter.restore();
}

QList<QPointF> SwrPoints(const std::vector<double> &mhz, const std::vector<double> &swr)
{
    QList<QPointF> points;
    points.reserve(qsizetype(std::min(mhz.size(), swr.size())));
    for (std::size_t i = 0; i < swr.size() && i < mhz.size(); ++i)
        points << QPointF(mhz[i], swr[i]);
    return points;
}

QList<std::pair<double, double>> ShadedBands(const std::vector<TFrequencyRange> &bands)
{
    QList<std::pair<double, double>> shaded;
    for (const TFrequencyRange &band : bands)
        shaded.append({band.FromMHz, band.ToMHz});
    return shaded;
}
