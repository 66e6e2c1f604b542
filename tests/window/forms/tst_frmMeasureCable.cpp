// The Measure cable window as a user meets it: sweeps chosen from files, the
// cable's figures in the table, the measurements it refuses, every input
// followed, and a Use button giving a line of the real program the cable.
//
// The sweeps are written by the tests' own lossy line (tests/support/
// lossyoracle.h, from the textbook) as Touchstone files: 20 m of a 75-ohm
// cable of velocity factor 0.84 and matched loss 0.13 sqrt(f) dB/100 ft, from
// 1 to 30 MHz in 0.1 MHz steps, with noise of 0.002 in each part of Gamma, as
// an analyser against 50 ohms reads it at the near end. Expected values are
// the oracle's own figures, within the calculation's tolerances (impedance
// 0.3 %, velocity factor 0.5 %, k1 3 %), or worked by hand where a row says so.
#include "tests/support/formfixtures.h"
#include "tests/support/lossyoracle.h"

#include "window/forms/u_frmMeasureCable.h"
#include "window/session/designsession.h"
#include "window/text/linetext.h"
#include "window/widgets/tseriesplot.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QDir>

namespace {

using Oracle::TEnd;
using Oracle::TLossyCable;

const TLossyCable Cable{.Ohms = 75, .VelocityFactor = 0.84, .K1 = 0.13, .K2 = 0, .Metres = 20};

Oracle::TSweepPlan Plan(TEnd end, double stepMHz = 0.1)
{
    Oracle::TSweepPlan plan;
    plan.StepMHz = stepMHz;
    plan.Noise = 0.002;
    plan.Seed = end == TEnd::Open ? 1 : 2;
    return plan;
}

// Every `every`th point from the first moved to |Gamma| = size, its angle kept.
TMeasurement WithReflectionSize(TMeasurement sweep, double size, std::size_t every)
{
    for (std::size_t k = 0; k < sweep.Points.size(); k += every)
        sweep.Points[k].Gamma = std::polar(size, std::arg(sweep.Points[k].Gamma));
    return sweep;
}

bool Near(double value, double expected, double relative)
{
    return std::abs(value - expected) <= relative * std::abs(expected);
}

// A cell's number; NaN for a cell that holds none.
double Number(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : std::nan("");
}

QString Status(const QWidget *form)
{
    return Child<QLabel>(form, "lblCableStatus")->text();
}

bool UseEnabled(const QWidget *form)
{
    return Child<QPushButton>(form, "btnUseZ1")->isEnabled() || Child<QPushButton>(form, "btnUseZ0")->isEnabled();
}

// Types the length into its box, as a user does, and ends with Return.
void TypeLength(QWidget *form, const QString &metres)
{
    auto *box = Child<TFloatSpinEdit>(form, "fseCableLength");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, metres);
    QTest::keyClick(box, Qt::Key_Return);
}

// Clicks a sweep's button with the asker answering `path` (empty: cancel).
void Choose(QWidget *form, TTestAsker &asker, const char *button, const QString &path)
{
    asker.fileToOpen = path;
    QTest::mouseClick(Child<QPushButton>(form, button), Qt::LeftButton);
}

} // namespace

class TestFrmMeasureCable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { QLocale::setDefault(QLocale::c()); }

    void measures_data();
    void measures();
    void refusals_data();
    void refusals();
    void followsEveryInput();
    void everyControlNamed();
    void useFromTheProgram_data();
    void useFromTheProgram();
    void oneSweepSaysWhatItKeeps();
    void nominalEntriesGiveTheirValues();
    void closingItLeavesTheProgramRunning();

private:
    QString file(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
    void write(const char *name, const QByteArray &text);
    // Carries out steps such as "length 20", "open open.s1p", "short
    // short.s1p", "clear open", "nominal 0" on the window.
    void run(QWidget *form, TTestAsker &asker, const QStringList &steps);

    QTemporaryDir folder;
};

void TestFrmMeasureCable::write(const char *name, const QByteArray &text)
{
    QFile out(file(name));
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(text), text.size());
}

void TestFrmMeasureCable::initTestCase()
{
    QuietPlatformNotices();
    QVERIFY(folder.isValid());
    const auto sweep = [](const TLossyCable &cable, TEnd end, double step = 0.1) {
        return Oracle::CableSweep(cable, end, Plan(end, step));
    };
    write("open.s1p", TouchstoneText(sweep(Cable, TEnd::Open)));
    write("short.s1p", TouchstoneText(sweep(Cable, TEnd::Short)));
    TLossyCable piece = Cable;
    piece.Metres = 1;
    write("open-1m.s1p", TouchstoneText(sweep(piece, TEnd::Open)));
    write("short-1m.s1p", TouchstoneText(sweep(piece, TEnd::Short)));
    // One point in 97 read at |Gamma| 1.06, beyond the analyser's error.
    write("over.s1p", TouchstoneText(WithReflectionSize(sweep(Cable, TEnd::Open), 1.06, 97)));
    // 1.0, 1.1, 1.2 and 1.3 MHz.
    TMeasurement four = sweep(Cable, TEnd::Short);
    four.Points.resize(4);
    write("short-4.s1p", TouchstoneText(four));
    // 100 m at VF 0.84 in 1 MHz steps: 0.79 of a half wave from one point
    // to the next, more than a quarter wave.
    TLossyCable long100 = Cable;
    long100.Metres = 100;
    write("long-open.s1p", TouchstoneText(sweep(long100, TEnd::Open, 1)));
    write("long-short.s1p", TouchstoneText(sweep(long100, TEnd::Short, 1)));
    // A cable with gain, -0.05 sqrt(f) dB/100 ft over 15 m: 0.4 dB of round
    // trip gain at 30 MHz, as a lossy calibration standard shows it.
    const TLossyCable gaining{.Ohms = 50, .VelocityFactor = 0.66, .K1 = -0.05, .K2 = 0, .Metres = 15};
    write("gain-open.s1p", TouchstoneText(sweep(gaining, TEnd::Open)));
    write("gain-short.s1p", TouchstoneText(sweep(gaining, TEnd::Short)));
    // The second line's second number is not one.
    write("bad.s1p", "# MHz S RI R 50\n1.0 0.5 x\n");
}

void TestFrmMeasureCable::run(QWidget *form, TTestAsker &asker, const QStringList &steps)
{
    for (const QString &step : steps) {
        const QStringList word = step.split(u' ');
        if (word[0] == u"length")
            TypeLength(form, word[1]);
        else if (word[0] == u"open")
            Choose(form, asker, "btnOpenSweep", file(word[1].toLatin1()));
        else if (word[0] == u"short")
            Choose(form, asker, "btnShortSweep", file(word[1].toLatin1()));
        else if (step == u"clear open")
            QTest::mouseClick(Child<QPushButton>(form, "btnClearOpen"), Qt::LeftButton);
        else if (step == u"clear short")
            QTest::mouseClick(Child<QPushButton>(form, "btnClearShort"), Qt::LeftButton);
        else if (word[0] == u"nominal")
            Child<QComboBox>(form, "cbNominal")->setCurrentIndex(word[1].toInt());
        else
            qFatal("unknown step %s", qPrintable(step));
    }
}

// The table's values and spread, what the results rest on, the plots and
// what the Use buttons would give.
void TestFrmMeasureCable::measures_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<double>("tolerance"); // of the velocity factor and impedance
    QTest::addColumn<double>("pointTolerance"); // of the velocity factor at each frequency
    QTest::addColumn<QString>("impedance"); // "measured", or the note in its row
    QTest::addColumn<QString>("loss");      // "measured", or the note in its rows
    QTest::addColumn<QString>("frequencies");
    QTest::addColumn<QString>("useTip");

    QTest::newRow("both sweeps") << QStringList{"length 20", "open open.s1p", "short short.s1p"} << 0.003 << 0.03
                                 << "measured" << "measured" << "^291 frequencies, 1.000 to 30.000 MHz$"
                                 << "takes the measured impedance, 75 Ω, velocity factor, 0.84, and loss";
    // Hand-worked: the resonances of 20 m lie c VF / (4 l) = 299.79 x 0.84 /
    // 80 = 3.15 MHz apart, 9 of them below 30 MHz, each a little lower where
    // the skin effect slows the wave (1 % at 3 MHz).
    QTest::newRow("open sweep only") << QStringList{"length 20", "open open.s1p"} << 0.005 << 0.03
                                     << "needs both sweeps" << "needs both sweeps"
                                     << "^9 resonances, 3\\.1\\d\\d to 28\\.\\d{3} MHz$"
                                     << "takes only the measured velocity factor, 0.84";
    QTest::newRow("short sweep only") << QStringList{"length 20", "short short.s1p"} << 0.005 << 0.03
                                      << "needs both sweeps" << "needs both sweeps"
                                      << "^9 resonances, 3\\.1\\d\\d to 28\\.\\d{3} MHz$"
                                      << "takes only the measured velocity factor, 0.84";
    // 1 m loses 2 x 0.13 sqrt(30) / 30.48 = 0.05 dB there and back at 30
    // MHz, under the 0.2 dB the analyser can tell. At its lowest frequencies
    // the noise is a larger part of what the analyser reads: at 1.2 MHz,
    // beta l = 0.030 rad and Zoc = Zc / (j beta l) = -j2500 ohms, whose Gamma
    // turns from 1 by only 2 x 50 / 2500 = 0.04 rad, of which 0.002 is 5 %;
    // beta l, from the square root of Zsc / Zoc, moves by half that or more.
    QTest::newRow("1 m, both sweeps") << QStringList{"length 1", "open open-1m.s1p", "short short-1m.s1p"} << 0.02
                                      << 0.06
                                      << "measured" << "too short to measure its loss"
                                      << "^\\d+ frequencies, \\d+\\.\\d{3} to 30.000 MHz$"
                                      << "and velocity factor, 0.8\\d; this piece is too short to measure its loss";
}

void TestFrmMeasureCable::measures()
{
    QFETCH(QStringList, steps);
    QFETCH(double, tolerance);
    QFETCH(double, pointTolerance);
    QFETCH(QString, impedance);
    QFETCH(QString, loss);
    QFETCH(QString, frequencies);
    QFETCH(QString, useTip);

    TTestAsker asker;
    TfrmMeasureCable form;
    form.SetNominalCable(1); // RG-6, VF 0.75: far enough out to be only a guide
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    run(&form, asker, steps);

    QCOMPARE(Status(&form), QString());
    QVERIFY(Child<QPushButton>(&form, "btnUseZ1")->isEnabled());
    QVERIFY(Child<QPushButton>(&form, "btnUseZ0")->isEnabled());
    const QStringList rows = Cells(Child<QTableWidget>(&form, "tblCable"));
    const auto row = [&](int k) { return rows[k].split(QStringLiteral(" | ")); };
    const auto spread = [&](int k, double expected) {
        const QStringList cells = row(k);
        const double value = Number(cells[0]), lowest = Number(cells[1]), highest = Number(cells[2]);
        QVERIFY2(Near(value, expected, tolerance), qPrintable(rows[k]));
        QVERIFY2(lowest <= value && value <= highest, qPrintable(rows[k]));
    };
    spread(0, 0.84);
    if (impedance == u"measured")
        spread(1, 75);
    else
        QCOMPARE(rows[1], impedance + " |  | ");
    if (loss == u"measured") {
        QVERIFY2(Near(Number(row(2)[0]), 0.13, 0.03), qPrintable(rows[2]));
        QVERIFY2(Number(row(3)[0]) >= 0 && Number(row(3)[0]) < 0.001, qPrintable(rows[3]));
        QCOMPARE(row(2).mid(1), (QStringList{"—", "—"}));
        QCOMPARE(row(3).mid(1), (QStringList{"—", "—"}));
    } else {
        QCOMPARE(rows[2], loss + " |  | ");
        QCOMPARE(rows[3], loss + " |  | ");
    }
    const QString counted = Child<QLabel>(&form, "lblFrequencies")->text();
    QVERIFY2(QRegularExpression(frequencies).match(counted).hasMatch(), qPrintable(counted));
    const QString tip = Child<QPushButton>(&form, "btnUseZ1")->toolTip();
    QVERIFY2(QRegularExpression(useTip).match(tip).hasMatch(), qPrintable(tip));
    QVERIFY(tip.startsWith(u"The Z1"));
    QVERIFY(Child<QPushButton>(&form, "btnUseZ0")->toolTip().startsWith(u"The Z0"));

    // A point on the velocity plot for every frequency counted, each near
    // the cable's 0.84 (the skin effect slows the wave by 2 % at 1 MHz:
    // alpha_c / beta = 0.13 / (8.686 x 30.48) / 0.0249 = 0.020, where beta
    // = 2 pi 1e6 / (c 0.84) = 0.0249 rad/m).
    const auto *velocity = Child<TSeriesPlot>(&form, "plotVelocity");
    QCOMPARE(QString::number(velocity->Series().size()), counted.section(u' ', 0, 0));
    for (const QPointF &p : velocity->Series())
        QVERIFY2(Near(p.y(), 0.84, pointTolerance), qPrintable(QStringLiteral("%1 at %2 MHz").arg(p.y()).arg(p.x())));
    const auto *lossPlot = Child<TSeriesPlot>(&form, "plotLoss");
    if (loss == u"measured") {
        // At 30 MHz the oracle's matched loss is 0.13 sqrt(30) = 0.712 dB/100 ft.
        QCOMPARE(lossPlot->Series().size(), velocity->Series().size());
        QCOMPARE(lossPlot->Series().back().x(), 30.0);
        const double atTop = lossPlot->Series().back().y();
        QVERIFY2(Near(atTop, 0.712, 0.1), qPrintable(QString::number(atTop)));
    } else {
        QVERIFY(lossPlot->Series().isEmpty());
        QCOMPARE(lossPlot->Note(), loss);
    }
    QVERIFY(asker.messages.isEmpty());
    QVERIFY(asker.errors.isEmpty());
}

// Each refusal says why in the status line, shows no figures and disables
// both Use buttons.
void TestFrmMeasureCable::refusals_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("status");      // a pattern
    QTest::addColumn<double>("velocityFactor"); // the number the status quotes, within 1 %; 0 for none

    const QStringList both{"open open.s1p", "short short.s1p"};
    QTest::newRow("nothing chosen") << QStringList{"length 20"}
                                    << "^choose an open-end sweep, a short-end sweep or both$" << 0.0;
    QTest::newRow("a file the reader refuses") << QStringList{"length 20", "open open.s1p", "short bad.s1p"}
                                               << "^bad\\.s1p, line 2: " << 0.0;
    QTest::newRow("|Γ| above 1.05") << QStringList{"length 20", "open over.s1p", "short short.s1p"}
                                    << "\\(\\|Γ\\| above 1\\.05\\)" << 0.0;
    QTest::newRow("|Γ| above 1.05, one sweep") << QStringList{"length 20", "open over.s1p"}
                                               << "\\(\\|Γ\\| above 1\\.05\\)" << 0.0;
    // 1 m: the first resonance is at 299.79 x 0.84 / 4 = 63 MHz.
    QTest::newRow("too short for one sweep")
        << QStringList{"length 1", "open open-1m.s1p"}
        << "^too short for one sweep; measure open and short, or a longer piece$" << 0.0;
    // Ten times the length makes the velocity factor ten times too large.
    QTest::newRow("length typed 10 times") << (QStringList{"length 200"} + both)
                                           << "^velocity factor (\\d+\\.\\d{3}) is outside 0\\.1 to 1: " << 8.4;
    QTest::newRow("length typed 10 times, one sweep")
        << QStringList{"length 200", "short short.s1p"} << "^velocity factor (\\d+\\.\\d{3}) is outside 0\\.1 to 1: "
        << 8.4;
    QTest::newRow("too few frequencies") << QStringList{"length 20", "open open.s1p", "short short-4.s1p"}
                                         << "^too few frequencies from 1 to 30 MHz: the two sweeps must share at "
                                            "least 5"
                                         << 0.0;
    QTest::newRow("points too far apart") << QStringList{"length 100", "open long-open.s1p", "short long-short.s1p"}
                                          << "^points too far apart for a cable this long$" << 0.0;
    QTest::newRow("gain") << QStringList{"length 15", "nominal 20", "open gain-open.s1p", "short gain-short.s1p"}
                          << "^the cable shows no loss \\(k1 of 0 or less after the fit\\)" << 0.0;
    QTest::newRow("User defined as the nominal cable") << (QStringList{"length 20", "nominal 0"} + both)
                                                       << "^pick the nominal cable, or one like it: User defined "
                                                       << 0.0;
}

void TestFrmMeasureCable::refusals()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, status);
    QFETCH(double, velocityFactor);

    TTestAsker asker;
    TfrmMeasureCable form;
    form.SetNominalCable(1);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    run(&form, asker, steps);

    const QRegularExpressionMatch match = QRegularExpression(status).match(Status(&form));
    QVERIFY2(match.hasMatch(), qPrintable(Status(&form)));
    if (velocityFactor > 0)
        QVERIFY2(Near(match.captured(1).toDouble(), velocityFactor, 0.01), qPrintable(Status(&form)));
    QVERIFY(!Child<QPushButton>(&form, "btnUseZ1")->isEnabled());
    QVERIFY(!Child<QPushButton>(&form, "btnUseZ0")->isEnabled());
    QCOMPARE(Cells(Child<QTableWidget>(&form, "tblCable")), QStringList(4, QStringLiteral(" |  | ")));
    QCOMPARE(Child<QLabel>(&form, "lblFrequencies")->text(), QString());
    QVERIFY(Child<TSeriesPlot>(&form, "plotVelocity")->Series().isEmpty());
    QVERIFY(Child<TSeriesPlot>(&form, "plotLoss")->Series().isEmpty());
    // The status line says it; no box pops up.
    QVERIFY(asker.messages.isEmpty());
    QVERIFY(asker.errors.isEmpty());
}

// Every change of an input measures again: the length, the nominal cable, a
// sweep chosen, refused, cleared or not chosen after all.
void TestFrmMeasureCable::followsEveryInput()
{
    TTestAsker asker;
    TfrmMeasureCable form;
    form.SetNominalCable(1);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *table = Child<QTableWidget>(&form, "tblCable");
    const auto impedanceCell = [&] { return table->item(1, 0)->text(); };
    auto *openLabel = Child<QLabel>(&form, "lblOpenSweep");
    auto *shortLabel = Child<QLabel>(&form, "lblShortSweep");
    auto *clearOpen = Child<QPushButton>(&form, "btnClearOpen");
    auto *clearShort = Child<QPushButton>(&form, "btnClearShort");
    QVERIFY(!clearOpen->isEnabled() && !clearShort->isEnabled());

    run(&form, asker, {"length 20", "open open.s1p", "short short.s1p"});
    QVERIFY(UseEnabled(&form));
    QVERIFY2(Near(Number(impedanceCell()), 75, 0.003), qPrintable(impedanceCell()));
    QCOMPARE(openLabel->text(), "open.s1p: 291 points, 1.000 to 30.000 MHz");
    QCOMPARE(shortLabel->text(), "short.s1p: 291 points, 1.000 to 30.000 MHz");
    const QString shortTip = Child<QPushButton>(&form, "btnShortSweep")->toolTip();
    QVERIFY2(shortTip.contains(QDir::toNativeSeparators(file("short.s1p"))), qPrintable(shortTip));
    QVERIFY(clearOpen->isEnabled() && clearShort->isEnabled());
    // Opened in the folder the last sweep came from.
    QCOMPARE(asker.openFolders.last(), folder.path());

    run(&form, asker, {"length 200"});
    QVERIFY(Status(&form).startsWith(u"velocity factor "));
    QVERIFY(!UseEnabled(&form));
    run(&form, asker, {"length 20"});
    QCOMPARE(Status(&form), QString());
    QVERIFY(UseEnabled(&form));

    // A file refused takes its sweep away and says why until the next change.
    run(&form, asker, {"short bad.s1p"});
    QVERIFY(Status(&form).startsWith(u"bad.s1p, line 2: "));
    QVERIFY(!UseEnabled(&form));
    QCOMPARE(shortLabel->text(), "no short-end sweep");
    QVERIFY(!clearShort->isEnabled());
    run(&form, asker, {"nominal 2"});
    QCOMPARE(Status(&form), QString());
    QCOMPARE(impedanceCell(), "needs both sweeps");
    QVERIFY(UseEnabled(&form));

    run(&form, asker, {"short short.s1p", "clear open"});
    QCOMPARE(openLabel->text(), "no open-end sweep");
    QVERIFY(!clearOpen->isEnabled());
    QCOMPARE(impedanceCell(), "needs both sweeps");
    const QString velocity = table->item(0, 0)->text();
    // Cancelled: nothing changes.
    Choose(&form, asker, "btnOpenSweep", QString());
    QCOMPARE(openLabel->text(), "no open-end sweep");
    QCOMPARE(table->item(0, 0)->text(), velocity);
    run(&form, asker, {"clear short"});
    QCOMPARE(Status(&form), "choose an open-end sweep, a short-end sweep or both");
    QVERIFY(!UseEnabled(&form));
    QVERIFY(asker.messages.isEmpty());
    QVERIFY(asker.errors.isEmpty());
}

// Every control has a name that a screen reader speaks and a tooltip; the
// captions of the boxes are their labels' buddies, so that Alt and the
// underlined letter reach them.
void TestFrmMeasureCable::everyControlNamed()
{
    TfrmMeasureCable form;
    QStringList unnamed;
    for (QWidget *widget : form.findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
                             || qobject_cast<QComboBox *>(widget) || qobject_cast<QTableWidget *>(widget)
                             || qobject_cast<TPlotWidget *>(widget);
        // Qt's own parts of a control (a table's corner button) are the control's.
        if (!control || widget->objectName().isEmpty() || widget->objectName().startsWith(u"qt_"))
            continue;
        if (widget->accessibleName().isEmpty() || widget->toolTip().isEmpty())
            unnamed << widget->objectName();
    }
    QCOMPARE(unnamed, QStringList());
    QCOMPARE(Child<QLabel>(&form, "lblCableLength")->buddy(), Child<QWidget>(&form, "fseCableLength"));
    QCOMPARE(Child<QLabel>(&form, "lblNominal")->buddy(), Child<QWidget>(&form, "cbNominal"));
    QCOMPARE(Child<QComboBox>(&form, "cbNominal")->count(), 45);
    QCOMPARE(Child<QComboBox>(&form, "cbNominal")->itemText(0), "User defined");
    QCOMPARE(Child<TFloatSpinEdit>(&form, "fseCableLength")->toolTip(),
             "The piece's physical length from the analyser's port to its far end, its connectors included, "
             "0.1 to 1000 m");
}

// From the real program: the window opened from the drawing's menu or the
// details' button, both sweeps or one loaded, and a Use button pressed. The
// boxes keep the impedance without decimals and the velocity factor with 2:
// 75 and 0.84, neither the catalogue's (RG-6 is 75 ohms at 0.75, RG-58A (8259)
// 50 ohms at 0.66), so the list turns to User defined.
void TestFrmMeasureCable::useFromTheProgram_data()
{
    QTest::addColumn<bool>("fromDetails");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("z0Line");
    QTest::addColumn<QString>("impedance");
    QTest::addColumn<bool>("loss");

    QTest::newRow("both sweeps, Use for Z1, from the menu")
        << false << QStringList{"length 20", "open open.s1p", "short short.s1p"} << false << "75" << true;
    // One sweep: only the velocity factor; the impedance box keeps its 50.
    QTest::newRow("open sweep, Use for Z0, from the details")
        << true << QStringList{"length 20", "open open.s1p"} << true << "50" << false;
}

void TestFrmMeasureCable::useFromTheProgram()
{
    QFETCH(bool, fromDetails);
    QFETCH(QStringList, steps);
    QFETCH(bool, z0Line);
    QFETCH(QString, impedance);
    QFETCH(bool, loss);

    TWindowDriver driver;
    QVERIFY(driver.shown);
    QSignalSpy worked(driver.window.Session(), &TDesignSession::Changed);
    const QString startZ0 = driver.list("cbZ0")->currentText();
    if (fromDetails) {
        TfrmDetails *details = OpenWithCtrlI(driver);
        QVERIFY(details);
        QTest::mouseClick(Child<QPushButton>(details, "btnMeasureCable"), Qt::LeftButton);
    } else {
        QVERIFY(ChooseFromMenu(driver, QStringLiteral("Measure cable…")));
    }
    auto *form = driver.window.findChild<TfrmMeasureCable *>(QStringLiteral("frmMeasureCable"));
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // It starts on the main window's Z1 cable.
    QCOMPARE(Child<QComboBox>(form, "cbNominal")->currentText(), "RG-6");
    run(form, *driver.asker, steps);
    QVERIFY(UseEnabled(form));

    // Nothing changes in the main window before a Use button is pressed.
    QCOMPARE(worked.count(), 0);
    const char *list = z0Line ? "cbZ0" : "cbZ1";
    const char *impedanceBox = z0Line ? "fseZ0" : "fseZ1";
    const char *velocityBox = z0Line ? "fseVelocity0" : "fseVelocity1";
    QCOMPARE(driver.list(list)->currentText(), z0Line ? startZ0 : QStringLiteral("RG-6"));

    QTest::mouseClick(Child<QPushButton>(form, z0Line ? "btnUseZ0" : "btnUseZ1"), Qt::LeftButton);
    QCOMPARE(worked.count(), 1);
    QCOMPARE(driver.box(impedanceBox)->text(), impedance);
    QCOMPARE(driver.box(velocityBox)->text(), "0.84");
    QCOMPARE(driver.list(list)->currentText(), "User defined");
    const TDesignInputs &inputs = driver.window.Session()->Outcome().Inputs;
    const TLineChoice &measuredLine = z0Line ? inputs.Z0Line : inputs.Z1Line;
    QCOMPARE(LineName(measuredLine, QLocale::c()), "measured cable, 20.000 m");
    const TCableLoss &lineLoss = measuredLine.Line.Loss;
    if (loss) {
        QVERIFY(lineLoss.Known);
        QVERIFY2(Near(lineLoss.K1, 0.13, 0.03), qPrintable(QString::number(lineLoss.K1)));
        QVERIFY2(lineLoss.K2 >= 0 && lineLoss.K2 < 0.001, qPrintable(QString::number(lineLoss.K2)));
    }
    QVERIFY(driver.errors.isEmpty());
    QVERIFY(driver.refusals.isEmpty());

    // A later pick in the list ends the measured cable's name.
    driver.pick(list, 1);
    const TDesignInputs &after = driver.window.Session()->Outcome().Inputs;
    QCOMPARE(LineName(z0Line ? after.Z0Line : after.Z1Line, QLocale::c()), "RG-6");
}

// A twin-lead design, and a piece of 75-ohm cable swept open only: one sweep
// gives no impedance, so the table and the Use buttons say what each line
// keeps of its own, before and after it takes the velocity factor.
void TestFrmMeasureCable::oneSweepSaysWhatItKeeps()
{
    TWindowDriver driver;
    QVERIFY(driver.shown);
    int twinLead = -1;
    for (int k = 0; k < CoaxCount; ++k)
        if (QString::fromUtf8(CoaxTable[std::size_t(k)].Name) == u"Twin lead (300 ohm)")
            twinLead = k;
    driver.pick("cbZ1", twinLead);
    QVERIFY(ChooseFromMenu(driver, QStringLiteral("Measure cable…")));
    auto *form = driver.window.findChild<TfrmMeasureCable *>(QStringLiteral("frmMeasureCable"));
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    run(form, *driver.asker, {"nominal 1", "length 20", "open open.s1p"}); // RG-6 numbers its resonances
    QVERIFY(UseEnabled(form));
    const auto *table = Child<QTableWidget>(form, "tblCable");
    const auto impedanceCell = [table] { return table->item(1, 0)->text(); };
    QCOMPARE(impedanceCell(), "not measured: the Z1 line keeps its own, 300 Ω (Twin lead (300 ohm))");
    QCOMPARE(table->item(2, 0)->text(), "needs both sweeps");
    QVERIFY2(Child<QPushButton>(form, "btnUseZ0")->toolTip().endsWith(
                 QStringLiteral("and the Z0 line keeps its own, 50 Ω (RG-58A (8259))")),
             qPrintable(Child<QPushButton>(form, "btnUseZ0")->toolTip()));

    // Used for Z1: the line is the measured cable, at the impedance it had.
    QTest::mouseClick(Child<QPushButton>(form, "btnUseZ1"), Qt::LeftButton);
    QCOMPARE(driver.box("fseZ1")->text(), "300");
    QCOMPARE(LineName(driver.window.Session()->Outcome().Inputs.Z1Line, QLocale::c()), "measured cable, 20.000 m");
    QCOMPARE(impedanceCell(), "not measured: the Z1 line keeps its own, 300 Ω (measured cable, 20.000 m)");
    // Used for Z0 as well: the table speaks of the Z0 line.
    QTest::mouseClick(Child<QPushButton>(form, "btnUseZ0"), Qt::LeftButton);
    QCOMPARE(impedanceCell(), "not measured: the Z0 line keeps its own, 50 Ω (measured cable, 20.000 m)");
    // A change in the main window shows at once.
    driver.pick("cbZ0", 1); // RG-6
    QCOMPARE(impedanceCell(), "not measured: the Z0 line keeps its own, 75 Ω (RG-6)");
    QVERIFY(driver.errors.isEmpty());
}

// Each nominal entry is its catalogue name, its tooltip the cable's
// impedance and velocity factor.
void TestFrmMeasureCable::nominalEntriesGiveTheirValues()
{
    TfrmMeasureCable form;
    const auto *list = Child<QComboBox>(&form, "cbNominal");
    QCOMPARE(list->count(), CoaxCount);
    QCOMPARE(list->itemText(1), "RG-6");
    QCOMPARE(list->itemData(1, Qt::ToolTipRole).toString(), "75 Ω, velocity factor 0.75");
    QCOMPARE(list->itemText(20), "RG-58A (8259)");
    QCOMPARE(list->itemData(20, Qt::ToolTipRole).toString(), "50 Ω, velocity factor 0.66");
    for (int k = 0; k < list->count(); ++k) {
        QCOMPARE(list->itemText(k), QString::fromUtf8(CoaxTable[std::size_t(k)].Name));
        QVERIFY(!list->itemData(k, Qt::ToolTipRole).toString().isEmpty());
    }
}

void TestFrmMeasureCable::closingItLeavesTheProgramRunning()
{
    TWindowDriver driver;
    QVERIFY(ChooseFromMenu(driver, QStringLiteral("Measure cable…")));
    auto *form = driver.window.findChild<TfrmMeasureCable *>(QStringLiteral("frmMeasureCable"));
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTimer::singleShot(0, form, [&] { Child<QPushButton>(form, "btnClose")->click(); });
    QTimer::singleShot(20, form, [&] { form->close(); }); // and the close box
    QTimer::singleShot(100, qApp, [] { QCoreApplication::exit(7); });
    QCOMPARE(QCoreApplication::exec(), 7);
    QVERIFY(!form->isVisible());
    QVERIFY(driver.window.isVisible());
    // The menu shows the same window again.
    QVERIFY(ChooseFromMenu(driver, QStringLiteral("Measure cable…")));
    QVERIFY(form->isVisible());
    QCOMPARE(driver.window.findChildren<TfrmMeasureCable *>().size(), 1);
}

QTEST_MAIN(TestFrmMeasureCable)
#include "tst_frmMeasureCable.moc"
