// The plot of one quantity against frequency as a user sees it: axes ranged
// to the points with grid lines a reader can count and labels that do not
// run into each other, the read-out of the nearest point, a single point
// still shown, the note of an empty plot, a long sweep's extremes kept, and
// its picture in light colours from a dark desktop.
#include "tests/support/darkpalette.h"
#include "tests/support/plotpixels.h"
#include "window/widgets/tseriesplot.h"

#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using PlotPixels::PixelsNear;

// The plots' light palette, with grid and frame colours of their own so that
// each is told apart from the ink.
QPalette LightPalette()
{
    QPalette p = PlotPixels::LightPalette();
    p.setColor(QPalette::Mid, QColor(160, 160, 160));
    p.setColor(QPalette::Dark, QColor(100, 100, 100));
    return p;
}

const QColor Curve(0, 200, 120);

// Whether `value` is a whole number of `step`s.
bool OnStep(double value, double step)
{
    return std::abs(value / step - std::round(value / step)) < 1e-6;
}

// Whether `step` is 1, 2, 2.5 or 5 times a power of ten.
bool CountableStep(double step)
{
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    for (const double m : {1.0, 2.0, 2.5, 5.0})
        if (std::abs(mantissa - m) < 1e-6)
            return true;
    return false;
}

} // namespace

class TestSeriesPlot : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { plot.reset(); }

    void axesHoldThePoints_data();
    void axesHoldThePoints();
    void readOut_data();
    void readOut();
    void takesFinitePointsInOrder();
    void singlePointShown();
    void emptyPlotSaysWhy();
    void longSweepKeepsItsExtremes();
    void picture();

private:
    std::unique_ptr<TSeriesPlot> plot;
};

void TestSeriesPlot::init()
{
    plot = std::make_unique<TSeriesPlot>();
    plot->setPalette(LightPalette());
    plot->resize(400, 240);
    plot->setValueCaption(QStringLiteral("Velocity factor"));
    plot->setFrequencyCaption(QStringLiteral("Frequency (MHz)"));
    plot->setValueDecimals(3);
}

// Both axes run from a whole grid step at or below the points to one at or
// above them, in steps of 1, 2, 2.5 or 5 times a power of ten; the value's
// grid lines lie at least a line of text apart and the frequency's three, so
// that no labels overlap; every point lies within the plot.
void TestSeriesPlot::axesHoldThePoints_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::newRow("velocity factors, 1 to 30 MHz")
        << QList<QPointF>{{1, 0.824}, {10, 0.836}, {30, 0.839}};
    QTest::newRow("resonances, 3.1 to 28.3 MHz") << QList<QPointF>{{3.117, 0.8307}, {28.25, 0.8369}};
    QTest::newRow("loss, 0 to 0.7") << QList<QPointF>{{1, 0.0}, {30, 0.712}};
    QTest::newRow("all alike") << QList<QPointF>{{1, 0.84}, {2, 0.84}, {30, 0.84}};
    // A lossless cable's resonances, alike but for the rounding of their
    // frequencies.
    QTest::newRow("alike to a hundred-millionth")
        << QList<QPointF>{{9.89, 0.660000019632}, {19.79, 0.660000005120}, {29.68, 0.660000004060}};
    QTest::newRow("tiny and alike") << QList<QPointF>{{1, 2e-8}, {30, 3e-8}};
    QTest::newRow("all 0") << QList<QPointF>{{1, 0.0}, {30, 0.0}};
    QTest::newRow("negative and positive") << QList<QPointF>{{1, -0.3}, {2, 0.2}};
    QTest::newRow("far from 0") << QList<QPointF>{{1, 1000.1}, {1.5, 1000.2}};
    QTest::newRow("one point") << QList<QPointF>{{25.2, 0.84}};
}

void TestSeriesPlot::axesHoldThePoints()
{
    QFETCH(QList<QPointF>, points);
    plot->SetSeries(points);
    const double line = QFontMetricsF(plot->font()).height();
    const QRectF area = plot->PlotArea();

    const auto check = [&](const PlotScale::TAxis &axis, double lowest, double highest, double pixels,
                           double fewestLines, const char *which) {
        const QByteArray shown = QByteArray(which) + ": " + QByteArray::number(axis.From) + " to "
                                 + QByteArray::number(axis.To) + " in steps of " + QByteArray::number(axis.Step);
        // A point on the axis's end (within rounding) is on it.
        const double hair = 1e-9 * axis.Step;
        QVERIFY2(axis.From <= lowest + hair && axis.To >= highest - hair && axis.To > axis.From, shown);
        QVERIFY2(CountableStep(axis.Step), shown);
        QVERIFY2(OnStep(axis.From, axis.Step) && OnStep(axis.To, axis.Step), shown);
        const double apart = pixels / std::round((axis.To - axis.From) / axis.Step);
        QVERIFY2(apart >= fewestLines * line, shown + ", " + QByteArray::number(apart) + " pixels apart");
        // Each grid line's label differs from the next, at the decimals the
        // plot gives them.
        const int places = PlotScale::DecimalsFor(axis.Step);
        for (double at = axis.From; at < axis.To - hair; at += axis.Step)
            QVERIFY2(QString::number(at, 'f', places) != QString::number(at + axis.Step, 'f', places),
                     shown + " labels " + QByteArray::number(at, 'f', places));
    };
    double lowest = points[0].y(), highest = lowest;
    for (const QPointF &p : points) {
        lowest = std::min(lowest, p.y());
        highest = std::max(highest, p.y());
    }
    check(plot->ValueAxis(), lowest, highest, area.height(), 1, "value");
    check(plot->FrequencyAxis(), points.front().x(), points.back().x(), area.width(), 3, "frequency");

    for (const QPointF &p : points) {
        const QPointF at = plot->PixelAt(p);
        QVERIFY2(area.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(at),
                 qPrintable(QStringLiteral("(%1, %2) at (%3, %4)").arg(p.x()).arg(p.y()).arg(at.x()).arg(at.y())));
        // Values all alike lie across the middle, not along an edge.
        if (lowest == highest)
            QVERIFY2(std::abs(at.y() - area.center().y()) < 1, qPrintable(QString::number(at.y())));
    }
}

// The read-out gives the point nearest the pointer in frequency, as it was
// measured: points at 1, 2 and 4 MHz.
void TestSeriesPlot::readOut_data()
{
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nearer the first") << 1.4 << "1.000 MHz\nVelocity factor: 0.800";
    QTest::newRow("nearer the second") << 1.6 << "2.000 MHz\nVelocity factor: 0.823";
    QTest::newRow("nearer the last") << 3.6 << "4.000 MHz\nVelocity factor: 0.830";
    QTest::newRow("left of the plot") << -5.0 << "";
}

void TestSeriesPlot::readOut()
{
    QFETCH(double, mhz);
    QFETCH(QString, expected);
    plot->SetSeries({{1, 0.8}, {2, 0.8234}, {4, 0.83}});
    plot->show();
    QVERIFY(QTest::qWaitForWindowExposed(plot.get()));
    const double x = plot->PixelAt(QPointF(mhz, 0.8)).x();
    QTest::mouseMove(plot.get(), QPoint(qRound(x), qRound(plot->PlotArea().center().y())));
    QCOMPARE(plot->ReadOut(), expected);

    // Nothing to read on a plot without points.
    plot->Clear(QStringLiteral("needs both sweeps"));
    QCOMPARE(plot->ReadOut(), QString());
}

// A point that is not a number, or infinite, would make the axes and the
// line meaningless: it is left out, and the rest taken in frequency order.
void TestSeriesPlot::takesFinitePointsInOrder()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    plot->SetSeries({{3, 1}, {1, nan}, {2, 2}, {inf, 1}, {4, -inf}});
    QCOMPARE(plot->Series(), (QList<QPointF>{{2, 2}, {3, 1}}));
    QCOMPARE(plot->ValueAxis().From <= 1 && plot->ValueAxis().To >= 2, true);
}

// One resonance is a point with no line through it: it shows as a dot.
void TestSeriesPlot::singlePointShown()
{
    plot->SetSeries({{25.2, 0.84}});
    const QImage image = plot->grab().toImage();
    const QPoint at = plot->PixelAt(QPointF(25.2, 0.84)).toPoint();
    QVERIFY(PixelsNear(image, Curve, 30, QRect(at - QPoint(3, 3), QSize(7, 7))) > 5);
}

// A plot without points shows why in its middle, in the palette's Text
// colour, and no curve; without a note, nothing but its frame and ground.
void TestSeriesPlot::emptyPlotSaysWhy()
{
    plot->SetSeries({{1, 0.1}, {30, 0.7}});
    const QRect inside = plot->PlotArea().toAlignedRect().adjusted(2, 2, -2, -2);
    QVERIFY(PixelsNear(plot->grab().toImage(), Curve, 30, inside) > 50);

    plot->Clear(QStringLiteral("needs both sweeps"));
    QCOMPARE(plot->Note(), "needs both sweeps");
    QImage image = plot->grab().toImage();
    QCOMPARE(PixelsNear(image, Curve, 30, inside), 0);
    QVERIFY(PixelsNear(image, Qt::black, 60, inside) > 20);

    plot->Clear();
    image = plot->grab().toImage();
    QCOMPARE(PixelsNear(image, Qt::black, 60, inside), 0);

    // New points end the note.
    plot->SetSeries({{1, 0.1}, {30, 0.7}});
    QCOMPARE(plot->Note(), QString());
}

// 100,001 points, the most a measurement file holds, flat at 0.5 with one
// point at 0.9: the plot shows that point's peak, on a value axis that
// reaches it.
void TestSeriesPlot::longSweepKeepsItsExtremes()
{
    QList<QPointF> points;
    points.reserve(100001);
    for (int k = 0; k <= 100000; ++k)
        points << QPointF(1 + k * 0.00029, 0.5);
    points[50000].setY(0.9);
    plot->SetSeries(points);
    QVERIFY(plot->ValueAxis().To >= 0.9);
    const QImage image = plot->grab().toImage();
    const QPoint peak = plot->PixelAt(points[50000]).toPoint();
    QVERIFY(PixelsNear(image, Curve, 30, QRect(peak - QPoint(2, 1), QSize(5, 4))) > 0);
}

// Copied, the plot is a picture in the light scheme whatever the desktop's:
// white ground, black ink, the curve in its own colour.
void TestSeriesPlot::picture()
{
    plot->setPalette(DarkPalette(LightPalette()));
    plot->SetSeries({{1, 0.1}, {30, 0.7}});
    QAction *copy = nullptr;
    for (QAction *action : plot->actions())
        if (action->objectName() == QLatin1String("actionCopyPicture"))
            copy = action;
    QVERIFY(copy);
    QApplication::clipboard()->clear();
    copy->trigger();
    const QImage image = QApplication::clipboard()->image();
    QCOMPARE(image.size(), plot->size() * 2);
    const QRect area(plot->PlotArea().toAlignedRect().topLeft() * 2, plot->PlotArea().toAlignedRect().size() * 2);
    // Its ground, clear of the frame, the grid and the curve (which rises from
    // the bottom left).
    QCOMPARE(QColor(image.pixel(area.left() + 6, area.top() + 6)), QColor(Qt::white));
    QVERIFY(PixelsNear(image, Qt::black, 60, image.rect()) > 300);
    QVERIFY(PixelsNear(image, Curve, 30, area) > 100);
}

QTEST_MAIN(TestSeriesPlot)
#include "tst_seriesplot.moc"
