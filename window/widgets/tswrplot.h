#pragma once

#include "window/widgets/tplotwidget.h"

#include <QList>
#include <QPointF>
#include <QStringList>

#include <optional>
#include <utility>

// SWR against frequency for a few curves, painted with the widget's palette so
// that it suits light and dark desktops and stays sharp at any scale: SWR 1 to
// 3 upwards (higher values are clipped; named limit lines may raise the top),
// frequency in MHz across, grid lines, a mark at the design frequency, a
// shaded band if one is set, and a legend. The captions come from the
// window's definition.
//
// Under the pointer it reads out the frequency and each curve's SWR there, in
// the plot's top-left corner; its context menu saves or copies it as a picture.
class TSwrPlot : public TPlotWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList legend READ legend WRITE setLegend)
    Q_PROPERTY(QString frequencyCaption READ frequencyCaption WRITE setFrequencyCaption)
    Q_PROPERTY(QString swrCaption READ swrCaption WRITE setSwrCaption)
    Q_PROPERTY(QString markCaption READ markCaption WRITE setMarkCaption)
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
    // Curves on whole device pixels, one at a scale of 1, their dashes and
    // dots as long as the usual curves': the painter strokes them many times
    // faster, for a plot that follows every keystroke. Off by default.
    bool fineCurves() const { return fine; }
    void setFineCurves(bool on);

    // Curves of (MHz, SWR) points over fromMHz..toMHz, with the mark at
    // markMHz. A long curve is thinned to what the plot's device pixels show.
    void SetCurves(double fromMHz, double toMHz, double markMHz, const QList<QList<QPointF>> &curves);
    // No curves, no mark and no frequencies: only the SWR grid.
    void Clear();
    qsizetype CurveCount() const { return curves.size(); }

    // A band of frequencies shaded behind the curves (the band a design is
    // for); none by default.
    void SetBand(double fromMHz, double toMHz);
    void ClearBand();
    std::optional<std::pair<double, double>> Band() const { return band; }

    // A named horizontal line at an SWR (a limit), drawn across the plot in
    // the ink's colour with its name at the line's right end.
    struct TSwrLine {
        double Swr = 2;
        QString Name;
        Qt::PenStyle Style = Qt::DashLine;
    };
    // The lines also set the SWR scale: from 1 up to 1.2 times the highest
    // line, and at least to 3 (the scale without lines).
    void SetLines(const QList<TSwrLine> &lines);
    QList<TSwrLine> Lines() const { return swrLines; }
    double SwrTop() const;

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
    QRectF PlotAreaIn(QSizeF size) const;

    QStringList legendNames;
    QString xCaption;
    QString yCaption;
    QString fCaption;
    bool fine = false;
    double fromMHz = 0;
    double toMHz = 1;
    double markMHz = 0;
    bool hasSpan = false;
    QList<QList<QPointF>> curves;
    std::optional<std::pair<double, double>> band;
    QList<TSwrLine> swrLines;
};
