// The design details window as a user meets it: following the design,
// refusals and errors, the SWR plot and the Smith chart, Copy design, a
// measured load drawn through its points, the matched input exported, and
// where it opens. Expected lengths and band edges were worked with Python as
// a calculator from the lossless line equation.
#include "tests/support/darkpalette.h"
#include "tests/support/designfixtures.h"
#include "tests/support/formfixtures.h"
#include "tests/support/lineoracle.h"
#include "tests/support/plotpixels.h"

#include "calc/match/smithchart.h"
#include "touchstone/touchstone.h"
#include "window/files/touchstonefile.h"
#include "window/widgets/tsmithchart.h"
#include "window/widgets/tswrplot.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// What the details window shows while something happens: status, cells, curves.
struct TSeen {
    QString status;
    bool statusShown = false;
    QStringList lengths, bands;
    qsizetype curves = -1;
};

TSeen See(const TfrmDetails *details)
{
    const auto *status = Child<QLabel>(details, "lblStatus");
    return {status->text(), !status->isHidden(), Cells(Child<QTableWidget>(details, "tblLengths")),
            Cells(Child<QTableWidget>(details, "tblBands")),
            Child<TSwrPlot>(details, "plotSwr")->CurveCount()};
}

const QStringList NoLengths{" |  |  | ", " |  |  | ", " |  |  | ", " |  |  | "};
const QStringList NoBands{" | ", " | "};

// Pixels of `colour` in a picture of the plot, or so near it that only the
// smoothing of a curve one pixel wide tells them apart.
int PixelsOf(TSwrPlot *plot, const QColor &colour)
{
    return PlotPixels::PixelsNear(plot->grab().toImage(), colour, 60);
}

} // namespace

class TestFrmDetails : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietPlatformNotices(); }
    void init() { QLocale::setDefault(QLocale::c()); }

    void followsTheInputs_data();
    void followsTheInputs();
    void refusalBlanksItBeforeTheMessage();
    void arithmeticErrorShowsTheSolutionsThatExist_data();
    void arithmeticErrorShowsTheSolutionsThatExist();
    void plotPaintsInThePalette();
    void smithChartFollowsTheDesign_data();
    void smithChartFollowsTheDesign();
    void copyDesign_data();
    void copyDesign();
    void closingItLeavesTheProgramRunning();

    void detailsShowTheLoadAsMeasured();
    void detailsOfAnUnusableLoad();
    void exportReadsBack_data();
    void exportReadsBack();
    void openedFromItsButton();
    void lossyLines_data();
    void lossyLines();
    void lossyLinesOffAndUnknown();
    void spanList_data();
    void spanList();
};

// The details follow every change; the lengths table holds metres, feet,
// degrees and wavelengths for l2 and l1 of solution 1, then of solution 2.
void TestFrmDetails::followsTheInputs_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("lengths");
    QTest::addColumn<QStringList>("bands");
    QTest::addColumn<QString>("shownL1"); // the note about the main window's negative l1

    QTest::newRow("start-up") << QStringList{}
                              << QStringList{"9.799 | 32.150 | 58.1 | 0.161",
                                             "2.223 | 7.292 | 15.0 | 0.042",
                                             "20.585 | 67.536 | 121.9 | 0.339",
                                             "24.516 | 80.432 | 165.0 | 0.458"}
                              << QStringList{"beyond 2.775 MHz | beyond 4.625 MHz",
                                             "3.268 MHz | 4.227 MHz"}
                              << "";
    QTest::newRow("RL 25: l1 to cut") << QStringList{"type fseRL 25"}
                                      << QStringList{"9.799 | 32.150 | 58.1 | 0.161",
                                                     "15.592 | 51.154 | 105.0 | 0.292",
                                                     "20.585 | 67.536 | 121.9 | 0.339",
                                                     "11.146 | 36.570 | 75.0 | 0.208"}
                                      << QStringList{"2.838 MHz | 4.435 MHz",
                                                     "2.993 MHz | beyond 4.625 MHz"}
                                      << "-11.146";
    QTest::newRow("XL 30 at 14.2 MHz") << QStringList{"type fseXL 30", "type fseFreq 14.2"}
                                       << QStringList{"3.594 | 11.791 | 81.7 | 0.227",
                                                      "0.529 | 1.734 | 13.7 | 0.038",
                                                      "4.323 | 14.184 | 98.3 | 0.273",
                                                      "0.232 | 0.761 | 6.0 | 0.017"}
                                       << QStringList{"beyond 10.650 MHz | beyond 17.750 MHz",
                                                      "beyond 10.650 MHz | beyond 17.750 MHz"}
                                       << "";
    QTest::newRow("pick RG-59 (8241) for Z1") << QStringList{"pick cbZ1 24"}
                                              << QStringList{"8.623 | 28.292 | 58.1 | 0.161",
                                                             "2.223 | 7.292 | 15.0 | 0.042",
                                                             "18.115 | 59.432 | 121.9 | 0.339",
                                                             "24.516 | 80.432 | 165.0 | 0.458"}
                                              << QStringList{"beyond 2.775 MHz | beyond 4.625 MHz",
                                                             "3.268 MHz | 4.227 MHz"}
                                              << "";
}

void TestFrmDetails::followsTheInputs()
{
    QFETCH(QStringList, actions);
    QFETCH(QStringList, lengths);
    QFETCH(QStringList, bands);
    QFETCH(QString, shownL1);

    TWindowDriver driver;
    driver.window.Session()->SetLossy(false); // worked for lossless lines
    TfrmDetails *details = OpenWithCtrlI(driver);
    QVERIFY(details);
    for (const QString &action : actions)
        driver.run(action);

    const TSeen seen = See(details);
    QCOMPARE(seen.lengths, lengths);
    QCOMPARE(WithinBandResolution(seen.bands, bands), bands);
    QCOMPARE(seen.curves, 2);
    QVERIFY(!seen.statusShown);
    const auto *note = Child<QLabel>(details, "lblShownL1");
    QCOMPARE(!note->isHidden(), !shownL1.isEmpty());
    if (!shownL1.isEmpty())
        QVERIFY2(note->text().contains(shownL1 + " m"), qPrintable(note->text()));
    QVERIFY(driver.errors.isEmpty());
}

// A refused combination blanks the details before the refusal opens, and
// they show the refusal's text until a combination is matched again.
void TestFrmDetails::refusalBlanksItBeforeTheMessage()
{
    TWindowDriver driver;
    TfrmDetails *details = OpenWithCtrlI(driver);
    QVERIFY(details);
    QList<TSeen> atMessage;
    driver.asker->onMessage = [&](const QString &) { atMessage << See(details); };

    driver.run("pick cbZ1 20"); // RG-58A (8259) for Z1 too: Z1 = Z0
    QCOMPARE(driver.refusals, QStringList{Refusal});
    for (const TSeen &seen : std::as_const(atMessage)) {
        QCOMPARE(seen.status, Refusal);
        QVERIFY(seen.statusShown);
        QCOMPARE(seen.lengths, NoLengths);
        QCOMPARE(seen.bands, NoBands);
        QCOMPARE(seen.curves, 0);
    }
    QCOMPARE(See(details).status, Refusal);

    driver.run("pick cbZ1 1");
    const TSeen back = See(details);
    QVERIFY(!back.statusShown);
    QCOMPARE(back.lengths.first(), "9.799 | 32.150 | 58.1 | 0.161");
    QCOMPARE(back.curves, 2);
}

// An arithmetic error reaches the error box unchanged and the results keep
// their text; the details show the solutions that exist, with a line saying
// why the main window has none.
void TestFrmDetails::arithmeticErrorShowsTheSolutionsThatExist_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("captions"); // empty: those shown before the action
    QTest::addColumn<QStringList>("lengths");

    // A matched load needs no sections.
    const QString none = QStringLiteral("0.000 | 0.000 | 0.0 | 0.000");
    QTest::newRow("matched load: 0/0")
        << QStringList{} << "press fseRL PageDown 5" << "Invalid floating point operation"
        << QStringList{"2.136m", "5.669m"} << QStringList{none, none, none, none};
    // A quarter wave of 100 ohms (VF 0.75) at 3.7 MHz, 81.025 m / 4 * 0.75,
    // turns 200 ohms into 100^2 / 200 = 50.
    const QString quarter = QStringLiteral("15.192 | 49.843 | 90.0 | 0.250");
    QTest::newRow("quarter-wave Z1 section: x/0")
        << QStringList{"type fseZ1 100", "type fseRL 199"} << "press fseRL Up"
        << "Division by zero" << QStringList{}
        << QStringList{quarter, none, quarter, none};
}

void TestFrmDetails::arithmeticErrorShowsTheSolutionsThatExist()
{
    QFETCH(QStringList, before);
    QFETCH(QString, action);
    QFETCH(QString, error);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, lengths);

    TWindowDriver driver;
    for (const QString &step : before)
        driver.run(step);
    TfrmDetails *details = OpenWithCtrlI(driver);
    QVERIFY(details);
    QList<TSeen> atErrorBox;
    driver.asker->onError = [&](const QString &) { atErrorBox << See(details); };

    driver.refusals.clear();
    const auto shown = [&driver] { return QStringList{driver.caption("Label2"), driver.caption("Label4")}; };
    if (captions.isEmpty())
        captions = shown();
    driver.run(action);
    QCOMPARE(driver.errors, QStringList{error});
    QCOMPARE(shown(), captions);
    QCOMPARE(atErrorBox.size(), 1);
    const QString status = QStringLiteral("The main window's formula cannot be evaluated for this "
                                          "load (%1); these are the solutions that exist.")
                               .arg(error);
    for (const TSeen &seen : {atErrorBox.first(), See(details)}) {
        QCOMPARE(seen.status, status);
        QVERIFY(seen.statusShown);
        QCOMPARE(seen.lengths, lengths);
        QCOMPARE(seen.curves, 2);
    }
    QVERIFY(driver.refusals.isEmpty());
}

// The curves are painted in the palette's colours, whatever the palette; a
// refusal leaves none.
void TestFrmDetails::plotPaintsInThePalette()
{
    TWindowDriver driver;
    TfrmDetails *details = OpenWithCtrlI(driver);
    QVERIFY(details);
    auto *plot = Child<TSwrPlot>(details, "plotSwr");

    const QPalette dark = DarkPalette(details->palette());
    details->setPalette(dark);
    QCOMPARE(plot->CurveColour(0), dark.color(QPalette::Highlight));
    QCOMPARE(plot->CurveColour(1), dark.color(QPalette::LinkVisited));
    QVERIFY(PixelsOf(plot, plot->CurveColour(0)) > 50);
    QVERIFY(PixelsOf(plot, plot->CurveColour(1)) > 50);

    driver.run("pick cbZ1 20"); // Z1 = Z0: refused
    QCOMPARE(PixelsOf(plot, plot->CurveColour(0)), 0);
    QCOMPARE(PixelsOf(plot, plot->CurveColour(1)), 0);
}

// The chart beside the SWR plot shows the design the window holds: the
// load, both solutions' paths, or for a refusal the load and no paths.
void TestFrmDetails::smithChartFollowsTheDesign_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<double>("rl");
    QTest::addColumn<int>("solutions");
    QTest::addColumn<bool>("refused");

    QTest::newRow("start-up") << QStringList{} << 100.0 << 2 << false;
    QTest::newRow("RL 150: refused") << QStringList{"type fseRL 150"} << 150.0 << 0 << true;
    QTest::newRow("matched load: the main window's error, the paths that exist")
        << QStringList{"press fseRL PageDown 5"} << 50.0 << 2 << false;
}

void TestFrmDetails::smithChartFollowsTheDesign()
{
    QFETCH(QStringList, actions);
    QFETCH(double, rl);
    QFETCH(int, solutions);
    QFETCH(bool, refused);

    TWindowDriver driver;
    TfrmDetails *details = OpenWithCtrlI(driver);
    QVERIFY(details);
    auto *chart = Child<TSmithChart>(details, "smithChart");
    auto *plot = Child<TSwrPlot>(details, "plotSwr");
    QVERIFY(chart->isVisible() && plot->isVisible());
    QVERIFY(!chart->geometry().intersects(plot->geometry()));
    for (const QString &action : actions)
        driver.run(action);
    const TSmithScene &scene = chart->Scene();
    QCOMPARE(scene.Z0, 50.0);
    QCOMPARE(scene.Z1, 75.0);
    QVERIFY(scene.Load);
    QCOMPARE(*scene.Load, Complex(rl, 0));
    QCOMPARE(int(scene.Solutions.size()), solutions);
    QCOMPARE(scene.Refused, refused);
    QCOMPARE(scene.Text.isEmpty(), !refused);
}

// Copy design, from the main window's keys or the details window's button.
void TestFrmDetails::copyDesign_data()
{
    AddCopyDesignRows();
}

void TestFrmDetails::copyDesign()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, text);

    TWindowDriver driver;
    driver.window.Session()->SetLossy(false); // worked for lossless lines
    for (const QString &action : actions)
        driver.run(action);
    QClipboard *clipboard = QApplication::clipboard();
    const QStringList lines = text.split(u'\n');
    TfrmDetails *details = OpenWithCtrlI(driver, "fseFreq");
    QVERIFY(details);
    for (const bool button : {true, false}) {
        clipboard->clear();
        if (button) {
            QTest::mouseClick(Child<QPushButton>(details, "btnCopy"), Qt::LeftButton);
        } else {
            QVERIFY(QTest::qWaitForWindowActive(details));
            QTest::keyClick(details, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        }
        QCOMPARE(WithinBandResolution(clipboard->text().split(u'\n'), lines), lines);
    }
}

void TestFrmDetails::closingItLeavesTheProgramRunning()
{
    TWindowDriver driver;
    TfrmDetails *details = OpenWithCtrlI(driver);
    QVERIFY(details);
    QTimer::singleShot(0, details, [&] { Child<QPushButton>(details, "btnClose")->click(); });
    QTimer::singleShot(20, details, [&] { details->close(); }); // and the close box
    QTimer::singleShot(100, qApp, [] { QCoreApplication::exit(7); });
    QCOMPARE(QCoreApplication::exec(), 7);
    QVERIFY(!details->isVisible());
    QVERIFY(driver.window.isVisible());

    // Ctrl+I shows it again, still following.
    driver.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&driver.window));
    driver.run("type fseRL 25");
    QCOMPARE(OpenWithCtrlI(driver), details);
    QCOMPARE(See(details).lengths.at(1), "15.592 | 51.154 | 105.0 | 0.292");
}

// The details say where the load comes from, draw both solutions through the
// measured points and the load's own SWR beside them, and end the 2:1 band
// where the measurement ends.
void TestFrmDetails::detailsShowTheLoadAsMeasured()
{
    TMeasuredLoadFixture f;
    f.driver.window.Session()->SetLossy(false); // worked for lossless lines
    f.driver.window.OpenMeasuredLoad(f.write("antenna.ts", Antenna));
    TfrmDetails *details = OpenWithCtrlI(f.driver);
    QVERIFY(details);
    const QString inputs = details->findChild<QLabel *>(QStringLiteral("lblInputs"))->text();
    QVERIFY2(inputs.contains(QStringLiteral(
                 "Load: 70.0 + j0.0 Ω, measured, antenna.ts (3 points, 7.000 to 7.200 MHz)")),
             qPrintable(inputs));
    QVERIFY(details->findChild<QLabel *>(QStringLiteral("lblLossless"))->text().endsWith(
        QStringLiteral("the load as measured.")));

    auto *plot = details->findChild<TSwrPlot *>(QStringLiteral("plotSwr"));
    QCOMPARE(plot->CurveCount(), 3);
    // The load without the match, on its measured points: 60 - j10, 70 and 80 + j10 ohms.
    const struct {
        double mhz;
        std::complex<double> z;
    } points[] = {{7.0, {60, -10}}, {7.1, {70, 0}}, {7.2, {80, 10}}};
    for (const auto &p : points) {
        const std::optional<double> swr = plot->SwrAt(2, p.mhz);
        QVERIFY(swr);
        QVERIFY2(std::abs(*swr - Oracle::Swr(Oracle::ReflectionSize(p.z, 50))) < 1e-9, qPrintable(QString::number(*swr)));
    }
    // Matched at the design frequency; nothing drawn beyond the measurement.
    QVERIFY(std::abs(*plot->SwrAt(0, 7.1) - 1) < 1e-9);
    QVERIFY(!plot->SwrAt(0, 6.9) && !plot->SwrAt(2, 7.3));
    for (int column = 0; column < 2; ++column)
        QCOMPARE(Cell(details, "tblBands", 0, column), "beyond the measurement");

    // Copy design says the same.
    QTest::keyClick(details, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY(copied.contains(QStringLiteral("measured, antenna.ts (3 points")));
    QVERIFY(copied.contains(QStringLiteral("2:1 SWR from beyond the measurement to beyond the measurement")));
    // 7.1 MHz +- 25 %.
    QVERIFY(copied.contains(QStringLiteral("SWR for lossless lines from 5.325 to 8.875 MHz, the load as measured.")));
}

// Where the measured load cannot be used the details show the message and no
// solutions, and still the load's own SWR.
void TestFrmDetails::detailsOfAnUnusableLoad()
{
    TMeasuredLoadFixture f;
    f.driver.window.OpenMeasuredLoad(f.write("antenna.ts", Antenna));
    TfrmDetails *details = OpenWithCtrlI(f.driver);
    QVERIFY(details);
    f.driver.type("fseFreq", "8");
    const QString message = QStringLiteral("The measured load has no value at 8.000 MHz: it spans 7.000 to 7.200 MHz");
    QCOMPARE(details->findChild<QLabel *>(QStringLiteral("lblStatus"))->text(), message);
    QCOMPARE(Cell(details, "tblLengths", 0, 0), QString());
    auto *plot = details->findChild<TSwrPlot *>(QStringLiteral("plotSwr"));
    QCOMPARE(plot->CurveCount(), 3);
    QVERIFY(!plot->SwrAt(0, 7.1));
    QVERIFY(plot->SwrAt(2, 7.1));
    QVERIFY(!details->findChild<QPushButton *>(QStringLiteral("btnExport"))->isEnabled());
}

// The matched input, written as a Touchstone file and read back by the
// program's own reader: one line per frequency of the solution's curve,
// strictly increasing, matched at the design frequency, and each point's
// |Gamma| the SWR the plot shows there.
void TestFrmDetails::exportReadsBack_data()
{
    QTest::addColumn<bool>("measured");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("span"); // the span list's entry
    QTest::addColumn<double>("fromMHz"); // the first and last points, for a typed load
    QTest::addColumn<double>("toMHz");
    QTest::newRow("typed load: the plot's samples") << false << 201 << "±25 %" << 2.775 << 4.625;
    QTest::newRow("typed load at +-2 %: across that span") << false << 201 << "±2 %" << 3.626 << 3.774;
    QTest::newRow("measured load: the measured points") << true << 3 << "±25 %" << 0.0 << 0.0;
}

void TestFrmDetails::exportReadsBack()
{
    QFETCH(bool, measured);
    QFETCH(int, points);
    QFETCH(QString, span);
    QFETCH(double, fromMHz);
    QFETCH(double, toMHz);

    TMeasuredLoadFixture f;
    f.driver.window.Session()->SetLossy(false); // worked for lossless lines
    if (measured)
        f.driver.window.OpenMeasuredLoad(f.write("antenna.ts", Antenna));
    TfrmDetails *details = OpenWithCtrlI(f.driver);
    QVERIFY(details);
    auto *spans = Child<QComboBox>(details, "cbSpan");
    spans->setCurrentIndex(spans->findText(span));
    const QString path = f.folder.filePath(QStringLiteral("matched.s1p"));
    const QStringList &messages = f.driver.asker->warnings;
    f.driver.asker->fileToSave = path;
    auto *button = details->findChild<QPushButton *>(QStringLiteral("btnExport"));
    QVERIFY(button->isEnabled());
    button->menu()->actions().at(1)->trigger();
    QVERIFY(messages.isEmpty());

    const TMeasurement back = OpenMeasurement(path);
    QCOMPARE(back.ReferenceOhms, 50.0);
    QCOMPARE(int(back.Points.size()), points);
    if (!measured)
        QVERIFY(std::abs(back.Points.front().MHz - fromMHz) < 1e-9 && std::abs(back.Points.back().MHz - toMHz) < 1e-9);
    const double f0 = f.driver.box("fseFreq")->value();
    auto *plot = details->findChild<TSwrPlot *>(QStringLiteral("plotSwr"));
    bool sawF0 = false;
    for (std::size_t i = 0; i < back.Points.size(); ++i) {
        const TMeasuredPoint &p = back.Points[i];
        if (i > 0)
            QVERIFY(p.MHz > back.Points[i - 1].MHz);
        const double gamma = std::abs(p.Gamma);
        const std::optional<double> shown = plot->SwrAt(1, p.MHz);
        QVERIFY(shown);
        QVERIFY2(std::abs((1 + gamma) / (1 - gamma) - *shown) < 1e-6, qPrintable(QString::number(p.MHz)));
        if (std::abs(p.MHz - f0) < 1e-9) {
            sawF0 = true;
            QVERIFY(gamma < 1e-9);
        }
    }
    QVERIFY(sawF0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("! Matched input of a series-section transformer, solution 2"));
    QVERIFY(text.contains("# MHz S RI R 50"));

    // A failed write says so and leaves no file.
    const QString blocked = f.write("plain", "x") + QStringLiteral("/matched.s1p");
    f.driver.asker->fileToSave = blocked;
    button->menu()->actions().at(0)->trigger();
    QCOMPARE(messages.size(), 1);
    QVERIFY(!QFileInfo::exists(blocked));
}

// The details window's button opens a measured load as the main window does.
void TestFrmDetails::openedFromItsButton()
{
    TMeasuredLoadFixture f;
    f.driver.asker->fileToOpen = f.write("antenna.ts", Antenna);
    TfrmDetails *details = OpenWithCtrlI(f.driver);
    QVERIFY(details);
    QTest::mouseClick(Child<QPushButton>(details, "btnOpen"), Qt::LeftButton);
    QTRY_VERIFY(f.driver.window.HasMeasuredLoad());
    QCOMPARE(f.boxes(), (QStringList{"7.100", "70.0", "0.0"}));
    QVERIFY(Child<QLabel>(details, "lblInputs")->text().contains(QStringLiteral("antenna.ts")));
}

// Each solution's loss at the frequency, the SWR an analyser reads at the
// match, and the curves drawn for the same lossy lines. The expected losses
// were worked independently from the lines' matched-loss figures.
void TestFrmDetails::lossyLines_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<double>("loss1"); // dB
    QTest::addColumn<double>("loss2");
    QTest::addColumn<double>("swr2"); // solution 2's SWR with loss; 0: not checked

    QTest::newRow("40 m, 100 ohm, RG-213 (8267) and RG-11 (8213)")
        << QStringList{"pick cbZ0 32", "pick cbZ1 10", "type fseFreq 7.1"} << 0.09 << 0.37 << 0.0;
    QTest::newRow("80 m, 600 ohm, RG-213 (8267) and Twin lead (300 ohm)")
        << QStringList{"pick cbZ0 32", "pick cbZ1 42", "type fseRL 600", "type fseFreq 3.75"} << 0.20 << 1.7
        << 1.7;
}

void TestFrmDetails::lossyLines()
{
    QFETCH(QStringList, actions);
    QFETCH(double, loss1);
    QFETCH(double, loss2);
    QFETCH(double, swr2);

    TWindowDriver driver;
    for (const QString &action : actions)
        driver.run(action);
    TfrmDetails *details = OpenWithCtrlI(driver);
    QVERIFY(details);
    QVERIFY(Child<QCheckBox>(details, "chkLossy")->isChecked());
    const auto number = [&](int row, int column) { return Cell(details, "tblLoss", row, column).toDouble(); };
    QVERIFY2(std::abs(number(0, 1) - loss1) <= 0.015, qPrintable(Cell(details, "tblLoss", 0, 1)));
    QVERIFY2(std::abs(number(1, 1) - loss2) <= 0.05 * loss2, qPrintable(Cell(details, "tblLoss", 1, 1)));
    if (swr2 > 0)
        QVERIFY2(std::abs(number(1, 0) - swr2) <= 0.05, qPrintable(Cell(details, "tblLoss", 1, 0)));
    // The power that reaches the load, 10^(-loss / 10), to the loss's two
    // decimals.
    for (int row = 0; row < 2; ++row)
        QVERIFY(std::abs(number(row, 2) - 100 * std::pow(10.0, -number(row, 1) / 10)) < 0.2);

    // The curves are drawn for the same lines: at the design frequency each
    // shows the SWR the table gives, and the chart's paths end off centre.
    const double f0 = driver.box("fseFreq")->value();
    auto *plot = Child<TSwrPlot>(details, "plotSwr");
    for (int k = 0; k < 2; ++k)
        QVERIFY(std::abs(*plot->SwrAt(k, f0) - number(k, 0)) < 0.006);
    const TSmithScene &scene = Child<TSmithChart>(details, "smithChart")->Scene();
    QVERIFY(scene.Lossy);
    QCOMPARE(scene.Sections.size(), std::size_t(2));
    const auto path = LossySolutionPath(*scene.Load, scene.Lines, scene.Sections[1], scene.FreqMHz, 64, 64);
    QVERIFY(path && std::abs(path->Input) > 0.01);

    // Copy design adds the loss of each solution.
    QTest::mouseClick(Child<QPushButton>(details, "btnCopy"), Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    QVERIFY2(copied.contains(QStringLiteral("  With loss: SWR %1, loss %2 dB")
                                 .arg(Cell(details, "tblLoss", 1, 0), Cell(details, "tblLoss", 1, 1))),
             qPrintable(copied));
}

// The switch off gives the lossless curves and says so in the table; a line
// with no loss figure is named in every cell and in the note.
void TestFrmDetails::lossyLinesOffAndUnknown()
{
    TWindowDriver driver;
    TfrmDetails *details = OpenWithCtrlI(driver);
    QVERIFY(details);
    auto *lossy = Child<QCheckBox>(details, "chkLossy");
    auto *plot = Child<TSwrPlot>(details, "plotSwr");
    QVERIFY(*plot->SwrAt(0, 3.7) > 1.0001);

    lossy->click();
    QVERIFY(!driver.window.Session()->Lossy());
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            QCOMPARE(Cell(details, "tblLoss", row, column), QStringLiteral("Lossy lines off"));
    QVERIFY(std::abs(*plot->SwrAt(0, 3.7) - 1) < 1e-9);
    QVERIFY(Child<QLabel>(details, "lblLossless")->text().startsWith(QStringLiteral("Lossless lines")));
    // The choice holds for the run, closed and opened again.
    details->close();
    driver.run("type fseRL 90");
    driver.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&driver.window));
    QCOMPARE(OpenWithCtrlI(driver), details);
    QVERIFY(!lossy->isChecked());

    lossy->click();
    driver.run("pick cbZ1 31"); // RG-133A: no loss figure
    QCOMPARE(Cell(details, "tblLoss", 1, 2), QStringLiteral("loss unknown: RG-133A"));
    const QString note = Child<QLabel>(details, "lblLossless")->text();
    QVERIFY2(note.contains(QStringLiteral("Lossy lines (RG-58A (8259))")), qPrintable(note));
    QVERIFY2(note.contains(QStringLiteral("No loss figure for RG-133A: computed lossless.")), qPrintable(note));
}

// The span list beside the plot: the curves, the chart's input paths, the
// 2:1 table and Copy design all take the span chosen, "beyond" its own edges.
// The start-up design at 3.7 MHz; solution 2 reaches 2:1 at 3.268 and 4.227
// MHz, so every span narrower than +-25 % ends before it does.
void TestFrmDetails::spanList_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<double>("fromMHz");
    QTest::addColumn<double>("toMHz");
    QTest::addColumn<QString>("solution2");
    QTest::addColumn<QString>("copied");

    QTest::newRow("+-25 %") << "±25 %" << 2.775 << 4.625 << "3.268 MHz | 4.227 MHz"
                            << "  2:1 SWR from 3.268 MHz to 4.227 MHz";
    QTest::newRow("+-10 %") << "±10 %" << 3.33 << 4.07 << "beyond 3.330 MHz | beyond 4.070 MHz"
                            << "  2:1 SWR from beyond 3.330 MHz to beyond 4.070 MHz";
    QTest::newRow("+-5 %") << "±5 %" << 3.515 << 3.885 << "beyond 3.515 MHz | beyond 3.885 MHz"
                           << "  2:1 SWR from beyond 3.515 MHz to beyond 3.885 MHz";
    QTest::newRow("+-2 %") << "±2 %" << 3.626 << 3.774 << "beyond 3.626 MHz | beyond 3.774 MHz"
                           << "  2:1 SWR from beyond 3.626 MHz to beyond 3.774 MHz";
    QTest::newRow("+-1 %") << "±1 %" << 3.663 << 3.737 << "beyond 3.663 MHz | beyond 3.737 MHz"
                           << "  2:1 SWR from beyond 3.663 MHz to beyond 3.737 MHz";
    QTest::newRow("the band: 80 m") << "The band" << 3.5 << 4.0 << "beyond 3.500 MHz | beyond 4.000 MHz"
                                    << "  2:1 SWR from beyond 3.500 MHz to beyond 4.000 MHz";
}

void TestFrmDetails::spanList()
{
    QFETCH(QString, item);
    QFETCH(double, fromMHz);
    QFETCH(double, toMHz);
    QFETCH(QString, solution2);
    QFETCH(QString, copied);

    TWindowDriver driver;
    driver.window.Session()->SetLossy(false); // worked for lossless lines
    TfrmDetails *details = OpenWithCtrlI(driver);
    QVERIFY(details);
    auto *list = Child<QComboBox>(details, "cbSpan");
    QCOMPARE(list->currentText(), "±25 %");
    QVERIFY(!list->accessibleName().isEmpty() && !list->toolTip().isEmpty());
    const int index = list->findText(item);
    QVERIFY(index >= 0);
    list->setCurrentIndex(index);

    auto *plot = Child<TSwrPlot>(details, "plotSwr");
    const QRectF area = plot->PlotArea();
    const double perPixel = (toMHz - fromMHz) / area.width();
    QVERIFY(std::abs(*plot->MHzAt(area.left()) - fromMHz) < 1e-9);
    QVERIFY(std::abs(*plot->MHzAt(area.right()) - toMHz) < 1e-9);
    // Both curves run from edge to edge, matched at 3.7 MHz.
    for (int k = 0; k < 2; ++k) {
        QVERIFY(plot->SwrAt(k, fromMHz + perPixel) && plot->SwrAt(k, toMHz - perPixel));
        QVERIFY(std::abs(*plot->SwrAt(k, 3.7) - 1) < 1e-6);
    }
    QCOMPARE(Cells(Child<QTableWidget>(details, "tblBands")).at(1), solution2);
    // The chart's input paths run across the same span: at its edges, what
    // the feed line sees there by the line equation.
    const TSmithScene &scene = Child<TSmithChart>(details, "smithChart")->Scene();
    const TDesignOutcome &outcome = driver.window.Session()->Outcome();
    for (const double mhz : {fromMHz, toMHz}) {
        const Complex expected = DesignFixtures::OracleInput(outcome.Inputs.Working(), outcome.Solutions[1],
                                                             {100, 0}, mhz);
        const Complex &drawn = mhz == fromMHz ? scene.InputLoops[1].front() : scene.InputLoops[1].back();
        QVERIFY2(std::abs(drawn - expected) < 1e-9, qPrintable(QString::number(mhz)));
    }
    QTest::keyClick(details, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    QVERIFY2(lines.contains(copied), qPrintable(lines.join(u'\n')));
    const QString across = QStringLiteral("SWR for lossless lines from %1 to %2 MHz,")
                               .arg(fromMHz, 0, 'f', 3).arg(toMHz, 0, 'f', 3);
    QVERIFY2(lines.filter(across).size() == 1, qPrintable(across));

    // It stays the session's: a new frequency keeps the span around it.
    driver.run("type fseFreq 7.1");
    QVERIFY(std::abs(*plot->MHzAt(plot->PlotArea().right()) - (item == "The band" ? 7.3 : 7.1 * toMHz / 3.7))
            < 1e-6);
    QCOMPARE(list->currentText(), item);
}

QTEST_MAIN(TestFrmDetails)
#include "tst_frmDetails.moc"
