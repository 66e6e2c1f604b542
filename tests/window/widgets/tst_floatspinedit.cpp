// The floating-point spin box: typing, arrows and limits.
#include "ui_u_frmMain.h"
#include "window/text/numbertext.h"
#include "window/widgets/tdiagramview.h"
#include "tests/support/windowdriver.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyleOption>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

class TestFloatSpinEdit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietPlatformNotices(); }
    void init();

    void typing_data();
    void typing();
    void arrowsStepWithinLimits_data();
    void arrowsStepWithinLimits();
    void programValuesAreLimited();
};

void TestFloatSpinEdit::init()
{
    QLocale::setDefault(QLocale::c());
}

void TestFloatSpinEdit::typing_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<double>>("reported");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("below the lower limit") << "fseFreq" << "0.5" << QList<double>{1} << 1.0 << "1.000";
    QTest::newRow("above the upper limit")
        << "fseRL" << "700" << QList<double>{10, 70, 600} << 600.0 << "600.0";
    QTest::newRow("negative") << "fseXL" << "-12.5" << QList<double>{-1, -12, -12.5} << -12.5
                              << "-12.5";
    QTest::newRow("leading plus and blanks") << "fseXL" << " +20 " << QList<double>{2, 20} << 20.0
                                             << "20.0";
    QTest::newRow("exponent") << "fseRL" << "1.5e2" << QList<double>{10, 150} << 150.0 << "150.0";
    QTest::newRow("comma as the separator") << "fseFreq" << "7,1" << QList<double>{7, 7.1} << 7.1
                                            << "7.100";
    QTest::newRow("rounded to the decimals shown")
        << "fseVelocity1" << "0.756" << QList<double>{0.1, 0.7, 0.75, 0.76} << 0.76 << "0.76";
    QTest::newRow("letters") << "fseRL" << "abc" << QList<double>{} << 100.0 << "100.0";
    QTest::newRow("nan") << "fseRL" << "nan" << QList<double>{} << 100.0 << "100.0";
    QTest::newRow("inf") << "fseXL" << "inf" << QList<double>{} << 0.0 << "0.0";
    QTest::newRow("empty") << "fseFreq" << "" << QList<double>{} << 3.7 << "3.700";
}

void TestFloatSpinEdit::typing()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QList<double>, reported);
    QFETCH(double, value);
    QFETCH(QString, shown);

    TWindowDriver driver;
    TFloatSpinEdit *spin = driver.box(qPrintable(box));
    QSignalSpy changes(spin, &TFloatSpinEdit::valueChanged);
    driver.type(qPrintable(box), typed, false);
    QList<double> seen;
    for (const QList<QVariant> &change : std::as_const(changes))
        seen << change.at(0).toDouble();
    QCOMPARE(seen, reported);
    QCOMPARE(spin->value(), value);
    // The typed text stays as typed until editing ends.
    QCOMPARE(spin->text(), typed.isEmpty() ? QString() : typed);

    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(spin->value(), value);
    QCOMPARE(spin->text(), shown);
    QCOMPARE(changes.size(), reported.size());
}

void TestFloatSpinEdit::arrowsStepWithinLimits_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("value");

    QTest::newRow("frequency up") << "fseFreq" << "3.7" << int(Qt::Key_Up) << 3.8;
    QTest::newRow("frequency down") << "fseFreq" << "3.7" << int(Qt::Key_Down) << 3.6;
    QTest::newRow("velocity factor up") << "fseVelocity1" << "0.75" << int(Qt::Key_Up) << 0.76;
    QTest::newRow("RL down at the lower limit") << "fseRL" << "10" << int(Qt::Key_Down) << 10.0;
    QTest::newRow("XL up at the upper limit") << "fseXL" << "600" << int(Qt::Key_Up) << 600.0;
    QTest::newRow("XL down") << "fseXL" << "0" << int(Qt::Key_Down) << -1.0;
}

void TestFloatSpinEdit::arrowsStepWithinLimits()
{
    QFETCH(QString, box);
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(double, value);

    TWindowDriver driver;
    driver.type(qPrintable(box), start);
    driver.press(qPrintable(box), Qt::Key(key));
    // Exactly: a step lands on the decimals shown (3.8, not 3.8000000000000003).
    QCOMPARE(QString::number(driver.box(qPrintable(box))->value(), 'g', 17),
             QString::number(value, 'g', 17));
}

void TestFloatSpinEdit::programValuesAreLimited()
{
    TWindowDriver driver;
    TFloatSpinEdit *rl = driver.box("fseRL");
    rl->setValue(-5);
    QCOMPARE(rl->value(), 10.0);
    rl->setValue(1e300);
    QCOMPARE(rl->value(), 600.0);
    QCOMPARE(rl->text(), "600.0");
}

QTEST_MAIN(TestFloatSpinEdit)
#include "tst_floatspinedit.moc"
