// The window as a whole: picks and typing keep the boxes, the lists and the
// results in step. Expected lengths were worked out by hand from the matching
// formula and checked against the lossless line equation.
#include "tests/support/windowdriver.h"

#include <QSignalSpy>

namespace {

const QString Refusal = QStringLiteral("Parameters cannot be used! Please select new cable/parameters!");

} // namespace

class TestSynchronisation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietPlatformNotices(); }
    void init();
    void startUp();
    void userSessions_data();
    void userSessions();
    void velocityFactorRetypedUnchanged();
    void oneRefusalPerPick();
};

void TestSynchronisation::init()
{
    QLocale::setDefault(QLocale::c());
}

void TestSynchronisation::startUp()
{
    TWindowDriver driver;
    QVERIFY(driver.shown);
    for (const char *name : {"cbZ1", "cbZ0"}) {
        QComboBox *list = driver.list(name);
        QCOMPARE(list->count(), 45);
        QVERIFY(!list->isEditable());
        QCOMPARE(list->itemText(0), "User defined");
        QCOMPARE(list->itemText(20), "RG-58A (8259)");
        QCOMPARE(list->itemText(44), "Open wire (1\")");
    }
    QCOMPARE(driver.list("cbZ1")->currentText(), "RG-6");
    QCOMPARE(driver.list("cbZ0")->currentText(), "RG-58A (8259)");
    const QList<std::pair<const char *, double>> boxes{
        {"fseZ1", 75}, {"fseZ0", 50}, {"fseVelocity1", 0.75}, {"fseVelocity0", 0.66},
        {"fseRL", 100}, {"fseXL", 0}, {"fseFreq", 3.7}};
    for (const auto &[name, value] : boxes)
        QCOMPARE(driver.box(name)->value(), value);
    QCOMPARE(driver.caption("Label2"), "9.799m");
    QCOMPARE(driver.caption("Label4"), "2.223m");
    QVERIFY(driver.refusals.isEmpty());

    const TWorkingValues &w = driver.window.WorkingValues();
    QCOMPARE(w.Z0, 50.0);
    QCOMPARE(w.Z1, 75.0);
    QCOMPARE(w.RL, 100.0);
    QCOMPARE(w.XL, 0.0);
    QCOMPARE(w.VF0, 0.66);
    QCOMPARE(w.VF1, 0.75);
}

// Each row is what a user does, in a locale, then where the lists stand, what
// the four line boxes and the two load boxes hold, the two results and what
// was reported on the way. The program's own message boxes pop up and are
// answered, so typing goes on across them.
void TestSynchronisation::userSessions_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("z1Cable");
    QTest::addColumn<int>("z0Cable");
    QTest::addColumn<QList<double>>("lines"); // Z1, VF1, Z0, VF0
    QTest::addColumn<QList<double>>("load");  // RL, XL
    QTest::addColumn<QString>("l2");
    QTest::addColumn<QString>("l1");
    QTest::addColumn<int>("refusals");
    QTest::addColumn<QStringList>("errors");

    const QLocale c = QLocale::c();
    const QList<double> startLines{75, 0.75, 50, 0.66};
    const QList<double> startLoad{100, 0};
    QTest::newRow("pick RG-59 (8241) for Z1")
        << c << QStringList{"pick cbZ1 24"} << 24 << 20 << QList<double>{75, 0.66, 50, 0.66}
        << startLoad << "8.623m" << "2.223m" << 0 << QStringList{};
    QTest::newRow("pick User defined for Z1")
        << c << QStringList{"pick cbZ1 0"} << 0 << 20 << QList<double>{1, 0.1, 50, 0.66}
        << startLoad << "0.018m" << "-8.132m" << 0 << QStringList{};
    QTest::newRow("type 76 into Z1")
        << c << QStringList{"type fseZ1 76"} << 0 << 20 << QList<double>{76, 0.75, 50, 0.66}
        << startLoad << "9.302m" << "2.424m" << 0 << QStringList{};
    QTest::newRow("type 76, then 75 again: still User defined")
        << c << QStringList{"type fseZ1 76", "type fseZ1 75"} << 0 << 20 << startLines << startLoad
        << "9.799m" << "2.223m" << 0 << QStringList{};
    QTest::newRow("velocity factor 0.76 leaves the cable")
        << c << QStringList{"type fseVelocity1 0.76"} << 0 << 20
        << QList<double>{75, 0.76, 50, 0.66} << startLoad << "9.930m" << "2.223m" << 0
        << QStringList{};
    QTest::newRow("a Z0 pick leaves the Z1 list alone")
        << c << QStringList{"pick cbZ1 24", "pick cbZ0 2"} << 24 << 2
        << QList<double>{75, 0.66, 50, 0.78} << startLoad << "8.623m" << "2.627m" << 0
        << QStringList{};
    QTest::newRow("a Z0 pick keeps a typed Z1")
        << c << QStringList{"type fseZ1 76", "pick cbZ0 2"} << 0 << 2
        << QList<double>{76, 0.75, 50, 0.78} << startLoad << "9.302m" << "2.865m" << 0
        << QStringList{};
    QTest::newRow("type 52 into Z0")
        << c << QStringList{"type fseZ0 52"} << 1 << 0 << QList<double>{75, 0.75, 52, 0.66}
        << startLoad << "10.586m" << "1.915m" << 0 << QStringList{};
    QTest::newRow("velocity factor 0.8 for Z0")
        << c << QStringList{"type fseVelocity0 0.8"} << 1 << 0 << QList<double>{75, 0.75, 50, 0.8}
        << startLoad << "9.799m" << "2.694m" << 0 << QStringList{};
    QTest::newRow("typing 150 into RL: 10, 15 and 150 ohms, each refused")
        << c << QStringList{"type fseRL 150"} << 1 << 20 << startLines << QList<double>{150, 0}
        << "" << "" << 3 << QStringList{};
    // Typed at the keyboard: each key goes to the window that has it, so a
    // refusal box takes the next key, which must still reach the box.
    QTest::newRow("typing 112 at the keyboard through two refusals")
        << c << QStringList{"keyboard fseRL 112"} << 1 << 20 << startLines << QList<double>{112, 0}
        << "14.151m" << "0.423m" << 2 << QStringList{};
    QTest::newRow("typing 50.5 at the keyboard through a refusal and an error")
        << c << QStringList{"keyboard fseRL 50.5"} << 1 << 20 << startLines
        << QList<double>{50.5, 0} << "0.115m" << "6.630m" << 1
        << QStringList{"Invalid floating point operation"};
    QTest::newRow("matched load: error, results of RL 60 kept")
        << c << QStringList{"press fseRL PageDown 5"} << 1 << 20 << startLines
        << QList<double>{50, 0} << "2.136m" << "5.669m" << 0
        << QStringList{"Invalid floating point operation"};
    QTest::newRow("after the error the next input shows results")
        << c << QStringList{"press fseRL PageDown 5", "press fseRL Up"} << 1 << 20 << startLines
        << QList<double>{51, 0} << "0.230m" << "6.575m" << 0
        << QStringList{"Invalid floating point operation"};
    QTest::newRow("zero divisor: error, results of Z1 10 kept")
        << c << QStringList{"type fseRL 200", "type fseZ1 100"} << 0 << 20
        << QList<double>{100, 0.75, 50, 0.66} << QList<double>{200, 0} << "3.074m" << "-9.696m"
        << 3 << QStringList{"Division by zero"};
    QTest::newRow("comma locale: RL typed as 25,5 (2 is refused), results with a comma")
        << QLocale(QLocale::German, QLocale::Germany) << QStringList{"type fseRL 25,5"} << 1 << 20
        << startLines << QList<double>{25.5, 0} << "9,356m" << "-10,958m" << 1 << QStringList{};
}

void TestSynchronisation::userSessions()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, actions);
    QFETCH(int, z1Cable);
    QFETCH(int, z0Cable);
    QFETCH(QList<double>, lines);
    QFETCH(QList<double>, load);
    QFETCH(QString, l2);
    QFETCH(QString, l1);
    QFETCH(int, refusals);
    QFETCH(QStringList, errors);

    QLocale::setDefault(locale);
    TWindowDriver driver(true);
    for (const QString &action : actions)
        driver.run(action);

    QCOMPARE(driver.list("cbZ1")->currentIndex(), z1Cable);
    QCOMPARE(driver.list("cbZ0")->currentIndex(), z0Cable);
    const QList<double> held{driver.box("fseZ1")->value(), driver.box("fseVelocity1")->value(),
                             driver.box("fseZ0")->value(), driver.box("fseVelocity0")->value()};
    QCOMPARE(held, lines);
    QCOMPARE((QList<double>{driver.box("fseRL")->value(), driver.box("fseXL")->value()}), load);
    const TWorkingValues &w = driver.window.WorkingValues();
    QCOMPARE((QList<double>{w.Z1, w.VF1, w.Z0, w.VF0}), lines);
    QCOMPARE((QList<double>{w.RL, w.XL}), load);
    QCOMPARE(driver.caption("Label2"), l2);
    QCOMPARE(driver.caption("Label4"), l1);
    QCOMPARE(driver.refusals.size(), refusals);
    for (const QString &text : std::as_const(driver.refusals))
        QCOMPARE(text, Refusal);
    QCOMPARE(driver.errors, errors);
}

void TestSynchronisation::velocityFactorRetypedUnchanged()
{
    TWindowDriver driver;
    TFloatSpinEdit *box = driver.box("fseVelocity1");
    QSignalSpy changes(box, &TFloatSpinEdit::valueChanged);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClicks(box, "5");
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(changes.size(), 0);
    QCOMPARE(driver.list("cbZ1")->currentIndex(), 1);

    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClicks(box, "6");
    QCOMPARE(changes.size(), 1);
    QCOMPARE(driver.list("cbZ1")->currentIndex(), 0);
    QCOMPARE(driver.caption("Label2"), "9.930m");
}

// The program's own changes to the boxes during a pick raise no further
// calculation: a refused pick is reported once.
void TestSynchronisation::oneRefusalPerPick()
{
    TWindowDriver driver(true);
    driver.run("pick cbZ1 20"); // Z1 = Z0 = 50 ohms
    QCOMPARE(driver.refusals.size(), 1);
    driver.run("pick cbZ0 2");  // still 50 ohms, another velocity factor
    QCOMPARE(driver.refusals.size(), 2);
    QCOMPARE(driver.caption("Label2"), "");
    driver.run("pick cbZ1 1");
    QCOMPARE(driver.refusals.size(), 2);
    QCOMPARE(driver.caption("Label2"), "9.799m");
    QVERIFY(driver.errors.isEmpty());
}

QTEST_MAIN(TestSynchronisation)
#include "tst_synchronisation.moc"
