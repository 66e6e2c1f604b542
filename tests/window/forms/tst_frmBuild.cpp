// The build window as a user meets it, through the real main window: each
// way of opening it (the band design's rows, the details' solutions, Ctrl+Shift+B
// in either window), a design for several bands, its buttons off where there
// are no lengths, the design
// kept while the main window changes, the band, the limit and the
// tolerances edited, the cut sheet saved as a PDF and printed, read back
// with pdftotext, and the trim of a built match from its sweep, written by
// the tests' own lossy lines (tests/support/buildfixtures.h). The lengths
// come from the textbook series-section formula (F. A. Regier, QST, July
// 1978) and the SWRs from the tests' own line equations
// (tests/support/lineoracle.h, lossyoracle.h), never from the program.
#include "tests/support/buildfixtures.h"
#include "tests/support/designfixtures.h"
#include "tests/support/formfixtures.h"
#include "tests/support/lineoracle.h"

#include "calc/cables/linechoice.h"
#include "calc/core/frequencies.h"
#include "window/forms/u_frmBandDesign.h"
#include "window/forms/u_frmBuild.h"
#include "window/forms/u_frmFeedLine.h"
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
    text.replace(QChar(0xFB00), QStringLiteral("ff"))
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"))
        .replace(QChar(0xFB03), QStringLiteral("ffi"))
        .replace(QChar(0xFB04), QStringLiteral("ffl"));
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

// ---------------------------------------------------------------------------
// The trim

constexpr double L2Long = 0.040, L1Long = 0.015;
// The band of the start-up design's Ctrl+Shift+B, and a quarter of its
// width either side.
constexpr double TrimLower = 3.5, TrimUpper = 4.0, SpanFrom = 3.375, SpanTo = 4.125;

// A start-up cable (RG-6 is row 1, RG-58A (8259) row 20) as the tests' own
// lossy line takes it: the catalogue's impedance, velocity factor and loss
// figure, or none.
Oracle::TLossyCable StartUpCable(int row, bool lossy)
{
    const TLine line = CatalogueLine(row)->Line;
    return {line.Ohms, line.VelocityFactor, lossy ? line.Loss.K1 : 0, lossy ? line.Loss.K2 : 0};
}

// A load of the tests' own for the measured case: a series RLC circuit of
// 100 ohms and Q 2 resonant at 3.7 MHz, Z = R + j R Q (f/f0 - f0/f),
// swept every 10 kHz from 3.2 to 4.3 MHz. At 3.7 MHz it is the typed
// start-up load, so that both designs have the formula's lengths.
TMeasurement RlcLoad()
{
    return DesignFixtures::Sweep(3.2, 4.3, 111, 50,
                                 [](double f) { return Complex(100, 200 * (f / 3.7 - 3.7 / f)); });
}

// The match the tests build: its cables and lengths, on a typed load of
// 100 ohms or on the RLC load as the tests read a sweep.
struct TBuiltMatch {
    bool Lossy = true;
    std::optional<TMeasurement> Load;
    double L2 = 0, L1 = 0;

    Complex LoadAt(double f) const { return Load ? Oracle::SweepLoad(*Load, f).value() : Complex(100, 0); }
    Oracle::TLossyCable Z0() const { return StartUpCable(20, Lossy); }
    Oracle::TLossyCable Z1() const { return StartUpCable(1, Lossy); }

    // The analyser's sweep at the match's input.
    TMeasurement Sweep(double from = SpanFrom, double to = SpanTo, int points = 201, double noise = 0) const
    {
        BuildFixtures::TBuiltSweep plan;
        plan.FromMHz = from;
        plan.ToMHz = to;
        plan.Points = points;
        plan.Noise = noise;
        return BuildFixtures::BuiltSweep(Z0(), Z1(), L2, L1, [this](double f) { return LoadAt(f); }, plan);
    }

    // The worst SWR in the band at the given lengths by the tests' own
    // lines: at 201 evenly spaced frequencies and the measured points inside.
    double Worst(double l2, double l1) const
    {
        std::vector<double> frequencies = EvenlySpaced(TrimLower, TrimUpper, 201);
        if (Load)
            for (const TMeasuredPoint &p : Load->Points)
                if (p.MHz > TrimLower * (1 + 1e-9) && p.MHz < TrimUpper * (1 - 1e-9))
                    frequencies.push_back(p.MHz);
        double worst = 0;
        for (const double f : frequencies)
            worst = std::max(worst, BandFixtures::OracleLossyMatch(Z0(), Z1(), l2, l1, LoadAt(f), f).Swr);
        return worst;
    }
};

// The built match's sweep opened with the window's button, as `name`.
void OpenBuilt(TMeasuredLoadFixture &f, TfrmBuild *build, const QString &name, const QByteArray &text)
{
    f.driver.asker->fileToOpen = f.write(name, text);
    Child<QPushButton>(build, "btnOpenBuilt")->click();
}

// The start-up design in the build window (lossy lines, 100 ohms typed),
// and the match built 4.0 and 1.5 cm long; open() opens the window.
struct TTrimFixture {
    bool open()
    {
        CtrlShiftB(f.driver.box("fseRL"));
        build = Opened(f.driver);
        return build != nullptr;
    }
    // Opens `sweep` with the window's button, as `name`.
    void openBuilt(const TMeasurement &sweep, const QString &name = QStringLiteral("built.s1p"))
    {
        OpenBuilt(f, build, name, TouchstoneText(sweep));
    }

    TMeasuredLoadFixture f;
    TfrmBuild *build = nullptr;
    TLengths design = StartUpLengths(1);
    TBuiltMatch match{true, std::nullopt, design.L2 + L2Long, design.L1 + L1Long};
};

QStringList TrimTable(const TfrmBuild *build)
{
    return Cells(Child<QTableWidget>(build, "tblTrim"));
}

// Each line of the advice that says what the worst SWR comes to: the cuts
// and lengthenings it names, in metres, and the SWR it says before and
// after ("stays at" and "is" give both the same).
struct TAdvised {
    std::array<double, 2> Cut{}, Lengthen{};
    QString Before, After;
};

QList<TAdvised> Advised(const QString &advice)
{
    static const QRegularExpression cut(QStringLiteral("(\\d+\\.\\d) cm from ℓ([12])"));
    static const QRegularExpression lengthen(QStringLiteral("ℓ([12]) by (\\d+\\.\\d) cm"));
    static const QRegularExpression goes(QStringLiteral("goes from (\\S+) to (\\S+)\\.")),
        stays(QStringLiteral("(?:stays at|is) (\\S+)\\.$"));
    QList<TAdvised> found;
    for (const QString &line : advice.split(u'\n')) {
        if (!line.contains(QStringLiteral("the worst SWR in the band"), Qt::CaseInsensitive))
            continue;
        TAdvised a;
        for (const QRegularExpressionMatch &m : cut.globalMatch(line))
            a.Cut[m.captured(2) == u"2" ? 0 : 1] = m.captured(1).toDouble() / 100;
        const qsizetype more = line.indexOf(QStringLiteral("lengthen"));
        const QString lengthened = more >= 0 ? line.mid(more).section(QStringLiteral(" and cut"), 0, 0) : QString();
        for (const QRegularExpressionMatch &m : lengthen.globalMatch(lengthened))
            a.Lengthen[m.captured(1) == u"2" ? 0 : 1] = m.captured(2).toDouble() / 100;
        if (const QRegularExpressionMatch m = goes.match(line); m.hasMatch()) {
            a.Before = m.captured(1);
            a.After = m.captured(2);
        } else if (const QRegularExpressionMatch s = stays.match(line); s.hasMatch()) {
            a.Before = a.After = s.captured(1);
        }
        found << a;
    }
    return found;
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
    void trimOfTheBuiltMatch_data();
    void trimOfTheBuiltMatch();
    void trimOfAnotherLoad_data();
    void trimOfAnotherLoad();
    void trimRefusesAFile_data();
    void trimRefusesAFile();
    void trimOfPartOfTheBand_data();
    void trimOfPartOfTheBand();
    void trimForgottenWithANewDesign();
    void trimThroughTheFeedLine();
    void trimOnTheCutSheet();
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

// The trim as a user meets it: before a sweep, a hint; the sweep of a
// match built long (or one section short), typed and measured loads, lossy
// and lossless; the lengths found, the fit, and advice whose figures the
// tests' own lines confirm; the plot with the measured SWR and the SWR
// after the cuts.
void TestFrmBuild::trimOfTheBuiltMatch_data()
{
    QTest::addColumn<bool>("measured");
    QTest::addColumn<bool>("lossy");
    QTest::addColumn<double>("l2Long");
    QTest::addColumn<double>("l1Long");
    QTest::addColumn<QString>("difference2");
    QTest::addColumn<QString>("difference1");

    QTest::newRow("typed, lossy") << false << true << L2Long << L1Long << "+4.0" << "+1.5";
    QTest::newRow("typed, lossless") << false << false << L2Long << L1Long << "+4.0" << "+1.5";
    QTest::newRow("measured, lossy") << true << true << L2Long << L1Long << "+4.0" << "+1.5";
    QTest::newRow("typed, l1 3 cm short") << false << true << L2Long << -0.03 << "+4.0" << "-3.0";
}

void TestFrmBuild::trimOfTheBuiltMatch()
{
    QFETCH(bool, measured);
    QFETCH(bool, lossy);
    QFETCH(double, l2Long);
    QFETCH(double, l1Long);
    QFETCH(QString, difference2);
    QFETCH(QString, difference1);

    TMeasuredLoadFixture f;
    f.driver.window.Session()->SetLossy(lossy);
    const TLengths design = StartUpLengths(1);
    TBuiltMatch match{lossy, std::nullopt, design.L2 + l2Long, design.L1 + l1Long};
    if (measured) {
        match.Load = RlcLoad();
        f.driver.window.OpenMeasuredLoad(f.write(QStringLiteral("rlc.s1p"), TouchstoneText(*match.Load)));
        QCOMPARE(f.boxes(), (QStringList{"3.700", "100.0", "0.0"}));
    }
    CtrlShiftB(f.driver.box("fseRL"));
    TfrmBuild *build = Opened(f.driver);
    QVERIFY(build);
    auto *open = Child<QPushButton>(build, "btnOpenBuilt");
    QCOMPARE(open->text(), QStringLiteral("Open &measurement of the built match…"));
    QVERIFY(open->isEnabled());
    QCOMPARE(Text(build, "lblFit"), QStringLiteral("Open a sweep of the built match, taken at its input, to find its "
                                                   "lengths as built and what to cut."));
    QCOMPARE(TrimTable(build), (QStringList{Metres(design.L2) + " |  |  | ", Metres(design.L1) + " |  |  | "}));
    QCOMPARE(Text(build, "lblTrim"), QString());

    OpenBuilt(f, build, QStringLiteral("built.s1p"), TouchstoneText(match.Sweep()));
    QVERIFY(f.driver.asker->messages.isEmpty());
    QCOMPARE(Text(build, "lblFit"),
             QStringLiteral("Fitted to 201 points of built.s1p from 3.375 to 4.125 MHz: rms |ΔΓ| 0.0000."));
    QCOMPARE(TrimTable(build), (QStringList{QStringLiteral("%1 | %2 | 0.0 | %3")
                                                .arg(Metres(design.L2), Metres(match.L2), difference2),
                                            QStringLiteral("%1 | %2 | 0.0 | %3")
                                                .arg(Metres(design.L1), Metres(match.L1), difference1)}));

    // The advice's figures by the tests' own lines.
    const QString advice = Text(build, "lblTrim");
    const QList<TAdvised> advised = Advised(advice);
    QVERIFY2(!advised.isEmpty(), qPrintable(advice));
    if (l1Long < -0.01) {
        QVERIFY2(advice.startsWith(QStringLiteral("ℓ1 is 3.0 cm short.\nEither leave ℓ1 as it is")),
                 qPrintable(advice));
        QCOMPARE(advised.size(), 2);
        QCOMPARE(advised[0].Cut[1], 0.0);
        QCOMPARE(advised[1].Lengthen, (std::array<double, 2>{0, 0.03}));
    } else {
        QCOMPARE(advised.size(), 1);
    }
    const QString before = QString::number(match.Worst(match.L2, match.L1), 'f', 2);
    for (const TAdvised &a : advised) {
        QCOMPARE(a.Before, before);
        const double after = match.Worst(match.L2 - a.Cut[0] + a.Lengthen[0], match.L1 - a.Cut[1] + a.Lengthen[1]);
        QVERIFY2(std::abs(a.After.toDouble() - after) <= 0.005 + 1e-9, qPrintable(advice));
        QVERIFY(a.After.toDouble() <= a.Before.toDouble());
    }

    // The plot: the design, the built match as measured, and after the cuts.
    const auto *plot = Child<TSwrPlot>(build, "plotBuild");
    QCOMPARE(plot->CurveCount(), 3);
    QCOMPARE(plot->legend(), (QStringList{"As designed", "As built, measured", "After the cuts"}));
    const TMeasurement sweep = match.Sweep();
    for (const std::size_t k : {0, 50, 137, 200}) {
        const TMeasuredPoint &p = sweep.Points[k];
        QVERIFY(std::abs(plot->SwrAt(1, p.MHz).value() - Oracle::Swr(std::abs(p.Gamma))) < 1e-6);
        const TAdvised &a = advised.first();
        const double after = BandFixtures::OracleLossyMatch(match.Z0(), match.Z1(), match.L2 - a.Cut[0],
                                                            match.L1 - a.Cut[1], match.LoadAt(p.MHz), p.MHz)
                                 .Swr;
        QVERIFY2(std::abs(plot->SwrAt(2, p.MHz).value() - after) < 1e-3, qPrintable(QString::number(p.MHz)));
    }
}

// A sweep of another load, or of a match built beyond the range searched:
// the fit says it does not fit, and no advice follows (nor lengths, for the
// range's edge); the measured SWR is drawn all the same.
void TestFrmBuild::trimOfAnotherLoad_data()
{
    QTest::addColumn<bool>("otherLoad");
    QTest::addColumn<double>("l2Long");

    QTest::newRow("another load") << true << 0.0;
    // ℓ2 is 9.8 m: its range is 5 %, 49 cm, either way.
    QTest::newRow("l2 beyond its range") << false << 0.60;
}

void TestFrmBuild::trimOfAnotherLoad()
{
    QFETCH(bool, otherLoad);
    QFETCH(double, l2Long);

    TTrimFixture t;
    QVERIFY(t.open());
    t.match.L2 = t.design.L2 + l2Long;
    TMeasurement sweep = t.match.Sweep();
    if (otherLoad) {
        BuildFixtures::TBuiltSweep plan;
        plan.FromMHz = SpanFrom;
        plan.ToMHz = SpanTo;
        sweep = BuildFixtures::BuiltSweep(t.match.Z0(), t.match.Z1(), t.design.L2, t.design.L1,
                                          [](double) { return Complex(25, -40); }, plan);
    }
    t.openBuilt(sweep, QStringLiteral("other.s1p"));
    const QStringList fit = Text(t.build, "lblFit").split(u'\n');
    QCOMPARE(fit.size(), 2);
    QVERIFY2(fit[0].startsWith(QStringLiteral("Fitted to 201 points of other.s1p from 3.375 to 4.125 MHz: rms |ΔΓ| ")),
             qPrintable(fit[0]));
    QCOMPARE(fit[1], QStringLiteral("The measurement does not fit this design: check the load, the cables and the "
                                    "joints."));
    QCOMPARE(Text(t.build, "lblTrim"), QString());
    // The best fit of another load may lie inside the range or on its edge;
    // one on the edge shows no lengths.
    if (!otherLoad)
        QCOMPARE(TrimTable(t.build), (QStringList{Metres(t.design.L2) + " |  |  | ", Metres(t.design.L1) + " |  |  | "}));
    const auto *plot = Child<TSwrPlot>(t.build, "plotBuild");
    QVERIFY(plot->SwrAt(1, 3.75));
    QVERIFY(!plot->SwrAt(2, 3.75));
}

// A file that is not a one-port sweep: the reader's message naming it, and
// the trim as it was.
void TestFrmBuild::trimRefusesAFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("not Touchstone") << "notes.s1p" << QByteArray("Cut the coax long, then trim.\n");
    QTest::newRow("a two-port") << "filter.s2p"
                                << QByteArray("# MHz S RI R 50\n3.5 0.1 0 0.9 0 0.9 0 0.1 0\n3.6 0.1 0 0.9 0 0.9 0 "
                                              "0.1 0\n");
    QTest::newRow("not finite") << "built.s1p" << QByteArray("# MHz S RI R 50\n3.5 0.1 0\n3.6 nan 0\n");
    QTest::newRow("beyond every number") << "built.s1p" << QByteArray("# MHz S RI R 50\n3.5 1e999 0\n");
    QTest::newRow("empty") << "built.s1p" << QByteArray();
}

void TestFrmBuild::trimRefusesAFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);

    TTrimFixture t;
    QVERIFY(t.open());
    t.openBuilt(t.match.Sweep(), QStringLiteral("good.s1p"));
    const QString fit = Text(t.build, "lblFit"), advice = Text(t.build, "lblTrim");
    const QStringList table = TrimTable(t.build);

    OpenBuilt(t.f, t.build, name, text);
    const QStringList &messages = t.f.driver.asker->messages;
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(name), qPrintable(messages.first()));
    QCOMPARE(Text(t.build, "lblFit"), fit);
    QCOMPARE(Text(t.build, "lblTrim"), advice);
    QCOMPARE(TrimTable(t.build), table);
}

// A sweep that covers part of the band is fitted on what it covers and
// says what it misses; one with fewer than 5 points there is refused.
void TestFrmBuild::trimOfPartOfTheBand_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("points");
    QTest::addColumn<QStringList>("fit");

    QTest::newRow("the upper part") << 3.6 << 4.125 << 106
                                    << QStringList{"Fitted to 106 points of part.s1p from 3.600 to 4.125 MHz: rms "
                                                   "|ΔΓ| 0.0000.",
                                                   "part.s1p does not reach 3.500 to 3.600 MHz of the band: the fit "
                                                   "uses the rest."};
    QTest::newRow("four points") << 3.6 << 3.9 << 4
                                 << QStringList{"part.s1p has only 4 points from 3.375 to 4.125 MHz, the band and a "
                                                "quarter of its width either side, where the load is known: the fit "
                                                "needs at least 5."};
    QTest::newRow("another band") << 7.0 << 7.3 << 31
                                  << QStringList{"part.s1p has no points from 3.375 to 4.125 MHz, the band and a "
                                                 "quarter of its width either side, where the load is known: the fit "
                                                 "needs at least 5."};
}

void TestFrmBuild::trimOfPartOfTheBand()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, points);
    QFETCH(QStringList, fit);

    TTrimFixture t;
    QVERIFY(t.open());
    t.openBuilt(t.match.Sweep(from, to, points), QStringLiteral("part.s1p"));
    QVERIFY(t.f.driver.asker->messages.isEmpty());
    QCOMPARE(Text(t.build, "lblFit").split(u'\n'), fit);
    if (fit.size() == 1) {
        QCOMPARE(Text(t.build, "lblTrim"), QString());
        QCOMPARE(TrimTable(t.build),
                 (QStringList{Metres(t.design.L2) + " |  |  | ", Metres(t.design.L1) + " |  |  | "}));
    } else {
        QVERIFY(!Text(t.build, "lblTrim").isEmpty());
        QCOMPARE(TrimTable(t.build)[0].section(QStringLiteral(" | "), 1, 1), Metres(t.match.L2));
    }
}

// A sweep belongs to the design it was opened for: another design forgets
// it, and a design held that changes its band fits the sweep again.
void TestFrmBuild::trimForgottenWithANewDesign()
{
    TTrimFixture t;
    QVERIFY(t.open());
    t.openBuilt(t.match.Sweep());
    QVERIFY(Text(t.build, "lblFit").startsWith(QStringLiteral("Fitted to 201 points")));

    // A narrower band of the user's own: the points of its span.
    Type(t.build, "fseBuildFrom", "3.6");
    // Every 3.75 kHz from 3.375 MHz: 3.5025 to 4.09875 MHz lie within 3.5 to 4.1.
    static const QRegularExpression narrower(
        QStringLiteral("^Fitted to 160 points of built\\.s1p from 3\\.50[23] to 4\\.099 MHz: rms"));
    QVERIFY2(narrower.match(Text(t.build, "lblFit")).hasMatch(), qPrintable(Text(t.build, "lblFit")));
    QCOMPARE(TrimTable(t.build)[0].section(QStringLiteral(" | "), 1, 1), Metres(t.match.L2));

    t.build->close();
    t.f.driver.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&t.f.driver.window));
    CtrlShiftB(t.f.driver.box("fseRL"));
    QCOMPARE(Opened(t.f.driver), t.build);
    QVERIFY(Text(t.build, "lblFit").startsWith(QStringLiteral("Open a sweep of the built match")));
    QCOMPARE(Text(t.build, "lblTrim"), QString());
    QCOMPARE(Child<TSwrPlot>(t.build, "plotBuild")->CurveCount(), 1);
}

// The cut sheet with the trim: its heading, the fit, the table and the advice.
// Measured from the shack: the antenna and, later, the built match each
// through 20 m of RG-213 (8267), which the feed line window takes out of
// the first; the build window takes it out of the second before the fit,
// and the lengths come back as built.
void TestFrmBuild::trimThroughTheFeedLine()
{
    const Oracle::TLossyCable feed{50, 0.66, CatalogueLine(32)->Line.Loss.K1, CatalogueLine(32)->Line.Loss.K2, 20};
    const auto throughFeed = [&feed](TMeasurement m) {
        for (TMeasuredPoint &p : m.Points)
            p.Gamma = Oracle::Reflection(
                Oracle::ThroughCable(Oracle::Impedance(p.Gamma, m.ReferenceOhms), feed, p.MHz), m.ReferenceOhms);
        return m;
    };
    TMeasuredLoadFixture f;
    const TLengths design = StartUpLengths(1);
    TBuiltMatch match{true, RlcLoad(), design.L2 + L2Long, design.L1 + L1Long};
    f.driver.window.OpenMeasuredLoad(
        f.write(QStringLiteral("shack.s1p"), TouchstoneText(throughFeed(*match.Load))));
    QVERIFY(f.driver.window.HasMeasuredLoad());
    f.driver.box("fseRL")->setFocus();
    QTest::keyClick(f.driver.box("fseRL"), Qt::Key_L, Qt::ControlModifier);
    auto *feedLine = f.driver.window.findChild<TfrmFeedLine *>(QStringLiteral("frmFeedLine"));
    QVERIFY(feedLine && QTest::qWaitForWindowExposed(feedLine));
    auto *cable = Child<QComboBox>(feedLine, "cbFeedCable");
    cable->setCurrentIndex(31); // catalogue row 32
    emit cable->activated(31);
    auto *length = Child<TFloatSpinEdit>(feedLine, "fseFeedLength");
    length->setFocus();
    length->selectAll();
    QTest::keyClicks(length, QStringLiteral("20"));
    QTest::keyClick(length, Qt::Key_Return);
    Child<QCheckBox>(feedLine, "chkFeedLine")->click();
    // The feed point is the load the design stands on.
    QCOMPARE(f.boxes(), (QStringList{"3.700", "100.0", "0.0"}));
    feedLine->close();

    f.driver.window.activateWindow();
    QVERIFY(QTest::qWaitFor([&f] { return QApplication::activeWindow() == &f.driver.window; }));
    CtrlShiftB(f.driver.box("fseRL"));
    TfrmBuild *build = Opened(f.driver);
    QVERIFY(build);
    const QString through = QStringLiteral("through 20.000 m of RG-213 (8267), taken out");
    QCOMPARE(Text(build, "lblFit"), QStringLiteral("Open a sweep of the built match, taken from the shack as the "
                                                   "load was (%1), to find its lengths as built and what to cut.")
                                        .arg(through));
    OpenBuilt(f, build, QStringLiteral("built-shack.s1p"), TouchstoneText(throughFeed(match.Sweep())));
    QVERIFY(f.driver.asker->messages.isEmpty());
    QVERIFY2(Text(build, "lblFit").startsWith(QStringLiteral("Fitted to 201 points of built-shack.s1p (measured %1)")
                                                  .arg(through)),
             qPrintable(Text(build, "lblFit")));
    QCOMPARE(TrimTable(build), (QStringList{QStringLiteral("%1 | %2 | 0.0 | +4.0").arg(Metres(design.L2), Metres(match.L2)),
                                            QStringLiteral("%1 | %2 | 0.0 | +1.5").arg(Metres(design.L1), Metres(match.L1))}));
}

void TestFrmBuild::trimOnTheCutSheet()
{
    if (!HasPoppler())
        QSKIP("pdftotext and pdfinfo (poppler-utils) read the PDF");
    TTrimFixture t;
    QVERIFY(t.open());
    // A long cut: two lines of advice.
    t.match.L1 = t.design.L1 + 0.08;
    t.openBuilt(t.match.Sweep());
    TfrmBuild *build = t.build;
    QVERIFY(!Text(build, "lblTrim").isEmpty());
    const QString path = t.f.folder.filePath(QStringLiteral("sheet.pdf"));
    t.f.driver.asker->fileToSave = path;
    Child<QPushButton>(build, "btnSavePdf")->click();
    QVERIFY(t.f.driver.asker->warnings.isEmpty());
    const QString text = PdfText(path);
    QStringList expected{QStringLiteral("Trim: built.s1p"), Text(build, "lblFit"), QStringLiteral("As built (m)"),
                         QStringLiteral("Difference (cm)")};
    for (const QString &line : Text(build, "lblTrim").split(u'\n'))
        expected << line;
    for (const QString &row : TrimTable(build))
        expected << row.split(QStringLiteral(" | "));
    for (const QString &part : expected)
        QVERIFY2(text.contains(part.simplified()), qPrintable(part + QStringLiteral("\nnot in:\n") + text));
    // The page still ends with the program.
    QVERIFY2(text.endsWith(QCoreApplication::applicationName()), qPrintable(text.right(80)));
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
