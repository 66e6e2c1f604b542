#include "window/widgets/tswrplot.h"

#include "window/text/numbertext.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double SwrBottom = 1;
constexpr double SwrTop = 3;
constexpr double SwrGridStep = 0.5;
constexpr double SwrMarked = 2; // the usual limit, drawn a little stronger

// A step of 1, 2, 2.5 or 5 times a power of ten that divides `span` into at
// most `most` intervals.
double TickStep(double span, int most)
{
    const double raw = span / most;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 2.5, 5.0})
        if (m * power >= raw)
            return m * power;
    return 10 * power;
}

// Decimals that show every multiple of `step` exactly.
int DecimalsFor(double step)
{
    int decimals = 0;
    while (decimals < 6) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6)
            break;
        ++decimals;
    }
    return decimals;
}

} // namespace

TSwrPlot::TSwrPlot(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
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
    curves = points;
    update();
}

void TSwrPlot::Clear()
{
    hasSpan = false;
    curves.clear();
    update();
}

QColor TSwrPlot::CurveColour(qsizetype k) const
{
    return palette().color(k == 0 ? QPalette::Highlight : QPalette::LinkVisited);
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
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colours = palette();
    const QFontMetricsF metrics(font());
    const double line = metrics.height();
    const QLocale &locale = this->locale();

    // Room for the SWR labels on the left, the legend above, the frequency
    // labels and caption below.
    const double left = metrics.horizontalAdvance(FixedText(SwrTop, 1, locale)) + line;
    const QRectF plot(QPointF(left, 2 * line),
                      QPointF(width() - 1.5 * line, height() - 2.6 * line));
    if (plot.width() < line || plot.height() < line)
        return;
    const auto xAt = [&](double mhz) { return plot.left() + (mhz - fromMHz) / (toMHz - fromMHz) * plot.width(); };
    const auto yAt = [&](double swr) { return plot.bottom() - (swr - SwrBottom) / (SwrTop - SwrBottom) * plot.height(); };

    painter.fillRect(plot, colours.color(QPalette::Base));
    QPen grid(colours.color(QPalette::Mid), 0); // cosmetic: one device pixel at any scale
    QPen text(colours.color(QPalette::WindowText));

    // SWR grid and labels.
    for (double swr = SwrBottom; swr <= SwrTop + 1e-9; swr += SwrGridStep) {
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
    painter.drawText(QRectF(0, 0, width() / 2.0, 1.4 * line), Qt::AlignLeft | Qt::AlignVCenter, yCaption);
    painter.drawText(QRectF(plot.left(), height() - 1.2 * line, plot.width(), line),
                     Qt::AlignHCenter | Qt::AlignVCenter, xCaption);

    if (hasSpan) {
        // Frequency grid and labels.
        const double step = TickStep(toMHz - fromMHz, std::max(2, int(plot.width() / (6 * line))));
        const int decimals = DecimalsFor(step);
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
        QPen pen(CurveColour(k), 0.15 * line, k == 0 ? Qt::SolidLine : Qt::DashLine);
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    };
    painter.save();
    painter.setClipRect(plot);
    for (qsizetype k = 0; k < curves.size(); ++k) {
        QPainterPath path;
        for (qsizetype i = 0; i < curves[k].size(); ++i) {
            const QPointF &point = curves[k][i];
            // Far above the top is as good as infinite, and keeps the path finite.
            const double swr = std::isfinite(point.y()) ? std::min(point.y(), 2 * SwrTop) : 2 * SwrTop;
            const QPointF at(xAt(point.x()), yAt(swr));
            if (i == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        painter.strokePath(path, penFor(k));
    }
    painter.restore();

    // Legend, right-aligned above the plot.
    if (!curves.isEmpty()) {
        double x = plot.right();
        const double y = 0.75 * line;
        for (qsizetype k = std::min(curves.size(), legendNames.size()) - 1; k >= 0; --k) {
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
}
