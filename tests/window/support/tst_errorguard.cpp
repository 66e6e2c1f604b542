// The general handler for errors that escape an event handler: what escapes
// is shown through the asker with its text, and the user's answer decides
// whether the event loop goes on.
#include "calc/match/seriessection.h"
#include "tests/support/testasker.h"
#include "window/support/errorguard.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <stdexcept>

class TestErrorGuard : public QObject {
    Q_OBJECT

private slots:
    void escapingErrors_data();
    void escapingErrors();
};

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

    TTestAsker asker;
    asker.errorChoice = endProgram ? TAsker::TErrorChoice::EndProgram : TAsker::TErrorChoice::GoOn;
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

    QCOMPARE(asker.errors, QStringList{text});
    QCOMPARE(asker.messages, QStringList());
    QCOMPARE(asker.warnings, QStringList());
    QCOMPARE(status, endProgram ? EXIT_FAILURE : 0);
    QCOMPARE(wentOn, !endProgram);
}

QTEST_MAIN(TestErrorGuard)
#include "tst_errorguard.moc"
