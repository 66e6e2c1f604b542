#pragma once

#include "calc/core/frequencies.h"
#include "window/widgets/tplotwidget.h"

#include <QList>
#include <QPointF>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// SWR against frequency for a few curves, painted with the widget's palette so
// that it suits light and dark desktops and stays sharp at any scale: SWR 1 to
// 3 upwards (named limit lines and a design's worst SWR may raise the top; a
// curve above it runs along its top edge), frequency in MHz across, grid lines, a
// mark at the design frequency, a shaded band if one is set, and a legend
// above the plot, in as many rows as its width needs. The captions come from
// the window's definition.
//
// Under the pointer it reads out the frequency and each curve's SWR there, in
// the plot's top-left corner; its context menu saves or copies it as a picture.
class TSwrPlot : public TPlotWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList legend READ legend WRITE setLegend)
    Q_PROPERTY(QString frequencyCaption READ frequencyCaption WRITE setFrequencyCaption)
    Q_PROPERTY(QString swrCaption READ swrCaption WRITE setSwrCaption)
    Q_PROPERTY(QString markCaption READ markCaption WRITE setMarkCaption)
    Q_PROPERTY(QString rangeCaption READ rangeCaption WRITE setRangeCaption)
    Q_PROPERTY(bool fineCurves READ fineCurves WRITE setFineCurves)

public:
    explicit TSwrPlot(QWidget *parent = nullptr);

    QStringList legend() const { return legendNames; }
    void setLegend(const QStringList &names);
    QString frequencyCaption() const { return xCaption; }
    void setFrequencyCaption(const QString &caption);
    QString swrCaption() const { return yCaption; }
    void setSwrCaption(const QString &caption);
    QString markCaption() const { return fCaption; }
    void setMarkCaption(const QString &caption);
    // The legend's name of the range, where one is set.
    QString rangeCaption() const { return rCaption; }
    void setRangeCaption(const QString &caption);
    // Curves on whole device pixels, one at a scale of 1, their dashes and
    // dots as long as the usual curves': the painter strokes them many times
    // faster, for a plot that follows every keystroke. Off by default.
    bool fineCurves() const { return fine; }
    void setFineCurves(bool on);

    // Curves of (MHz, SWR) points over fromMHz..toMHz, with the mark at
    // markMHz. A long curve is thinned to what the plot's device pixels show.
    void SetCurves(double fromMHz, double toMHz, double markMHz, const QList<QList<QPointF>> &curves);
    // No curves, no mark and no frequencies, and none of the bands, range,
    // lines and worst SWR below: only the SWR grid.
    void Clear();
    qsizetype CurveCount() const { return curves.size(); }

    // A band of frequencies shaded behind the curves (the band a design is
    // for), or several; none by default. However narrow beside the span, a
    // band is shaded BandLeastPixels wide at the least.
    void SetBand(double fromMHz, double toMHz);
    void SetBands(const QList<std::pair<double, double>> &bands);
    void ClearBand();
    // The first band shaded; every band.
    std::optional<std::pair<double, double>> Band() const
    {
        return bands.isEmpty() ? std::nullopt : std::optional(bands.front());
    }
    QList<std::pair<double, double>> Bands() const { return bands; }

    // A range of SWRs about the curves, shaded in a tint of the first
    // curve's colour: at each frequency the lowest and the highest SWR that
    // something the curve stands for may take (the tolerances of a build).
    // Both lists run up in frequency at the same frequencies; an infinite SWR
    // reaches above the plot. None by default.
    void SetRange(const QList<QPointF> &lowest, const QList<QPointF> &highest);
    void ClearRange();
    bool HasRange() const { return !rangeLowest.isEmpty(); }
    // The range's lowest and highest SWR at mhz, by straight lines between
    // its points; nothing outside its frequencies.
    std::optional<std::pair<double, double>> RangeAt(double mhz) const;

    // A named horizontal line at an SWR (a limit), drawn across the plot in
    // the ink's colour with its name at the line's right end: just above the
    // line, or just below it, or else next to the other names, never over
    // another name, the legend or the mark's caption.
    struct TSwrLine {
        double Swr = 2;
        QString Name;
        Qt::PenStyle Style = Qt::DashLine;
    };
    void SetLines(const QList<TSwrLine> &lines);
    QList<TSwrLine> Lines() const { return swrLines; }
    // The worst SWR of the design the plot is for, in its band; none by default.
    void SetWorstSwr(std::optional<double> swr);
    // The SWR scale runs from 1 up to the largest of 3, 1.2 times the highest
    // line and 1.1 times the worst SWR, and at most to 20.
    double SwrTop() const;

    // Where the names of the lines stand, in the order of Lines() (an empty
    // rectangle for a line off the scale), and the legend's entries (each
    // its sample and its name), for the widget's size.
    QList<QRectF> LineNameRects() const;
    QList<QRectF> LegendRects() const;

    // The pen colour of curve k.
    QColor CurveColour(qsizetype k) const;

    // The plot's area within the widget, and the mapping between its x
    // (widget pixels) and MHz; no frequency while there are no curves.
    QRectF PlotArea() const;
    double XAt(double mhz) const;
    std::optional<double> MHzAt(double x) const;
    // Curve k's SWR at mhz, by straight lines between its points; nothing
    // outside the curve's frequencies.
    std::optional<double> SwrAt(qsizetype k, double mhz) const;

    // Paints the plot without the read-out over (0, 0, size) in `colours`.
    void PaintPlot(QPainter &painter, QSize size, const QPalette &colours) const;
    void PaintPicture(QPainter &painter, QSize size, const QPalette &colours) const override
    {
        PaintPlot(painter, size, colours);
    }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The frequency and each curve's SWR, one to a line; empty off the plot.
    QString ReadOutAt(QPointF point) const override;

private:
    // Where everything but the curves and grid goes at a size.
    struct TLayout {
        QRectF Plot;
        QList<QRectF> Legend;             // for each curve; empty where it has no entry
        QRectF Range;                     // the range's entry; empty without one
        QList<QRectF> Names;              // for each line; empty where it is off the scale
        QRectF Mark;                      // the mark's caption; empty without one
    };
    TLayout LayoutFor(QSizeF size) const;
    QRectF PlotAreaIn(QSizeF size) const;

    QStringList legendNames;
    QString xCaption;
    QString yCaption;
    QString fCaption;
    QString rCaption;
    bool fine = false;
    double fromMHz = 0;
    double toMHz = 1;
    double markMHz = 0;
    bool hasSpan = false;
    QList<QList<QPointF>> curves;
    QList<std::pair<double, double>> bands;
    QList<TSwrLine> swrLines;
    QList<QPointF> rangeLowest, rangeHighest;
    std::optional<double> worstSwr;
};

// A curve for the plot from frequencies and SWRs side by side, as long as
// the shorter of the two.
QList<QPointF> SwrPoints(const std::vector<double> &mhz, const std::vector<double> &swr);
// Bands to shade, from their edges.
QList<std::pair<double, double>> ShadedBands(const std::vector<TFrequencyRange> &bands);

