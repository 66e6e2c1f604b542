// The design session: one change of the inputs works the design out once,
// whoever shows it; the details window listens only while it is shown.
#include "calc/seriessection.h"
#include "window/forms/u_frmDetails.h"
#include "window/session/designsession.h"
#include "tests/support/windowdriver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

class TestDesignSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietPlatformNotices(); }
    void init() { QLocale::setDefault(QLocale::c()); }

    void nothingBeforeTheWindowIsShown();
    void aKeystrokeReachesTheCalculationOnce_data();
    void aKeystrokeReachesTheCalculationOnce();
    void detailsListenOnlyWhileShown();
};

// The first calculation comes with the window's first showing.
void TestDesignSession::nothingBeforeTheWindowIsShown()
{
    const std::uint64_t before = MatchCount();
    TfrmMain window;
    QCOMPARE(MatchCount(), before);
    QVERIFY(!window.Session()->HasOutcome());
    window.show();
    QCOMPARE(MatchCount(), before + 1);
    QVERIFY(window.Session()->HasOutcome());
    QCOMPARE(window.Session()->Outcome().Verdict, TVerdict::Matched);
}

void TestDesignSession::aKeystrokeReachesTheCalculationOnce_data()
{
    QTest::addColumn<bool>("detailsOpen");
    QTest::addColumn<QString>("typed"); // over the whole of fseRL's text; empty: the Up arrow
    QTest::newRow("details closed") << false << "";
    QTest::newRow("details open") << true << "";
    QTest::newRow("details open, refused") << true << "1"; // 1 ohm, held at 10
}

void TestDesignSession::aKeystrokeReachesTheCalculationOnce()
{
    QFETCH(bool, detailsOpen);
    QFETCH(QString, typed);

    TWindowDriver driver;
    TDesignSession *session = driver.window.Session();
    if (detailsOpen) {
        QTest::keyClick(driver.box("fseRL"), Qt::Key_I, Qt::ControlModifier);
        QVERIFY(driver.window.findChild<TfrmDetails *>());
    }
    TFloatSpinEdit *rl = driver.box("fseRL");
    rl->setFocus();
    rl->selectAll();
    QSignalSpy changed(session, &TDesignSession::Changed);
    const std::uint64_t before = MatchCount();
    if (typed.isEmpty())
        QTest::keyClick(rl, Qt::Key_Up);
    else
        QTest::keyClicks(rl, typed);
    QCOMPARE(driver.refusals.size(), typed.isEmpty() ? 0 : 1);
    QCOMPARE(MatchCount() - before, 1u);
    QCOMPARE(changed.size(), 1);

    // Copy design takes the design as it stands, and works nothing out again.
    QTest::keyClick(rl, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(MatchCount() - before, 1u);
    QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());
}

// A closed details window is not brought up to date on every change; it
// catches up when it opens again.
void TestDesignSession::detailsListenOnlyWhileShown()
{
    TWindowDriver driver;
    QTest::keyClick(driver.box("fseRL"), Qt::Key_I, Qt::ControlModifier);
    auto *details = driver.window.findChild<TfrmDetails *>();
    QVERIFY(details);
    auto *inputs = details->findChild<QLabel *>(QStringLiteral("lblInputs"));
    QVERIFY(inputs->text().contains(QStringLiteral("100.0 + j0.0")));

    details->close();
    driver.type("fseRL", "120");
    QVERIFY(inputs->text().contains(QStringLiteral("100.0 + j0.0")));

    QTest::keyClick(driver.box("fseRL"), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(details->isVisible());
    QVERIFY(inputs->text().contains(QStringLiteral("120.0 + j0.0")));
    driver.type("fseXL", "5");
    QVERIFY(inputs->text().contains(QStringLiteral("120.0 + j5.0")));
}

QTEST_MAIN(TestDesignSession)
#include "tst_designsession.moc"
