#pragma once

#include <QList>
#include <QPointF>
#include <QStringList>
#include <QWidget>

// SWR against frequency for a few curves, painted with the widget's palette so
// that it suits light and dark desktops and stays sharp at any scale: SWR 1 to
// 3 upwards (higher values are clipped), frequency in MHz across, grid lines,
// a mark at the design frequency and a legend. The captions come from the
// window's definition.
class TSwrPlot : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList legend READ legend WRITE setLegend)
    Q_PROPERTY(QString frequencyCaption READ frequencyCaption WRITE setFrequencyCaption)
    Q_PROPERTY(QString swrCaption READ swrCaption WRITE setSwrCaption)
    Q_PROPERTY(QString markCaption READ markCaption WRITE setMarkCaption)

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

    // Curves of (MHz, SWR) points over fromMHz..toMHz, with the mark at markMHz.
    void SetCurves(double fromMHz, double toMHz, double markMHz, const QList<QList<QPointF>> &curves);
    // No curves, no mark and no frequencies: only the SWR grid.
    void Clear();
    qsizetype CurveCount() const { return curves.size(); }

    // The pen colour of curve k.
    QColor CurveColour(qsizetype k) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList legendNames;
    QString xCaption;
    QString yCaption;
    QString fCaption;
    double fromMHz = 0;
    double toMHz = 1;
    double markMHz = 0;
    bool hasSpan = false;
    QList<QList<QPointF>> curves;
};
