// Where the program's other windows open: beside the main window, on the
// screen, shrunk to it if need be.
#include "window/support/placement.h"

#include <QWidget>
#include <QtTest>

class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    void placedBeside_data();
    void placedBeside();
};

// Beside the main window, on a 1920 x 1080 screen with a task bar.
void TestPlacement::placedBeside_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("place");

    const QRect main(644, 347, 632, 386);
    QTest::newRow("room on the right") << main << QSize(560, 640) << QRect(1276, 347, 560, 640);
    QTest::newRow("room only on the left") << main.translated(500, 0) << QSize(560, 640)
                                           << QRect(584, 347, 560, 640);
    QTest::newRow("no room: on the side with more, inside the screen")
        << main.translated(-200, 0) << QSize(900, 640) << QRect(1020, 347, 900, 640);
    QTest::newRow("low on the screen: raised to fit") << main.translated(0, 500) << QSize(560, 640)
                                                      << QRect(1276, 400, 560, 640);
    QTest::newRow("taller than the screen: shrunk") << main << QSize(560, 2000)
                                                    << QRect(1276, 0, 560, 1040);
}

void TestPlacement::placedBeside()
{
    QFETCH(QRect, anchor);
    QFETCH(QSize, size);
    QFETCH(QRect, place);

    const QRect screen(0, 0, 1920, 1040);
    QCOMPARE(BesideRect(anchor, size, screen), place);
}

QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"
