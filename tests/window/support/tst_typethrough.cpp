// Typing goes on through the program's modal boxes: a box that opens while
// the user types into a spin box takes the next key as its answer, keeps the
// key if it edits text, and the kept keys reach the spin box in order once
// the handler that opened the box has returned. A plain QSpinBox stands for
// any of them.
#include "window/support/asker.h"
#include "window/support/errorguard.h"

#include <QApplication>
#include <QMap>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace {

using TKeys = QList<QKeyCombination>;
// The keys typed while the box that a value opens is open, by that value.
using TKeysWhileOpen = QMap<int, TKeys>;

TKeys Digits(const QString &digits)
{
    TKeys keys;
    for (const QChar c : digits)
        keys << QKeyCombination(Qt::Key(c.unicode()));
    return keys;
}

// Types into whichever window has the keyboard, as the keyboard does; the
// first key goes to `first`, the box that has just opened.
void Type(QWindow *first, const TKeys &keys)
{
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QWindow *window = i == 0 ? first : QGuiApplication::focusWindow();
        if (!window)
            window = first;
        QTest::keyClick(window, keys[i].key(), keys[i].keyboardModifiers());
    }
}

} // namespace

class TestTypeThrough : public QObject {
    Q_OBJECT

private slots:
    void keysGoOnThroughTheBox_data();
    void keysGoOnThroughTheBox();
};

// The user types `before` into the box; each value in `whileOpen` opens a
// box (a message, or the error box with "Continue" and "End program"), and
// its keys are typed as soon as it is open; then `after` is typed. The
// values the spin box reported, its text and the boxes' answers follow.
void TestTypeThrough::keysGoOnThroughTheBox_data()
{
    QTest::addColumn<bool>("errorBox");
    QTest::addColumn<QString>("before");
    QTest::addColumn<TKeysWhileOpen>("whileOpen");
    QTest::addColumn<TKeys>("after");
    QTest::addColumn<QList<int>>("seen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("endProgram"); // how many error boxes ended the program

    QTest::newRow("a digit answers the box and goes on")
        << false << "12" << TKeysWhileOpen{{12, Digits("3")}} << TKeys{} << QList<int>{1, 12, 123} << "123" << 0;
    QTest::newRow("Backspace answers and goes on")
        << false << "12" << TKeysWhileOpen{{12, {Qt::Key_Backspace}}} << TKeys{} << QList<int>{1, 12, 1} << "1"
        << 0;
    QTest::newRow("Space only answers")
        << false << "12" << TKeysWhileOpen{{12, {Qt::Key_Space}}} << Digits("3") << QList<int>{1, 12, 123}
        << "123" << 0;
    QTest::newRow("Return only answers")
        << false << "12" << TKeysWhileOpen{{12, {Qt::Key_Return}}} << Digits("3") << QList<int>{1, 12, 123}
        << "123" << 0;
    QTest::newRow("Escape only answers")
        << false << "12" << TKeysWhileOpen{{12, {Qt::Key_Escape}}} << Digits("3") << QList<int>{1, 12, 123}
        << "123" << 0;
    // Each value on the way is reported, as if typed with no box between.
    QTest::newRow("keys typed on wait behind the kept one")
        << false << "12" << TKeysWhileOpen{{12, Digits("345")}} << TKeys{} << QList<int>{1, 12, 123, 1234, 12345}
        << "12345" << 0;
    QTest::newRow("a box opened by a kept key keeps its keys behind the rest")
        << false << "12" << TKeysWhileOpen{{12, Digits("345")}, {1234, Digits("6")}} << TKeys{}
        << QList<int>{1, 12, 123, 1234, 12345, 123456} << "123456" << 0;

    // The error box's E is End program's mnemonic; typed without Alt it is a
    // letter typed on (which the spin box refuses), and the box goes on.
    QTest::newRow("error box, a digit goes on")
        << true << "12" << TKeysWhileOpen{{12, Digits("3")}} << TKeys{} << QList<int>{1, 12, 123} << "123" << 0;
    QTest::newRow("error box, a plain e goes on")
        << true << "12" << TKeysWhileOpen{{12, {Qt::Key_E}}} << Digits("3") << QList<int>{1, 12, 123} << "123"
        << 0;
    QTest::newRow("error box, Alt+E ends the program")
        << true << "12" << TKeysWhileOpen{{12, {Qt::AltModifier | Qt::Key_E}}} << TKeys{} << QList<int>{1, 12}
        << "12" << 1;
}

void TestTypeThrough::keysGoOnThroughTheBox()
{
    QFETCH(bool, errorBox);
    QFETCH(QString, before);
    QFETCH(TKeysWhileOpen, whileOpen);
    QFETCH(TKeys, after);
    QFETCH(QList<int>, seen);
    QFETCH(QString, text);
    QFETCH(int, endProgram);

    QWidget window;
    QSpinBox spin(&window);
    spin.setRange(0, 999999);
    spin.resize(200, spin.sizeHint().height());
    window.resize(240, 80);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    spin.setFocus();
    spin.selectAll();
    QTRY_VERIFY(spin.hasFocus());

    TDialogAsker dialogs;
    QList<int> values;
    int ended = 0;
    int leftOpen = 0;
    QObject typist; // ends its pending timers with the test
    QObject::connect(&spin, &QSpinBox::valueChanged, &window, [&](int value) {
        // As every handler of the program is entered.
        TErrorGuard::Dispatch([&] {
            values << value;
            const auto keys = whileOpen.constFind(value);
            if (keys == whileOpen.cend())
                return;
            QTimer::singleShot(0, &typist, [&, typed = *keys] {
                QWidget *box = nullptr;
                if (!QTest::qWaitFor([&] {
                        box = QApplication::activeModalWidget();
                        return box && QGuiApplication::focusWindow() == box->windowHandle();
                    }))
                    return; // the values seen tell
                const QPointer<QWidget> open = box;
                Type(box->windowHandle(), typed);
                // A box the keys left open would hold the test.
                QTimer::singleShot(2000, &typist, [&leftOpen, open] {
                    if (open && open->isVisible()) {
                        ++leftOpen;
                        open->hide();
                    }
                });
            });
            if (!errorBox)
                dialogs.Message(&window, QStringLiteral("Parameters cannot be used!"));
            else if (dialogs.Error(QStringLiteral("Division by zero")) == TAsker::TErrorChoice::EndProgram)
                ++ended;
        });
    });

    Type(window.windowHandle(), Digits(before));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_COMPARE(QGuiApplication::focusWindow(), window.windowHandle());
    Type(window.windowHandle(), after);

    QCOMPARE(leftOpen, 0);
    QCOMPARE(values, seen);
    QCOMPARE(spin.text(), text);
    QCOMPARE(ended, endProgram);
    QVERIFY(spin.hasFocus());
}

QTEST_MAIN(TestTypeThrough)
#include "tst_typethrough.moc"
