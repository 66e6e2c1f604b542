#pragma once

#include "calc/match/solution.h"
#include "calc/core/rf.h"
#include "calc/match/seriessection.h"
#include "window/widgets/tplotwidget.h"

#include <QPixmap>
#include <QPointF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// What the chart draws, filled in by the details from their design. All
// points are reflection coefficients normalised to the Z0 line.
struct TSmithScene {
    double Z0 = 50; // ohms
    double Z1 = 75; // ohms
    std::optional<Complex> Load;        // ZL at the design frequency, ohms; none when unusable
    std::vector<Complex> LoadCurve;     // Gamma of a measured load across the plotted span
    // Where a feed line was taken out of the measurement: the measurement as
    // taken across the span, drawn faint beside LoadCurve, and at each point
    // of LoadCurve the corners of the load's range (its lowest and highest R
    // and X), drawn as a band around it.
    std::vector<Complex> MeasuredCurve;
    std::vector<std::array<Complex, 4>> LoadRanges;
    std::vector<TSectionAngles> Solutions; // none or two: the first drawn solid, the second dashed
    // Where the lines lose: the lines with their loss figures, each
    // solution's lengths and the frequency; the paths then spiral inwards.
    bool Lossy = false;
    TDesignLines Lines;
    std::vector<TDesignSolution> Sections; // as Solutions, with their lengths
    double FreqMHz = 0;
    std::array<std::vector<Complex>, 2> InputLoops; // Gamma of each solution's input across the span
    bool Refused = false;               // draw the load's circle and the matchable circle, no paths
    QString Text;                       // a refusal or other note, shown under the chart
};

// Where the unit circle lies in a widget: its centre and radius in widget
// pixels, both on whole device pixels (the centre in the middle of one).
// Positive reactance is up: a pixel's y grows as Im Gamma falls.
struct TSmithFrame {
    QPointF Centre;
    double Radius = 1;

    QPointF PointOf(Complex gamma) const
    {
        return Centre + QPointF(gamma.real(), -gamma.imag()) * Radius;
    }
    Complex GammaAt(QPointF point) const
    {
        return Complex((point.x() - Centre.x()) / Radius, (Centre.y() - point.y()) / Radius);
    }
};

// The match drawn on a Smith chart normalised to the Z0 line: the grid of
// constant resistance and reactance, the 2:1 SWR circle, the load, each
// solution's turn along its two sections and its input across the span; for
// a refused design, the two circles that do not meet. Painted in the palette's
// colours so that it suits light and dark desktops, and kept round at any size.
//
// Under the pointer it reads out the impedance there; its context menu saves
// or copies it as a picture.
class TSmithChart : public TPlotWidget {
    Q_OBJECT

public:
    explicit TSmithChart(QWidget *parent = nullptr);

    void SetScene(const TSmithScene &scene);
    const TSmithScene &Scene() const { return scene; }

    // The unit circle in this widget as the screen shows it, or in an area of
    // `size` painted at `ratio` device pixels per pixel with its top-left
    // corner at device point `offset`.
    TSmithFrame Frame() const;
    TSmithFrame FrameFor(QSize size, qreal ratio, QPointF offset = QPointF()) const;
    QPointF PointOf(Complex gamma) const { return Frame().PointOf(gamma); }
    Complex GammaAt(QPointF point) const { return Frame().GammaAt(point); }

    // Paints the chart without the read-out over (0, 0, size) in `colours`.
    void PaintChart(QPainter &painter, QSize size, const QPalette &colours) const;
    void PaintPicture(QPainter &painter, QSize size, const QPalette &colours) const override
    {
        PaintChart(painter, size, colours);
    }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The impedance under the pointer, one item to a line; empty outside the
    // unit circle.
    QString ReadOutAt(QPointF point) const override;

private:
    void PaintGrid(QPainter &painter, const TSmithFrame &frame, const QPalette &colours) const;
    void PaintScene(QPainter &painter, QSize size, const TSmithFrame &frame, qreal ratio,
                    const QPalette &colours) const;

    TSmithScene scene;

    // The grid as last painted, with what it was painted for.
    struct TGridKey {
        QSize size;
        qreal ratio = 0;
        QPointF offset; // the fraction of a device pixel the widget starts at
        QRgb ground = 0, ink = 0;
        QString font, locale;
        bool operator==(const TGridKey &) const = default;
    };
    mutable QPixmap grid;
    mutable TGridKey gridKey;
};
