// The embedded diagram picture, held against the pixel positions the window
// places its inputs and results by, and the icon in each registered size.
#include <QImage>
#include <QImageReader>
#include <QtTest>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

enum class TTone { Dark, Light };

// Wide enough apart that JPEG ringing around the black lines changes nothing.
constexpr int DarkBelow = 96;
constexpr int LightAbove = 200;

// Inclusive pixel ranges, as the geometry of the picture is given.
QRect Span(int x0, int y0, int x1, int y1)
{
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

bool Matches(int gray, TTone tone)
{
    return tone == TTone::Dark ? gray < DarkBelow : gray > LightAbove;
}

// The first pixel of the area that is not of the tone, as text for the failure message.
std::optional<QString> FirstMismatch(const QImage &image, const QRect &area, TTone tone)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int gray = qGray(image.pixel(x, y));
            if (!Matches(gray, tone))
                return QStringLiteral("(%1, %2) has gray %3").arg(x).arg(y).arg(gray);
        }
    return std::nullopt;
}

} // namespace

Q_DECLARE_METATYPE(TTone)

class TestDiagram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void pictureFormat();
    void areas_data();
    void areas();
    void lettering_data();
    void lettering();

    void icon_data();
    void icon();

private:
    QImage m_diagram;
};

void TestDiagram::initTestCase()
{
    m_diagram = QImage(QStringLiteral(":/diagram.jpg")).convertToFormat(QImage::Format_Grayscale8);
    QVERIFY(!m_diagram.isNull());
}

void TestDiagram::pictureFormat()
{
    // The window's picture box has the picture's exact size; a stretched or
    // shrunk picture would move every line away from the fields over it.
    QCOMPARE(m_diagram.size(), QSize(585, 300));
    QImageReader reader(QStringLiteral(":/diagram.jpg"));
    QCOMPARE(reader.format(), QByteArray("jpeg"));
}

// Every pixel of each area is of the given tone.
void TestDiagram::areas_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<TTone>("tone");

    const auto dark = [](const char *name, QRect area) {
        QTest::newRow(name) << area << TTone::Dark;
    };
    const auto light = [](const char *name, QRect area) {
        QTest::newRow(name) << area << TTone::Light;
    };

    // Lines, two pixels wide, both rows or columns whole.
    dark("feed line, upper", Span(26, 174, 156, 175));
    dark("feed line, lower", Span(26, 212, 156, 213));
    dark("Z1 top", Span(155, 145, 286, 146));
    dark("Z1 bottom", Span(155, 236, 286, 237));
    dark("Z1 left end, upper", Span(155, 145, 156, 174));
    dark("Z1 left end, lower", Span(155, 213, 156, 237));
    dark("Z1 right end, upper", Span(285, 145, 286, 174));
    dark("Z1 right end, lower", Span(285, 213, 286, 237));
    dark("second Z0, upper", Span(285, 174, 459, 175));
    dark("second Z0, lower", Span(285, 212, 459, 213));
    dark("load top", Span(458, 140, 545, 141));
    dark("load bottom", Span(458, 241, 545, 242));
    dark("load left", Span(458, 140, 459, 242));
    dark("load right", Span(544, 140, 545, 242));

    // Dimensioning, one pixel wide.
    dark("l2 extension, left", Span(156, 242, 156, 281));
    dark("l2/l1 extension, shared", Span(285, 242, 285, 281));
    dark("l1 extension, right", Span(458, 247, 458, 281));
    dark("l2 line, left of the break", Span(156, 275, 206, 275));
    dark("l2 line, right of the break", Span(235, 275, 285, 275));
    dark("l1 line, left of the break", Span(286, 275, 360, 275));
    dark("l1 line, right of the break", Span(383, 275, 458, 275));
    // Arrowheads about 14 long and 8 high, tips at the extension lines: 10 to
    // 12 pixels in from the tip a filled head covers two rows either side.
    dark("l2 arrowhead, left", Span(166, 273, 168, 277));
    dark("l2 arrowhead, right", Span(273, 273, 275, 277));
    dark("l1 arrowhead, left", Span(295, 273, 297, 277));
    dark("l1 arrowhead, right", Span(446, 273, 448, 277));

    // The inputs sit over the top rows.
    light("top 140 rows", Span(0, 0, 584, 139));
    light("left margin", Span(0, 140, 23, 299));
    light("right margin", Span(548, 140, 584, 299));
    light("bottom margin", Span(0, 284, 584, 299));
    light("above the feed line", Span(26, 140, 152, 171));
    light("below the feed line", Span(26, 216, 152, 299));
    light("above the second Z0", Span(289, 140, 455, 171));

    light("between the feed lines, left of Z0", Span(28, 178, 75, 209));
    light("between the feed lines, right of Z0", Span(102, 178, 152, 209));
    // The outline is the section: the feed line neither continues inside it
    // nor is closed off where it enters.
    light("Z1 left end open to the feed line", Span(151, 178, 160, 209));
    light("Z1 right end open to the second Z0", Span(281, 178, 290, 209));
    light("inside Z1, left of its lettering", Span(159, 149, 207, 233));
    light("inside Z1, right of its lettering", Span(229, 149, 282, 233));
    light("between the second Z0 lines, left", Span(290, 178, 357, 209));
    light("between the second Z0 lines, right", Span(386, 178, 455, 209));
    light("inside the load, above ZL", Span(462, 145, 540, 182));
    light("inside the load, below ZL", Span(462, 206, 540, 237));

    // The results are shown just above the length lettering.
    light("under Z1, above l2", Span(158, 243, 283, 268));
    light("under the second Z0, above l1", Span(287, 243, 456, 268));
    // The breaks in the dimension lines, beside the lettering.
    light("l2 break, left of l2", Span(207, 274, 210, 276));
    light("l2 break, right of l2", Span(229, 274, 234, 276));
    light("l1 break, left of l1", Span(361, 274, 365, 276));
    light("l1 break, right of l1", Span(379, 274, 382, 276));
}

void TestDiagram::areas()
{
    QFETCH(QRect, area);
    QFETCH(TTone, tone);

    const std::optional<QString> mismatch = FirstMismatch(m_diagram, area, tone);
    QVERIFY2(!mismatch, qPrintable(mismatch.value_or(QString())));
}

// Each label's ink lies inside its box, reaches the box's top and bottom, and
// has its index set lower than the symbol.
void TestDiagram::lettering_data()
{
    QTest::addColumn<QRect>("box");

    QTest::newRow("Z0 of the feed line") << Span(78, 185, 99, 202);
    QTest::newRow("Z1") << Span(210, 186, 226, 201);
    QTest::newRow("Z0 of the second section") << Span(361, 186, 382, 202);
    QTest::newRow("ZL") << Span(491, 186, 511, 202);
    QTest::newRow("l2") << Span(211, 269, 228, 280);
    QTest::newRow("l1") << Span(366, 269, 378, 280);
}

void TestDiagram::lettering()
{
    QFETCH(QRect, box);

    // A frame two pixels outside the box; one pixel is left for the
    // antialiased and JPEG-softened edge of the ink.
    const QRect frame = box.adjusted(-2, -2, 2, 2);
    for (const QRect &side : {Span(frame.left(), frame.top(), frame.right(), frame.top()),
                              Span(frame.left(), frame.bottom(), frame.right(), frame.bottom()),
                              Span(frame.left(), frame.top(), frame.left(), frame.bottom()),
                              Span(frame.right(), frame.top(), frame.right(), frame.bottom())}) {
        const std::optional<QString> mismatch = FirstMismatch(m_diagram, side, TTone::Light);
        QVERIFY2(!mismatch,
                 qPrintable(QStringLiteral("ink outside the box: ") + mismatch.value_or(QString())));
    }

    // The ink's extent, and the lowest ink in its left and right thirds:
    // the symbol's and the index's.
    QRect ink;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (Matches(qGray(m_diagram.pixel(x, y)), TTone::Dark))
                ink |= QRect(x, y, 1, 1);
    QVERIFY2(!ink.isEmpty(), "no lettering in the box");
    QVERIFY2(ink.top() <= box.top() + 1 && ink.bottom() >= box.bottom() - 1,
             qPrintable(QStringLiteral("ink rows %1-%2 do not fill the box")
                            .arg(ink.top())
                            .arg(ink.bottom())));

    const int third = ink.width() / 3;
    int symbolBottom = INT_MIN;
    int indexBottom = INT_MIN;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x) {
            if (!Matches(qGray(m_diagram.pixel(x, y)), TTone::Dark))
                continue;
            if (x < ink.left() + third)
                symbolBottom = std::max(symbolBottom, y);
            else if (x > ink.right() - third)
                indexBottom = std::max(indexBottom, y);
        }
    QVERIFY2(indexBottom > symbolBottom,
             qPrintable(QStringLiteral("index ends at row %1, symbol at row %2")
                            .arg(indexBottom)
                            .arg(symbolBottom)));
}

void TestDiagram::icon_data()
{
    QTest::addColumn<int>("size");

    for (const int size : {16, 24, 32, 48, 64, 256})
        QTest::addRow("%d px", size) << size;
}

// Each size is drawn for itself: square, of its own size, the mark opaque on
// a transparent ground.
void TestDiagram::icon()
{
    QFETCH(int, size);

    const QImage icon(QStringLiteral(":/icons/series-section-%1.png").arg(size));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    const int last = size - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        QVERIFY2(qAlpha(icon.pixel(corner)) < 64,
                 qPrintable(QStringLiteral("corner (%1, %2) is not transparent")
                                .arg(corner.x())
                                .arg(corner.y())));
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
}

QTEST_MAIN(TestDiagram)
#include "tst_diagram.moc"
