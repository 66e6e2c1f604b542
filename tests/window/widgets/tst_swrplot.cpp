// The SWR plot as a user sees it: the read-out of the frequency and each
// curve's SWR under the pointer, the SWR between a curve's points, long
// curves thinned without losing what the plot shows, its picture in light
// colours from a dark desktop, and what the band design adds: a shaded band,
// named limit lines and a design's worst SWR that raise the SWR scale, a
// curve above the scale drawn to its edge, and the lines' names clear of one
// another and of the legend; the build's range of SWRs about a curve; and
// fine curves.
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
    void shadedBand();
    void limitLines_data();
    void limitLines();
    void rangeAboutACurve();
    void namesApart_data();
    void namesApart();
    void fineCurves_data();
    void fineCurves();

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

// A band shaded behind the curves in a tint of the highlight: the plot's
// ground inside it, blended 16 % towards the highlight, and untouched
// outside it; none by default, and none once cleared; several bands, a
// narrow one three pixels wide.
void TestSwrPlot::shadedBand()
{
    const QRectF area = plot->PlotArea();
    // SWR 2.8 lies above both curves between 12 and 18 MHz, and off the grid.
    const int y = qRound(area.bottom() - (2.8 - 1) / (3 - 1) * area.height());
    const auto pixelAt = [&](double mhz) { return plot->grab().toImage().pixel(qRound(plot->XAt(mhz)), y); };
    QCOMPARE(QColor(pixelAt(13.3)), QColor(Qt::white));
    QVERIFY(!plot->Band());

    plot->SetBand(12.5, 14.5);
    QCOMPARE(plot->Band(), std::make_pair(12.5, 14.5));
    // White blended with (0, 200, 120): 255 - 0.16 (255 - c) for each.
    const QColor tint(214, 246, 233);
    QVERIFY2(ColourDistance(pixelAt(13.3), tint.rgb()) <= 6, qPrintable(QColor(pixelAt(13.3)).name()));
    QCOMPARE(QColor(pixelAt(16.3)), QColor(Qt::white));
    QCOMPARE(QColor(pixelAt(12.2)), QColor(Qt::white));

    plot->ClearBand();
    QCOMPARE(QColor(pixelAt(13.3)), QColor(Qt::white));

    // Several bands, each shaded, one far narrower than a pixel widened to be seen.
    plot->SetBands({{12.5, 13.0}, {16.0, 16.0005}});
    QCOMPARE(plot->Bands().size(), 2);
    QCOMPARE(plot->Band(), std::make_pair(12.5, 13.0));
    QVERIFY(ColourDistance(pixelAt(12.7), tint.rgb()) <= 6);
    QCOMPARE(QColor(pixelAt(14.5)), QColor(Qt::white));
    const QImage image = plot->grab().toImage();
    int tinted = 0;
    for (int x = qRound(plot->XAt(16.0)) - 5; x <= qRound(plot->XAt(16.0)) + 5; ++x)
        tinted += ColourDistance(image.pixel(x, y), tint.rgb()) <= 24;
    // (One of them may lie under the grid line at 16 MHz.)
    QVERIFY2(tinted >= 2 && tinted <= 3, qPrintable(QString::number(tinted)));
    plot->ClearBand();
    QVERIFY(plot->Bands().isEmpty());
}

// A range about the first curve, shaded in a 30 % tint of its colour
// between its lowest and highest SWR and nowhere else; an infinite highest
// reaches the top; the read-out names it; none once cleared.
void TestSwrPlot::rangeAboutACurve()
{
    const QRectF area = plot->PlotArea();
    const auto yAt = [&](double swr) { return qRound(area.bottom() - (swr - 1) / (3 - 1) * area.height()); };
    const auto pixelAt = [&](double mhz, double swr) {
        return plot->grab().toImage().pixel(qRound(plot->XAt(mhz)), yAt(swr));
    };
    QVERIFY(!plot->HasRange());
    QCOMPARE(QColor(pixelAt(13.3, 2.62)), QColor(Qt::white));

    // Curve 1 is 3 - 0.2 (f - 10): 2.34 at 13.3 MHz; the range 0.3 either side,
    // and up to no finite SWR from 17 MHz on.
    QList<QPointF> lowest, highest;
    for (int k = 0; k <= 10; ++k) {
        const double mhz = 10 + k, swr = 3 - 0.2 * k;
        lowest << QPointF(mhz, swr - 0.3);
        highest << QPointF(mhz, mhz >= 17 ? qInf() : swr + 0.3);
    }
    plot->setRangeCaption(QStringLiteral("Over the tolerances"));
    plot->SetRange(lowest, highest);
    QVERIFY(plot->HasRange());
    // White blended with (0, 200, 120): 255 - 0.3 (255 - c) for each.
    const QColor tint(179, 239, 214);
    QVERIFY2(ColourDistance(pixelAt(13.3, 2.62), tint.rgb()) <= 6, qPrintable(QColor(pixelAt(13.3, 2.62)).name()));
    QVERIFY2(ColourDistance(pixelAt(13.3, 2.12), tint.rgb()) <= 6, qPrintable(QColor(pixelAt(13.3, 2.12)).name()));
    QCOMPARE(QColor(pixelAt(13.3, 2.8)), QColor(Qt::white));
    QCOMPARE(QColor(pixelAt(13.3, 1.9)), QColor(Qt::white));
    QVERIFY2(ColourDistance(pixelAt(18.5, 2.9), tint.rgb()) <= 6, "an infinite highest reaches the top");

    plot->show();
    QVERIFY(QTest::qWaitForWindowExposed(plot.get()));
    QTest::mouseMove(plot.get(), QPoint(qRound(plot->XAt(13)), yAt(2.0)));
    const QString last = plot->ReadOut().split(u'\n').last();
    QVERIFY2(last.startsWith(QStringLiteral("Over the tolerances: SWR ")), qPrintable(last));
    const QList<double> numbers = Numbers(last);
    // Within a pixel's worth of frequency (0.2 per MHz) and the rounding.
    const double perPixel = 10 / area.width();
    QCOMPARE(numbers.size(), 2);
    QVERIFY2(std::abs(numbers[0] - 2.1) <= 0.2 * perPixel + 0.006, qPrintable(last));
    QVERIFY2(std::abs(numbers[1] - 2.7) <= 0.2 * perPixel + 0.006, qPrintable(last));

    plot->ClearRange();
    QVERIFY(!plot->HasRange());
    QCOMPARE(QColor(pixelAt(13.3, 2.62)), QColor(Qt::white));
}

// Named lines across the plot at a limit's SWR, each with its name; they
// raise the scale to 1.2 times the highest, and the design's worst SWR to 1.1
// times it, never below 3 and never above 20.
void TestSwrPlot::limitLines_data()
{
    QTest::addColumn<QList<double>>("lines");
    QTest::addColumn<double>("worst"); // NaN: none set
    QTest::addColumn<double>("top");
    const double none = qQNaN();
    QTest::newRow("none: 1 to 3") << QList<double>{} << none << 3.0;
    QTest::newRow("2: still 3") << QList<double>{2.0} << none << 3.0;
    QTest::newRow("2.5 and 1.39: 3") << QList<double>{2.5, 1.39} << none << 3.0;
    QTest::newRow("4: 4.8") << QList<double>{4.0} << none << 4.8;
    QTest::newRow("2 and 5: 6") << QList<double>{2.0, 5.0} << none << 6.0;
    // The band design's 80 m dipole: limit 2, Bode-Fano 1.39, the best
    // design's worst SWR 2.56 (1.1 x 2.56 = 2.816).
    QTest::newRow("the 80 m case: 3") << QList<double>{2.0, 1.39} << 2.56 << 3.0;
    QTest::newRow("worst 8.4: 9.24") << QList<double>{2.0} << 8.4 << 9.24;
    QTest::newRow("4 and worst 5: 5.5") << QList<double>{4.0} << 5.0 << 5.5;
    QTest::newRow("5 and worst 4: 6") << QList<double>{5.0} << 4.0 << 6.0;
    QTest::newRow("worst 30: 20") << QList<double>{2.0} << 30.0 << 20.0;
    QTest::newRow("worst infinite: 20") << QList<double>{2.0} << qInf() << 20.0;
    QTest::newRow("a line at 25: 20, the line off the scale") << QList<double>{2.0, 25.0} << none << 20.0;
}

void TestSwrPlot::limitLines()
{
    QFETCH(QList<double>, lines);
    QFETCH(double, worst);
    QFETCH(double, top);

    const QImage before = plot->grab().toImage();
    QList<TSwrPlot::TSwrLine> named;
    for (const double swr : lines)
        named.append({swr, QStringLiteral("limit %1").arg(swr), Qt::DashLine});
    plot->SetLines(named);
    if (!qIsNaN(worst))
        plot->SetWorstSwr(worst);
    QVERIFY2(std::abs(plot->SwrTop() - top) < 1e-12, qPrintable(QString::number(plot->SwrTop())));
    QCOMPARE(plot->Lines().size(), lines.size());
    if (lines.isEmpty()) {
        QCOMPARE(plot->grab().toImage(), before);
        return;
    }
    const QImage image = plot->grab().toImage();
    const QRectF area = plot->PlotArea();
    const QList<QRectF> names = plot->LineNameRects();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double swr = lines[i];
        if (swr > top) {
            QVERIFY(names[i].isEmpty());
            continue;
        }
        const int y = qRound(area.bottom() - (swr - 1) / (top - 1) * area.height());
        // Dashed across the whole plot in the ink's colour (a thin line may
        // fall between two rows of pixels)...
        int ink = 0;
        for (int x = qRound(area.left()) + 2; x < qRound(area.right()) - 2; ++x) {
            bool inked = false;
            for (int row = y - 1; row <= y + 1; ++row)
                inked = inked || ColourDistance(image.pixel(x, row), QColor(Qt::white).rgb()) > 150;
            ink += inked;
        }
        QVERIFY2(ink > area.width() / 3, qPrintable(QString::number(ink)));
        // ...and its name at the right end, just above it (the names here
        // are far apart).
        const QRectF name = names[i];
        QVERIFY2(name.right() <= area.right() && name.left() > area.center().x() && name.bottom() <= y + 1
                     && name.bottom() > y - QFontMetricsF(plot->font()).height() / 2,
                 qPrintable(QString::number(swr)));
        QVERIFY2(PixelsNear(image.copy(name.toAlignedRect()), Qt::black, 200) > 10, qPrintable(QString::number(swr)));
    }
    // A curve above 3 is drawn where the scale now reaches...
    if (top > 3) {
        plot->SetCurves(10, 20, 15, {{QPointF(10, 4), QPointF(20, 4)}});
        const int y = qRound(area.bottom() - (4 - 1) / (top - 1) * area.height());
        const QImage drawn = plot->grab().toImage();
        int curve = 0;
        for (int row = y - 1; row <= y + 1; ++row)
            curve += ColourDistance(drawn.pixel(qRound(plot->XAt(11.3)), row), plot->CurveColour(0).rgb()) <= 30;
        QVERIFY(curve > 0);
    }
    // ...and one above the top up to the plot's edge, and on along it: SWR 1
    // at 10 MHz rising straight to three times the top at 20 MHz crosses it
    // at 10 + 10 (top - 1) / (3 top - 1) MHz.
    plot->SetCurves(10, 20, 15, {{QPointF(10, 1), QPointF(20, 3 * top)}});
    const QImage rising = plot->grab().toImage();
    const double crossing = 10 + 10 * (top - 1) / (3 * top - 1);
    const auto curveAt = [&](double mhz, int halfWidth) {
        int pixels = 0;
        for (int x = qRound(plot->XAt(mhz)) - halfWidth; x <= qRound(plot->XAt(mhz)) + halfWidth; ++x)
            pixels += ColourDistance(rising.pixel(x, qCeil(area.top()) + 1), plot->CurveColour(0).rgb()) <= 60;
        return pixels;
    };
    QVERIFY2(curveAt(crossing - 0.02 * (crossing - 10), 0) == 0 && curveAt(crossing, 3) > 0,
             "the curve reaches the plot's top edge where it crosses it");
    QVERIFY2(curveAt((crossing + 20) / 2, 0) > 0 && curveAt(19.5, 0) > 0, "the curve runs on along the edge");
}

// The names of the lines never overlap one another, the legend or the mark's
// caption, wherever the lines lie: close together, on one SWR, near the top
// or the bottom of the scale, beside the mark at the plot's right end; in a
// plot at the size a window gives it and at its smallest, where a screen of
// 800 x 500 at scale factor 2 leaves it. The program runs this again at
// scale factor 2.
void TestSwrPlot::namesApart_data()
{
    QTest::addColumn<QList<double>>("lines");
    QTest::addColumn<double>("worst"); // NaN: none set
    QTest::addColumn<double>("markMHz");
    const double none = qQNaN();
    const QList<QList<double>> sets{{2.0, 1.95}, {2.0, 2.0}, {2.0, 1.39}, {1.5, 2.0, 1.55}, {2.5, 2.9},
                                    {1.0, 1.02}, {2.0, 1.9, 1.8, 1.7}};
    for (const bool smallest : {false, true})
        for (const QList<double> &set : sets)
            for (const double worst : {none, 8.4}) {
                QStringList swr;
                for (const double s : set)
                    swr << QString::number(s);
                const QByteArray name = (smallest ? "smallest: " : "wide: ") + swr.join(u", ").toUtf8()
                                        + (qIsNaN(worst) ? "" : ", worst 8.4");
                QTest::newRow(name.constData()) << set << worst << (set.size() == 2 ? 19.9 : 15.0);
            }
}

void TestSwrPlot::namesApart()
{
    QFETCH(QList<double>, lines);
    QFETCH(double, worst);
    QFETCH(double, markMHz);

    // The band design's legend and names.
    plot->setLegend({QStringLiteral("Chosen design"), QStringLiteral("Solution 1 now"),
                     QStringLiteral("Chosen, with loss")});
    plot->setMarkCaption(QStringLiteral("f0"));
    plot->setSwrCaption(QStringLiteral("SWR"));
    // Run at scale factor 2, the plot is painted at twice the pixels.
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == u"2")
        QCOMPARE(plot->devicePixelRatioF(), 2.0);
    const bool smallest = QByteArray(QTest::currentDataTag()).startsWith("smallest");
    plot->resize(smallest ? plot->minimumSizeHint() : QSize(900, 300));
    plot->SetCurves(10, 20, markMHz, {{QPointF(10, 3), QPointF(20, 1)}, {QPointF(10, 1), QPointF(20, 2)},
                                      {QPointF(10, 2), QPointF(20, 3)}});
    QList<TSwrPlot::TSwrLine> named;
    const QStringList names{QStringLiteral("SWR limit"), QStringLiteral("Bode–Fano limit"),
                            QStringLiteral("a third"), QStringLiteral("a fourth")};
    for (qsizetype i = 0; i < lines.size(); ++i)
        named.append({lines[i], names[i], Qt::DashLine});
    plot->SetLines(named);
    if (!qIsNaN(worst))
        plot->SetWorstSwr(worst);

    const QRectF area = plot->PlotArea();
    const QList<QRectF> rects = plot->LineNameRects();
    const QList<QRectF> legend = plot->LegendRects();
    QCOMPARE(rects.size(), lines.size());
    QCOMPARE(legend.size(), 3);
    const QRectF widget(QPointF(0, 0), QSizeF(plot->size()));
    const auto shown = [](const QRectF &r) {
        return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // The mark's caption, "f0", in the line's font beside the mark, at the
    // top of the plot.
    const double line = QFontMetricsF(plot->font()).height();
    const double f0Width = QFontMetricsF(plot->font()).horizontalAdvance(QStringLiteral("f0"));
    const QRectF mark(plot->XAt(markMHz) - line / 4 - f0Width, area.top() + line / 8, 2 * f0Width + line / 2, line);
    for (qsizetype i = 0; i < rects.size(); ++i) {
        QVERIFY2(!rects[i].isEmpty() && area.contains(rects[i]), qPrintable(shown(rects[i])));
        QVERIFY2(!rects[i].intersects(mark), qPrintable(shown(rects[i])));
        for (qsizetype j = 0; j < i; ++j)
            QVERIFY2(!rects[i].intersects(rects[j]), qPrintable(shown(rects[i]) + QStringLiteral(" and ") + shown(rects[j])));
        for (const QRectF &entry : legend)
            QVERIFY2(!rects[i].intersects(entry), qPrintable(shown(rects[i]) + QStringLiteral(" and ") + shown(entry)));
    }
    // The legend's entries apart, inside the widget, right of the SWR caption.
    const double caption = QFontMetricsF(plot->font()).horizontalAdvance(QStringLiteral("SWR"));
    for (qsizetype k = 0; k < legend.size(); ++k) {
        QVERIFY2(widget.contains(legend[k]) && legend[k].left() > caption, qPrintable(shown(legend[k])));
        for (qsizetype j = 0; j < k; ++j)
            QVERIFY2(!legend[k].intersects(legend[j]), qPrintable(shown(legend[k]) + QStringLiteral(" and ") + shown(legend[j])));
    }
    // Each name is painted where it stands: ink in its rectangle, as a screen
    // at this scale shows it.
    const QImage image = Rendered(*plot, plot->devicePixelRatioF());
    for (const QRectF &name : rects) {
        const QRectF pixels(name.topLeft() * image.devicePixelRatio(), name.size() * image.devicePixelRatio());
        QVERIFY2(PixelsNear(image.copy(pixels.toAlignedRect()), Qt::black, 200) > 10, qPrintable(shown(name)));
    }
}

// Fine curves are whole device pixels wide, one at a scale of 1, where the
// usual ones are 0.15 of a line of the font; the second curve's dashes come
// round as often either way. Each curve is flat, so that the ink summed
// down a column of device pixels is its width, and a row through the dashed
// one crosses a dash every period.
void TestSwrPlot::fineCurves_data()
{
    QTest::addColumn<bool>("fine");
    QTest::addColumn<qreal>("ratio");
    for (const qreal ratio : {1.0, 2.0}) {
        QTest::addRow("usual, ratio %g", ratio) << false << ratio;
        QTest::addRow("fine, ratio %g", ratio) << true << ratio;
    }
}

void TestSwrPlot::fineCurves()
{
    QFETCH(bool, fine);
    QFETCH(qreal, ratio);
    plot->setFineCurves(fine);
    QCOMPARE(plot->fineCurves(), fine);
    // Off the grid lines: SWR 2.25 and 1.75.
    plot->SetCurves(10, 20, 15, {{QPointF(10, 2.25), QPointF(20, 2.25)}, {QPointF(10, 1.75), QPointF(20, 1.75)}});
    const QImage image = Rendered(*plot, ratio);
    const QRectF area = plot->PlotArea();
    const double line = QFontMetricsF(plot->font()).height();
    const auto rowOf = [&](double swr) { return (area.bottom() - (swr - 1) / 2 * area.height()) * ratio; };
    // How much of a device pixel the first curve (0, 200, 120) covers, from
    // how far its red is from the white ground's.
    const auto cover = [&](QPoint p) { return (255 - qRed(image.pixel(p))) / 255.0; };

    const double width = fine ? std::max(1.0, std::round(0.07 * line * ratio)) : 0.15 * line * ratio;
    const int x = int((area.left() + area.width() * 0.61) * ratio), y = qRound(rowOf(2.25));
    double ink = 0;
    for (int row = y - 6; row <= y + 6; ++row)
        ink += cover(QPoint(x, row));
    QVERIFY2(std::abs(ink - width) <= 0.15, qPrintable(QStringLiteral("%1 against %2").arg(ink).arg(width)));

    // The dashes: where the row through the second curve's middle turns inked.
    const int dashed = int(rowOf(1.75));
    std::vector<int> starts;
    bool inked = false;
    for (int column = int(area.left() * ratio) + 2; column < int(area.right() * ratio) - 2; ++column) {
        // Orange (255, 160, 0) on white, neither the grey of the grid nor the ink.
        const auto orange = [&](int row) {
            const QRgb pixel = image.pixel(column, row);
            return qRed(pixel) - qBlue(pixel);
        };
        const bool now = orange(dashed) + orange(dashed + 1) > 128;
        if (now && !inked)
            starts.push_back(column);
        inked = now;
    }
    QVERIFY(starts.size() > 10);
    // Qt's dash and gap: 4 and 2 of the usual pen's widths. (The first start
    // may be the plot's edge, part of the way into a dash.)
    const double period = 6 * 0.15 * line * ratio;
    for (std::size_t k = 2; k < starts.size(); ++k)
        QVERIFY2(std::abs(starts[k] - starts[k - 1] - period) <= 1.5,
                 qPrintable(QStringLiteral("%1 against %2").arg(starts[k] - starts[k - 1]).arg(period)));
}

QTEST_MAIN(TestSwrPlot)
#include "tst_swrplot.moc"
