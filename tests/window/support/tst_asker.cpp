// The one seam for questions put to the user: the program's own boxes as the
// keyboard answers them, and a test's asker taking their place.
#include "tests/support/testasker.h"
#include "tests/support/windowdriver.h"
#include "window/support/asker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <optional>

namespace {

// What the modal box on screen says, read once it is open.
struct TShownBox {
    QString title;
    QString text;
    QStringList buttons;
};

// Reads the modal box that opens next, once it is open.
void ReadBoxWhenOpen(TShownBox &shown)
{
    QTimer::singleShot(0, qApp, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown.title = box->windowTitle();
            shown.text = box->text();
            for (QAbstractButton *button : box->buttons())
                shown.buttons << button->text();
            shown.buttons.sort();
        }
    });
}

} // namespace

class TestAsker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietPlatformNotices(); }

    void errorBox_data();
    void errorBox();
    void messageBox();
    void askerInUse();
};

// The program's own error box: the error's text, "Continue" and "End
// program", answered at the keyboard. Only Alt with its mnemonic (or a
// click) ends the program: a plain letter, or Tab and Space, do not.
void TestAsker::errorBox_data()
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

void TestAsker::errorBox()
{
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(bool, endProgram);

    TDialogAsker dialogs;
    TShownBox shown;
    std::optional<TAsker::TErrorChoice> choice;
    QTimer::singleShot(0, qApp, [&] {
        ReadBoxWhenOpen(shown);
        choice = dialogs.Error(QStringLiteral("Invalid floating point operation"));
    });
    QVERIFY(TypeAtKeyboard(keys));
    QVERIFY(choice);
    QCOMPARE(*choice == TAsker::TErrorChoice::EndProgram, endProgram);
    QCOMPARE(shown.text, "Invalid floating point operation");
    QCOMPARE(shown.buttons, (QStringList{"&Continue", "&End program"}));
}

// A message stands over its window, under that window's title, with one OK
// button that Return answers.
void TestAsker::messageBox()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Series-section transformer"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    TDialogAsker dialogs;
    TShownBox shown;
    bool returned = false;
    QTimer::singleShot(0, qApp, [&] {
        ReadBoxWhenOpen(shown);
        dialogs.Message(&window, QStringLiteral("measured.s1p is empty"));
        returned = true;
    });
    QVERIFY(TypeAtKeyboard({Qt::Key_Return}));
    QVERIFY(returned);
    QCOMPARE(shown.title, window.windowTitle());
    QCOMPARE(shown.text, "measured.s1p is empty");
    QCOMPARE(shown.buttons.size(), 1);
}

// The program's own dialogs unless a test's asker stands in; once that is
// gone they are back.
void TestAsker::askerInUse()
{
    QVERIFY(dynamic_cast<TDialogAsker *>(&Asker()));
    {
        TTestAsker asker;
        QCOMPARE(&Asker(), static_cast<TAsker *>(&asker));
        Asker().Warning(nullptr, QStringLiteral("The picture could not be saved."));
        QCOMPARE(asker.warnings, QStringList{"The picture could not be saved."});
    }
    QVERIFY(dynamic_cast<TDialogAsker *>(&Asker()));
}

QTEST_MAIN(TestAsker)
#include "tst_asker.moc"
