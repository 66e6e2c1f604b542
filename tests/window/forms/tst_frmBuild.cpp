// The build window as a user meets it, through the real main window: each
// way of opening it (the band design's rows, the details' solutions, Ctrl+Shift+B
// in either window), a design for several bands, its buttons off where there
// are no lengths, the design
// kept while the main window changes, the band, the limit and the
// tolerances edited, and the cut sheet saved as a PDF and printed, read back
// with pdftotext. The lengths come from the textbook series-section formula
// (F. A. Regier, QST, July 1978) and the SWRs from the tests' own line
// equation (tests/support/lineoracle.h), never from the program.
#include "tests/support/formfixtures.h"
#include "tests/support/lineoracle.h"

#include "calc/core/frequencies.h"
#include "window/forms/u_frmBandDesign.h"
#include "window/forms/u_frmBuild.h"
#include "window/session/designsession.h"
#include "window/support/printing.h"
#include "window/widgets/tswrplot.h"
#include "window/widgets/twraplist.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// The start-up design: 100 ohms at 3.7 MHz, RG-6 (75 ohms, 0.75) for Z1 and
// RG-58A (8259) (50 ohms, 0.66) for Z0; both solutions by the formula, each
// angle in [0, pi), in metres (solution 1 the positive root).
struct TLengths {
    double L2 = 0, L1 = 0;
};

TLengths StartUpLengths(int solution, double mhz = 3.7, double rl = 100)
{
    const double r = rl / 50, n = 75.0 / 50;
    const double t2 = (solution == 1 ? 1 : -1) * std::sqrt((r - 1) * (r - 1) / (r * (n - 1 / n) * (n - 1 / n) - (r - 1) * (r - 1)));
    const double t1 = (n - r / n) * t2 / (r - 1);
    const auto metres = [mhz](double t, double vf) {
        return std::fmod(std::atan(t) + Pi, Pi) / (2 * Pi) * Oracle::Lambda(mhz) * vf;
    };
    return {metres(t2, 0.75), metres(t1, 0.66)};
}

// The worst SWR over 201 evenly spaced frequencies of the band, lossless,
// for the start-up lines and a typed load.
double OracleWorst(const TLengths &l, double lower, double upper, double rl = 100)
{
    double worst = 0;
    for (const double f : EvenlySpaced(lower, upper, 201)) {
        const Complex junction = Oracle::ThroughLine(rl, 50, l.L1, 0.66, f);
        worst = std::max(worst, Oracle::Swr(Oracle::ReflectionSize(Oracle::ThroughLine(junction, 75, l.L2, 0.75, f), 50)));
    }
    return worst;
}

QString Metres(double metres)
{
    return QString::number(metres, 'f', 3);
}

TfrmBuild *BuildWindow(const TWindowDriver &driver)
{
    return driver.window.findChild<TfrmBuild *>(QStringLiteral("frmBuild"));
}

// The build window opened by the last action, exposed.
TfrmBuild *Opened(const TWindowDriver &driver)
{
    TfrmBuild *build = BuildWindow(driver);
    if (build && !QTest::qWaitForWindowExposed(build))
        return nullptr;
    return build;
}

TfrmBandDesign *OpenBandDesign(TWindowDriver &driver)
{
    driver.box("fseRL")->setFocus();
    QTest::keyClick(driver.box("fseRL"), Qt::Key_B, Qt::ControlModifier);
    auto *band = driver.window.findChild<TfrmBandDesign *>(QStringLiteral("frmBandDesign"));
    if (!band || !QTest::qWaitForWindowExposed(band))
        return nullptr;
    // Only the main window's Z1 cable: one search, quick.
    auto *chosen = Child<QCheckBox>(band, "chkChosenCable");
    if (!chosen->isChecked())
        chosen->click();
    if (!QTest::qWaitFor([band] { return !band->Busy(); }, 60000))
        return nullptr;
    return band;
}

// Ctrl+Shift+B with the keyboard focus in `widget`.
void CtrlShiftB(QWidget *widget)
{
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
}

void Type(QWidget *form, const char *name, const QString &text)
{
    auto *box = Child<TFloatSpinEdit>(form, name);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

QString Text(const QWidget *form, const char *label)
{
    return Child<QLabel>(form, label)->text();
}

// The cut list's two rows: cable, metres, feet and inches, degrees, tolerance.
QStringList CutList(const TfrmBuild *build)
{
    return Cells(Child<QTableWidget>(build, "tblCutList"));
}

// A PDF's text as pdftotext reads it, its white space made single spaces
// and its ligatures letters; empty where pdftotext is not there.
QString PdfText(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("(pdftotext failed: %1)").arg(QString::fromUtf8(process.readAllStandardError()));
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    text.replace(QChar(0xFB01), QStringLiteral("fi")).replace(QChar(0xFB02), QStringLiteral("fl"));
    return text.simplified();
}

// The page size pdfinfo reads, in points ("595.276 x 841.89").
QString PdfPageSize(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    QProcess process;
    process.start(tool, {path});
    if (!process.waitForFinished(30000))
        return {};
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Page size:")))
            return line.mid(10).trimmed().section(QStringLiteral(" pts"), 0, 0);
    return {};
}

bool HasPoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

// Whether Qt Print Support is loaded in this process, where the system tells.
bool PrintSupportLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read /proc/self/maps");
    return maps.readAll().contains("libQt6PrintSupport");
}

} // namespace

class TestFrmBuild : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { QLocale::setDefault(QLocale::c()); }

    void fromTheBandDesign();
    void fromSeveralBands();
    void fromTheDetails_data();
    void fromTheDetails();
    void withCtrlShiftB();
    void noLengthsNothingToBuild();
    void keepsItsDesign();
    void toleranceOfTheDesign();
    void editingTheBandAndTheLimit();
    void cutSheetAsPdf_data();
    void cutSheetAsPdf();
    void cutSheetThatCannotBeWritten();
    void printedThroughTheModule();
    void everyControlNamed();
};

void TestFrmBuild::initTestCase()
{
    QuietPlatformNotices();
    // Nothing of Qt Print Support before the user prints.
    QVERIFY(!PrintSupportLoaded());
    Printing::SetModulePath(QStringLiteral(PRINT_MODULE_PATH));
}

// "Build this design…" takes the chosen row, its band and its limit: a row
// the search found, with its cable, and the main window's solution 1 as it
// stands, with the lengths of the formula.
void TestFrmBuild::fromTheBandDesign()
{
    TWindowDriver driver;
    TfrmBandDesign *band = OpenBandDesign(driver);
    QVERIFY(band);
    Type(band, "fseSwrLimit", "1.8");
    QVERIFY(QTest::qWaitFor([band] { return !band->Busy(); }, 60000));
    auto *table = Child<QTableWidget>(band, "tblBandDesigns");
    // The main window's two solutions, the search's row, and no match.
    QCOMPARE(table->rowCount(), 4);
    auto *button = Child<QPushButton>(band, "btnBuild");
    QCOMPARE(button->text(), QStringLiteral("&Build this design…"));
    // The load with no match has nothing to build.
    table->selectRow(3);
    QVERIFY(Cells(table)[3].contains(QStringLiteral("no match")));
    QVERIFY(!button->isEnabled());
    table->selectRow(2);

    // The search's row, selected at first.
    QCOMPARE(table->selectionModel()->selectedRows().first().row(), 2);
    QVERIFY(button->isEnabled());
    button->click();
    TfrmBuild *build = Opened(driver);
    QVERIFY(build);
    QCOMPARE(build->windowTitle(), QStringLiteral("Build"));
    QVERIFY(!build->isModal());
    QCOMPARE(Text(build, "lblBuildFrom"), QStringLiteral("Band design, 80 m (3.500 to 4.000 MHz): RG-6"));
    QCOMPARE(Child<TFloatSpinEdit>(build, "fseBuildFrom")->value(), 3.5);
    QCOMPARE(Child<TFloatSpinEdit>(build, "fseBuildTo")->value(), 4.0);
    QCOMPARE(Child<TFloatSpinEdit>(build, "fseBuildLimit")->value(), 1.8);
    const QStringList row = Cells(table)[2].split(QStringLiteral(" | "));
    QStringList cuts = CutList(build);
    QVERIFY2(cuts[0].startsWith(QStringLiteral("RG-6 | %1 | ").arg(row[2])), qPrintable(cuts[0]));
    QVERIFY2(cuts[1].startsWith(QStringLiteral("RG-58A (8259) | %1 | ").arg(row[3])), qPrintable(cuts[1]));

    // The main window's solution 1: a "now" row.
    table->selectRow(0);
    button->click();
    QCOMPARE(Opened(driver), build);
    QCOMPARE(Text(build, "lblBuildFrom"), QStringLiteral("Band design, 80 m (3.500 to 4.000 MHz): solution 1 now, RG-6"));
    const TLengths solution1 = StartUpLengths(1);
    cuts = CutList(build);
    QVERIFY2(cuts[0].startsWith(QStringLiteral("RG-6 | %1 | ").arg(Metres(solution1.L2))), qPrintable(cuts[0]));
    QVERIFY2(cuts[1].startsWith(QStringLiteral("RG-58A (8259) | %1 | ").arg(Metres(solution1.L1))), qPrintable(cuts[1]));
    // The plot: the band shaded, the limit drawn, the curve and its range.
    const auto *plot = Child<TSwrPlot>(build, "plotBuild");
    QCOMPARE(plot->Band(), std::make_pair(3.5, 4.0));
    QCOMPARE(plot->Lines().size(), 1);
    QCOMPARE(plot->Lines().first().Swr, 1.8);
    QCOMPARE(plot->CurveCount(), 1);
    QVERIFY(plot->HasRange());
}

// A band design for 80 m and 40 m at once: the bands listed, read only, in
// the edges' place; the electrical lengths at 80 m's centre; the worst SWR
// as designed over both bands by the tests' own line; both bands shaded on
// a plot from a quarter of 80 m's width below it to a quarter of 40 m's
// above it.
void TestFrmBuild::fromSeveralBands()
{
    TWindowDriver driver;
    driver.window.Session()->SetLossy(false);
    TfrmBandDesign *band = OpenBandDesign(driver);
    QVERIFY(band);
    auto *bands = Child<QComboBox>(band, "cbBand");
    bands->setCurrentIndex(bands->findText(QStringLiteral("Several bands")));
    auto *list = Child<TWrapList>(band, "lstBands");
    list->findItems(QStringLiteral("40 m"), Qt::MatchExactly).first()->setCheckState(Qt::Checked);
    QVERIFY(QTest::qWaitFor([band] { return !band->Busy(); }, 60000));
    auto *table = Child<QTableWidget>(band, "tblBandDesigns");
    table->selectRow(2);
    Child<QPushButton>(band, "btnBuild")->click();
    TfrmBuild *build = Opened(driver);
    QVERIFY(build);
    QCOMPARE(Text(build, "lblBuildFrom"), QStringLiteral("Band design, 80 m and 40 m: RG-6"));
    const auto *listed = Child<TWrapList>(build, "lstBuildBands");
    QVERIFY(!listed->isHidden());
    QCOMPARE(listed->count(), 2);
    QCOMPARE(listed->item(0)->text(), QStringLiteral("80 m (3.500 to 4.000 MHz)"));
    QCOMPARE(listed->item(1)->text(), QStringLiteral("40 m (7.000 to 7.300 MHz)"));
    QVERIFY(!(listed->item(0)->flags() & Qt::ItemIsUserCheckable));
    for (const char *edge : {"lblBandFrom", "fseBuildFrom", "lblBandTo", "fseBuildTo"})
        QVERIFY2(Child<QWidget>(build, edge)->isHidden(), edge);

    const QStringList row = Cells(table)[2].split(QStringLiteral(" | "));
    const TLengths lengths{row[2].toDouble(), row[3].toDouble()};
    const QStringList cuts = CutList(build);
    // 360 l / (lambda VF) at 3.75 MHz, to the table's millimetre.
    for (const auto &[cut, metres, vf] : {std::tuple{cuts[0], lengths.L2, 0.75}, {cuts[1], lengths.L1, 0.66}}) {
        const double degrees = cut.section(QStringLiteral(" | "), 3, 3).toDouble();
        const double expected = 360 * metres / (Oracle::Lambda(3.75) * vf);
        QVERIFY2(std::abs(degrees - expected) <= 0.05 + 360 * 0.0005 / (Oracle::Lambda(3.75) * vf),
                 qPrintable(QString("%1 against %2").arg(degrees).arg(expected)));
    }
    const double designed = std::max(OracleWorst(lengths, 3.5, 4.0), OracleWorst(lengths, 7.0, 7.3));
    const QString tolerance = Text(build, "lblTolerance");
    QVERIFY2(tolerance.contains(QStringLiteral("the worst SWR in the bands stays under")), qPrintable(tolerance));
    const double shown = tolerance.section(QStringLiteral("("), 1).section(QStringLiteral(" as designed"), 0, 0).toDouble();
    // Shown to two decimals, of lengths the table rounds to the millimetre.
    QVERIFY2(std::abs(shown - designed) < 0.006, qPrintable(QString("%1 against %2").arg(shown).arg(designed)));
    const auto *plot = Child<TSwrPlot>(build, "plotBuild");
    QCOMPARE(plot->Bands(), (QList<std::pair<double, double>>{{3.5, 4.0}, {7.0, 7.3}}));
    const QRectF area = plot->PlotArea();
    QVERIFY(std::abs(*plot->MHzAt(area.left()) - 3.375) < 1e-9);
    QVERIFY(std::abs(*plot->MHzAt(area.right()) - 7.375) < 1e-9);
    QVERIFY(driver.errors.isEmpty());
}

// "Build…" in the details takes the solution chosen in the lengths table,
// solution 1 where none is, for the preset band holding the frequency or 1 %
// either side of it.
void TestFrmBuild::fromTheDetails_data()
{
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<int>("row"); // of the lengths table; -1: none chosen
    QTest::addColumn<int>("solution");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");

    QTest::newRow("none chosen: solution 1") << "3.7" << -1 << 1 << 3.5 << 4.0;
    QTest::newRow("solution 2's l2") << "3.7" << 2 << 2 << 3.5 << 4.0;
    QTest::newRow("solution 2's l1") << "3.7" << 3 << 2 << 3.5 << 4.0;
    QTest::newRow("solution 1's l1, 40 m") << "7.1" << 1 << 1 << 7.0 << 7.3;
    QTest::newRow("no preset: 1 % either side") << "12.345" << 2 << 2 << 12.222 << 12.468;
}

void TestFrmBuild::fromTheDetails()
{
    QFETCH(QString, frequency);
    QFETCH(int, row);
    QFETCH(int, solution);
    QFETCH(double, lower);
    QFETCH(double, upper);

    TWindowDriver driver;
    driver.type("fseFreq", frequency);
    TfrmDetails *details = OpenWithCtrlI(driver);
    QVERIFY(details);
    if (row >= 0)
        Child<QTableWidget>(details, "tblLengths")->selectRow(row);
    auto *button = Child<QPushButton>(details, "btnBuildSolution");
    QCOMPARE(button->text(), QStringLiteral("Build…"));
    button->click();
    TfrmBuild *build = Opened(driver);
    QVERIFY(build);
    QCOMPARE(Text(build, "lblBuildFrom"),
             QStringLiteral("Design details, solution %1, %2 MHz").arg(solution).arg(driver.box("fseFreq")->text()));
    QCOMPARE(Child<TFloatSpinEdit>(build, "fseBuildFrom")->value(), lower);
    QCOMPARE(Child<TFloatSpinEdit>(build, "fseBuildTo")->value(), upper);
    QCOMPARE(Child<TFloatSpinEdit>(build, "fseBuildLimit")->value(), 2.0);
    const TLengths lengths = StartUpLengths(solution, driver.box("fseFreq")->value());
    const QStringList cuts = CutList(build);
    QVERIFY2(cuts[0].startsWith(QStringLiteral("RG-6 | %1 | ").arg(Metres(lengths.L2))), qPrintable(cuts[0]));
    QVERIFY2(cuts[1].startsWith(QStringLiteral("RG-58A (8259) | %1 | ").arg(Metres(lengths.L1))), qPrintable(cuts[1]));
}

// Ctrl+Shift+B builds solution 1 of the design in use, from the main window
// and from the details; opening again replaces the design in the same window.
void TestFrmBuild::withCtrlShiftB()
{
    TWindowDriver driver;
    CtrlShiftB(driver.box("fseRL"));
    TfrmBuild *build = Opened(driver);
    QVERIFY(build);
    QCOMPARE(Text(build, "lblBuildFrom"), QStringLiteral("Main window, solution 1, 3.700 MHz"));
    const TLengths at37 = StartUpLengths(1);
    QVERIFY(CutList(build)[0].startsWith(QStringLiteral("RG-6 | %1 | ").arg(Metres(at37.L2))));

    build->close();
    driver.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&driver.window));
    driver.type("fseFreq", "7.1");
    TfrmDetails *details = OpenWithCtrlI(driver);
    QVERIFY(details);
    Child<QTableWidget>(details, "tblLengths")->selectRow(2); // the key takes solution 1 all the same
    CtrlShiftB(Child<QPushButton>(details, "btnCopy"));
    QCOMPARE(Opened(driver), build);
    QVERIFY(build->isVisible());
    QCOMPARE(Text(build, "lblBuildFrom"), QStringLiteral("Design details, solution 1, 7.100 MHz"));
    const TLengths at71 = StartUpLengths(1, 7.1);
    QVERIFY(CutList(build)[0].startsWith(QStringLiteral("RG-6 | %1 | ").arg(Metres(at71.L2))));
    QCOMPARE(driver.window.findChildren<TfrmBuild *>().size(), 1);
}

// A refusal leaves no lengths: the band design's button and the details'
// are off, and Ctrl+Shift+B builds nothing, in either window.
void TestFrmBuild::noLengthsNothingToBuild()
{
    TWindowDriver driver;
    driver.run("pick cbZ1 20"); // RG-58A (8259) for Z1 too: refused
    TfrmDetails *details = OpenWithCtrlI(driver);
    QVERIFY(details);
    QVERIFY(!Child<QPushButton>(details, "btnBuildSolution")->isEnabled());
    CtrlShiftB(Child<QPushButton>(details, "btnCopy"));
    driver.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&driver.window));
    CtrlShiftB(driver.box("fseRL"));
    QVERIFY(!BuildWindow(driver));

    TfrmBandDesign *band = OpenBandDesign(driver);
    QVERIFY(band);
    auto *table = Child<QTableWidget>(band, "tblBandDesigns");
    for (const int row : {0, 1}) {
        table->selectRow(row);
        QVERIFY(!Child<QPushButton>(band, "btnBuild")->isEnabled());
    }
    // Solved again: on again.
    driver.run("pick cbZ1 1");
    QVERIFY(QTest::qWaitFor([band] { return !band->Busy(); }, 60000));
    table->selectRow(0);
    QVERIFY(Child<QPushButton>(band, "btnBuild")->isEnabled());
    QVERIFY(Child<QPushButton>(details, "btnBuildSolution")->isEnabled());
}

// The window holds its design whatever the main window does next, and
// follows the "Lossy lines" switch alone.
void TestFrmBuild::keepsItsDesign()
{
    TWindowDriver driver;
    CtrlShiftB(driver.box("fseRL"));
    TfrmBuild *build = Opened(driver);
    QVERIFY(build);
    const QString from = Text(build, "lblBuildFrom");
    const QStringList cuts = CutList(build), lines = Text(build, "lblBuildLines").split(u'\n');
    const QString tolerance = Text(build, "lblTolerance");
    QCOMPARE(lines.value(3), QStringLiteral("Lossy lines, through each cable's loss figure."));

    driver.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&driver.window));
    for (const char *action : {"type fseFreq 7.05", "type fseRL 37", "pick cbZ1 24", "pick cbZ0 4"})
        driver.run(QString::fromLatin1(action));
    QCOMPARE(Text(build, "lblBuildFrom"), from);
    QCOMPARE(CutList(build), cuts);
    QCOMPARE(Text(build, "lblBuildLines").split(u'\n'), lines);
    QCOMPARE(Text(build, "lblTolerance"), tolerance);

    // The switch, from the details.
    QVERIFY(ChooseFromMenu(driver, QStringLiteral("Design details…")));
    TfrmDetails *details = Details(driver);
    QVERIFY(details && QTest::qWaitForWindowExposed(details));
    Child<QCheckBox>(details, "chkLossy")->click();
    QCOMPARE(Text(build, "lblBuildLines").split(u'\n').value(3), QStringLiteral("Lossless lines."));
    QCOMPARE(Text(build, "lblBuildFrom"), from);
    QCOMPARE(CutList(build).value(0).section(QStringLiteral(" | "), 0, 3), cuts[0].section(QStringLiteral(" | "), 0, 3));
}

// The worst SWR as designed and the worst case over the tolerances in one
// sentence; with no tolerance the worst case is the design's, by the tests'
// own lines (lossless: the switch off).
void TestFrmBuild::toleranceOfTheDesign()
{
    TWindowDriver driver;
    driver.window.Session()->SetLossy(false);
    CtrlShiftB(driver.box("fseRL"));
    TfrmBuild *build = Opened(driver);
    QVERIFY(build);
    const double designed = OracleWorst(StartUpLengths(1), 3.5, 4.0);
    const QString asDesigned = QString::number(designed, 'f', 2);

    const QString sentence = Text(build, "lblTolerance");
    static const QRegularExpression pattern(QStringLiteral(
        "^Cut to ±1\\.0 cm, with velocity factors within ±1 %, the worst SWR in the band stays under (\\d\\.\\d\\d) "
        "\\((\\d\\.\\d\\d) as designed\\)\\.$"));
    const QRegularExpressionMatch match = pattern.match(sentence);
    QVERIFY2(match.hasMatch(), qPrintable(sentence));
    QCOMPARE(match.captured(2), asDesigned);
    QVERIFY(match.captured(1).toDouble() > designed);

    Type(build, "fseCutTolerance", "0");
    Type(build, "fseVfTolerance", "0");
    QCOMPARE(Text(build, "lblTolerance"),
             QStringLiteral("Cut to ±0.0 cm, with velocity factors within ±0 %, the worst SWR in the band stays under "
                            "%1 (%2 as designed).")
                 .arg(QString::number((std::floor(designed * 100 + 1e-9) + 1) / 100, 'f', 2), asDesigned));

    // More room to cut never lowers the worst case.
    static const QRegularExpression under(QStringLiteral("stays under (\\d+\\.\\d\\d) \\("));
    double previous = 0;
    for (const char *cut : {"0.5", "2.5", "10"}) {
        Type(build, "fseCutTolerance", QString::fromLatin1(cut));
        const QString text = Text(build, "lblTolerance");
        QVERIFY2(text.startsWith(QStringLiteral("Cut to ±%1 cm, ").arg(QString::fromLatin1(cut).toDouble(), 0, 'f', 1)),
                 qPrintable(text));
        const QRegularExpressionMatch m = under.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        QVERIFY(m.captured(1).toDouble() >= previous);
        previous = m.captured(1).toDouble();
    }
}

// The band's edges and the limit edited: a band whose lower edge is not
// below its upper says so in one line, with no results; the limit decides
// the cut list's last column.
void TestFrmBuild::editingTheBandAndTheLimit()
{
    TWindowDriver driver;
    driver.window.Session()->SetLossy(false);
    CtrlShiftB(driver.box("fseRL"));
    TfrmBuild *build = Opened(driver);
    QVERIFY(build);
    const auto lastColumn = [build] {
        QStringList cells;
        for (const QString &row : CutList(build))
            cells << row.section(QStringLiteral(" | "), 4);
        return cells;
    };

    Type(build, "fseBuildFrom", "4.2");
    QCOMPARE(Text(build, "lblStatus"), QStringLiteral("The band's lower edge, 4.200 MHz, is not below its upper edge, "
                                                      "4.000 MHz."));
    QVERIFY(Child<QLabel>(build, "lblStatus")->isVisibleTo(build));
    QCOMPARE(CutList(build), (QStringList{" |  |  |  | ", " |  |  |  | "}));
    QCOMPARE(Text(build, "lblTolerance"), QString());
    QCOMPARE(Child<TSwrPlot>(build, "plotBuild")->CurveCount(), 0);
    QVERIFY(!Child<QPushButton>(build, "btnSavePdf")->isEnabled());
    QVERIFY(!Child<QPushButton>(build, "btnPrint")->isEnabled());

    // The limit, on the 80 m band: a hundredth over the design's worst,
    // generous, and under it (the box's least, 1.10).
    Type(build, "fseBuildFrom", "3.5");
    QVERIFY(Child<QLabel>(build, "lblStatus")->isHidden());
    const double designed = OracleWorst(StartUpLengths(1), 3.5, 4.0);
    QVERIFY2(Text(build, "lblTolerance").endsWith(QStringLiteral("(%1 as designed).").arg(designed, 0, 'f', 2)),
             qPrintable(Text(build, "lblTolerance")));
    QVERIFY(Child<QPushButton>(build, "btnSavePdf")->isEnabled());
    const double limit = (std::floor(designed * 100) + 1) / 100;
    QVERIFY(limit >= 1.1);
    Type(build, "fseBuildLimit", QString::number(limit, 'f', 2));
    for (const QString &cell : lastColumn())
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d$")).match(cell).hasMatch(), qPrintable(cell));
    QCOMPARE(Child<TSwrPlot>(build, "plotBuild")->Lines().first().Swr, limit);
    Type(build, "fseBuildLimit", "5");
    QCOMPARE(lastColumn(), (QStringList{"over 20 cm", "over 20 cm"}));
    QVERIFY(designed > 1.1);
    Type(build, "fseBuildLimit", "1.1");
    QCOMPARE(lastColumn(), (QStringList{"none: the design exceeds the limit", "none: the design exceeds the limit"}));

    // A narrower band of the user's own: its worst SWR as designed.
    Type(build, "fseBuildFrom", "3.6");
    Type(build, "fseBuildTo", "3.8");
    QVERIFY2(Text(build, "lblTolerance")
                 .endsWith(QStringLiteral("(%1 as designed).").arg(OracleWorst(StartUpLengths(1), 3.6, 3.8), 0, 'f', 2)),
             qPrintable(Text(build, "lblTolerance")));
    QCOMPARE(Child<TSwrPlot>(build, "plotBuild")->Band(), std::make_pair(3.6, 3.8));
}

// "Save as PDF…" writes one page, A4 or Letter by the locale, whose text
// holds both lengths, the cables and the tolerance sentence as the window
// shows them.
void TestFrmBuild::cutSheetAsPdf_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("pageSize");
    // 210 by 297 mm in whole points, as Qt keeps A4; 8.5 by 11 in.
    QTest::newRow("A4") << QLocale::c() << "595 x 842";
    QTest::newRow("Germany: A4") << QLocale(QLocale::German, QLocale::Germany) << "595 x 842";
    QTest::newRow("United States: Letter") << QLocale(QLocale::English, QLocale::UnitedStates) << "612 x 792";
    QTest::newRow("Canada: Letter") << QLocale(QLocale::French, QLocale::Canada) << "612 x 792";
}

void TestFrmBuild::cutSheetAsPdf()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, pageSize);
    if (!HasPoppler())
        QSKIP("pdftotext and pdfinfo (poppler-utils) read the PDF");

    QLocale::setDefault(locale);
    TMeasuredLoadFixture f;
    CtrlShiftB(f.driver.box("fseRL"));
    TfrmBuild *build = Opened(f.driver);
    QVERIFY(build);
    const QString path = f.folder.filePath(QStringLiteral("sheet.pdf"));
    f.driver.asker->fileToSave = f.folder.filePath(QStringLiteral("sheet"));
    Child<QPushButton>(build, "btnSavePdf")->click();
    QCOMPARE(f.driver.asker->saveSuggestions, QStringList{QStringLiteral("cut-sheet.pdf")});
    QVERIFY(f.driver.asker->warnings.isEmpty());
    QVERIFY2(QFileInfo::exists(path), "the suffix is added");
    QCOMPARE(PdfPageSize(path), pageSize);

    const QString text = PdfText(path);
    const TLengths lengths = StartUpLengths(1);
    const QString decimal = locale.decimalPoint();
    const auto local = [&](QString number) { return number.replace(u'.', decimal); };
    for (const QString &expected :
         {QStringLiteral("Cut sheet"), QStringLiteral("Main window, solution 1, %1 MHz").arg(local("3.700")),
          QStringLiteral("ℓ2 = %1 m").arg(local(Metres(lengths.L2))),
          QStringLiteral("ℓ1 = %1 m").arg(local(Metres(lengths.L1))), QStringLiteral("RG-6"),
          QStringLiteral("RG-58A (8259)"), Text(build, "lblTolerance").simplified(),
          QStringLiteral("Lengths are between the joints; connectors and leads count in them."),
          QCoreApplication::applicationName()})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\nnot in:\n") + text));
    // The cut list, row by row, as the window shows it.
    for (const QString &row : CutList(build))
        for (const QString &cell : row.split(QStringLiteral(" | ")).mid(1))
            QVERIFY2(text.contains(cell), qPrintable(cell));
}

// A folder that is not there: a warning naming the file, nothing written.
void TestFrmBuild::cutSheetThatCannotBeWritten()
{
    TMeasuredLoadFixture f;
    CtrlShiftB(f.driver.box("fseRL"));
    TfrmBuild *build = Opened(f.driver);
    QVERIFY(build);
    f.driver.asker->fileToSave = f.folder.filePath(QStringLiteral("missing/sheet.pdf"));
    Child<QPushButton>(build, "btnSavePdf")->click();
    QCOMPARE(f.driver.asker->warnings.size(), 1);
    QVERIFY2(f.driver.asker->warnings.first().startsWith(QStringLiteral("sheet.pdf cannot be written: ")),
             qPrintable(f.driver.asker->warnings.first()));
    QVERIFY(!QFileInfo::exists(f.folder.filePath(QStringLiteral("missing"))));
    // Cancelled: nothing asked further, nothing said.
    f.driver.asker->fileToSave.clear();
    Child<QPushButton>(build, "btnSavePdf")->click();
    QCOMPARE(f.driver.asker->warnings.size(), 1);
}

// "Print…" opens the print module, and Qt Print Support with it, only when
// pressed; its dialog goes through the asker: cancelled, nothing printed;
// printed to a file, the sheet. A module that is not there is said.
void TestFrmBuild::printedThroughTheModule()
{
    TMeasuredLoadFixture f;
    CtrlShiftB(f.driver.box("fseRL"));
    TfrmBuild *build = Opened(f.driver);
    QVERIFY(build);
    auto *print = Child<QPushButton>(build, "btnPrint");
    QCOMPARE(print->text(), QStringLiteral("P&rint…"));

    Printing::SetModulePath(f.folder.filePath(QStringLiteral("no-such-module")));
    if (!Printing::ModuleOpened()) {
        print->click();
        QCOMPARE(f.driver.asker->warnings.size(), 1);
        QVERIFY2(f.driver.asker->warnings.first().startsWith(QStringLiteral("Printing is not available")),
                 qPrintable(f.driver.asker->warnings.first()));
        QCOMPARE(f.driver.asker->printDialogs, 0);
        QVERIFY(!PrintSupportLoaded());
        f.driver.asker->warnings.clear();
    }
    Printing::SetModulePath(QStringLiteral(PRINT_MODULE_PATH));

    print->click();
    QCOMPARE(f.driver.asker->printDialogs, 1);
    QVERIFY(Printing::ModuleOpened());
    QVERIFY(PrintSupportLoaded());
    QVERIFY(f.driver.asker->warnings.isEmpty());

    const QString path = f.folder.filePath(QStringLiteral("printed.pdf"));
    f.driver.asker->fileToPrint = path;
    print->click();
    QCOMPARE(f.driver.asker->printDialogs, 2);
    QVERIFY(f.driver.asker->warnings.isEmpty());
    QVERIFY(QFileInfo::exists(path));
    if (!HasPoppler())
        QSKIP("pdftotext and pdfinfo (poppler-utils) read the PDF");
    QCOMPARE(PdfPageSize(path), QStringLiteral("595 x 842"));
    const QString text = PdfText(path);
    const TLengths lengths = StartUpLengths(1);
    for (const QString &expected : {QStringLiteral("ℓ2 = %1 m").arg(Metres(lengths.L2)),
                                    QStringLiteral("ℓ1 = %1 m").arg(Metres(lengths.L1)), QStringLiteral("RG-6"),
                                    Text(build, "lblTolerance").simplified()})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\nnot in:\n") + text));
}

// Every box, button, table and plot has an accessible name, every box a
// tooltip, and each box's label is its buddy.
void TestFrmBuild::everyControlNamed()
{
    TWindowDriver driver;
    CtrlShiftB(driver.box("fseRL"));
    TfrmBuild *build = Opened(driver);
    QVERIFY(build);
    for (QWidget *control : build->findChildren<QWidget *>()) {
        const bool control_ = qobject_cast<QAbstractSpinBox *>(control) || qobject_cast<QPushButton *>(control) ||
                              qobject_cast<QTableWidget *>(control) || qobject_cast<TSwrPlot *>(control);
        if (!control_)
            continue;
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        QVERIFY2(!control->toolTip().isEmpty(), qPrintable(control->objectName()));
    }
    const std::pair<const char *, const char *> buddies[] = {{"lblBandFrom", "fseBuildFrom"},
                                                             {"lblBandTo", "fseBuildTo"},
                                                             {"lblBuildLimit", "fseBuildLimit"},
                                                             {"lblCutTolerance", "fseCutTolerance"},
                                                             {"lblVfTolerance", "fseVfTolerance"}};
    for (const auto &[label, box] : buddies)
        QCOMPARE(Child<QLabel>(build, label)->buddy(), Child<QWidget>(build, box));
}

QTEST_MAIN(TestFrmBuild)
#include "tst_frmBuild.moc"
