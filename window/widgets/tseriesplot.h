#pragma once

#include "window/widgets/plotscale.h"
#include "window/widgets/tplotwidget.h"

#include <QList>
#include <QPointF>
#include <QString>

// One quantity against frequency: a single series of (MHz, value) points,
// both axes ranged to the points with grid lines at whole steps, painted with
// the widget's palette like the SWR plot. A few points far apart (the
// resonances of one sweep) are marked each with a dot. With no points it
// shows only its frame and, in the middle, why (a note). The captions come
// from the window's definition.
//
// Under the pointer it reads out the point nearest in frequency; its context
// menu saves or copies it as a picture.
class TSeriesPlot : public TPlotWidget {
    Q_OBJECT
    Q_PROPERTY(QString frequencyCaption READ frequencyCaption WRITE setFrequencyCaption)
    Q_PROPERTY(QString valueCaption READ valueCaption WRITE setValueCaption)
    Q_PROPERTY(int valueDecimals READ valueDecimals WRITE setValueDecimals)

public:
    explicit TSeriesPlot(QWidget *parent = nullptr);

    QString frequencyCaption() const { return xCaption; }
    void setFrequencyCaption(const QString &caption);
    // Above the plot, and before the value in the read-out.
    QString valueCaption() const { return yCaption; }
    void setValueCaption(const QString &caption);
    // The read-out's decimals for the value (the axis labels take what
    // their step needs).
    int valueDecimals() const { return decimals; }
    void setValueDecimals(int places);

    // The series, (MHz, value) points; those that are not finite are left
    // out, and the rest taken in increasing frequency.
    void SetSeries(const QList<QPointF> &points);
    // No points; `note` (may be empty) says why, in the middle of the plot.
    void Clear(const QString &note = {});
    const QList<QPointF> &Series() const { return series; }
    QString Note() const { return note; }

    // The plot's area within the widget, the axes as they are drawn at the
    // widget's size, and the mapping of a point to widget pixels.
    QRectF PlotArea() const;
    PlotScale::TAxis FrequencyAxis() const;
    PlotScale::TAxis ValueAxis() const;
    QPointF PixelAt(QPointF point) const;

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
    // The frequency and value of the point nearest the pointer in frequency,
    // one to a line; empty off the plot or with no points.
    QString ReadOutAt(QPointF point) const override;

private:
    // The plot's area and both axes for a widget of `size`.
    struct TLayout {
        QRectF Area;
        PlotScale::TAxis X;
        PlotScale::TAxis Y;
    };
    TLayout LayoutFor(QSizeF size) const;

    QString xCaption;
    QString yCaption;
    int decimals = 3;
    QList<QPointF> series;
    double lowest = 0;
    double highest = 0;
    QString note;
};
