// The drawing of the arrangement: its geometry against the dimensions it was
// designed to, the drawing as the window shows it, and the window's inputs and
// results standing on its empty ground.
#include "window/diagramgeometry.h"
#include "tests/windowdriver.h"

#include <QImage>

#include <algorithm>
#include <climits>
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

// How far the pixel centre (x, y) lies inside the arrowhead, in pixels
// (negative outside), measured across the nearer of its long sides or its base.
double DepthInside(const TArrowhead &head, int x, int y)
{
    const double along = (x + 0.5 - head.tipX) * head.direction; // 0 at the tip
    const double across = std::abs(y + 0.5 - (Diagram::DimensionY + 0.5));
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

} // namespace

class TestDiagram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void geometry_data();
    void geometry();

    void linesAreDrawn();
    void groundIsEmpty();
    void lettering_data();
    void lettering();
    void controlsStandOnEmptyGround_data();
    void controlsStandOnEmptyGround();

private:
    std::unique_ptr<TWindowDriver> m_driver;
    QImage m_drawing;
};

void TestDiagram::initTestCase()
{
    QuietPlatformNotices();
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

// Every pixel of each line, and the inside of each arrowhead, is ink.
void TestDiagram::linesAreDrawn()
{
    QList<QRect> lines;
    for (const TSpan &line : Diagram::Lines)
        lines << ToRect(line);
    for (const Diagram::TDimension &d : Diagram::Dimensions)
        lines << ToRect(d.leftExtension) << ToRect(d.rightExtension)
              << ToRect({d.lineX0, Diagram::DimensionY, d.breakX0, Diagram::DimensionY})
              << ToRect({d.breakX1, Diagram::DimensionY, d.lineX1, Diagram::DimensionY});
    for (const QRect &line : std::as_const(lines)) {
        const auto miss = FirstMiss(m_drawing, line, Dark);
        QVERIFY2(!miss, qPrintable(QStringLiteral("line at %1,%2: ").arg(line.x()).arg(line.y()) + miss.value_or(QString())));
    }
    for (const TArrowhead &head : Arrowheads())
        for (int y = 0; y < Diagram::Height; ++y)
            for (int x = 0; x < Diagram::Width; ++x)
                if (DepthInside(head, x, y) >= 0.75)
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

QTEST_MAIN(TestDiagram)
#include "tst_diagram.moc"
