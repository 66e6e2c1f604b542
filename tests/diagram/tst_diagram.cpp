// The drawing of the arrangement: its geometry against the dimensions it was
// designed to, the drawing as the window shows it, its sharpness at the device
// pixel ratios of scaled screens, its colours from the palette, and the
// window's inputs and results standing on its empty ground.
#include "diagram/diagramgeometry.h"
#include "window/widgets/tdiagramview.h"
#include "tests/support/darkpalette.h"
#include "tests/support/windowdriver.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {

using Diagram::TSpan;

// Wide enough apart that the softened edges of the ink change nothing.
constexpr int DarkBelow = 96;
constexpr int LightAbove = 200;

bool Dark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < DarkBelow;
}

bool Light(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) > LightAbove;
}

QRect ToRect(const TSpan &s)
{
    return QRect(QPoint(s.x0, s.y0), QPoint(s.x1, s.y1));
}

// Every straight line of the drawing, once: those of the arrangement, the
// extension lines (the two dimensions share one), and the dimension lines
// either side of their breaks.
QList<QRect> StraightLines()
{
    QList<QRect> lines;
    for (const TSpan &line : Diagram::Lines)
        lines << ToRect(line);
    for (const Diagram::TDimension &d : Diagram::Dimensions)
        for (const QRect &line : {ToRect(d.leftExtension), ToRect(d.rightExtension),
                                  ToRect({d.lineX0, Diagram::DimensionY, d.breakX0, Diagram::DimensionY}),
                                  ToRect({d.breakX1, Diagram::DimensionY, d.lineX1, Diagram::DimensionY})})
            if (!lines.contains(line))
                lines << line;
    return lines;
}

// The first pixel of the area for which `test` fails, as text for a failure message.
template <class Test>
std::optional<QString> FirstMiss(const QImage &image, const QRect &area, Test test)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!test(image, x, y))
                return QStringLiteral("(%1, %2) has grey %3").arg(x).arg(y).arg(qGray(image.pixel(x, y)));
    return std::nullopt;
}

// The filled arrowheads: tip on the inner edge of an extension line, base
// ArrowLength further in, ArrowHeight high, centred on the dimension line's row.
struct TArrowhead {
    double tipX;
    int direction; // +1: the head lies right of its tip
};

QList<TArrowhead> Arrowheads()
{
    QList<TArrowhead> heads;
    for (const Diagram::TDimension &d : Diagram::Dimensions)
        heads << TArrowhead{d.leftExtension.x1 + 1.0, +1} << TArrowhead{double(d.rightExtension.x0), -1};
    return heads;
}

// How far the point lies inside the arrowhead, in pixels (negative outside),
// measured across the nearer of its long sides or its base.
double DepthInside(const TArrowhead &head, QPointF point)
{
    const double along = (point.x() - head.tipX) * head.direction; // 0 at the tip
    const double across = std::abs(point.y() - (Diagram::DimensionY + 0.5));
    const double half = Diagram::ArrowHeight / 2.0, length = Diagram::ArrowLength;
    const double toSide = (half * along - length * across) / std::hypot(half, length);
    return std::min(toSide, length - along);
}

// Everything the drawing puts ink on, as rectangles.
QList<QRect> Inked()
{
    QList<QRect> inked;
    for (const TSpan &line : Diagram::Lines)
        inked << ToRect(line);
    for (const Diagram::TLettering &lettering : Diagram::Letterings)
        inked << ToRect(lettering.box);
    for (const Diagram::TDimension &d : Diagram::Dimensions)
        inked << ToRect(d.leftExtension) << ToRect(d.rightExtension)
              << ToRect({d.lineX0, Diagram::DimensionY, d.lineX1, Diagram::DimensionY})
              << ToRect(d.lettering.box);
    for (const TArrowhead &head : Arrowheads()) {
        const int tip = int(head.tipX);
        const int half = Diagram::ArrowHeight / 2;
        inked << (head.direction > 0 ? QRect(tip, Diagram::DimensionY - half, Diagram::ArrowLength, 2 * half + 1)
                                     : QRect(tip - Diagram::ArrowLength, Diagram::DimensionY - half,
                                             Diagram::ArrowLength, 2 * half + 1));
    }
    return inked;
}

// The drawing as the window shows it.
QImage Drawing(TfrmMain &window)
{
    auto *image = window.findChild<QWidget *>("Image1");
    return image->grab().toImage().copy(0, 0, Diagram::Width, Diagram::Height);
}

// The arrowhead's outline as designed, in pixel edges.
QRectF ArrowheadBox(const TArrowhead &head)
{
    const double left = head.direction > 0 ? head.tipX : head.tipX - Diagram::ArrowLength;
    return QRectF(left, Diagram::DimensionY + 0.5 - Diagram::ArrowHeight / 2.0, Diagram::ArrowLength,
                  Diagram::ArrowHeight);
}

// Where the drawing's ink is antialiased: the lettering and the arrowheads,
// with a pixel's margin, in pixel edges.
QList<QRectF> Antialiased()
{
    QList<QRectF> areas;
    for (const Diagram::TLettering &lettering : Diagram::Letterings)
        areas << QRectF(ToRect(lettering.box)).adjusted(-1, -1, 1, 1);
    for (const Diagram::TDimension &d : Diagram::Dimensions)
        areas << QRectF(ToRect(d.lettering.box)).adjusted(-1, -1, 1, 1);
    for (const TArrowhead &head : Arrowheads())
        areas << ArrowheadBox(head).adjusted(-1, -1, 1, 1);
    return areas;
}

// The drawing's widget rendered at a device pixel ratio, as a screen scaled by
// that much shows it: one image pixel per device pixel whose centre lies on
// the widget. Without the window's background, so that a pixel the drawing
// leaves unpainted stays magenta.
QImage Rendered(QWidget *view, qreal ratio)
{
    QImage image(qCeil(view->width() * ratio - 0.5), qCeil(view->height() * ratio - 0.5),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    view->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// The image format plugins this process has loaded, where the system tells.
QStringList LoadedImagePlugins()
{
    QStringList plugins;
#ifdef Q_OS_LINUX
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read /proc/self/maps");
    for (const QByteArray &mapping : maps.readAll().split('\n'))
        if (const qsizetype at = mapping.indexOf('/'); at >= 0 && mapping.contains("/imageformats/"))
            if (const QString path = QString::fromLocal8Bit(mapping.mid(at)); !plugins.contains(path))
                plugins << path;
#endif
    return plugins;
}

// The picture point at the centre of a device pixel.
QPointF Centre(int x, int y, qreal ratio)
{
    return QPointF((x + 0.5) / ratio, (y + 0.5) / ratio);
}

} // namespace

class TestDiagram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void geometry_data();
    void geometry();

    void drawingLoadsNoImagePlugin();
    void linesAreDrawn();
    void groundIsEmpty();
    void lettering_data();
    void lettering();
    void controlsStandOnEmptyGround_data();
    void controlsStandOnEmptyGround();
    void sharpLines_data();
    void sharpLines();
    void arrowheadsAtEveryRatio_data();
    void arrowheadsAtEveryRatio();
    void coloursFromThePalette_data();
    void coloursFromThePalette();
    void drawingIsNoControl();

private:
    std::unique_ptr<TWindowDriver> m_driver;
    QImage m_drawing;
    QStringList m_pluginsBeforeDrawing, m_pluginsAfterDrawing;
};

void TestDiagram::initTestCase()
{
    QuietPlatformNotices();

    // The drawing is shown on its own first: Qt's Fusion style loads every
    // image plugin when it paints the window's group boxes.
    m_pluginsBeforeDrawing = LoadedImagePlugins();
    {
        TDiagramView view;
        view.resize(Diagram::Width, Diagram::Height);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.repaint();
    }
    m_pluginsAfterDrawing = LoadedImagePlugins();

    m_driver = std::make_unique<TWindowDriver>();
    m_drawing = Drawing(m_driver->window);
    QCOMPARE(m_drawing.size(), QSize(Diagram::Width, Diagram::Height));
}

// The geometry, element by element, against the dimensioned drawing it was
// made from: inclusive pixel ranges, x from the left and y from the top.
void TestDiagram::geometry_data()
{
    QTest::addColumn<QRect>("drawn");
    QTest::addColumn<QRect>("designed");

    const auto span = [](int x0, int y0, int x1, int y1) { return QRect(QPoint(x0, y0), QPoint(x1, y1)); };
    const auto row = [](const char *name, const TSpan &drawn, QRect designed) {
        QTest::newRow(name) << ToRect(drawn) << designed;
    };
    QTest::newRow("picture") << QRect(0, 0, Diagram::Width, Diagram::Height) << QRect(0, 0, 585, 300);
    QTest::newRow("free top rows") << QRect(0, 0, Diagram::Width, Diagram::FreeRows) << QRect(0, 0, 585, 140);

    row("feed line, upper", Diagram::FeedLineUpper, span(26, 174, 156, 175));
    row("feed line, lower", Diagram::FeedLineLower, span(26, 212, 156, 213));
    row("feed line lettering", Diagram::FeedLineLettering.box, span(78, 185, 99, 202));
    row("Z1 top", Diagram::SectionTop, span(155, 145, 286, 146));
    row("Z1 bottom", Diagram::SectionBottom, span(155, 236, 286, 237));
    row("Z1 left end, upper", Diagram::SectionLeftUpper, span(155, 145, 156, 174));
    row("Z1 left end, lower", Diagram::SectionLeftLower, span(155, 213, 156, 237));
    row("Z1 right end, upper", Diagram::SectionRightUpper, span(285, 145, 286, 174));
    row("Z1 right end, lower", Diagram::SectionRightLower, span(285, 213, 286, 237));
    row("Z1 lettering", Diagram::SectionLettering.box, span(210, 186, 226, 201));
    row("second Z0, upper", Diagram::SecondLineUpper, span(285, 174, 459, 175));
    row("second Z0, lower", Diagram::SecondLineLower, span(285, 212, 459, 213));
    row("second Z0 lettering", Diagram::SecondLineLettering.box, span(361, 186, 382, 202));
    row("load top", Diagram::LoadTop, span(458, 140, 545, 141));
    row("load bottom", Diagram::LoadBottom, span(458, 241, 545, 242));
    row("load left", Diagram::LoadLeft, span(458, 140, 459, 242));
    row("load right", Diagram::LoadRight, span(544, 140, 545, 242));
    row("load lettering", Diagram::LoadLettering.box, span(491, 186, 511, 202));

    const Diagram::TDimension &l2 = Diagram::L2Dimension, &l1 = Diagram::L1Dimension;
    const int y = Diagram::DimensionY;
    row("l2 extension, left", l2.leftExtension, span(156, 242, 156, 281));
    row("l2 extension, right", l2.rightExtension, span(285, 242, 285, 281));
    row("l2 line", {l2.lineX0, y, l2.lineX1, y}, span(156, 275, 285, 275));
    row("l2 break", {l2.breakX0, y, l2.breakX1, y}, span(206, 275, 235, 275));
    row("l2 lettering", l2.lettering.box, span(211, 269, 228, 280));
    row("l1 extension, left", l1.leftExtension, span(285, 242, 285, 281));
    row("l1 extension, right", l1.rightExtension, span(458, 247, 458, 281));
    row("l1 line", {l1.lineX0, y, l1.lineX1, y}, span(286, 275, 458, 275));
    row("l1 break", {l1.breakX0, y, l1.breakX1, y}, span(360, 275, 383, 275));
    row("l1 lettering", l1.lettering.box, span(366, 269, 378, 280));
    QTest::newRow("arrowhead, about 14 long and 8 high")
        << QRect(0, 0, Diagram::ArrowLength, Diagram::ArrowHeight) << QRect(0, 0, 14, 8);
}

void TestDiagram::geometry()
{
    QFETCH(QRect, drawn);
    QFETCH(QRect, designed);
    QCOMPARE(drawn, designed);
}

// The drawing is painted, not decoded: showing it loads none of Qt's image
// format plugins.
void TestDiagram::drawingLoadsNoImagePlugin()
{
#ifdef Q_OS_LINUX
    if (!m_pluginsBeforeDrawing.isEmpty())
        QSKIP(qPrintable("image plugins were loaded before the drawing was shown: "
                         + m_pluginsBeforeDrawing.join(u' ')));
    QVERIFY2(m_pluginsAfterDrawing.isEmpty(), qPrintable(m_pluginsAfterDrawing.join(u' ')));
#else
    QSKIP("the loaded libraries are read from /proc/self/maps");
#endif
}

// Every pixel of each line, and the inside of each arrowhead, is ink.
void TestDiagram::linesAreDrawn()
{
    const QList<QRect> lines = StraightLines();
    for (const QRect &line : lines) {
        const auto miss = FirstMiss(m_drawing, line, Dark);
        QVERIFY2(!miss, qPrintable(QStringLiteral("line at %1,%2: ").arg(line.x()).arg(line.y()) + miss.value_or(QString())));
    }
    for (const TArrowhead &head : Arrowheads())
        for (int y = 0; y < Diagram::Height; ++y)
            for (int x = 0; x < Diagram::Width; ++x)
                if (DepthInside(head, QPointF(x + 0.5, y + 0.5)) >= 0.75)
                    QVERIFY2(Dark(m_drawing, x, y),
                             qPrintable(QStringLiteral("arrowhead pixel (%1, %2)").arg(x).arg(y)));
}

// Away from what the drawing inks, with a pixel's margin for softened edges,
// the ground is empty: the top rows, the insides of the sections and the load,
// and the breaks of the dimension lines.
void TestDiagram::groundIsEmpty()
{
    const QList<QRect> inked = Inked();
    for (int y = 0; y < Diagram::Height; ++y)
        for (int x = 0; x < Diagram::Width; ++x) {
            const bool nearInk = std::any_of(inked.cbegin(), inked.cend(), [x, y](const QRect &r) {
                return r.adjusted(-1, -1, 1, 1).contains(x, y);
            });
            if (!nearInk)
                QVERIFY2(Light(m_drawing, x, y),
                         qPrintable(QStringLiteral("(%1, %2) has grey %3")
                                        .arg(x).arg(y).arg(qGray(m_drawing.pixel(x, y)))));
        }
    // The breaks are empty between the line and the lettering.
    for (const Diagram::TDimension &d : Diagram::Dimensions) {
        const QRect left(QPoint(d.breakX0 + 1, Diagram::DimensionY), QPoint(d.lettering.box.x0 - 2, Diagram::DimensionY));
        const QRect right(QPoint(d.lettering.box.x1 + 2, Diagram::DimensionY), QPoint(d.breakX1 - 1, Diagram::DimensionY));
        for (const QRect &gap : {left, right}) {
            const auto miss = FirstMiss(m_drawing, gap, Light);
            QVERIFY2(!miss, qPrintable(QStringLiteral("break: ") + miss.value_or(QString())));
        }
    }
}

// Each lettering's ink lies inside its box, fills it from top to bottom, and
// has its index set lower than its symbol.
void TestDiagram::lettering_data()
{
    QTest::addColumn<QRect>("box");
    for (const Diagram::TLettering &l : Diagram::Letterings)
        QTest::addRow("%s%s at %d,%d", l.symbol, l.index, l.box.x0, l.box.y0) << ToRect(l.box);
    for (const Diagram::TDimension &d : Diagram::Dimensions)
        QTest::addRow("l%s", d.lettering.index) << ToRect(d.lettering.box);
}

void TestDiagram::lettering()
{
    QFETCH(QRect, box);

    // A frame two pixels outside the box; one pixel is left for the
    // antialiased edge of the ink.
    const QRect frame = box.adjusted(-2, -2, 2, 2);
    const auto side = [](QPoint a, QPoint b) { return QRect(a, b); };
    for (const QRect &edge : {side(frame.topLeft(), frame.topRight()),
                              side(frame.bottomLeft(), frame.bottomRight()),
                              side(frame.topLeft(), frame.bottomLeft()),
                              side(frame.topRight(), frame.bottomRight())}) {
        const auto miss = FirstMiss(m_drawing, edge, Light);
        QVERIFY2(!miss, qPrintable(QStringLiteral("ink outside the box: ") + miss.value_or(QString())));
    }

    QRect ink;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (Dark(m_drawing, x, y))
                ink |= QRect(x, y, 1, 1);
    QVERIFY2(!ink.isEmpty(), "no lettering in the box");
    QVERIFY2(ink.top() <= box.top() + 1 && ink.bottom() >= box.bottom() - 1,
             qPrintable(QStringLiteral("ink rows %1-%2 do not fill the box").arg(ink.top()).arg(ink.bottom())));

    // The lowest ink in the left and right thirds: the symbol's and the index's.
    const int third = ink.width() / 3;
    int symbolBottom = INT_MIN, indexBottom = INT_MIN;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x) {
            if (!Dark(m_drawing, x, y))
                continue;
            if (x < ink.left() + third)
                symbolBottom = std::max(symbolBottom, y);
            else if (x > ink.right() - third)
                indexBottom = std::max(indexBottom, y);
        }
    QVERIFY2(indexBottom > symbolBottom,
             qPrintable(QStringLiteral("index ends at row %1, symbol at row %2").arg(indexBottom).arg(symbolBottom)));
}

// What a user reads and types in stands on the drawing's empty ground, never
// across one of its lines: at start-up, and with the longest results (a
// negative l1 at the lowest frequency).
void TestDiagram::controlsStandOnEmptyGround_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("start-up") << QStringList{};
    QTest::newRow("longest results") << QStringList{"type fseFreq 1", "type fseRL 25"};
}

void TestDiagram::controlsStandOnEmptyGround()
{
    QFETCH(QStringList, actions);

    TWindowDriver driver;
    for (const QString &action : actions)
        driver.run(action);
    QVERIFY(!driver.caption("Label2").isEmpty());
    QVERIFY(!driver.caption("Label4").isEmpty());
    const QImage drawing = Drawing(driver.window);
    auto *image = driver.find<QWidget>("Image1");

    const char *const controls[] = {"fseFreq", "GroupBox2", "cbZ1", "fseZ1", "fseVelocity1",
                                    "GroupBox1", "cbZ0", "fseZ0", "fseVelocity0", "fseRL",
                                    "fseXL", "Label7", "Label3", "Label9", "Label10",
                                    "Label2", "Label4"};
    for (const char *name : controls) {
        auto *control = driver.find<QWidget>(name);
        const QRect onDrawing(control->mapTo(&driver.window, QPoint(0, 0)) - image->mapTo(&driver.window, QPoint(0, 0)),
                              control->size());
        QVERIFY2(QRect(0, 0, Diagram::Width, Diagram::Height).contains(onDrawing), name);
        const auto miss = FirstMiss(drawing, onDrawing, Light);
        QVERIFY2(!miss, qPrintable(QStringLiteral("%1 covers the drawing's ink: ").arg(name) + miss.value_or(QString())));
    }
}

// Sharp at the device pixel ratios of scaled screens, the usual scale factors
// from 100 % to 300 %: every straight line is round(w × ratio) device pixels
// wide for w picture pixels, each of its device pixels full ink and those just
// outside its edges full ground; lines that meet join without a gap, a notch
// or a spur; and outside the antialiased lettering and arrowheads no pixel is
// anything but ink or ground.
void TestDiagram::sharpLines_data()
{
    QTest::addColumn<qreal>("ratio");
    for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0})
        QTest::addRow("ratio %g", ratio) << ratio;
}

void TestDiagram::sharpLines()
{
    QFETCH(qreal, ratio);
    auto *view = m_driver->find<QWidget>("Image1");
    const QImage image = Rendered(view, ratio);
    const QRgb ink = view->palette().color(QPalette::Text).rgb();
    const QRgb ground = view->palette().color(QPalette::Base).rgb();
    const auto where = [ratio](int x, int y) {
        return QStringLiteral("at ratio %1, device pixel (%2, %3)").arg(ratio).arg(x).arg(y);
    };

    // Nothing but ink and ground away from the antialiased parts.
    const QList<QRectF> antialiased = Antialiased();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == ink || pixel == ground)
                continue;
            const QPointF centre = Centre(x, y, ratio);
            QVERIFY2(std::any_of(antialiased.cbegin(), antialiased.cend(),
                                 [centre](const QRectF &area) { return area.contains(centre); }),
                     qPrintable(where(x, y) + QStringLiteral(" is %1").arg(pixel, 8, 16)));
        }

    // Everything inked, in pixel edges: the straight lines first.
    const QList<QRect> lines = StraightLines();
    QList<QRectF> inked;
    for (const QRect &line : lines)
        inked << QRectF(line);
    for (const Diagram::TLettering &lettering : Diagram::Letterings)
        inked << QRectF(ToRect(lettering.box));
    for (const Diagram::TDimension &d : Diagram::Dimensions)
        inked << QRectF(ToRect(d.lettering.box));
    for (const TArrowhead &head : Arrowheads())
        inked << ArrowheadBox(head);
    // Whether the picture point lies within a pixel of something inked other
    // than the given lines.
    const auto nearOther = [&inked](QPointF point, qsizetype one, qsizetype other) {
        for (qsizetype k = 0; k < inked.size(); ++k)
            if (k != one && k != other && inked[k].adjusted(-1, -1, 1, 1).contains(point))
                return true;
        return false;
    };

    // Each line in its own terms: `along` its length, `across` its width.
    struct TLine {
        bool vertical;
        int from, to;  // picture pixel edges along it
        int width;     // in device pixels
        int start = 0; // the first device pixel across it, as drawn
        int first = 0, last = 0; // the device pixels along it a device pixel clear of its ends
    };
    QList<TLine> measured;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRect &line = lines[i];
        const bool vertical = line.height() > line.width();
        TLine m{vertical, vertical ? line.top() : line.left(),
                (vertical ? line.bottom() : line.right()) + 1,
                qRound((vertical ? line.width() : line.height()) * ratio)};
        m.first = qCeil(m.from * ratio) + 1;
        m.last = qFloor(m.to * ratio) - 2;
        const auto pixel = [&](int along, int across) {
            return vertical ? image.pixel(across, along) : image.pixel(along, across);
        };
        const auto centre = [&](int along, int across) {
            return vertical ? Centre(across, along, ratio) : Centre(along, across, ratio);
        };
        const auto at = [&](int along, int across) {
            return QStringLiteral("line at %1,%2: ").arg(line.x()).arg(line.y())
                   + (vertical ? where(across, along) : where(along, across));
        };
        const double middle = vertical ? line.x() + line.width() / 2.0 : line.y() + line.height() / 2.0;
        const int inside = qFloor(middle * ratio);

        // Its width and edges, wherever nothing else is near.
        std::optional<int> start;
        for (int p = m.first; p <= m.last; ++p) {
            bool crowded = false;
            for (int q = inside - m.width - 1; q <= inside + m.width + 1 && !crowded; ++q)
                crowded = nearOther(centre(p, q), i, i);
            if (crowded)
                continue;
            QVERIFY2(pixel(p, inside) == ink, qPrintable(at(p, inside) + " is not ink"));
            int s = inside, e = inside;
            while (pixel(p, s - 1) == ink)
                --s;
            while (pixel(p, e + 1) == ink)
                ++e;
            QVERIFY2(e - s + 1 == m.width,
                     qPrintable(at(p, inside) + QStringLiteral(": %1 device pixels wide, not %2")
                                                    .arg(e - s + 1).arg(m.width)));
            QVERIFY2(pixel(p, s - 1) == ground, qPrintable(at(p, s - 1) + " is not ground"));
            QVERIFY2(pixel(p, e + 1) == ground, qPrintable(at(p, e + 1) + " is not ground"));
            if (!start)
                start = s;
            QVERIFY2(s == *start, qPrintable(at(p, s) + QStringLiteral(": moved from %1").arg(*start)));
        }
        QVERIFY2(start, qPrintable(at(m.first, inside) + "no stretch lies apart from the rest"));
        m.start = *start;

        // All of it, crossings included.
        for (int p = m.first; p <= m.last; ++p)
            for (int q = m.start; q < m.start + m.width; ++q)
                QVERIFY2(pixel(p, q) == ink, qPrintable(at(p, q) + " is not ink"));
        measured << m;
    }

    // Where a line ends on a line crossing it, the two join: ink from the
    // crossing line to the ending one, and nothing of the ending line beyond
    // the crossing one's far side.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TLine &m = measured[i];
        const QRect &line = lines[i];
        const auto pixel = [&](int along, int across) {
            return m.vertical ? image.pixel(across, along) : image.pixel(along, across);
        };
        const auto centre = [&](int along, int across) {
            return m.vertical ? Centre(across, along, ratio) : Centre(along, across, ratio);
        };
        const auto at = [&](int along, int across) {
            return QStringLiteral("line at %1,%2 where it ends: ").arg(line.x()).arg(line.y())
                   + (m.vertical ? where(across, along) : where(along, across));
        };
        for (qsizetype j = 0; j < lines.size(); ++j) {
            const TLine &crossing = measured[j];
            if (crossing.vertical == m.vertical)
                continue;
            // The crossing line's extent along this one, and this one's across it.
            const QRect &c = lines[j];
            const int cFrom = m.vertical ? c.top() : c.left(), cTo = m.vertical ? c.bottom() : c.right();
            const int ownFrom = m.vertical ? line.left() : line.top();
            const int ownTo = m.vertical ? line.right() : line.bottom();
            if (crossing.from > ownTo || crossing.to <= ownFrom)
                continue;
            const bool atStart = cFrom <= m.from && m.from - 1 <= cTo;
            const bool atEnd = cFrom <= m.to && m.to - 1 <= cTo;
            if (!atStart && !atEnd)
                continue;
            const int cFirst = crossing.start, cLast = crossing.start + crossing.width - 1;
            const int from = atStart ? cFirst : m.last + 1, to = atStart ? m.first - 1 : cLast;
            for (int p = from; p <= to; ++p)
                for (int q = m.start; q < m.start + m.width; ++q)
                    QVERIFY2(pixel(p, q) == ink, qPrintable(at(p, q) + " is not ink"));
            const int beyond = atStart ? cFirst - 1 : cLast + 1;
            for (int q = m.start; q < m.start + m.width; ++q)
                if (!nearOther(centre(beyond, q), i, j))
                    QVERIFY2(pixel(beyond, q) == ground, qPrintable(at(beyond, q) + " is not ground"));
        }
    }
}

// The arrowheads keep their size and place at every ratio: ink a little
// inside their outline, ground a little outside it except on the lines.
void TestDiagram::arrowheadsAtEveryRatio_data()
{
    sharpLines_data();
}

void TestDiagram::arrowheadsAtEveryRatio()
{
    QFETCH(qreal, ratio);
    auto *view = m_driver->find<QWidget>("Image1");
    const QImage image = Rendered(view, ratio);
    const QRgb ink = view->palette().color(QPalette::Text).rgb();
    const QRgb ground = view->palette().color(QPalette::Base).rgb();
    // Two device pixels, in picture pixels: room for the antialiased edge and
    // for the head following its lines to whole device pixels.
    const double margin = 2 / ratio;
    const QList<QRect> lines = StraightLines();

    for (const TArrowhead &head : Arrowheads()) {
        const QRectF around = ArrowheadBox(head).adjusted(-3, -3, 3, 3);
        for (int y = qFloor(around.top() * ratio); y < qCeil(around.bottom() * ratio); ++y)
            for (int x = qFloor(around.left() * ratio); x < qCeil(around.right() * ratio); ++x) {
                const QPointF centre = Centre(x, y, ratio);
                const double depth = DepthInside(head, centre);
                const QString at = QStringLiteral("arrowhead at %1, ratio %2, device pixel (%3, %4)")
                                       .arg(head.tipX).arg(ratio).arg(x).arg(y);
                if (depth >= margin) {
                    QVERIFY2(image.pixel(x, y) == ink, qPrintable(at + " is not ink"));
                } else if (depth <= -margin) {
                    const bool onLine = std::any_of(lines.cbegin(), lines.cend(), [&](const QRect &line) {
                        return QRectF(line).adjusted(-margin, -margin, margin, margin).contains(centre);
                    });
                    if (!onLine)
                        QVERIFY2(image.pixel(x, y) == ground, qPrintable(at + " is not ground"));
                }
            }
    }
}

// The ground is the palette's Base and the ink its Text, on the screen, once
// the palette changes while the window is shown: of the window or of the
// whole application, as a switch to a dark colour scheme does.
void TestDiagram::coloursFromThePalette_data()
{
    QTest::addColumn<bool>("wholeApplication");
    QTest::newRow("the window's palette") << false;
    QTest::newRow("the application's palette") << true;
}

void TestDiagram::coloursFromThePalette()
{
    QFETCH(bool, wholeApplication);

    TWindowDriver driver;
    QVERIFY(driver.shown);
    auto *view = driver.find<QWidget>("Image1");
    // A pixel of the upper feed line, and one of the empty ground inside the
    // Z1 section, where the window stands on the screen.
    const QPoint line = view->mapTo(&driver.window, QPoint(60, Diagram::FeedLineUpper.y0));
    const QPoint empty = view->mapTo(&driver.window, QPoint(180, 160));
    const auto shown = [&driver](QPoint at) {
        return driver.window.screen()->grabWindow(driver.window.winId()).toImage().pixel(at);
    };
    QCOMPARE(shown(line), view->palette().color(QPalette::Text).rgb());
    QCOMPARE(shown(empty), view->palette().color(QPalette::Base).rgb());

    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    const QPalette dark = DarkPalette(wholeApplication ? before : driver.window.palette());
    const QColor base = dark.color(QPalette::Base), text = dark.color(QPalette::Text);
    if (wholeApplication)
        QApplication::setPalette(dark);
    else
        driver.window.setPalette(dark);

    QTRY_COMPARE(shown(empty), base.rgb());
    QCOMPARE(shown(line), text.rgb());
}

// The drawing lies beneath the controls and is none itself: it takes no
// focus, and a context menu asked for over it goes on to the panel it lies on.
void TestDiagram::drawingIsNoControl()
{
    auto *view = m_driver->find<QWidget>("Image1");
    QVERIFY(qobject_cast<TDiagramView *>(view));
    QCOMPARE(view->focusPolicy(), Qt::NoFocus);

    struct TContextMenuWatch : QObject {
        int seen = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            seen += event->type() == QEvent::ContextMenu;
            return false;
        }
    } watch;
    auto *panel = m_driver->find<QWidget>("Panel1");
    panel->installEventFilter(&watch);
    const QPoint at(300, 100);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
    QApplication::sendEvent(view, &event);
    panel->removeEventFilter(&watch);
    QCOMPARE(watch.seen, 1);
}

QTEST_MAIN(TestDiagram)
#include "tst_diagram.moc"
