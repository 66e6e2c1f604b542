// What every plot shares, on a plot of the simplest kind: the read-out under
// the pointer and its box in a corner, and the context menu's "Save picture…"
// and "Copy picture", asked through the asker, in light colours from any
// desktop and never with the read-out.
#include "tests/support/darkpalette.h"
#include "tests/support/testasker.h"
#include "tests/support/plotpixels.h"
#include "window/widgets/tplotwidget.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>

#include <cmath>

using namespace PlotPixels;

namespace {

// A plot of a square in ink on its ground; the read-out gives the pointer's
// place in whole pixels, and nothing in the lower half.
class TSquarePlot : public TPlotWidget {
public:
    Qt::Alignment corner = Qt::AlignRight;
    QRectF readOutArea; // where the read-out stands; empty: the whole widget

    void PaintPicture(QPainter &painter, QSize size, const QPalette &colours) const override
    {
        painter.fillRect(QRect(QPoint(), size), colours.color(QPalette::Window));
        painter.fillRect(Square(size), colours.color(QPalette::Text));
    }
    static QRect Square(QSize size)
    {
        return QRect(size.width() / 4, size.height() / 2, size.width() / 2, size.height() / 3);
    }

protected:
    QString ReadOutAt(QPointF point) const override
    {
        if (point.y() >= height() / 2)
            return QString();
        return QStringLiteral("x %1\ny %2").arg(qRound(point.x())).arg(qRound(point.y()));
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        PaintPicture(painter, size(), palette());
        PaintReadOut(painter, readOutArea.isEmpty() ? QRectF(rect()) : readOutArea, corner);
    }
};

// Colours far apart, so that each part of the read-out's box is told by its
// colour alone.
QPalette Colours()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(160, 160, 160));
    p.setColor(QPalette::Base, QColor(255, 255, 255));
    p.setColor(QPalette::Text, QColor(0, 0, 0));
    p.setColor(QPalette::WindowText, QColor(0, 0, 0));
    p.setColor(QPalette::Dark, QColor(200, 0, 0));
    return p;
}

} // namespace

class TestPlotWidget : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readOutFollowsThePointer();
    void readOutBox_data();
    void readOutBox();

    void savePicture_data();
    void savePicture();
    void failedSave_data();
    void failedSave();
    void copyPicture();

private:
    std::unique_ptr<TSquarePlot> plot;
};

void TestPlotWidget::init()
{
    plot = std::make_unique<TSquarePlot>();
    plot->setPalette(Colours());
    plot->resize(300, 200);
}

void TestPlotWidget::cleanup()
{
    plot.reset();
}

// Nothing to read until the pointer is over the plot, then what is at the
// pointer, wherever it moves; nothing once it has left.
void TestPlotWidget::readOutFollowsThePointer()
{
    plot->show();
    QVERIFY(QTest::qWaitForWindowExposed(plot.get()));
    QCOMPARE(plot->ReadOut(), QString());
    const QImage without = plot->grab().toImage();

    QTest::mouseMove(plot.get(), QPoint(40, 30));
    QCOMPARE(plot->ReadOut(), "x 40\ny 30");
    QVERIFY(plot->grab().toImage() != without);
    QTest::mouseMove(plot.get(), QPoint(250, 60));
    QCOMPARE(plot->ReadOut(), "x 250\ny 60");
    QTest::mouseMove(plot.get(), QPoint(250, 160));
    QCOMPARE(plot->ReadOut(), QString());
    QCOMPARE(plot->grab().toImage(), without);

    QTest::mouseMove(plot.get(), QPoint(40, 30));
    QVERIFY(!plot->ReadOut().isEmpty());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(plot.get(), &leave);
    QCOMPARE(plot->ReadOut(), QString());
    QCOMPARE(plot->grab().toImage(), without);
}

// The read-out's box stands a third of a line in from the given corner of
// its area, framed by a hair line in the palette's Dark, one device pixel at
// any ratio, on the palette's Base; the text inside in Text.
void TestPlotWidget::readOutBox_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<QRectF>("area"); // empty: the whole widget
    QTest::addColumn<qreal>("ratio");
    for (const qreal ratio : {1.0, 2.0}) {
        QTest::addRow("top right of the widget, ratio %g", ratio) << int(Qt::AlignRight) << QRectF() << ratio;
        QTest::addRow("top left of an area, ratio %g", ratio)
            << int(Qt::AlignLeft) << QRectF(40, 20, 220, 150) << ratio;
    }
}

void TestPlotWidget::readOutBox()
{
    QFETCH(int, corner);
    QFETCH(QRectF, area);
    QFETCH(qreal, ratio);
    plot->corner = Qt::Alignment(corner);
    plot->readOutArea = area;
    plot->show();
    QVERIFY(QTest::qWaitForWindowExposed(plot.get()));
    // A move to where the pointer already is would not reach the widget.
    QTest::mouseMove(plot.get(), QPoint(151, 51));
    QTest::mouseMove(plot.get(), QPoint(150, 50));
    QVERIFY(!plot->ReadOut().isEmpty());

    const QImage image = Rendered(*plot, ratio);
    const QRectF within = area.isEmpty() ? QRectF(plot->rect()) : area;
    const double inset = QFontMetricsF(plot->font()).height() / 3;
    const bool right = corner == Qt::AlignRight;
    // The frame's side by the corner and its top, in device pixels.
    const double side = (right ? within.right() - inset : within.left() + inset) * ratio;
    const double top = (within.top() + inset) * ratio;
    const QColor dark = Colours().color(QPalette::Dark), base = Colours().color(QPalette::Base);
    const auto is = [&](int x, int y, const QColor &colour) {
        const QRgb p = image.pixel(x, y);
        return std::abs(qRed(p) - colour.red()) + std::abs(qGreen(p) - colour.green())
                   + std::abs(qBlue(p) - colour.blue())
               <= 24;
    };

    // Along a row through the box, from the corner's side inwards: ground,
    // then one device pixel of frame within a pixel of its place, then Base.
    const int row = int(top + 4 * ratio);
    const int step = right ? -1 : 1;
    int x = right ? image.width() - 1 : int(within.left() * ratio) + 1;
    const auto past = [&](int at) { return right ? at < side - 3 * ratio : at > side + 3 * ratio; };
    while (!is(x, row, dark) && !past(x))
        x += step;
    QVERIFY2(is(x, row, dark) && std::abs(x - side) <= 1,
             qPrintable(QStringLiteral("the frame's side is at %1, not %2").arg(x).arg(side)));
    QVERIFY(!is(x - step, row, dark) && !is(x - step, row, base));
    QVERIFY(is(x + step, row, base));

    // Down a column inside the box, from the area's top: ground, one device
    // pixel of frame, then Base.
    const int column = x + step * int(4 * ratio);
    int y = int(within.top() * ratio) + 1;
    while (!is(column, y, dark) && y < top + 3 * ratio)
        ++y;
    QVERIFY2(is(column, y, dark) && std::abs(y - top) <= 1,
             qPrintable(QStringLiteral("the frame's top is at %1, not %2").arg(y).arg(top)));
    QVERIFY(!is(column, y - 1, dark) && !is(column, y - 1, base));
    QVERIFY(is(column, y + 1, base));

    // The text in ink inside the box.
    const QRect inside = QRect(QPoint(std::min(x, x + step * int(40 * ratio)), y + 1),
                               QPoint(std::max(x, x + step * int(40 * ratio)), y + int(20 * ratio)));
    QVERIFY(PixelsNear(image.copy(inside), Qt::black, 60) > 5);
}

// "Save picture…" asks where, with PNG first and PDF, and writes a PNG twice
// the widget's size or a PDF page, in the light scheme even from a dark
// desktop. A name without a suffix takes the chosen filter's.
void TestPlotWidget::savePicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter"); // empty: the first offered
    QTest::addColumn<QString>("saved");
    QTest::newRow("PNG") << "plot.png" << QString() << "plot.png";
    QTest::newRow("PNG, the suffix in capitals") << "plot.PNG" << QString() << "plot.PNG";
    QTest::newRow("PDF") << "plot.pdf" << "PDF document (*.pdf)" << "plot.pdf";
    QTest::newRow("no suffix, the first filter") << "plot" << QString() << "plot.png";
    QTest::newRow("no suffix, PDF chosen") << "plot" << "PDF document (*.pdf)" << "plot.pdf";
    QTest::newRow("no suffix, PNG chosen") << "plot" << "PNG image (*.png)" << "plot.png";
}

void TestPlotWidget::savePicture()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, saved);
    plot->setPalette(DarkPalette(Colours()));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TTestAsker asker;
    asker.fileToSave = dir.filePath(name);
    asker.chosenFilter = filter;

    QAction *save = Action(*plot, "actionSavePicture");
    QVERIFY(save);
    QCOMPARE(save->text(), QStringLiteral("Save picture…"));
    QCOMPARE(plot->contextMenuPolicy(), Qt::ActionsContextMenu);
    save->trigger();
    QCOMPARE(asker.saveSuggestions.size(), 1);
    QCOMPARE(asker.warnings, QStringList());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{saved});

    QFile file(dir.filePath(saved));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (saved.endsWith(QStringLiteral(".pdf"))) {
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.contains("/Type /Page\n") || bytes.contains("/Type /Page "));
        QVERIFY(bytes.contains("/Count 1"));
        return;
    }
    QImage image;
    QVERIFY(image.loadFromData(bytes, "PNG"));
    QCOMPARE(image.size(), plot->size() * 2);
    // White ground and black ink, whatever the desktop's colours.
    QCOMPARE(QColor(image.pixel(1, image.height() - 2)), QColor(Qt::white));
    QVERIFY(PixelsNear(image, Qt::black, 60) > 500);
}

// A save that cannot be made says so once, naming the file, and leaves
// nothing; a cancelled one does nothing at all.
void TestPlotWidget::failedSave_data()
{
    QTest::addColumn<QString>("path"); // relative to a fresh folder holding "file"
    QTest::addColumn<bool>("fails");
    QTest::newRow("inside a regular file, PNG") << QStringLiteral("file/plot.png") << true;
    QTest::newRow("inside a regular file, PDF") << QStringLiteral("file/plot.pdf") << true;
    QTest::newRow("not a picture's name") << QStringLiteral("plot.jpg") << true;
    QTest::newRow("cancelled") << QString() << false;
}

void TestPlotWidget::failedSave()
{
    QFETCH(QString, path);
    QFETCH(bool, fails);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile regular(dir.filePath(QStringLiteral("file")));
    QVERIFY(regular.open(QIODevice::WriteOnly));
    regular.write("not a folder");
    regular.close();
    TTestAsker asker;
    asker.fileToSave = path.isEmpty() ? QString() : dir.filePath(path);

    Action(*plot, "actionSavePicture")->trigger();
    QCOMPARE(asker.warnings.size(), fails ? 1 : 0);
    if (fails)
        QVERIFY2(asker.warnings[0].contains(QDir::toNativeSeparators(asker.fileToSave)),
                 qPrintable(asker.warnings[0]));
    QCOMPARE(asker.errors, QStringList());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("file")});
    QFile kept(dir.filePath(QStringLiteral("file")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("not a folder"));
}

// "Copy picture" puts the picture on the clipboard, twice the widget's size,
// without the read-out the pointer has called up.
void TestPlotWidget::copyPicture()
{
    plot->setPalette(DarkPalette(Colours()));
    QAction *copy = Action(*plot, "actionCopyPicture");
    QVERIFY(copy);
    QCOMPARE(copy->text(), QStringLiteral("Copy picture"));

    QApplication::clipboard()->clear();
    copy->trigger();
    const QImage image = QApplication::clipboard()->image();
    QCOMPARE(image.size(), plot->size() * 2);
    QVERIFY(PixelsNear(image, Qt::black, 60) > 500);
    QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::white));

    plot->show();
    QVERIFY(QTest::qWaitForWindowExposed(plot.get()));
    QTest::mouseMove(plot.get(), QPoint(40, 30));
    QVERIFY(!plot->ReadOut().isEmpty());
    QApplication::clipboard()->clear();
    copy->trigger();
    QCOMPARE(QApplication::clipboard()->image().convertToFormat(image.format()), image);
}

QTEST_MAIN(TestPlotWidget)
#include "tst_plotwidget.moc"
