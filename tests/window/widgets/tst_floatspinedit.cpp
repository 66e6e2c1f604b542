// The floating-point spin box: typing, arrows and limits, on boxes set up as
// the window's frequency, velocity factor and load boxes are.
#include "window/widgets/tfloatspinedit.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A box as the window sets one up: "frequency" (MHz), "velocity factor",
// "RL" or "XL" (ohms).
std::unique_ptr<TFloatSpinEdit> Box(const QString &kind)
{
    struct TSetUp {
        int decimals;
        double minimum, maximum, step, value;
    };
    static const QHash<QString, TSetUp> setUps{{"frequency", {3, 1, 30, 0.1, 3.7}},
                                               {"velocity factor", {2, 0.1, 1, 0.01, 0.66}},
                                               {"RL", {1, 10, 600, 1, 100}},
                                               {"XL", {1, -600, 600, 1, 0}}};
    if (!setUps.contains(kind))
        qFatal("no box %s", qPrintable(kind));
    const TSetUp &s = setUps[kind];
    auto box = std::make_unique<TFloatSpinEdit>();
    box->setDecimals(s.decimals);
    box->setRange(s.minimum, s.maximum);
    box->setSingleStep(s.step);
    box->setValue(s.value);
    return box;
}

// Shows the box with the keyboard in it.
bool Focus(TFloatSpinEdit &box)
{
    box.show();
    box.activateWindow();
    if (!QTest::qWaitForWindowActive(&box))
        return false;
    box.setFocus();
    return box.hasFocus();
}

// Replaces the whole text by key clicks; Return ends the editing.
void Type(TFloatSpinEdit &box, const QString &text, bool finish = true)
{
    box.selectAll();
    if (text.isEmpty())
        QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, text);
    if (finish)
        QTest::keyClick(&box, Qt::Key_Return);
}

} // namespace

class TestFloatSpinEdit : public QObject {
    Q_OBJECT

private slots:
    void init();

    void typing_data();
    void typing();
    void arrowsStepWithinLimits_data();
    void arrowsStepWithinLimits();
    void programValuesAreLimited();
    void focusLeavingForAnotherWindow();
    void editField();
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

    QTest::newRow("below the lower limit") << "frequency" << "0.5" << QList<double>{1} << 1.0 << "1.000";
    QTest::newRow("above the upper limit") << "RL" << "700" << QList<double>{10, 70, 600} << 600.0 << "600.0";
    QTest::newRow("negative") << "XL" << "-12.5" << QList<double>{-1, -12, -12.5} << -12.5 << "-12.5";
    QTest::newRow("leading plus and blanks") << "XL" << " +20 " << QList<double>{2, 20} << 20.0 << "20.0";
    QTest::newRow("exponent") << "RL" << "1.5e2" << QList<double>{10, 150} << 150.0 << "150.0";
    QTest::newRow("comma as the separator") << "frequency" << "7,1" << QList<double>{7, 7.1} << 7.1 << "7.100";
    QTest::newRow("rounded to the decimals shown")
        << "velocity factor" << "0.756" << QList<double>{0.1, 0.7, 0.75, 0.76} << 0.76 << "0.76";
    QTest::newRow("letters") << "RL" << "abc" << QList<double>{} << 100.0 << "100.0";
    QTest::newRow("nan") << "RL" << "nan" << QList<double>{} << 100.0 << "100.0";
    QTest::newRow("inf") << "XL" << "inf" << QList<double>{} << 0.0 << "0.0";
    QTest::newRow("empty") << "frequency" << "" << QList<double>{} << 3.7 << "3.700";
}

void TestFloatSpinEdit::typing()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QList<double>, reported);
    QFETCH(double, value);
    QFETCH(QString, shown);

    const auto spin = Box(box);
    QVERIFY(Focus(*spin));
    QSignalSpy changes(spin.get(), &TFloatSpinEdit::valueChanged);
    Type(*spin, typed, false);
    QList<double> seen;
    for (const QList<QVariant> &change : std::as_const(changes))
        seen << change.at(0).toDouble();
    QCOMPARE(seen, reported);
    QCOMPARE(spin->value(), value);
    // The typed text stays as typed until editing ends.
    QCOMPARE(spin->text(), typed.isEmpty() ? QString() : typed);

    QTest::keyClick(spin.get(), Qt::Key_Return);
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

    QTest::newRow("frequency up") << "frequency" << "3.7" << int(Qt::Key_Up) << 3.8;
    QTest::newRow("frequency down") << "frequency" << "3.7" << int(Qt::Key_Down) << 3.6;
    QTest::newRow("velocity factor up") << "velocity factor" << "0.75" << int(Qt::Key_Up) << 0.76;
    QTest::newRow("RL down at the lower limit") << "RL" << "10" << int(Qt::Key_Down) << 10.0;
    QTest::newRow("XL up at the upper limit") << "XL" << "600" << int(Qt::Key_Up) << 600.0;
    QTest::newRow("XL down") << "XL" << "0" << int(Qt::Key_Down) << -1.0;
}

void TestFloatSpinEdit::arrowsStepWithinLimits()
{
    QFETCH(QString, box);
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(double, value);

    const auto spin = Box(box);
    QVERIFY(Focus(*spin));
    Type(*spin, start);
    QTest::keyClick(spin.get(), Qt::Key(key));
    // Exactly: a step lands on the decimals shown (3.8, not 3.8000000000000003).
    QCOMPARE(QString::number(spin->value(), 'g', 17), QString::number(value, 'g', 17));
}

void TestFloatSpinEdit::programValuesAreLimited()
{
    const auto rl = Box("RL");
    rl->setValue(-5);
    QCOMPARE(rl->value(), 10.0);
    rl->setValue(1e300);
    QCOMPARE(rl->value(), 600.0);
    QCOMPARE(rl->text(), "600.0");
}

// A box that opens over the window while the user types takes the keyboard
// only for a moment: the text stays as typed. Leaving the box within its own
// window ends the editing.
void TestFloatSpinEdit::focusLeavingForAnotherWindow()
{
    const auto rl = Box("RL");
    QVERIFY(Focus(*rl));
    Type(*rl, "1.5", false);
    QCOMPARE(rl->value(), 10.0);

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!rl->hasFocus());
    QCOMPARE(rl->text(), "1.5");

    rl->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rl.get()));
    QTRY_VERIFY(rl->hasFocus());
    QCOMPARE(rl->text(), "1.5");
    rl->clearFocus();
    QCOMPARE(rl->text(), "10.0");
}

// The box's text stands where its line edit stands, within the box and
// clear of the arrows.
void TestFloatSpinEdit::editField()
{
    const auto box = Box("XL");
    box->resize(120, box->sizeHint().height());
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    const QRect field = box->EditField();
    QCOMPARE(field, box->findChild<QLineEdit *>()->geometry());
    QVERIFY(box->rect().contains(field));
    QVERIFY(field.width() < box->width());
}

QTEST_MAIN(TestFloatSpinEdit)
#include "tst_floatspinedit.moc"
