// The feed line window as a user meets it, in the real program: opened each
// way, its inputs as defined, each way of knowing the feed line, the load at
// the feed point in the main window, the details, Copy design, the band
// design and the export, a new file with the feed line kept, the check box
// off and on, every refusal, and the texts.
//
// The files are written by the tests' own lossy line (tests/support/
// lossyoracle.h, from the textbook): an antenna of (50 + 20 (f - 28)) +
// j (40 (f - 28) - 10) ohms, 50 - j10 at 28 MHz, as an analyser at the far
// end of 20 m of RG-213 (8267) reads it from 27 to 29 MHz in 0.05 MHz steps,
// and the sweeps of that feed line with its far end open and shorted. The
// expected loads at the feed point are the antenna's own.
#include "tests/support/formfixtures.h"
#include "tests/support/lossyoracle.h"

#include "window/files/touchstonefile.h"
#include "window/forms/u_frmFeedLine.h"
#include "window/forms/u_frmMeasureCable.h"
#include "window/session/bandsession.h"
#include "window/session/designsession.h"
#include "window/text/numbertext.h"
#include "window/widgets/tsmithchart.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QClipboard>
#include <QRegularExpression>
#include <QMenu>
#include <QStandardItemModel>

namespace {

using Oracle::TLossyCable;

constexpr TLossyCable RG213{50, 0.66, 0.1675, 0.00226, 20};
constexpr TLossyCable RG58A{50, 0.66, 0.4532, 0.0089, 28.266};

Complex Dipole(double mhz)
{
    return {50 + 20 * (mhz - 28), 40 * (mhz - 28) - 10};
}

std::vector<double> Frequencies(double from, double to, double step)
{
    std::vector<double> mhz;
    const int count = int(std::lround((to - from) / step));
    for (int k = 0; k <= count; ++k)
        mhz.push_back(from + (to - from) * k / count);
    return mhz;
}

TMeasurement SweepOf(const std::vector<double> &mhz, const std::function<Complex(double)> &z)
{
    TMeasurement m;
    for (const double f : mhz)
        m.Points.push_back({f, Oracle::Reflection(z(f), 50)});
    return m;
}

// What the analyser reads through `cable` with `load` at the far end.
std::function<Complex(double)> Seen(const TLossyCable &cable, std::function<Complex(double)> load)
{
    return [cable, load](double f) { return Oracle::ThroughCable(load(f), cable, f); };
}

std::function<Complex(double)> Ended(const TLossyCable &cable, Oracle::TEnd end)
{
    return [cable, end](double f) { return Oracle::CableInput(cable, end, f); };
}

QString Ohms(double value)
{
    return QString::number(value, 'f', 1);
}

template <class Widget>
Widget *In(const QWidget *form, const char *name)
{
    return Child<Widget>(form, name);
}

// The details, opened from the drawing's menu whichever window is active.
TfrmDetails *DetailsOf(TWindowDriver &driver)
{
    if (!ChooseFromMenu(driver, QStringLiteral("Design details…")))
        return nullptr;
    TfrmDetails *details = Details(driver);
    return details && QTest::qWaitForWindowExposed(details) ? details : nullptr;
}

QString Status(const QWidget *form)
{
    return In<QLabel>(form, "lblFeedStatus")->text();
}

QString FeedPoint(const QWidget *form)
{
    return In<QLabel>(form, "lblFeedPoint")->text();
}

// Types into a box of the window as a user does, ending with Return.
void Type(QWidget *form, const char *box, const QString &text)
{
    auto *spin = In<TFloatSpinEdit>(form, box);
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Return);
}

// Picks an entry of one of the window's lists as a user's click does.
void Pick(QWidget *form, const char *list, int entry)
{
    auto *combo = In<QComboBox>(form, list);
    combo->setCurrentIndex(entry);
    emit combo->activated(entry);
}

} // namespace

class TestFrmFeedLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { QLocale::setDefault(QLocale::c()); }

    void openedEachWay_data();
    void openedEachWay();
    void closedWithTheMainWindow();
    void inputsAsDefined_data();
    void inputsAsDefined();
    void listsAndEveryControlNamed();
    void needsAMeasuredLoad();
    void eachMethod_data();
    void eachMethod();
    void editingABoxTurnsTheListToUserDefined();
    void offAndOn();
    void aNewFileKeepsTheFeedLine();
    void sweepsRefused_data();
    void sweepsRefused();
    void linesItSays_data();
    void linesItSays();
    void givesBackPower();
    void cannotTell();
    void followedEverywhere();
    void exportReadsBack();

private:
    // The main window with the antenna opened and the feed line window open.
    TfrmFeedLine *Open(TMeasuredLoadFixture &f, const char *file = "antenna.s1p");
    // Steps such as "on", "off", "method 2", "cable 32" (a catalogue row),
    // "length 20", "tol fseTolVF 0", "open open.s1p", "short short.s1p".
    void Run(TfrmFeedLine *form, TMeasuredLoadFixture &f, const QStringList &steps);
    QString file(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
    void write(const char *name, const QByteArray &text);

    QTemporaryDir folder;
};

void TestFrmFeedLine::write(const char *name, const QByteArray &text)
{
    QFile out(file(name));
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(text), text.size());
}

void TestFrmFeedLine::initTestCase()
{
    QuietPlatformNotices();
    QVERIFY(folder.isValid());
    const std::vector<double> band = Frequencies(27, 29, 0.05);
    write("antenna.s1p", TouchstoneText(SweepOf(band, Seen(RG213, Dipole))));
    write("antenna2.s1p", TouchstoneText(SweepOf(band, Seen(RG213, [](double) { return Complex(30, 5); }))));
    write("open.s1p", TouchstoneText(SweepOf(band, Ended(RG213, Oracle::TEnd::Open))));
    write("short.s1p", TouchstoneText(SweepOf(band, Ended(RG213, Oracle::TEnd::Short))));
    write("short-to-28.5.s1p",
          TouchstoneText(SweepOf(Frequencies(27, 28.5, 0.05), Ended(RG213, Oracle::TEnd::Short))));
    write("short-1MHz.s1p", TouchstoneText(SweepOf(Frequencies(27, 29, 1), Ended(RG213, Oracle::TEnd::Short))));
    write("bad.s1p", "# MHz S RI R 50\n27.0 0.5 x\n");
    write("two.s2p", "# MHz S RI R 50\n27.0 0 0 0 0 0 0 0 0\n");
    write("nan.s1p", "# MHz S RI R 50\n27.0 nan 0\n28.0 0 0\n");
    // 5 ohms behind 28.266 m of RG-58A (8259), 1.2 dB at 7 MHz.
    write("low.s1p", TouchstoneText(SweepOf(Frequencies(6.9, 7.1, 0.1), Seen(RG58A, [](double) { return Complex(5, 0); }))));
    // A piece of RG-213 for Measure cable, 10 m and 1 m, from 1 to 30 MHz.
    for (const double metres : {10.0, 1.0}) {
        TLossyCable piece = RG213;
        piece.Metres = metres;
        const QByteArray tag = metres > 5 ? "10m" : "1m";
        write("piece-open-" + tag + ".s1p",
              TouchstoneText(SweepOf(Frequencies(1, 30, 0.1), Ended(piece, Oracle::TEnd::Open))));
        write("piece-short-" + tag + ".s1p",
              TouchstoneText(SweepOf(Frequencies(1, 30, 0.1), Ended(piece, Oracle::TEnd::Short))));
    }
}

TfrmFeedLine *TestFrmFeedLine::Open(TMeasuredLoadFixture &f, const char *name)
{
    f.driver.window.OpenMeasuredLoad(file(name));
    if (!f.driver.window.HasMeasuredLoad())
        return nullptr;
    f.driver.box("fseRL")->setFocus();
    QTest::keyClick(f.driver.box("fseRL"), Qt::Key_L, Qt::ControlModifier);
    auto *form = f.driver.window.findChild<TfrmFeedLine *>(QStringLiteral("frmFeedLine"));
    if (form && !QTest::qWaitForWindowExposed(form))
        return nullptr;
    return form;
}

void TestFrmFeedLine::Run(TfrmFeedLine *form, TMeasuredLoadFixture &f, const QStringList &steps)
{
    for (const QString &step : steps) {
        const QStringList word = step.split(u' ');
        if (step == u"on" || step == u"off") {
            if (In<QCheckBox>(form, "chkFeedLine")->isChecked() != (step == u"on"))
                In<QCheckBox>(form, "chkFeedLine")->click();
        } else if (word[0] == u"method") {
            Pick(form, "cbFeedMethod", word[1].toInt());
        } else if (word[0] == u"cable") {
            const int row = word[1].toInt();
            Pick(form, "cbFeedCable", row > 0 ? row - 1 : CoaxCount - 1);
        } else if (word[0] == u"length") {
            Type(form, "fseFeedLength", word[1]);
        } else if (word[0] == u"tol" || word[0] == u"box") {
            Type(form, qPrintable(word[1]), word[2]);
        } else if (word[0] == u"open" || word[0] == u"short") {
            f.driver.asker->fileToOpen = file(qPrintable(word[1]));
            QTest::mouseClick(In<QPushButton>(form, word[0] == u"open" ? "btnFeedOpen" : "btnFeedShort"),
                              Qt::LeftButton);
        } else {
            qFatal("unknown step %s", qPrintable(step));
        }
    }
    // The ranges come after the feed point.
    QTRY_VERIFY(!FeedPoint(form).contains(QStringLiteral("working out")));
}

void TestFrmFeedLine::openedEachWay_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("the drawing's menu") << "menu";
    QTest::newRow("Ctrl+L in the main window") << "main";
    QTest::newRow("Ctrl+L in the details") << "details";
    QTest::newRow("the details' button") << "button";
}

// Each way opens the one window, not modal, beside the main window; Ctrl+L
// with it open raises it unchanged.
void TestFrmFeedLine::openedEachWay()
{
    QFETCH(QString, way);

    TMeasuredLoadFixture f;
    if (way == u"menu") {
        QVERIFY(ChooseFromMenu(f.driver, QStringLiteral("Feed line…")));
    } else if (way == u"main") {
        f.driver.box("fseXL")->setFocus();
        QTest::keyClick(f.driver.box("fseXL"), Qt::Key_L, Qt::ControlModifier);
    } else {
        TfrmDetails *details = DetailsOf(f.driver);
        QVERIFY(details);
        auto *button = Child<QPushButton>(details, "btnFeedLine");
        QVERIFY(button->toolTip().endsWith(u"(Ctrl+L)"));
        if (way == u"button") {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            details->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(details));
            QTest::keyClick(details, Qt::Key_L, Qt::ControlModifier);
        }
    }
    auto *form = f.driver.window.findChild<TfrmFeedLine *>(QStringLiteral("frmFeedLine"));
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(form->isWindow() && !form->isModal());
    QCOMPARE(form->windowTitle(), "Feed line");

    Type(form, "fseFeedLength", "12.5");
    f.driver.box("fseRL")->setFocus();
    QTest::keyClick(f.driver.box("fseRL"), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(f.driver.window.findChildren<TfrmFeedLine *>().size(), 1);
    QVERIFY(form->isVisible());
    QCOMPARE(In<TFloatSpinEdit>(form, "fseFeedLength")->text(), "12.500");
    QVERIFY(f.driver.errors.isEmpty());
}

void TestFrmFeedLine::closedWithTheMainWindow()
{
    TMeasuredLoadFixture f;
    TfrmFeedLine *form = Open(f);
    QVERIFY(form);
    // Closing it alone leaves the program running.
    In<QPushButton>(form, "btnClose")->click();
    QVERIFY(!form->isVisible());
    QVERIFY(f.driver.window.isVisible());
    QVERIFY(ChooseFromMenu(f.driver, QStringLiteral("Feed line…")));
    QVERIFY(form->isVisible());
    f.driver.window.close();
    QVERIFY(!form->isVisible());
}

// The boxes: their ranges, decimals and start-up values; the check box off.
void TestFrmFeedLine::inputsAsDefined_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    QTest::newRow("impedance") << "fseFeedZ" << 1.0 << 1000.0 << 1 << "50.0";
    QTest::newRow("velocity factor") << "fseFeedVF" << 0.1 << 1.0 << 3 << "0.660";
    QTest::newRow("k1") << "fseFeedK1" << 0.0 << 10.0 << 4 << "0.4532";
    QTest::newRow("k2") << "fseFeedK2" << 0.0 << 10.0 << 5 << "0.00890";
    QTest::newRow("length") << "fseFeedLength" << 0.0 << 500.0 << 3 << "0.000";
    QTest::newRow("length tolerance") << "fseTolLength" << 0.0 << 100.0 << 1 << "2.0";
    QTest::newRow("velocity factor tolerance") << "fseTolVF" << 0.0 << 10.0 << 1 << "1.0";
    QTest::newRow("loss tolerance") << "fseTolLoss" << 0.0 << 50.0 << 0 << "10";
    QTest::newRow("impedance tolerance") << "fseTolZ" << 0.0 << 10.0 << 1 << "2.0";
}

void TestFrmFeedLine::inputsAsDefined()
{
    QFETCH(QString, box);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, decimals);
    QFETCH(QString, text);

    TMeasuredLoadFixture f;
    QVERIFY(ChooseFromMenu(f.driver, QStringLiteral("Feed line…")));
    auto *form = f.driver.window.findChild<TfrmFeedLine *>(QStringLiteral("frmFeedLine"));
    QVERIFY(form);
    const auto *spin = In<TFloatSpinEdit>(form, qPrintable(box));
    QCOMPARE(spin->minimum(), minimum);
    QCOMPARE(spin->maximum(), maximum);
    QCOMPARE(spin->decimals(), decimals);
    // The cable list starts on the main window's Z0 cable, RG-58A (8259).
    QCOMPARE(spin->text(), text);
    QVERIFY(spin->toolTip().contains(QStringLiteral("%1 to %2").arg(Shortest(minimum, QLocale::c()),
                                                                     Shortest(maximum, QLocale::c()))));
    QVERIFY(!In<QCheckBox>(form, "chkFeedLine")->isChecked());
    QCOMPARE(In<QCheckBox>(form, "chkFeedLine")->text(), "The load was measured through a feed line");
    QCOMPARE(In<QPushButton>(form, "btnExportFeedPoint")->text(), "Export feed-point load…");
}

// The lists' entries, in the catalogue's order with "User defined" last, and
// a name and a tooltip for every control.
void TestFrmFeedLine::listsAndEveryControlNamed()
{
    TMeasuredLoadFixture f;
    QVERIFY(ChooseFromMenu(f.driver, QStringLiteral("Feed line…")));
    auto *form = f.driver.window.findChild<TfrmFeedLine *>(QStringLiteral("frmFeedLine"));
    QVERIFY(form);
    const auto *methods = In<QComboBox>(form, "cbFeedMethod");
    QCOMPARE(methods->count(), 3);
    QCOMPARE(methods->itemText(0), "A cable of the catalogue");
    QCOMPARE(methods->itemText(1), "The cable measured in Measure cable");
    QCOMPARE(methods->itemText(2), "This feed line's own sweeps, far end open and shorted");
    QCOMPARE(methods->currentIndex(), 0);
    const auto *cables = In<QComboBox>(form, "cbFeedCable");
    QCOMPARE(cables->count(), 45);
    for (int entry = 0; entry + 1 < cables->count(); ++entry)
        QCOMPARE(cables->itemText(entry), QString::fromUtf8(CoaxTable[std::size_t(entry + 1)].Name));
    QCOMPARE(cables->itemText(44), "User defined");
    // The measured cable's entry waits for a cable, and says why.
    const auto *entries = qobject_cast<QStandardItemModel *>(methods->model());
    QVERIFY(entries && !entries->item(1)->isEnabled());
    QVERIFY(entries->item(1)->toolTip().contains(u"Measure cable"));

    QStringList unnamed;
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
                             || qobject_cast<QComboBox *>(widget)
                             || (qobject_cast<QLabel *>(widget) && !qobject_cast<QLabel *>(widget)->buddy()
                                 && !widget->objectName().endsWith(u"Caption"));
        if (!control || widget->objectName().isEmpty() || widget->objectName().startsWith(u"qt_"))
            continue;
        if (widget->accessibleName().isEmpty() || widget->toolTip().isEmpty())
            unnamed << widget->objectName();
    }
    QCOMPARE(unnamed, QStringList());
    QCOMPARE(In<QLabel>(form, "lblFeedLength")->buddy(), In<QWidget>(form, "fseFeedLength"));
}

// The check box waits for a measured load, and a line says so; typing a
// load ends the measurement, and the feed line waits again.
void TestFrmFeedLine::needsAMeasuredLoad()
{
    TMeasuredLoadFixture f;
    QVERIFY(ChooseFromMenu(f.driver, QStringLiteral("Feed line…")));
    auto *form = f.driver.window.findChild<TfrmFeedLine *>(QStringLiteral("frmFeedLine"));
    QVERIFY(form);
    auto *check = In<QCheckBox>(form, "chkFeedLine");
    const QString needed = QStringLiteral("A measured load is needed");
    QVERIFY(!check->isEnabled());
    QVERIFY(Status(form).startsWith(needed));

    f.driver.window.OpenMeasuredLoad(file("antenna.s1p"));
    QVERIFY(check->isEnabled());
    QVERIFY(!Status(form).contains(needed));
    Run(form, f, {"on", "cable 32", "length 20"});
    QCOMPARE(f.boxes(), (QStringList{"28.000", "50.0", "-10.0"}));

    f.driver.type("fseRL", "75");
    QVERIFY(!f.driver.window.HasMeasuredLoad());
    QVERIFY(!check->isEnabled());
    QVERIFY(check->isChecked());
    QVERIFY(Status(form).startsWith(needed));
    QCOMPARE(FeedPoint(form), QString());
    QCOMPARE(f.boxes(), (QStringList{"28.000", "75.0", "-10.0"}));
}

// Each way of knowing the feed line gives the antenna back in the main
// window, and every text names what was taken out.
void TestFrmFeedLine::eachMethod_data()
{
    QTest::addColumn<QStringList>("measure"); // Measure cable: length, and the sweeps' tag
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<double>("tolerance"); // of RL and XL, ohms
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("note");

    const QString rg213 = QStringLiteral("measured through 20.000 m of RG-213 (8267), taken out");
    QTest::newRow("a cable of the catalogue") << QStringList{} << QStringList{"on", "cable 32", "length 20"}
                                              << 0.0 << rg213 << "";
    // The cable's values as Measure cable fits them from a 10 m piece.
    QTest::newRow("the cable measured in Measure cable")
        << QStringList{"10", "10m"} << QStringList{"on", "method 1", "length 20"} << 0.3
        << "measured through 20.000 m of the cable measured in Measure cable, taken out" << "";
    // 1 m loses too little to measure: the nominal RG-213's figure.
    QTest::newRow("a cable measured too short for its loss")
        << QStringList{"1", "1m"} << QStringList{"on", "method 1", "length 20"} << 0.3
        << "measured through 20.000 m of the cable measured in Measure cable, taken out"
        << "The measured cable was too short for its loss: it takes the loss figure of RG-213 (8267), its nominal "
           "cable.";
    QTest::newRow("the feed line's own sweeps")
        << QStringList{} << QStringList{"on", "method 2", "open open.s1p", "short short.s1p"} << 0.0
        << "measured through the feed line's own open and short sweeps, taken out" << "";
}

void TestFrmFeedLine::eachMethod()
{
    QFETCH(QStringList, measure);
    QFETCH(QStringList, steps);
    QFETCH(double, tolerance);
    QFETCH(QString, named);
    QFETCH(QString, note);

    TMeasuredLoadFixture f;
    if (!measure.isEmpty()) {
        QVERIFY(ChooseFromMenu(f.driver, QStringLiteral("Measure cable…")));
        auto *cable = f.driver.window.findChild<TfrmMeasureCable *>(QStringLiteral("frmMeasureCable"));
        QVERIFY(cable);
        Child<QComboBox>(cable, "cbNominal")->setCurrentIndex(32);
        Type(cable, "fseCableLength", measure[0]);
        for (const char *end : {"open", "short"}) {
            f.driver.asker->fileToOpen = file(qPrintable(QStringLiteral("piece-%1-%2.s1p").arg(end, measure[1])));
            QTest::mouseClick(Child<QPushButton>(cable, end == std::string("open") ? "btnOpenSweep" : "btnShortSweep"),
                              Qt::LeftButton);
        }
        QVERIFY(Child<QPushButton>(cable, "btnUseZ0")->isEnabled());
    }
    TfrmFeedLine *form = Open(f);
    QVERIFY(form);
    const QString asTaken = f.boxes().join(u' ');
    Run(form, f, steps);

    const Complex antenna = Dipole(28);
    const TWorkingValues w = f.driver.window.WorkingValues();
    QVERIFY2(std::abs(w.RL - antenna.real()) <= tolerance && std::abs(w.XL - antenna.imag()) <= tolerance,
             qPrintable(f.boxes().join(u' ') + QStringLiteral(" as taken ") + asTaken));
    QVERIFY(f.driver.refusals.isEmpty());
    QVERIFY2(FeedPoint(form).startsWith(QStringLiteral("At 28.000 MHz the feed point is %1 - j%2 Ω")
                                            .arg(Ohms(w.RL), Ohms(-w.XL))),
             qPrintable(FeedPoint(form)));
    QVERIFY(Status(form).contains(note));
    QVERIFY2(f.driver.box("fseRL")->toolTip().endsWith(QStringLiteral("Measured load: antenna.s1p, ") + named),
             qPrintable(f.driver.box("fseRL")->toolTip()));
    QVERIFY(f.driver.box("fseXL")->toolTip().endsWith(named));
    TfrmDetails *details = DetailsOf(f.driver);
    QVERIFY(details);
    QVERIFY(Child<QLabel>(details, "lblInputs")->text().contains(named + QStringLiteral(", antenna.s1p (41 points")));
    QVERIFY(f.driver.errors.isEmpty());
}

// A catalogue cable fills the boxes; editing one of them turns the list to
// "User defined", and a cable with no loss figure fills 0 and 0.
void TestFrmFeedLine::editingABoxTurnsTheListToUserDefined()
{
    TMeasuredLoadFixture f;
    TfrmFeedLine *form = Open(f);
    QVERIFY(form);
    Run(form, f, {"on", "cable 32", "length 20"});
    QCOMPARE(In<TFloatSpinEdit>(form, "fseFeedK1")->text(), "0.1675");
    QCOMPARE(In<TFloatSpinEdit>(form, "fseFeedK2")->text(), "0.00226");
    Run(form, f, {"box fseFeedVF 0.653"});
    QCOMPARE(In<QComboBox>(form, "cbFeedCable")->currentText(), "User defined");
    // A velocity factor 1 % off moves the reactance by some 8 ohms.
    TLossyCable slower = RG213;
    slower.VelocityFactor = 0.653;
    const Complex seen = Oracle::ThroughCable(Dipole(28), RG213, 28);
    const Complex far = Oracle::FarEndOfCable(seen, slower, 28);
    QCOMPARE(f.boxes().mid(1), (QStringList{Ohms(far.real()), Ohms(far.imag())}));
    QVERIFY(f.driver.box("fseRL")->toolTip().endsWith(u"measured through 20.000 m of user-defined cable, taken out"));

    Run(form, f, {"cable 31"}); // RG-133A
    QCOMPARE(In<TFloatSpinEdit>(form, "fseFeedK1")->text(), "0.0000");
    QCOMPARE(In<TFloatSpinEdit>(form, "fseFeedK2")->text(), "0.00000");
    QVERIFY(Status(form).contains(u"RG-133A has no loss figure: the feed line is taken as lossless."));
}

// Off gives back the measurement as taken; on again, the feed point.
void TestFrmFeedLine::offAndOn()
{
    TMeasuredLoadFixture f;
    TfrmFeedLine *form = Open(f);
    QVERIFY(form);
    const Complex seen = Oracle::ThroughCable(Dipole(28), RG213, 28);
    const QStringList asTaken{"28.000", Ohms(seen.real()), Ohms(seen.imag())};
    QCOMPARE(f.boxes(), asTaken);
    Run(form, f, {"cable 32", "length 20"});
    QCOMPARE(f.boxes(), asTaken);
    QCOMPARE(FeedPoint(form), QString());
    QVERIFY(!In<QPushButton>(form, "btnExportFeedPoint")->isEnabled());
    Run(form, f, {"on"});
    QCOMPARE(f.boxes(), (QStringList{"28.000", "50.0", "-10.0"}));
    QVERIFY(In<QPushButton>(form, "btnExportFeedPoint")->isEnabled());
    Run(form, f, {"off"});
    QCOMPARE(f.boxes(), asTaken);
    QVERIFY(f.driver.box("fseRL")->toolTip().endsWith(u"Measured load: antenna.s1p"));
    Run(form, f, {"on"});
    QCOMPARE(f.boxes(), (QStringList{"28.000", "50.0", "-10.0"}));
}

// Another measured load from the same shack keeps the feed line as it is.
void TestFrmFeedLine::aNewFileKeepsTheFeedLine()
{
    TMeasuredLoadFixture f;
    TfrmFeedLine *form = Open(f);
    QVERIFY(form);
    Run(form, f, {"on", "cable 32", "length 20"});
    f.driver.window.OpenMeasuredLoad(file("antenna2.s1p"));
    QTRY_VERIFY(!FeedPoint(form).contains(QStringLiteral("working out")));
    QCOMPARE(f.boxes(), (QStringList{"28.000", "30.0", "5.0"}));
    QVERIFY(In<QCheckBox>(form, "chkFeedLine")->isChecked());
    QVERIFY(Status(form).contains(
        QStringLiteral("The feed line, as it is, is applied to the new measurement, antenna2.s1p.")));
    QVERIFY(FeedPoint(form).startsWith(QStringLiteral("At 28.000 MHz the feed point is 30.0 + j5.0 Ω (R ")));
    // Until the feed line itself changes.
    Run(form, f, {"tol fseTolZ 1"});
    QVERIFY(!Status(form).contains(QStringLiteral("applied to the new measurement")));
}

// A sweep the reader refuses is said with the reader's message, naming the
// file, and nothing changes; sweeps that do not serve the span in use leave
// the measurement as taken, with one line saying why.
void TestFrmFeedLine::sweepsRefused_data()
{
    QTest::addColumn<QString>("shortFile");
    QTest::addColumn<QString>("message"); // the reader's, or none
    QTest::addColumn<QString>("status");

    QTest::newRow("not a Touchstone file") << "bad.s1p" << "bad.s1p" << "";
    QTest::newRow("a two-port") << "two.s2p" << "two.s2p" << "";
    QTest::newRow("not finite") << "nan.s1p" << "nan.s1p" << "";
    QTest::newRow("ending at 28.5 MHz")
        << "short-to-28.5.s1p" << ""
        << "The short sweep does not cover 28.550 to 29.000 MHz of the measurement in use: the feed line is not taken "
           "out, and the measurement as taken stays the load.";
    // 20 m of RG-213 turns 73 degrees from one MHz to the next.
    QTest::newRow("points 1 MHz apart")
        << "short-1MHz.s1p" << ""
        << "The short sweep's points lie more than 45° apart in phase around 27.050 to 27.950 MHz: it cannot be read "
           "between them, the feed line is not taken out, and the measurement as taken stays the load.";
}

void TestFrmFeedLine::sweepsRefused()
{
    QFETCH(QString, shortFile);
    QFETCH(QString, message);
    QFETCH(QString, status);

    TMeasuredLoadFixture f;
    TfrmFeedLine *form = Open(f);
    QVERIFY(form);
    const QStringList asTaken = f.boxes();
    Run(form, f, {"on", "method 2", "open open.s1p"});
    QVERIFY(Status(form).contains(QStringLiteral("Still needed: the feed line's sweep with its far end shorted; "
                                                 "until then the measurement as taken stays the load.")));
    Run(form, f, {"short " + shortFile});
    QCOMPARE(f.boxes(), asTaken);
    QCOMPARE(FeedPoint(form), QString());
    if (!message.isEmpty()) {
        QCOMPARE(f.driver.asker->messages.size(), 1);
        QVERIFY2(f.driver.asker->messages[0].contains(message), qPrintable(f.driver.asker->messages[0]));
        QCOMPARE(In<QLabel>(form, "lblFeedShort")->text(), "no short-end sweep");
        return;
    }
    QVERIFY(f.driver.asker->messages.isEmpty());
    QVERIFY2(Status(form).contains(status), qPrintable(Status(form)));
    TfrmDetails *details = DetailsOf(f.driver);
    QVERIFY(details);
    QCOMPARE(Child<QLabel>(details, "lblFeedLine")->text(), status);
}

// The lines the window says of the feed line, and what is missing.
void TestFrmFeedLine::linesItSays_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("line");

    QTest::newRow("no length") << QStringList{"on", "cable 32"}
                               << "Still needed: the feed line's length; until then the measurement as taken stays "
                                  "the load.";
    QTest::newRow("no sweeps") << QStringList{"on", "method 2"}
                               << "Still needed: the feed line's sweep with its far end open and the feed line's "
                                  "sweep with its far end shorted; until then the measurement as taken stays the load.";
    QTest::newRow("a 75-ohm feed line")
        << QStringList{"on", "cable 24", "length 20"}
        << "The feed line is 75 Ω and the Z0 line 50 Ω: the match will be fed through a line of another impedance.";
    QTest::newRow("1 % off the Z0 line's impedance") << QStringList{"on", "cable 0", "box fseFeedZ 50.5", "length 20"}
                                                      << "";
}

void TestFrmFeedLine::linesItSays()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, line);

    TMeasuredLoadFixture f;
    TfrmFeedLine *form = Open(f);
    QVERIFY(form);
    Run(form, f, steps);
    if (line.isEmpty())
        QVERIFY2(!Status(form).contains(u"another impedance"), qPrintable(Status(form)));
    else
        QVERIFY2(Status(form).split(u'\n').contains(line), qPrintable(Status(form)));
}

// 60 m of RG-58A (8259) takes out more loss than the antenna's sweep shows at
// its low end: there the far end would give back power (as the oracle finds
// it), those frequencies are named and refused where the design uses them.
void TestFrmFeedLine::givesBackPower()
{
    TLossyCable wrong = RG58A;
    wrong.Metres = 60;
    QStringList runs;
    double runFrom = 0, runTo = 0;
    bool inRun = false;
    const auto close = [&] {
        if (inRun)
            runs << (runFrom == runTo ? QStringLiteral("%1 MHz").arg(runFrom, 0, 'f', 3)
                                      : QStringLiteral("%1 to %2 MHz").arg(runFrom, 0, 'f', 3).arg(runTo, 0, 'f', 3));
        inRun = false;
    };
    for (const double mhz : Frequencies(27, 29, 0.05)) {
        const Complex far = Oracle::FarEndOfCable(Oracle::ThroughCable(Dipole(mhz), RG213, mhz), wrong, mhz);
        if (far.real() < 0) {
            runTo = mhz;
            if (!inRun)
                runFrom = mhz;
            inRun = true;
        } else {
            close();
        }
    }
    close();
    QCOMPARE(runs.size(), 1);

    TMeasuredLoadFixture f;
    TfrmFeedLine *form = Open(f);
    QVERIFY(form);
    Run(form, f, {"on", "cable 20", "length 60"});
    const QString expected = QStringLiteral("The feed line's values do not fit this measurement: at %1 the load would "
                                            "give back power; check the length and the velocity factor.")
                                 .arg(runs[0]);
    QVERIFY2(Status(form).split(u'\n').contains(expected), qPrintable(Status(form)));
    QVERIFY(f.driver.refusals.isEmpty());
    f.driver.type("fseFreq", "27.2");
    QVERIFY(!f.driver.refusals.isEmpty());
    QVERIFY2(f.driver.refusals.last().startsWith(u"The measured load at 27.200 MHz, -"),
             qPrintable(f.driver.refusals.last()));
    QCOMPARE(f.driver.caption("Label2"), QString());
    QVERIFY(!FeedPoint(form).contains(u"nan"));
}

// 5 ohms (SWR 10) behind 28.266 m of RG-58A (8259), 1.2 dB at 7 MHz, with
// its loss known to 17 %: the measurement cannot tell R to better than
// about ±22 %; the spread the line names is the oracle's, the largest share
// of R that the loss's ends move it by.
void TestFrmFeedLine::cannotTell()
{
    double spread = 0;
    for (const double mhz : Frequencies(6.9, 7.1, 0.1))
        for (const double scale : {0.83, 1.17}) {
            TLossyCable assumed = RG58A;
            assumed.K1 *= scale;
            assumed.K2 *= scale;
            const Complex seen = Oracle::ThroughCable(Complex(5, 0), RG58A, mhz);
            spread = std::max(spread, std::abs(Oracle::FarEndOfCable(seen, assumed, mhz).real() - 5) / 5);
        }
    QVERIFY(spread > 0.2);

    TMeasuredLoadFixture f;
    TfrmFeedLine *form = Open(f, "low.s1p");
    QVERIFY(form);
    Run(form, f, {"on", "cable 20", "length 28.266", "tol fseTolLength 0", "tol fseTolVF 0", "tol fseTolLoss 17",
                  "tol fseTolZ 0"});
    const QString expected = QStringLiteral("From 6.900 to 7.100 MHz the measurement through this feed line cannot "
                                            "tell the load to better than ±%1 %: its loss and the load's mismatch "
                                            "swamp it.")
                                 .arg(std::lround(100 * spread));
    QVERIFY2(Status(form).split(u'\n').contains(expected), qPrintable(Status(form)));
    // 5 ohms lies below the RL box's 10: refused, with its numbers.
    QVERIFY(!f.driver.refusals.isEmpty());
    QVERIFY2(f.driver.refusals.last().startsWith(u"The measured load at 7.000 MHz, 5.0 "),
             qPrintable(f.driver.refusals.last()));
    TfrmDetails *details = DetailsOf(f.driver);
    QVERIFY(details);
    QCOMPARE(Child<QLabel>(details, "lblFeedLine")->text(), expected);
    QVERIFY(Child<QLabel>(details, "lblFeedLine")->isVisible());

    // Known to 1 %, it can.
    Run(form, f, {"tol fseTolLoss 1"});
    QVERIFY(!Status(form).contains(u"cannot tell"));
    QVERIFY(!Child<QLabel>(details, "lblFeedLine")->isVisible());
}

// Everything follows the feed point: the details' chart with the measurement
// as taken beside it and the range as a band, Copy design, and the band
// design.
void TestFrmFeedLine::followedEverywhere()
{
    TMeasuredLoadFixture f;
    TfrmFeedLine *form = Open(f);
    QVERIFY(form);
    TfrmDetails *details = DetailsOf(f.driver);
    QVERIFY(details);
    Run(form, f, {"on", "cable 32", "length 20"});

    const TSmithScene &scene = Child<TSmithChart>(details, "smithChart")->Scene();
    QCOMPARE(scene.LoadCurve.size(), std::size_t(41));
    QCOMPARE(scene.MeasuredCurve.size(), scene.LoadCurve.size());
    QTRY_COMPARE(Child<TSmithChart>(details, "smithChart")->Scene().LoadRanges.size(), scene.LoadCurve.size());
    const std::vector<double> band = Frequencies(27, 29, 0.05);
    for (std::size_t k = 0; k < band.size(); ++k) {
        const Complex asTaken = Oracle::Reflection(Oracle::ThroughCable(Dipole(band[k]), RG213, band[k]), 50);
        const Complex load = Oracle::Reflection(Dipole(band[k]), 50);
        QVERIFY(std::abs(Child<TSmithChart>(details, "smithChart")->Scene().MeasuredCurve[k] - asTaken) < 1e-9);
        QVERIFY(std::abs(Child<TSmithChart>(details, "smithChart")->Scene().LoadCurve[k] - load) < 1e-9);
    }
    QVERIFY(Child<QLabel>(details, "lblLossless")->text().endsWith(
        u"and the load measured through 20.000 m of RG-213 (8267), taken out. On the chart the measurement as "
        u"taken is dashed, and the band around the load is the range the feed line leaves."));

    QApplication::clipboard()->clear();
    QTest::keyClick(details, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString copied = QApplication::clipboard()->text();
    QVERIFY2(copied.contains(u"Load: 50.0 - j10.0 Ω, measured through 20.000 m of RG-213 (8267), taken out, "
                             u"antenna.s1p (41 points, 27.000 to 29.000 MHz)"),
             qPrintable(copied));
    const QRegularExpression swrLine(QStringLiteral(
        "SWR for lossy lines from [0-9.]+ to [0-9.]+ MHz, the load measured through 20\\.000 m of RG-213 "
        "\\(8267\\), taken out\\."));
    QVERIFY2(copied.contains(swrLine), qPrintable(copied));

    // The matched input exported from the details says the same.
    const QString matched = f.folder.filePath(QStringLiteral("matched.s1p"));
    f.driver.asker->fileToSave = matched;
    Child<QPushButton>(details, "btnExport")->menu()->actions().at(0)->trigger();
    QFile exported(matched);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QVERIFY(exported.readAll().contains(
        "; load measured through 20.000 m of RG-213 (8267), taken out, antenna.s1p\n"));

    TBandSession *band2 = f.driver.window.BandSession();
    f.driver.box("fseRL")->setFocus();
    QTest::keyClick(f.driver.box("fseRL"), Qt::Key_B, Qt::ControlModifier);
    QTRY_VERIFY(band2->HasBand() || band2->BandLoad().Problem != TBandLoadProblem::None);
    QCOMPARE(band2->Inputs().Measurement, f.driver.window.Session()->FeedLine()->Load);
    auto *bandWindow = f.driver.window.findChild<QWidget *>(QStringLiteral("frmBandDesign"));
    QVERIFY(bandWindow);
    QTRY_VERIFY(Child<QLabel>(bandWindow, "lblLoad")->text().startsWith(
        u"The load is measured through 20.000 m of RG-213 (8267), taken out, antenna.s1p"));
    QCOMPARE(f.driver.window.Session()->Outcome().Inputs.BandInUse.has_value(), true);
    QVERIFY(f.driver.errors.isEmpty());
}

// The load at the feed point exported through the project's save path and
// read back by its reader: the antenna at every measured frequency.
void TestFrmFeedLine::exportReadsBack()
{
    TMeasuredLoadFixture f;
    TfrmFeedLine *form = Open(f);
    QVERIFY(form);
    Run(form, f, {"on", "cable 32", "length 20"});
    const QString path = f.folder.filePath(QStringLiteral("feed-point.s1p"));
    f.driver.asker->fileToSave = path;
    QTest::mouseClick(In<QPushButton>(form, "btnExportFeedPoint"), Qt::LeftButton);
    QVERIFY(f.driver.asker->warnings.isEmpty());
    QCOMPARE(f.driver.asker->saveSuggestions, QStringList{"antenna-feed-point.s1p"});

    const TMeasurement back = OpenMeasurement(path);
    QCOMPARE(back.ReferenceOhms, 50.0);
    const std::vector<double> band = Frequencies(27, 29, 0.05);
    QCOMPARE(back.Points.size(), band.size());
    for (std::size_t k = 0; k < band.size(); ++k) {
        QVERIFY(std::abs(back.Points[k].MHz - band[k]) < 1e-9);
        const Complex load = Oracle::Impedance(back.Points[k].Gamma, 50);
        QVERIFY2(std::abs(load - Dipole(band[k])) < 1e-9 * std::abs(Dipole(band[k])), qPrintable(QString::number(k)));
    }
    QFile text(path);
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QByteArray written = text.readAll();
    QVERIFY(written.contains("! Load at the feed point\n"));
    QVERIFY(written.contains("! Measured: antenna.s1p, through 20.000 m of RG-213 (8267), taken out\n"));
    QVERIFY(written.contains("# MHz S RI R 50\n"));

    // A failed write says so and leaves no file.
    const QString blocked = f.write(QStringLiteral("plain"), "x") + QStringLiteral("/feed-point.s1p");
    f.driver.asker->fileToSave = blocked;
    QTest::mouseClick(In<QPushButton>(form, "btnExportFeedPoint"), Qt::LeftButton);
    QCOMPARE(f.driver.asker->warnings.size(), 1);
    QVERIFY(!QFileInfo::exists(blocked));
}

QTEST_MAIN(TestFrmFeedLine)
#include "tst_frmFeedLine.moc"
