// The application object: what the desktop knows the program by, and its icon.
#include "app/tapplication.h"

#include <QIcon>
#include <QImage>
#include <QtTest>

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void identity();
    void icon_data();
    void icon();
};

void TestApplication::identity()
{
    QCOMPARE(QApplication::applicationName(), "series-section");
    QCOMPARE(QApplication::applicationVersion(), "1.0.0");
    QCOMPARE(QGuiApplication::desktopFileName(), "org.seriessection.SeriesSection");
    const QList<QSize> sizes{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {256, 256}};
    QCOMPARE(QApplication::windowIcon().availableSizes(), sizes);
}

void TestApplication::icon_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 24, 32, 48, 64, 256})
        QTest::addRow("%d px", size) << size;
}

// Each size is drawn for itself: square, of its own size, the mark opaque on
// a transparent ground, and handed out by the window icon at that size.
void TestApplication::icon()
{
    QFETCH(int, size);

    const QImage icon = QApplication::windowIcon().pixmap(QSize(size, size), 1.0).toImage();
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

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
