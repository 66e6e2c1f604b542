#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>

// What the program's plots share: under the pointer a read-out of the values
// there, in a corner, on its own ground so that nothing drawn crosses it;
// and a context menu that saves the plot as a PNG or PDF picture, or copies
// it, in light colours for print (see PlotPicture).
class TPlotWidget : public QWidget {
    Q_OBJECT

public:
    explicit TPlotWidget(QWidget *parent = nullptr);

    // What the read-out shows for the pointer where it is, one item to a
    // line; empty when there is nothing to read there.
    QString ReadOut() const;

    // Paints the plot without the read-out over (0, 0, size) in `colours`,
    // as the widget shows it at that size.
    virtual void PaintPicture(QPainter &painter, QSize size, const QPalette &colours) const = 0;

protected:
    // The read-out for a pointer at `point`, in widget pixels.
    virtual QString ReadOutAt(QPointF point) const = 0;

    // Paints the read-out, if any, in the given corner of `area`.
    void PaintReadOut(QPainter &painter, const QRectF &area, Qt::Alignment corner) const;

    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void SavePicture();
    void CopyPicture();

    std::optional<QPointF> pointer;
};
