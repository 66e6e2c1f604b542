// A plot as a picture, for any widget and its painter: in light colours
// whatever the desktop's, with the plot's own curve colours; an image of a
// scale of its size; a one-page PDF the plot's size; and a failed save that
// says why and leaves nothing.
#include "tests/support/darkpalette.h"
#include "window/support/plotpicture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// A plot's ground, a band of ink across its top half and a band of its first
// curve's colour across its bottom half.
void PaintBands(QPainter &painter, QSize size, const QPalette &colours)
{
    painter.fillRect(QRect(QPoint(), size), colours.color(QPalette::Window));
    painter.fillRect(QRect(0, size.height() / 4, size.width(), 10), colours.color(QPalette::Text));
    painter.fillRect(QRect(0, 3 * size.height() / 4, size.width(), 10), colours.color(QPalette::Highlight));
}

// A widget in the dark scheme, as a plot on a dark desktop.
std::unique_ptr<QWidget> DarkPlot(QSize size)
{
    auto plot = std::make_unique<QWidget>();
    plot->setPalette(DarkPalette(QPalette()));
    plot->resize(size);
    return plot;
}

} // namespace

class TestPlotPicture : public QObject {
    Q_OBJECT

private slots:
    void image_data();
    void image();
    void pdfPage();
    void failedSave_data();
    void failedSave();
};

void TestPlotPicture::image_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("as large") << 1;
    QTest::newRow("twice") << 2;
    QTest::newRow("three times") << 3;
}

// White ground, black ink and the curve's own colour, each pixel of the
// widget `scale` pixels across.
void TestPlotPicture::image()
{
    QFETCH(int, scale);
    const auto plot = DarkPlot(QSize(120, 80));
    const QImage image = PlotPicture::Image(*plot, PaintBands, scale);

    QCOMPARE(image.size(), QSize(120, 80) * scale);
    QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(5, (20 + 5) * scale)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(5, (60 + 5) * scale)), plot->palette().color(QPalette::Highlight));
}

// One page of the plot's size: its pixels at the widget's resolution, in
// points of 1/72 inch.
void TestPlotPicture::pdfPage()
{
    const auto plot = DarkPlot(QSize(300, 200));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("plot.pdf"));
    QCOMPARE(PlotPicture::Save(*plot, PaintBands, path), QString());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    QVERIFY(bytes.contains("/Count 1"));
    static const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
    const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(bytes));
    QVERIFY2(box.hasMatch(), "no page size");
    const double dpi = plot->logicalDpiX();
    QVERIFY2(std::abs(box.captured(1).toDouble() - 300 * 72 / dpi) < 0.5, qPrintable(box.captured(0)));
    QVERIFY2(std::abs(box.captured(2).toDouble() - 200 * 72 / dpi) < 0.5, qPrintable(box.captured(0)));
}

// The message names the file and says why; nothing is left at the path.
void TestPlotPicture::failedSave_data()
{
    QTest::addColumn<QString>("path"); // relative to a fresh folder holding "file"
    QTest::addColumn<QString>("reason"); // empty: the system's own words
    QTest::newRow("inside a regular file, PNG") << "file/plot.png" << QString();
    QTest::newRow("inside a regular file, PDF") << "file/plot.pdf" << QString();
    QTest::newRow("not a picture's name") << "plot.jpg" << "a picture is saved as a .png or a .pdf file.";
    QTest::newRow("no suffix") << "plot" << "a picture is saved as a .png or a .pdf file.";
}

void TestPlotPicture::failedSave()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile regular(dir.filePath(QStringLiteral("file")));
    QVERIFY(regular.open(QIODevice::WriteOnly));
    regular.write("not a folder");
    regular.close();
    const auto plot = DarkPlot(QSize(120, 80));

    const QString full = dir.filePath(path);
    const QString message = PlotPicture::Save(*plot, PaintBands, full);
    const QString start = QStringLiteral("The picture could not be saved to \"%1\": ").arg(QDir::toNativeSeparators(full));
    QVERIFY2(message.startsWith(start) && message.size() > start.size() + 1 && message.endsWith(u'.'),
             qPrintable(message));
    if (!reason.isEmpty())
        QCOMPARE(message, start + reason);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("file")});
}

QTEST_MAIN(TestPlotPicture)
#include "tst_plotpicture.moc"
