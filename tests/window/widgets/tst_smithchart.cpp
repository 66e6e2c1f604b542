// The Smith chart as a user sees it: painted in the palette's colours on
// whole device pixels, the solutions in the plots' curve colours or the
// refusal's circles, the impedance read out under the pointer, and its
// picture in light colours from a dark desktop.
#include "calc/match/seriessection.h"
#include "tests/support/darkpalette.h"
#include "window/support/plotpicture.h"
#include "tests/support/plotpixels.h"
#include "window/widgets/curvecolours.h"
#include "window/widgets/tsmithchart.h"

#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QRegularExpression>
#include <QtMath>
#include <QtTest>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

using namespace PlotPixels;

namespace {

using Complex = std::complex<double>;

// 90 - j20 ohms on Z0 = 50 ohms matched with a 75 ohm section: both
// solutions' angles, worked out apart from the program by a numerical search
// on the lossless line equation (python3). The second turns 307 degrees
// along its Z0 section, apart from the first.
TSmithScene MatchedScene()
{
    TSmithScene scene;
    scene.Load = Complex(90, -20);
    scene.Solutions = {TSectionAngles{0.92729521800161208, 0.14189705460416385},
                       TSectionAngles{2.2142974355881813, 2.677945044588987}};
    return scene;
}

} // namespace

Q_DECLARE_METATYPE(Complex)

class TestSmithChart : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void paintedChart_data();
    void paintedChart();
    void solutionsAndRefusal();
    void feedLineBandAndMeasuredCurve();

    void chartReadOut_data();
    void chartReadOut();
    void chartReadOutClears();

    void picture();

private:
    std::unique_ptr<TSmithChart> chart;
};

void TestSmithChart::init()
{
    chart = std::make_unique<TSmithChart>();
    chart->setPalette(LightPalette());
    chart->resize(400, 400);
    chart->SetScene(MatchedScene());
}

void TestSmithChart::cleanup()
{
    chart.reset();
}

// Under a light and a dark palette, at the usual scales: every pixel painted,
// the ground Base, the rim in ink with its edges on device pixel edges, the real axis one device
// pixel high with ground either side, the centre marked.
void TestSmithChart::paintedChart_data()
{
    QTest::addColumn<QPalette>("colours");
    QTest::addColumn<qreal>("ratio");
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        QTest::addRow("light, ratio %g", ratio) << LightPalette() << ratio;
        QTest::addRow("dark, ratio %g", ratio) << DarkPalette(LightPalette()) << ratio;
    }
}

void TestSmithChart::paintedChart()
{
    QFETCH(QPalette, colours);
    QFETCH(qreal, ratio);
    chart->setPalette(colours);
    chart->SetScene(TSmithScene());
    const QImage image = Rendered(*chart, ratio);
    const QRgb ground = colours.color(QPalette::Base).rgb(), ink = colours.color(QPalette::Text).rgb();

    // The chart's centre in the middle of a device pixel, its radius whole.
    const TSmithFrame frame = chart->FrameFor(chart->size(), ratio);
    const double R = frame.Radius * ratio;
    QCOMPARE(R, std::round(R));
    const double cx = frame.Centre.x() * ratio - 0.5, cy = frame.Centre.y() * ratio - 0.5;
    QCOMPARE(cx, std::round(cx));
    QCOMPARE(cy, std::round(cy));
    const int x0 = int(cx), y0 = int(cy), r = int(R);
    // Round, and in the middle of the square widget.
    QVERIFY(std::abs(x0 - image.width() / 2) <= 1 && std::abs(y0 - image.height() / 2) <= 1);
    QVERIFY(r > 100 * ratio && r < 200 * ratio);

    // Every pixel painted (nothing is painted behind the chart), none left
    // as Rendered() filled it.
    QCOMPARE(PixelsNear(image, Qt::magenta, 0), 0);
    // Ground: the corners, and a spot clear of every grid line, left of centre
    // just above the axis (0.05 from the axis, 0.16 from the rim and r = 0.2).
    for (const QPoint p : {QPoint(image.width() - 2, image.height() - 2), QPoint(2, image.height() - 2),
                           QPoint(x0 - int(0.83 * r), y0 - int(0.04 * r))})
        QVERIFY2(image.pixel(p) == ground, qPrintable(QStringLiteral("(%1, %2) is %3").arg(p.x()).arg(p.y())
                                                          .arg(image.pixel(p), 8, 16)));

    // The rim at its left end, one device pixel above the axis: round(ratio)
    // columns of ink ending at the radius, ground either side.
    const int width = std::max(1, qRound(ratio));
    for (int k = 0; k < width; ++k)
        QVERIFY2(ColourDistance(image.pixel(x0 - r - k, y0 - 1), ink) <= 40,
                 qPrintable(QStringLiteral("rim column %1 is %2").arg(k).arg(image.pixel(x0 - r - k, y0 - 1), 8, 16)));
    // Half a device pixel out would leave these half inked, 380 away.
    QVERIFY(ColourDistance(image.pixel(x0 - r - width, y0 - 1), ground) <= 40);
    QVERIFY(ColourDistance(image.pixel(x0 - r + 1, y0 - 1), ground) <= 40);

    // The real axis halfway between the centre and the rim's left, where
    // nothing else runs: one whole row, not ground, with ground above and below.
    const int ax = x0 - r / 2;
    QVERIFY2(ColourDistance(image.pixel(ax, y0), ground) > 40, "no axis");
    QCOMPARE(image.pixel(ax, y0 - 1), ground);
    QCOMPARE(image.pixel(ax, y0 + 1), ground);
    QCOMPARE(image.pixel(ax + 3, y0), image.pixel(ax, y0));

    // The match, marked in ink.
    QVERIFY(ColourDistance(image.pixel(x0, y0), ink) <= 12);
}

// A match draws both solutions in the plots' curve colours; a refusal
// draws no path, but dashed ink circles of |Gamma_L| = 0.5 and of the
// matchable loads (through 0 and 0.385) and the text under the chart.
void TestSmithChart::solutionsAndRefusal()
{
    const QColor first = PlotCurveColour(LightPalette(), 0), second = PlotCurveColour(LightPalette(), 1);
    const QImage matched = Rendered(*chart, 1);
    QVERIFY(PixelsNear(matched, first) > 100);
    QVERIFY(PixelsNear(matched, second) > 100);

    TSmithScene refused;
    refused.Load = Complex(150, 0);
    refused.Refused = true;
    refused.Solutions = MatchedScene().Solutions; // ignored: nothing to draw
    const QImage before = Rendered(*chart, 1);
    chart->SetScene(refused);
    const QImage circles = Rendered(*chart, 1);
    QCOMPARE(PixelsNear(circles, first), 0);
    QCOMPARE(PixelsNear(circles, second), 0);

    // Most points around each circle are on a dash, in ink.
    const auto inkedAround = [&](const QImage &image, Complex centre, double radius) {
        int inked = 0;
        for (int k = 0; k < 72; ++k) {
            const QPoint at = chart->PointOf(centre + std::polar(radius, k * std::numbers::pi / 36)).toPoint();
            bool dark = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    dark = dark || qGray(image.pixel(at + QPoint(dx, dy))) < 60;
            inked += dark;
        }
        return inked;
    };
    QVERIFY(inkedAround(circles, 0, 0.5) > 30);
    QVERIFY(inkedAround(circles, 0.19230769230769232, 0.19230769230769232) > 30);
    QVERIFY(inkedAround(before, 0, 0.5) < 20);

    refused.Text = QStringLiteral("The load cannot be matched.");
    chart->SetScene(refused);
    const QImage withText = Rendered(*chart, 1);
    const QRect bottom(0, withText.height() - 20, withText.width(), 20);
    int changed = 0;
    for (int y = bottom.top(); y <= bottom.bottom(); ++y)
        for (int x = bottom.left(); x <= bottom.right(); ++x)
            changed += withText.pixel(x, y) != circles.pixel(x, y);
    QVERIFY(changed > 50);
}

// The pointer over a point of known impedance reads it, to a pixel's
// precision. Expected values by hand: where r = 1 meets x = 1,
// Gamma = j / (2 + j) = 0.2 + 0.4j, |Gamma| = sqrt(0.2) = 0.447 at 63.4
// degrees, SWR (1 + 0.447) / (1 - 0.447) = 2.618.
// Where a feed line was taken out: the load's range as a band of ink at a
// sixth of its strength across the load's curve, its corners 0.1 either side
// of it, and the measurement as taken dashed at half the ink's strength.
void TestSmithChart::feedLineBandAndMeasuredCurve()
{
    TSmithScene scene;
    for (int k = 0; k <= 40; ++k) {
        const double re = -0.2 + 0.01 * k;
        scene.LoadCurve.push_back(Complex(re, 0));
        scene.LoadRanges.push_back({Complex(re - 0.01, -0.1), Complex(re + 0.01, -0.1), Complex(re + 0.01, 0.1),
                                    Complex(re - 0.01, 0.1)});
        scene.MeasuredCurve.push_back(Complex(re, -0.4));
    }
    chart->SetScene(scene);
    const QImage image = Rendered(*chart, 1);
    const TSmithFrame frame = chart->FrameFor(chart->size(), 1);
    const QRgb ground = LightPalette().color(QPalette::Base).rgb();
    const QRgb shade = qRgb(214, 214, 214); // ink over ground at 0.16
    const auto at = [&](Complex g) { return image.pixel(frame.PointOf(g).toPoint()); };
    QVERIFY2(ColourDistance(at(Complex(0.1, 0.05)), shade) <= 30, qPrintable(QString::number(at(Complex(0.1, 0.05)), 16)));
    QVERIFY2(ColourDistance(at(Complex(0.1, -0.05)), shade) <= 30, qPrintable(QString::number(at(Complex(0.1, -0.05)), 16)));
    QCOMPARE(at(Complex(0.1, 0.15)), ground);
    const QPoint measured = frame.PointOf(Complex(0, -0.4)).toPoint();
    const QRect around(measured - QPoint(int(0.25 * frame.Radius), 4), QSize(int(0.5 * frame.Radius), 9));

    // Without them, neither.
    scene.LoadRanges.clear();
    scene.MeasuredCurve.clear();
    chart->SetScene(scene);
    const QImage plain = Rendered(*chart, 1);
    QCOMPARE(plain.pixel(frame.PointOf(Complex(0.1, 0.05)).toPoint()), ground);
    // The dashes darken a good part of the line's length, and nothing
    // there is as dark without them.
    int darker = 0;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            darker += qRed(image.pixel(x, y)) + 30 < qRed(plain.pixel(x, y));
    QVERIFY2(darker > around.width() / 3, qPrintable(QString::number(darker)));
}

void TestSmithChart::chartReadOut_data()
{
    QTest::addColumn<Complex>("gamma");
    QTest::addColumn<QList<double>>("expected"); // r, x, R, X, |Gamma|, degrees, SWR
    QTest::addColumn<QList<double>>("tolerance");
    QTest::newRow("r 1, x 1") << Complex(0.2, 0.4) << QList<double>{1, 1, 50, 50, 0.447, 63.4, 2.62}
                              << QList<double>{0.03, 0.03, 1.5, 1.5, 0.005, 1, 0.03};
    // x = -1 meets r = 1 at Gamma = -j / (2 - j) = 0.2 - 0.4j.
    QTest::newRow("r 1, x -1") << Complex(0.2, -0.4) << QList<double>{1, -1, 50, -50, 0.447, -63.4, 2.62}
                               << QList<double>{0.03, 0.03, 1.5, 1.5, 0.005, 1, 0.03};
    QTest::newRow("centre") << Complex(0, 0) << QList<double>{1, 0, 50, 0, 0, 0, 1}
                            << QList<double>{0.02, 0.02, 1, 1, 0.006, 180, 0.02};
    // r = 0.2 on the axis: Gamma = (0.2 - 1) / (0.2 + 1) = -2/3, SWR 5.
    QTest::newRow("r 0.2") << Complex(-2.0 / 3, 0) << QList<double>{0.2, 0, 10, 0, 0.667, 180, 5}
                           << QList<double>{0.01, 0.01, 0.5, 0.5, 0.006, 1, 0.1};
}

void TestSmithChart::chartReadOut()
{
    QFETCH(Complex, gamma);
    QFETCH(QList<double>, expected);
    QFETCH(QList<double>, tolerance);
    chart->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart.get()));

    QTest::mouseMove(chart.get(), chart->PointOf(gamma).toPoint());
    const QString text = chart->ReadOut();
    QList<double> numbers = Numbers(text);
    // The lines: z, Z, |Gamma| with its angle, and the SWR.
    QVERIFY2(numbers.size() == 7, qPrintable(text));
    if (expected[5] == 180 && numbers[5] < 0)
        numbers[5] += 360; // -180 and 180 are one angle
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(std::abs(numbers[i] - expected[i]) <= tolerance[i],
                 qPrintable(QStringLiteral("item %1 of \"%2\"").arg(i).arg(text)));
}

// Positive reactance lies in the upper half; outside the rim and after the
// pointer leaves there is nothing to read. The read-out is drawn in the
// widget's top-right corner but never on its picture.
void TestSmithChart::chartReadOutClears()
{
    chart->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart.get()));
    const QImage before = chart->grab().toImage();
    const QImage pictureBefore = PlotPicture::Image(*chart, [this](QPainter &p, QSize s, const QPalette &c) {
        chart->PaintChart(p, s, c);
    });

    // Above the middle of the widget, by the widget's own size.
    QTest::mouseMove(chart.get(), QPoint(chart->width() / 2, chart->height() / 4));
    const QList<double> above = Numbers(chart->ReadOut());
    QVERIFY2(above.size() == 7 && above[1] > 0.5, qPrintable(chart->ReadOut()));
    // In its box in the top-right corner, a third of a line in from each edge.
    const QRect box = Changed(chart->grab().toImage(), before);
    const double inset = QFontMetricsF(chart->font()).height() / 3;
    QVERIFY2(std::abs(box.top() - inset) <= 1 && std::abs(chart->width() - 1 - box.right() - inset) <= 1
                 && box.left() > chart->width() / 2,
             qPrintable(QStringLiteral("the read-out's box at (%1, %2)-(%3, %4)")
                            .arg(box.left()).arg(box.top()).arg(box.right()).arg(box.bottom())));
    QCOMPARE(PlotPicture::Image(*chart, [this](QPainter &p, QSize s, const QPalette &c) { chart->PaintChart(p, s, c); }),
             pictureBefore);

    QTest::mouseMove(chart.get(), QPoint(3, chart->height() - 3));
    QCOMPARE(chart->ReadOut(), QString());

    QTest::mouseMove(chart.get(), QPoint(chart->width() / 2, chart->height() / 2));
    QVERIFY(!chart->ReadOut().isEmpty());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart.get(), &leave);
    QCOMPARE(chart->ReadOut(), QString());
    QCOMPARE(chart->grab().toImage(), before);
}

// Copied or saved, the chart is a picture in the light scheme whatever the
// desktop's: white ground, black ink, and white inside the chart clear of
// the grid (as in paintedChart).
void TestSmithChart::picture()
{
    chart->setPalette(DarkPalette(LightPalette()));
    QAction *copy = Action(*chart, "actionCopyPicture");
    QVERIFY(copy);
    QApplication::clipboard()->clear();
    copy->trigger();
    const QImage image = QApplication::clipboard()->image();
    QCOMPARE(image.size(), chart->size() * 2);
    QCOMPARE(QColor(image.pixel(1, image.height() - 2)), QColor(Qt::white));
    QVERIFY(PixelsNear(image, Qt::black, 60) > 500);
    const TSmithFrame frame = chart->FrameFor(chart->size(), 2);
    const QPoint spot = (frame.PointOf(Complex(-0.83, 0.04)) * 2).toPoint();
    QCOMPARE(QColor(image.pixel(spot)), QColor(Qt::white));
}

QTEST_MAIN(TestSmithChart)
#include "tst_smithchart.moc"
