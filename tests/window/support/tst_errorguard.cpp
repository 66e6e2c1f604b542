// The general handler for errors that escape an event handler, and its box.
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

class TestErrorGuard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietPlatformNotices(); }
    void init();

    void escapingErrors_data();
    void escapingErrors();
    void realErrorBox_data();
    void realErrorBox();
};

void TestErrorGuard::init()
{
    QLocale::setDefault(QLocale::c());
}

// What escapes a handler is shown with its text; the user's answer decides
// whether the event loop goes on.
void TestErrorGuard::escapingErrors_data()
{
    QTest::addColumn<int>("kind"); // 0: EArithmeticError, 1: another std::exception, 2: not one
    QTest::addColumn<bool>("endProgram");
    QTest::addColumn<QString>("text");

    QTest::newRow("arithmetic error, go on") << 0 << false << "Division by zero";
    QTest::newRow("arithmetic error, end") << 0 << true << "Division by zero";
    QTest::newRow("any standard error") << 1 << false << "vector::at";
    QTest::newRow("not a standard error") << 2 << false << "Unknown error";
}

void TestErrorGuard::escapingErrors()
{
    QFETCH(int, kind);
    QFETCH(bool, endProgram);
    QFETCH(QString, text);

    QStringList shown;
    TErrorGuard::SetErrorBox([&](const QString &error) {
        shown << error;
        return endProgram ? TErrorGuard::TErrorChoice::EndProgram : TErrorGuard::TErrorChoice::GoOn;
    });
    bool wentOn = false;
    QTimer::singleShot(0, qApp, [&] {
        TErrorGuard::Dispatch([&] {
            if (kind == 0)
                throw EArithmeticError("Division by zero");
            if (kind == 1)
                throw std::out_of_range("vector::at");
            throw 42;
        });
        // Going on means the next event is handled as usual.
        if (!endProgram)
            QTimer::singleShot(0, qApp, [&] {
                wentOn = true;
                QCoreApplication::exit(0);
            });
    });
    const int status = QCoreApplication::exec();
    TErrorGuard::SetErrorBox({});

    QCOMPARE(shown, QStringList{text});
    QCOMPARE(status, endProgram ? EXIT_FAILURE : 0);
    QCOMPARE(wentOn, !endProgram);
}

// The program's own box: the error's text, "Continue" and "End program",
// answered at the keyboard. No key without Alt ends the program.
void TestErrorGuard::realErrorBox_data()
{
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<bool>("endProgram");

    QTest::newRow("Return") << QList<QKeyCombination>{Qt::Key_Return} << false;
    QTest::newRow("Space") << QList<QKeyCombination>{Qt::Key_Space} << false;
    QTest::newRow("Escape") << QList<QKeyCombination>{Qt::Key_Escape} << false;
    QTest::newRow("a plain e, then Return") << QList<QKeyCombination>{Qt::Key_E, Qt::Key_Return} << false;
    QTest::newRow("Tab to the next button, then Space")
        << QList<QKeyCombination>{Qt::Key_Tab, Qt::Key_Space} << false;
    QTest::newRow("Alt+C") << QList<QKeyCombination>{Qt::AltModifier | Qt::Key_C} << false;
    QTest::newRow("Alt+E") << QList<QKeyCombination>{Qt::AltModifier | Qt::Key_E} << true;
}

void TestErrorGuard::realErrorBox()
{
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(bool, endProgram);

    QString text;
    QStringList buttons;
    std::optional<TErrorGuard::TErrorChoice> choice;
    QTimer::singleShot(0, qApp, [&] {
        QTimer::singleShot(0, qApp, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                text = box->text();
                for (QAbstractButton *button : box->buttons())
                    buttons << button->text();
            }
        });
        choice = TErrorGuard::AskUser("Invalid floating point operation");
    });
    QVERIFY(TypeAtKeyboard(keys));
    QVERIFY(choice);
    QCOMPARE(*choice == TErrorGuard::TErrorChoice::EndProgram, endProgram);
    QCOMPARE(text, "Invalid floating point operation");
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&Continue", "&End program"}));
}

QTEST_MAIN(TestErrorGuard)
#include "tst_errorguard.moc"
