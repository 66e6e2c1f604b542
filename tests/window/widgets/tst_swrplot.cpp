// The SWR plot as a user sees it: the read-out of the frequency and each
// curve's SWR under the pointer, the SWR between a curve's points, long
// curves thinned without losing what the plot shows, and its picture in
// light colours from a dark desktop.
#include "tests/support/darkpalette.h"
#include "tests/support/plotpixels.h"
#include "window/widgets/tswrplot.h"

#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace PlotPixels;

namespace {

} // namespace

class TestSwrPlot : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readOut();
    void swrBetweenPoints_data();
    void swrBetweenPoints();
    void longCurves_data();
    void longCurves();
    void picture();

private:
    std::unique_ptr<TSwrPlot> plot;
};

void TestSwrPlot::init()
{
    plot = std::make_unique<TSwrPlot>();
    plot->setPalette(LightPalette());
    plot->resize(600, 300);
    plot->setLegend({QStringLiteral("Solution 1"), QStringLiteral("Solution 2")});
    // SWR 3 falling straight to 1 across 10..20 MHz, and 1 up to 2 and back.
    plot->SetCurves(10, 20, 15, {{QPointF(10, 3), QPointF(20, 1)},
                                 {QPointF(10, 1), QPointF(15, 2), QPointF(20, 1)}});
}

void TestSwrPlot::cleanup()
{
    plot.reset();
}

// Over the plot: the frequency at the pointer and each curve's SWR there.
// Curve 1 falls 0.2 per MHz from 3 at 10 MHz: 2.5 at 12.5 MHz; curve 2 rises
// 0.2 per MHz from 1: 1.5 at 12.5 MHz.
void TestSwrPlot::readOut()
{
    plot->show();
    QVERIFY(QTest::qWaitForWindowExposed(plot.get()));
    const QRectF area = plot->PlotArea();
    const double perPixel = 10 / area.width();
    const QPoint at(qRound(plot->XAt(12.5)), qRound(area.center().y()));
    const QImage before = plot->grab().toImage();
    QTest::mouseMove(plot.get(), at);
    // In its box in the plot's top-left corner, a third of a line in from
    // each edge.
    const QRect box = Changed(plot->grab().toImage(), before);
    const double inset = QFontMetricsF(plot->font()).height() / 3;
    QVERIFY2(std::abs(box.left() - (area.left() + inset)) <= 1 && std::abs(box.top() - (area.top() + inset)) <= 1
                 && box.right() < area.center().x(),
             qPrintable(QStringLiteral("the read-out's box at (%1, %2)-(%3, %4)")
                            .arg(box.left()).arg(box.top()).arg(box.right()).arg(box.bottom())));
    const QString text = plot->ReadOut();
    const QStringList lines = text.split(u'\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].endsWith(QStringLiteral(" MHz")), qPrintable(text));
    QVERIFY2(lines[1].startsWith(QStringLiteral("Solution 1")), qPrintable(text));
    QVERIFY2(lines[2].startsWith(QStringLiteral("Solution 2")), qPrintable(text));
    const QList<double> numbers = Numbers(text);
    QCOMPARE(numbers.size(), 5); // the MHz, then the name's number and the SWR of each
    QVERIFY2(std::abs(numbers[0] - 12.5) <= perPixel, qPrintable(text));
    QVERIFY2(std::abs(numbers[2] - 2.5) <= 0.2 * perPixel + 0.006, qPrintable(text));
    QVERIFY2(std::abs(numbers[4] - 1.5) <= 0.2 * perPixel + 0.006, qPrintable(text));

    // Left of the plot area, in the SWR labels: nothing.
    QTest::mouseMove(plot.get(), QPoint(qRound(area.left()) - 5, at.y()));
    QCOMPARE(plot->ReadOut(), QString());
    QTest::mouseMove(plot.get(), at);
    QVERIFY(!plot->ReadOut().isEmpty());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(plot.get(), &leave);
    QCOMPARE(plot->ReadOut(), QString());
    // No curves, no frequencies: nothing to read anywhere.
    plot->Clear();
    QCOMPARE(plot->CurveCount(), 0);
    QTest::mouseMove(plot.get(), at);
    QCOMPARE(plot->ReadOut(), QString());
}

void TestSwrPlot::swrBetweenPoints_data()
{
    QTest::addColumn<int>("curve");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<double>("swr"); // NaN: none
    const double none = qQNaN();
    QTest::newRow("first point") << 0 << 10.0 << 3.0;
    QTest::newRow("last point") << 0 << 20.0 << 1.0;
    QTest::newRow("a quarter in") << 0 << 12.5 << 2.5;
    QTest::newRow("on the middle point") << 1 << 15.0 << 2.0;
    QTest::newRow("past the middle point") << 1 << 17.0 << 1.6;
    QTest::newRow("below the span") << 0 << 9.0 << none;
    QTest::newRow("above the span") << 1 << 20.5 << none;
    QTest::newRow("no such curve") << 2 << 15.0 << none;
}

void TestSwrPlot::swrBetweenPoints()
{
    QFETCH(int, curve);
    QFETCH(double, mhz);
    QFETCH(double, swr);
    const auto read = plot->SwrAt(curve, mhz);
    QCOMPARE(bool(read), !qIsNaN(swr));
    if (read)
        QVERIFY2(std::abs(*read - swr) < 1e-12, qPrintable(QString::number(*read, 'g', 17)));
}

// A measured curve of 20,001 points over 5..25 MHz on a plot of 10.0005 to
// 19.9995 MHz, thinned to the plot's 600 columns: a straight rise from SWR 1
// at 5 MHz to 3 at 25 MHz (0.1 per MHz) with a one-point spike and a
// one-point dip. Between the points kept the SWR still lies on the straight
// line, out to the plot's edges (the line enters from the points beyond
// them), and the spike and the dip are kept as they are.
void TestSwrPlot::longCurves_data()
{
    QTest::addColumn<double>("mhz");
    QTest::addColumn<double>("swr");
    QTest::newRow("the lower edge") << 10.0005 << 1.50005;
    QTest::newRow("the upper edge") << 19.9995 << 2.49995;
    QTest::newRow("between points") << 16.2345 << 2.12345;
    QTest::newRow("the spike") << 12.0 << 2.9;
    QTest::newRow("the dip") << 18.0 << 1.0;
}

void TestSwrPlot::longCurves()
{
    QFETCH(double, mhz);
    QFETCH(double, swr);

    QList<QPointF> curve;
    for (int k = 0; k <= 20000; ++k) {
        const double f = 5 + k * 0.001;
        curve.append(QPointF(f, 1 + 0.1 * (f - 5)));
    }
    curve[7000].setY(2.9); // 12 MHz
    curve[13000].setY(1.0); // 18 MHz
    plot->SetCurves(10.0005, 19.9995, 15, {curve});
    QCOMPARE(plot->CurveCount(), 1);

    const auto read = plot->SwrAt(0, mhz);
    QVERIFY(read);
    QVERIFY2(std::abs(*read - swr) < 1e-9, qPrintable(QString::number(*read, 'g', 17)));
}

// Copied or saved, the plot is a picture in the light scheme whatever the
// desktop's: white ground and black ink.
void TestSwrPlot::picture()
{
    plot->setPalette(DarkPalette(LightPalette()));
    QAction *copy = nullptr;
    for (QAction *action : plot->actions())
        if (action->objectName() == QLatin1String("actionCopyPicture"))
            copy = action;
    QVERIFY(copy);
    QApplication::clipboard()->clear();
    copy->trigger();
    const QImage image = QApplication::clipboard()->image();
    QCOMPARE(image.size(), plot->size() * 2);
    QCOMPARE(QColor(image.pixel(1, image.height() - 2)), QColor(Qt::white));
    QVERIFY(PixelsNear(image, Qt::black, 60) > 500);
}

QTEST_MAIN(TestSwrPlot)
#include "tst_swrplot.moc"
