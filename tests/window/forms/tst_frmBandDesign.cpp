// The band design window as a user meets it, through the real main window:
// the band's presets and edges of one's own, several bands at once, the
// first band it opens on,
// problems said in one line, the main window's solutions on the band beside
// the band's designs, the goal, runs overtaken by typing and cancelled by
// closing, the physical limit, the lossy columns, Copy, the exported input
// and "Use this Z1 cable". Expected lengths and SWRs come from the tests'
// own line equation (tests/support/lineoracle.h) and the worked figures of
// the 80 m case: a series RLC load of 60 ohms and Q 13 at 3.75 MHz, whose
// Bode-Fano limit over 3.5 to 4.0 MHz is exp(-pi / (13 x 0.1333)) = 0.163,
// SWR 1.39, and whose best pair of RG-6 and RG-58A sections up to a
// wavelength reaches 2.56.
#include "tests/support/bandfixtures.h"
#include "tests/support/formfixtures.h"
#include "tests/support/lineoracle.h"
#include "tests/support/plotpixels.h"

#include "calc/band/bandsearch.h"
#include "calc/cables/coax.h"
#include "calc/core/constants.h"
#include "touchstone/touchstone.h"
#include "window/files/touchstonefile.h"
#include "window/forms/u_frmBandDesign.h"
#include "window/session/bandsession.h"
#include "window/text/numbertext.h"
#include "window/widgets/tswrplot.h"
#include "window/widgets/twraplist.h"

#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QProgressBar>

#include <chrono>
#include <cmath>
#include <ctime>
#include <numbers>
#include <thread>

namespace {

// The band window, opened with Ctrl+B from a box of the main window.
TfrmBandDesign *OpenWithCtrlB(TWindowDriver &driver, const char *box = "fseRL")
{
    driver.box(box)->setFocus();
    QTest::keyClick(driver.box(box), Qt::Key_B, Qt::ControlModifier);
    auto *band = driver.window.findChild<TfrmBandDesign *>(QStringLiteral("frmBandDesign"));
    if (band && !QTest::qWaitForWindowExposed(band))
        return nullptr;
    return band;
}

// The main window active again, as a click on it makes it, so that its
// keys reach it.
bool ActivateMain(TWindowDriver &driver)
{
    driver.window.activateWindow();
    return QTest::qWaitFor([&driver] { return QApplication::activeWindow() == &driver.window; });
}

// Until the window has taken up its inputs and its search is done.
bool Settle(TfrmBandDesign *band)
{
    return QTest::qWaitFor([band] { return !band->Busy(); }, 60000);
}

// Replaces a box's text by key clicks; Return ends the editing.
void Type(QWidget *form, const char *name, const QString &text)
{
    auto *box = Child<TFloatSpinEdit>(form, name);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Only the main window's Z1 cable: one search, quick.
void ChosenCableOnly(TfrmBandDesign *band)
{
    auto *chosen = Child<QCheckBox>(band, "chkChosenCable");
    if (!chosen->isChecked())
        chosen->click();
}

QStringList Rows(const TfrmBandDesign *band)
{
    return Cells(Child<QTableWidget>(band, "tblBandDesigns"));
}

// The table's rows of the band's designs: after the main window's two,
// before the load with no match.
QStringList BandRows(const TfrmBandDesign *band)
{
    QStringList rows = Rows(band).mid(2);
    if (!rows.isEmpty() && rows.back().section(QStringLiteral(" | "), 1, 1) == u"no match")
        rows.removeLast();
    return rows;
}

// The last row, the load with no match.
QStringList NoMatchCells(const TfrmBandDesign *band)
{
    return Rows(band).value(Rows(band).size() - 1).split(QStringLiteral(" | "));
}

// How many of the band's rows are shown as out of date: in the palette's
// colour for disabled text.
qsizetype StaleBandRows(const TfrmBandDesign *band)
{
    const auto *table = Child<QTableWidget>(band, "tblBandDesigns");
    const QBrush stale = band->palette().brush(QPalette::Disabled, QPalette::Text);
    qsizetype count = 0;
    for (int r = 2; r < table->rowCount(); ++r)
        if (table->item(r, 0) && table->item(r, 0)->foreground() == stale)
            ++count;
    return count;
}

QString Status(const TfrmBandDesign *band)
{
    const auto *status = Child<QLabel>(band, "lblStatus");
    return status->isHidden() ? QString() : status->text();
}

double Number(const QString &text)
{
    return text.toDouble();
}

// The worst SWR the tests' own line equation gives over 201 evenly spaced
// frequencies of the band, the typed load held constant.
double OracleWorst(double lower, double upper, Complex load, double l2Metres, double l1Metres, double z1 = 75,
                   double vf1 = 0.75)
{
    double worst = 0;
    for (int k = 0; k <= 200; ++k) {
        const double f = lower + (upper - lower) * k / 200;
        const Complex junction = Oracle::ThroughLine(load, 50, l1Metres, 0.66, f);
        const Complex feed = Oracle::ThroughLine(junction, z1, l2Metres, vf1, f);
        worst = std::max(worst, Oracle::Swr(Oracle::ReflectionSize(feed, 50)));
    }
    return worst;
}

// The 80 m case: 60 ohms, Q 13 at 3.75 MHz, at `steps` steps from 3.0 to
// 4.5 MHz, Z = R + j R Q (f / f0 - f0 / f), as its reflection against 50 ohms.
QByteArray Rlc80File(int steps = 1500)
{
    QByteArray text = "! series RLC, 60 ohm, Q 13 at 3.75 MHz\n# MHz S RI R 50\n";
    for (int k = 0; k <= steps; ++k) {
        const double f = 3.0 + 1.5 * k / steps;
        const Complex gamma = Oracle::Reflection({60, 60 * 13 * (f / 3.75 - 3.75 / f)}, 50);
        text += QByteArray::number(f, 'f', 3) + ' ' + QByteArray::number(gamma.real(), 'g', 17) + ' '
                + QByteArray::number(gamma.imag(), 'g', 17) + '\n';
    }
    return text;
}

// The band window on the 80 m case at 10 kHz steps, the main window's Z1
// cable alone, settled.
TfrmBandDesign *OpenOn80m(TMeasuredLoadFixture &f)
{
    f.driver.window.OpenMeasuredLoad(f.write("rlc80.s1p", Rlc80File(150)));
    TfrmBandDesign *form = OpenWithCtrlB(f.driver, "fseFreq");
    if (!form)
        return nullptr;
    ChosenCableOnly(form);
    return Settle(form) ? form : nullptr;
}

// A wide sweep, 1 to 30 MHz at 5 kHz steps (or `stepMHz`), of a reflection
// of 0.15 whose phase turns once every 0.5 MHz: thousands of samples in a
// wide band.
QByteArray WideSweep(double stepMHz = 0.005)
{
    QByteArray text = "# MHz S RI R 50\n";
    const int steps = int(std::lround(29 / stepMHz));
    for (int k = 0; k <= steps; ++k) {
        const double f = 1 + stepMHz * k;
        const Complex gamma = std::polar(0.15, -2 * std::numbers::pi * f / 0.5);
        text += QByteArray::number(f, 'f', 3) + ' ' + QByteArray::number(gamma.real(), 'g', 12) + ' '
                + QByteArray::number(gamma.imag(), 'g', 12) + '\n';
    }
    return text;
}

// The processor time of the whole program, every thread's.
double ProcessSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// The fan dipole of the band tests (tests/support/bandfixtures.h) at 10 kHz
// steps from 6.5 to 15 MHz, as its reflection against 50 ohms.
QByteArray FanFile()
{
    QByteArray text = "! fan dipole, 40 m and 20 m\n# MHz S RI R 50\n";
    for (int k = 0; k <= 850; ++k) {
        const double f = 6.5 + 0.01 * k;
        const Complex gamma = Oracle::Reflection(BandFixtures::FanDipole(f), 50);
        text += QByteArray::number(f, 'f', 3) + ' ' + QByteArray::number(gamma.real(), 'g', 17) + ' '
                + QByteArray::number(gamma.imag(), 'g', 17) + '\n';
    }
    return text;
}

// Ticks or unticks a band of the list with a click on its name.
void ClickBand(TfrmBandDesign *form, const QString &band)
{
    auto *list = Child<TWrapList>(form, "lstBands");
    const QList<QListWidgetItem *> found = list->findItems(band, Qt::MatchExactly);
    if (found.size() != 1)
        qFatal("no band %s", qPrintable(band));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// The bands ticked, by name.
QStringList Ticked(const TfrmBandDesign *form)
{
    const auto *list = Child<TWrapList>(form, "lstBands");
    QStringList ticked;
    for (int k = 0; k < list->count(); ++k)
        if (list->item(k)->checkState() == Qt::Checked)
            ticked << list->item(k)->text();
    return ticked;
}

// A measured load that reflects everything at 7.1 MHz.
const char *OpenAt71 = "# MHz S RI R 50\n"
                       "7.0 0.1 0\n"
                       "7.1 1 0\n"
                       "7.2 0.1 0\n";

} // namespace

class TestFrmBandDesign : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietPlatformNotices(); }
    void init() { QLocale::setDefault(QLocale::c()); }

    void presets_data();
    void presets();
    void customBand();
    void severalBands();
    void firstOpening_data();
    void firstOpening();
    void problemsInOneLine_data();
    void problemsInOneLine();
    void nowRowsAreTheDetails();
    void nowRowsOfRefusalsAndProblems();
    void overtakenByTyping();
    void searchKeptForTheSameBand();
    void limitOnThe80mCase();
    void scaleOverTheWorstSwr_data();
    void scaleOverTheWorstSwr();
    void everyCable();
    void hidingCancelsTheRun();
    void earlierRowsStayUntilTheRunEnds();
    void lossyColumns();
    void goals_data();
    void goals();
    void noMatchRow();
    void copyAndExport();
    void everyControlNamed();
    void frequencyBoxesKeepTheProgramsBand();
};

// Each preset fills both edges, and the boxes raise no change of their own.
void TestFrmBandDesign::presets_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::newRow("160 m") << "160 m" << 1.800 << 2.000;
    QTest::newRow("80 m") << "80 m" << 3.500 << 4.000;
    QTest::newRow("60 m") << "60 m" << 5.351 << 5.367;
    QTest::newRow("40 m") << "40 m" << 7.000 << 7.300;
    QTest::newRow("30 m") << "30 m" << 10.100 << 10.150;
    QTest::newRow("20 m") << "20 m" << 14.000 << 14.350;
    QTest::newRow("17 m") << "17 m" << 18.068 << 18.168;
    QTest::newRow("15 m") << "15 m" << 21.000 << 21.450;
    QTest::newRow("12 m") << "12 m" << 24.890 << 24.990;
    QTest::newRow("10 m") << "10 m" << 28.000 << 29.700;
}

void TestFrmBandDesign::presets()
{
    QFETCH(QString, band);
    QFETCH(double, lower);
    QFETCH(double, upper);

    TWindowDriver driver;
    TfrmBandDesign *form = OpenWithCtrlB(driver);
    QVERIFY(form);
    ChosenCableOnly(form);
    auto *list = Child<QComboBox>(form, "cbBand");
    QCOMPARE(list->count(), 12);
    QCOMPARE(list->itemText(10), "Custom");
    QCOMPARE(list->itemText(11), "Several bands");
    QSignalSpy fromChanged(Child<TFloatSpinEdit>(form, "fseBandFrom"), &TFloatSpinEdit::valueChanged);
    QSignalSpy toChanged(Child<TFloatSpinEdit>(form, "fseBandTo"), &TFloatSpinEdit::valueChanged);
    // Picked from the other end of the list first, so that every row changes the list.
    list->setCurrentIndex(band == u"160 m" ? 9 : 0);
    list->setCurrentIndex(list->findText(band));
    QCOMPARE(list->currentText(), band);
    QCOMPARE(Child<TFloatSpinEdit>(form, "fseBandFrom")->value(), lower);
    QCOMPARE(Child<TFloatSpinEdit>(form, "fseBandTo")->value(), upper);
    QCOMPARE(fromChanged.count(), 0);
    QCOMPARE(toChanged.count(), 0);
    // Taken up: the band shaded on the plot.
    QTRY_COMPARE(Child<TSwrPlot>(form, "plotBand")->Band(), std::make_pair(lower, upper));
    QCOMPARE(Status(form), QString());
}

// Typing an edge makes the band the user's own.
void TestFrmBandDesign::customBand()
{
    TWindowDriver driver;
    TfrmBandDesign *form = OpenWithCtrlB(driver);
    QVERIFY(form);
    ChosenCableOnly(form);
    auto *list = Child<QComboBox>(form, "cbBand");
    QCOMPARE(list->currentText(), "80 m");
    Type(form, "fseBandTo", "3.8");
    QCOMPARE(list->currentText(), "Custom");
    QCOMPARE(Child<TFloatSpinEdit>(form, "fseBandFrom")->value(), 3.5);
    QCOMPARE(Child<TFloatSpinEdit>(form, "fseBandTo")->value(), 3.8);
    QVERIFY(Settle(form));
    QCOMPARE(BandRows(form).size(), 1);
    // A preset picked again fills both edges again.
    list->setCurrentIndex(list->findText(QStringLiteral("40 m")));
    QCOMPARE(Child<TFloatSpinEdit>(form, "fseBandFrom")->value(), 7.0);
    QCOMPARE(Child<TFloatSpinEdit>(form, "fseBandTo")->value(), 7.3);
}

// "Several bands": the list of every preset in the edges' place, the band
// the edges held ticked; nothing ticked, one line and no rows; 40 m and 20 m
// on a measured fan dipole, each band's worst in a column of its own, both
// shaded on a plot from a quarter of 40 m's width below it to a quarter of
// 20 m's above it, the limit of the highest named; a band the sweep does not
// reach named; and "Custom" again, the edges as they were.
void TestFrmBandDesign::severalBands()
{
    TMeasuredLoadFixture f;
    f.driver.window.Session()->SetLossy(false);
    TfrmBandDesign *form = OpenWithCtrlB(f.driver);
    QVERIFY(form);
    ChosenCableOnly(form);
    auto *band = Child<QComboBox>(form, "cbBand");
    auto *list = Child<TWrapList>(form, "lstBands");
    QCOMPARE(band->currentText(), "80 m");
    QVERIFY(list->isHidden());
    band->setCurrentIndex(band->findText(QStringLiteral("Several bands")));
    QVERIFY(!list->isHidden());
    for (const char *edge : {"lblBandFrom", "fseBandFrom", "lblBandTo", "fseBandTo"})
        QVERIFY2(Child<QWidget>(form, edge)->isHidden(), edge);
    QCOMPARE(list->count(), 10);
    QCOMPARE(list->item(0)->text(), "160 m");
    QCOMPARE(list->item(9)->text(), "10 m");
    QCOMPARE(Ticked(form), QStringList{"80 m"});
    QVERIFY(Settle(form));
    QVERIFY(BandRows(form).size() == 1);

    // A band of one's own, kept for "Custom"; several again, and 80 m unticked.
    band->setCurrentIndex(band->findText(QStringLiteral("Custom")));
    Type(form, "fseBandTo", "3.9");
    band->setCurrentIndex(band->findText(QStringLiteral("Several bands")));
    QCOMPARE(Ticked(form), QStringList{"80 m"});
    ClickBand(form, QStringLiteral("80 m"));
    QCOMPARE(Ticked(form), QStringList());
    QVERIFY(Settle(form));
    QCOMPARE(Status(form), "Choose at least one band.");
    QCOMPARE(Child<QTableWidget>(form, "tblBandDesigns")->rowCount(), 0);
    QVERIFY(Child<TSwrPlot>(form, "plotBand")->Bands().isEmpty());

    f.driver.window.OpenMeasuredLoad(f.write("fan.s1p", FanFile()));
    QVERIFY(f.driver.window.HasMeasuredLoad());
    ClickBand(form, QStringLiteral("20 m"));
    ClickBand(form, QStringLiteral("40 m"));
    QCOMPARE(Ticked(form), (QStringList{"40 m", "20 m"}));
    QVERIFY(Settle(form));
    QCOMPARE(Status(form), QString());
    auto *table = Child<QTableWidget>(form, "tblBandDesigns");
    const int columns = table->columnCount();
    QCOMPARE(table->horizontalHeaderItem(columns - 2)->text(), "Worst SWR 40 m");
    QCOMPARE(table->horizontalHeaderItem(columns - 1)->text(), "Worst SWR 20 m");
    // Lossless, the worst over both bands is the worse of each band's.
    const QStringList best = BandRows(form).value(0).split(QStringLiteral(" | "));
    QCOMPARE(best.size(), columns);
    QCOMPARE(std::max(Number(best[columns - 2]), Number(best[columns - 1])), Number(best[6]));
    QVERIFY(!NoMatchCells(form).value(columns - 1).isEmpty());
    const auto *plot = Child<TSwrPlot>(form, "plotBand");
    QCOMPARE(plot->Bands(), (QList<std::pair<double, double>>{{7.0, 7.3}, {14.0, 14.35}}));
    const QRectF area = plot->PlotArea();
    QVERIFY(std::abs(*plot->MHzAt(area.left()) - (7.0 - 0.075)) < 1e-9);
    QVERIFY(std::abs(*plot->MHzAt(area.right()) - (14.35 + 0.0875)) < 1e-9);
    const QString limit = Child<QLabel>(form, "lblLimit")->text();
    QVERIFY2(limit.startsWith(QStringLiteral("Of the chosen bands, ")), qPrintable(limit));
    QVERIFY2(limit.contains(QStringLiteral("up to 1.00 λ at 7.150 MHz")), qPrintable(limit));
    QVERIFY(Child<QWidget>(form, "fseMaxLength")->toolTip().contains(QStringLiteral("the centre of the lowest")));

    // 10 m lies above the sweep.
    ClickBand(form, QStringLiteral("10 m"));
    QVERIFY(Settle(form));
    QCOMPARE(Status(form), "The measurement does not reach 28.000 to 29.700 MHz of 10 m.");
    QCOMPARE(table->rowCount(), 0);
    ClickBand(form, QStringLiteral("10 m"));

    band->setCurrentIndex(band->findText(QStringLiteral("Custom")));
    QVERIFY(list->isHidden());
    QVERIFY(!Child<QWidget>(form, "fseBandFrom")->isHidden());
    QCOMPARE(Child<TFloatSpinEdit>(form, "fseBandFrom")->value(), 3.5);
    QCOMPARE(Child<TFloatSpinEdit>(form, "fseBandTo")->value(), 3.9);
    // And back: the bands as they were ticked.
    band->setCurrentIndex(band->findText(QStringLiteral("Several bands")));
    QCOMPARE(Ticked(form), (QStringList{"40 m", "20 m"}));
    QVERIFY(f.driver.errors.isEmpty());
}

// The first opening takes the preset that holds the main window's
// frequency, or else 1 % either side of it; later openings keep the band.
void TestFrmBandDesign::firstOpening_data()
{
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("band");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::newRow("3.7 MHz: 80 m") << "3.7" << "80 m" << 3.5 << 4.0;
    QTest::newRow("14.35 MHz: 20 m, at its edge") << "14.35" << "20 m" << 14.0 << 14.35;
    QTest::newRow("2.5 MHz: 2.475 to 2.525") << "2.5" << "Custom" << 2.475 << 2.525;
    QTest::newRow("12.345 MHz: rounded") << "12.345" << "Custom" << 12.222 << 12.468;
    QTest::newRow("30 MHz: no further than 30") << "30" << "Custom" << 29.7 << 30.0;
}

void TestFrmBandDesign::firstOpening()
{
    QFETCH(QString, frequency);
    QFETCH(QString, band);
    QFETCH(double, lower);
    QFETCH(double, upper);

    TWindowDriver driver;
    driver.type("fseFreq", frequency);
    TfrmBandDesign *form = OpenWithCtrlB(driver);
    QVERIFY(form);
    ChosenCableOnly(form);
    QCOMPARE(Child<QComboBox>(form, "cbBand")->currentText(), band);
    QCOMPARE(Child<TFloatSpinEdit>(form, "fseBandFrom")->value(), lower);
    QCOMPARE(Child<TFloatSpinEdit>(form, "fseBandTo")->value(), upper);

    form->close();
    QVERIFY(ActivateMain(driver));
    driver.type("fseFreq", "7.1");
    QCOMPARE(OpenWithCtrlB(driver), form);
    QCOMPARE(Child<QComboBox>(form, "cbBand")->currentText(), band);
    QCOMPARE(Child<TFloatSpinEdit>(form, "fseBandFrom")->value(), lower);
    QVERIFY(driver.errors.isEmpty());
}

// A band the design cannot use says why in one line, with no results and no
// message box.
void TestFrmBandDesign::problemsInOneLine_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: the typed load
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("line");

    QTest::newRow("reversed") << QByteArray() << "3.9" << "3.6"
                              << "The band's lower edge, 3.900 MHz, is not below its upper edge, 3.600 MHz.";
    QTest::newRow("measured: the top of 40 m missing")
        << QByteArray(Antenna) << "7" << "7.3" << "The measurement does not reach 7.200 to 7.300 MHz of this band.";
    QTest::newRow("measured: both ends missing")
        << QByteArray(Antenna) << "6.9" << "7.25"
        << "The measurement does not reach 6.900 to 7.000 MHz and 7.200 to 7.250 MHz of this band.";
    QTest::newRow("measured: an open circuit in the band")
        << QByteArray(OpenAt71) << "7" << "7.2"
        << "The load is not finite at 7.100 MHz (it reflects everything there): no pair of sections can match it "
           "across this band.";
}

void TestFrmBandDesign::problemsInOneLine()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, line);

    TMeasuredLoadFixture f;
    if (!file.isEmpty())
        f.driver.window.OpenMeasuredLoad(f.write("antenna.s1p", file));
    const qsizetype messages = f.driver.asker->messages.size();
    TfrmBandDesign *form = OpenWithCtrlB(f.driver);
    QVERIFY(form);
    ChosenCableOnly(form);
    Type(form, "fseBandFrom", from);
    Type(form, "fseBandTo", to);
    QVERIFY(Settle(form));
    QCOMPARE(Status(form), line);
    QCOMPARE(Rows(form), QStringList());
    QCOMPARE(Child<TSwrPlot>(form, "plotBand")->CurveCount(), 0);
    QVERIFY(!Child<QPushButton>(form, "btnExportBand")->isEnabled());
    QCOMPARE(f.driver.asker->messages.size(), messages);
    QVERIFY(f.driver.errors.isEmpty());
}

// The first two rows are the main window's solutions, as the details give
// them, scored on the band by the line equation.
void TestFrmBandDesign::nowRowsAreTheDetails()
{
    TWindowDriver driver;
    TfrmBandDesign *form = OpenWithCtrlB(driver);
    QVERIFY(form);
    ChosenCableOnly(form);
    QVERIFY(Settle(form));
    const QStringList rows = Rows(form);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(NoMatchCells(form).mid(0, 6), (QStringList{"—", "no match", "—", "—", "—", "—"}));
    // The start-up design: 100 ohms at 3.7 MHz, RG-6 and RG-58A (8259).
    const QStringList lengths[] = {{"9.799", "2.223", "32.150", "7.292"}, {"20.585", "24.516", "67.536", "80.432"}};
    const TDesignOutcome &outcome = driver.window.Session()->Outcome();
    for (int k = 0; k < 2; ++k) {
        const QStringList cells = rows[k].split(QStringLiteral(" | "));
        QCOMPARE(cells.mid(0, 6), (QStringList{"RG-6", QStringLiteral("now, solution %1").arg(k + 1)} + lengths[k]));
        const TDesignSolution &s = outcome.Solutions[std::size_t(k)];
        QCOMPARE(cells[2], QString::number(s.L2.Metres, 'f', 3));
        QCOMPARE(cells[3], QString::number(s.L1.Metres, 'f', 3));
        const double worst = OracleWorst(3.5, 4.0, 100, s.L2.Metres, s.L1.Metres);
        QVERIFY2(std::abs(Number(cells[6]) - worst) <= 0.0006, qPrintable(rows[k]));
    }
    QVERIFY(rows[2].startsWith(QStringLiteral("RG-6 | band | ")));
    QCOMPARE(Child<QLabel>(form, "lblLoad")->text(),
             "The load is typed, 100.0 + j0.0 Ω, and held constant across the band.");
    // Beside the band's best, solution 1 on the plot, the band shaded and the limit drawn.
    auto *plot = Child<TSwrPlot>(form, "plotBand");
    QVERIFY(plot->CurveCount() >= 2);
    QVERIFY(std::abs(*plot->SwrAt(1, 3.7) - 1) < 1e-6);
    QCOMPARE(plot->Band(), std::make_pair(3.5, 4.0));
    QCOMPARE(plot->Lines().size(), 1);
    QCOMPARE(plot->Lines().first().Swr, 2.0);
}

// Where the main window has no solutions its refusal or the load's problem
// stands in their rows, as in the details; where its formula fails on a
// load that can be matched, the solutions that exist.
void TestFrmBandDesign::nowRowsOfRefusalsAndProblems()
{
    TMeasuredLoadFixture f;
    TfrmBandDesign *form = OpenWithCtrlB(f.driver);
    QVERIFY(form);
    ChosenCableOnly(form);
    f.driver.run("pick cbZ1 20"); // RG-58A (8259) for Z1 too: Z1 = Z0
    QVERIFY(Settle(form));
    QCOMPARE(Rows(form).mid(0, 2),
             (QStringList{"RG-58A (8259) | now, solution 1 | " + Refusal + " |  |  |  |  |  |  |  | ",
                          "RG-58A (8259) | now, solution 2 | " + Refusal + " |  |  |  |  |  |  |  | "}));
    QCOMPARE(Rows(form).size(), 3); // and the load with no match
    QCOMPARE(NoMatchCells(form)[1], "no match");
    QCOMPARE(Child<QLabel>(form, "lblSameAsZ0")->text(),
             "Not searched: RG-58A (8259) (50 Ω, the Z0 line's impedance: a section of it transforms nothing).");

    // A matched load: the main window's 0/0, both solutions of no length.
    f.driver.run("pick cbZ1 1");
    f.driver.run("press fseRL PageDown 5");
    QCOMPARE(f.driver.box("fseRL")->value(), 50.0);
    QVERIFY(Settle(form));
    for (int k = 0; k < 2; ++k)
        QVERIFY2(Rows(form)[k].startsWith(QStringLiteral("RG-6 | now, solution %1 | 0.000 | 0.000 | 0.000 | 0.000 | ")
                                              .arg(k + 1)),
                 qPrintable(Rows(form)[k]));

    // A measured load with no value at the frequency: the details' line.
    form->close();
    f.driver.window.OpenMeasuredLoad(f.write("antenna.ts", Antenna));
    QVERIFY(ActivateMain(f.driver));
    QVERIFY(OpenWithCtrlB(f.driver, "fseFreq") == form);
    Type(form, "fseBandFrom", "7");
    Type(form, "fseBandTo", "7.2");
    f.driver.type("fseFreq", "8");
    QVERIFY(ActivateMain(f.driver));
    TfrmDetails *details = OpenWithCtrlI(f.driver, "fseFreq");
    QVERIFY(details);
    QVERIFY(Settle(form));
    const QString problem = QStringLiteral("The measured load has no value at 8.000 MHz: it spans 7.000 to 7.200 MHz");
    QCOMPARE(Child<QLabel>(details, "lblStatus")->text(), problem);
    QCOMPARE(Rows(form).first(), "RG-6 | now, solution 1 | " + problem + " |  |  |  |  |  |  |  | ");
    QCOMPARE(BandRows(form).size(), 1);
    QVERIFY(f.driver.errors.size() <= 1);
}

// Band edges typed in quick succession: each keystroke overtakes the run
// before it, and the table ends as a run of the last input gives it.
void TestFrmBandDesign::overtakenByTyping()
{
    TWindowDriver driver;
    TfrmBandDesign *form = OpenWithCtrlB(driver);
    QVERIFY(form);
    ChosenCableOnly(form);
    for (const char *edge : {"3.9", "3.6", "4", "3.95"}) {
        Type(form, "fseBandTo", QString::fromLatin1(edge));
        QTest::qWait(3);
    }
    QVERIFY(Settle(form));
    QCOMPARE(Child<TFloatSpinEdit>(form, "fseBandTo")->value(), 3.95);

    // Through RG-58A's and RG-6's loss, as the lossy lines are from the start.
    std::atomic<bool> cancel{false};
    const TBandLoadOutcome band = ResolveBandLoad(Complex(100, 0), 3.5, 3.95);
    TBandSearchSettings settings;
    settings.Z0 = 50;
    settings.VF0 = 0.66;
    settings.Loss0 = CatalogueLine(20)->Line.Loss;
    const std::optional<TBandDesignResult> run =
        RunBandDesign(band.Samples, settings, SplitByLossFigure(SingleCandidate(50, *CatalogueLine(1))), cancel);
    QVERIFY(run && run->Rows.size() == 1 && run->Rows.front().Loss);
    const TBandDesignRow &row = run->Rows.front();
    const QStringList cells = BandRows(form).value(0).split(QStringLiteral(" | "));
    QCOMPARE(cells.mid(0, 9), (QStringList{"RG-6", "band", QString::number(row.L2.Metres, 'f', 3),
                                           QString::number(row.L1.Metres, 'f', 3), QString::number(row.L2.Feet, 'f', 3),
                                           QString::number(row.L1.Feet, 'f', 3),
                                           QString::number(row.Score.WorstSwr, 'f', 3),
                                           QString::number(100 * row.Loss->ShareUnder, 'f', 1),
                                           QString::number(row.Loss->WorstSwr, 'f', 3)}));
    // The lengths' worst SWR by the line equation, on the last band.
    QVERIFY(std::abs(OracleWorst(3.5, 3.95, 100, row.L2.Metres, row.L1.Metres) - Number(cells[6])) < 0.0006);
}

// A new frequency in the main window changes nothing that is searched where
// the load is measured: the band's rows stay, with no new search, and the
// main window's solutions follow.
void TestFrmBandDesign::searchKeptForTheSameBand()
{
    TMeasuredLoadFixture f;
    TfrmBandDesign *form = OpenOn80m(f);
    QVERIFY(form);
    const QStringList before = Rows(form);
    QCOMPARE(before.size(), 4);

    f.driver.type("fseFreq", "3.8");
    QTRY_VERIFY(!form->RefreshPending());
    QVERIFY(!form->Busy());
    const QStringList after = Rows(form);
    QCOMPARE(after.mid(2), before.mid(2));
    QVERIFY(after[0] != before[0]);
    QCOMPARE(Child<TSwrPlot>(form, "plotBand")->Band(), std::make_pair(3.5, 4.0));
}

// The limit physics sets for the 80 m case, and what RG-6 sections up to a
// wavelength reach; a typed load has no limit to give.
void TestFrmBandDesign::limitOnThe80mCase()
{
    TMeasuredLoadFixture f;
    f.driver.window.OpenMeasuredLoad(f.write("rlc80.s1p", Rlc80File()));
    QVERIFY(f.driver.window.HasMeasuredLoad());
    f.driver.window.Session()->SetLossy(false); // the lossless limit against lossless lines
    TfrmBandDesign *form = OpenWithCtrlB(f.driver, "fseFreq");
    QVERIFY(form);
    ChosenCableOnly(form);
    QCOMPARE(Child<QComboBox>(form, "cbBand")->currentText(), "80 m");
    QVERIFY(Settle(form));
    const QString limit = Child<QLabel>(form, "lblLimit")->text();
    QVERIFY2(limit.startsWith(QStringLiteral(
                 "No lossless matching network can keep the SWR under 1.39 across this band for a load like "
                 "this one (Bode–Fano limit for Q = 13.0 at the band's centre). The best pair of sections up to "
                 "1.00 λ reaches ")),
             qPrintable(limit));
    const double best = Number(limit.section(QStringLiteral("reaches "), 1).chopped(1));
    QVERIFY2(std::abs(best - 2.56) <= 0.01, qPrintable(limit));
    QVERIFY(std::abs(Number(BandRows(form).value(0).split(QStringLiteral(" | ")).value(6)) - best) <= 0.005);
    QVERIFY(Child<QLabel>(form, "lblLoad")->text().startsWith(QStringLiteral("The load is measured, rlc80.s1p")));
    auto *plot = Child<TSwrPlot>(form, "plotBand");
    QCOMPARE(plot->Lines().size(), 2);
    QVERIFY(std::abs(plot->Lines()[1].Swr - 1.39) < 0.005);
    QCOMPARE(plot->SwrTop(), 3.0);

    QVERIFY(ActivateMain(f.driver));
    f.driver.type("fseRL", "60");
    QVERIFY(Settle(form));
    QCOMPARE(Child<QLabel>(form, "lblLimit")->text().section(QStringLiteral(". "), 0, 0),
             "The Bode–Fano limit needs a measured load: a typed load is one impedance, with no slope to take its "
             "Q from");
    QCOMPARE(plot->Lines().size(), 1);
}

// A load no pair of sections matches across a wide band: the plot's scale
// reaches over the chosen row's worst SWR, by the tests' own line equation,
// and the curve shows inside the plot instead of above it.
void TestFrmBandDesign::scaleOverTheWorstSwr_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::newRow("6.8 to 7.4 MHz") << 6.8 << 7.4;
    QTest::newRow("5 to 9 MHz: at most 20") << 5.0 << 9.0;
}

void TestFrmBandDesign::scaleOverTheWorstSwr()
{
    QFETCH(double, lower);
    QFETCH(double, upper);

    TWindowDriver driver;
    driver.window.Session()->SetLossy(false);
    driver.type("fseRL", "10");
    driver.type("fseXL", "150");
    driver.type("fseFreq", "7.1");
    TfrmBandDesign *form = OpenWithCtrlB(driver, "fseFreq");
    QVERIFY(form);
    ChosenCableOnly(form);
    Type(form, "fseBandFrom", QString::number(lower));
    Type(form, "fseBandTo", QString::number(upper));
    QVERIFY(Settle(form));
    const QStringList best = BandRows(form).value(0).split(QStringLiteral(" | "));
    QVERIFY(best.size() > 6);
    // The lengths as the table gives them, to the millimetre.
    const double worst = OracleWorst(lower, upper, {10, 150}, Number(best[2]), Number(best[3]));
    QVERIFY2(worst > 3, qPrintable(best.join(u'|')));
    auto *plot = Child<TSwrPlot>(form, "plotBand");
    const double top = std::min(20.0, 1.1 * worst);
    QVERIFY2(std::abs(plot->SwrTop() - top) <= 0.01 * top,
             qPrintable(QStringLiteral("top %1, worst %2").arg(plot->SwrTop()).arg(worst)));
    // The chosen design's curve inside the plot, in its colour.
    const QRect area = plot->PlotArea().toAlignedRect().adjusted(2, 2, -2, -2);
    QVERIFY(PlotPixels::PixelsNear(plot->grab().toImage(), plot->CurveColour(0), 30, area) > 50);
}

// Every catalogue cable: one row for each impedance and velocity factor, the
// Z0 line's own impedance left out and said so; the goal reorders the rows;
// and "Use this Z1 cable" hands a row's cable to the main window.
void TestFrmBandDesign::everyCable()
{
    // The 80 m case at 10 kHz steps: no pair of lengths keeps all of the
    // band under SWR 2, and the goals part.
    TMeasuredLoadFixture f;
    TWindowDriver &driver = f.driver;
    driver.window.OpenMeasuredLoad(f.write("rlc80.s1p", Rlc80File(150)));
    QVERIFY(driver.window.HasMeasuredLoad());
    driver.window.Session()->SetLossy(false); // rows of one impedance and velocity factor
    TfrmBandDesign *form = OpenWithCtrlB(driver, "fseFreq");
    QVERIFY(form);
    QVERIFY(!Child<QCheckBox>(form, "chkChosenCable")->isChecked());
    QVERIFY(Settle(form));
    QCOMPARE(Child<QLabel>(form, "lblSameAsZ0")->text(),
             "Not searched: RG-8X (9258), RG-8 (8214), RG-9B, RG-55A, RG-58A (8259), RG-58A (8219), RG-58C (8262), "
             "RG-213 (8267), RG-215, 9913 (Belden), 9914 (Belden), 9914F, Hardline (50 ohm) (50 Ω, the Z0 line's "
             "impedance: a section of it transforms nothing).");
    const auto cablesOf = [](const QStringList &rows) {
        QStringList cables;
        for (const QString &row : rows)
            cables << row.section(QStringLiteral(" | "), 0, 0);
        return cables;
    };
    const QStringList worstFirst = BandRows(form);
    QCOMPARE(worstFirst.size(), 16);
    const QStringList cables = cablesOf(worstFirst);
    for (const char *row : {"RG-6", "RG-8 (8237), RG-8A (9251), RG-17, RG-17A, RG-218 (ex RG-17)", "RG-9 (8242), RG-9A",
                            "RG-11 (8238), RG-11A (8261), RG-12, RG-12A, RG-59 (8241), RG-59B (8263), RG-216 (9850)",
                            "RG-62 (8254), RG-62A (9228)", "Twin lead (300 ohm)", "Open wire (1\")"})
        QVERIFY2(cables.contains(QString::fromUtf8(row)), row);
    const auto column = [](const QStringList &rows, int c) {
        QList<double> values;
        for (const QString &row : rows)
            values << Number(row.section(QStringLiteral(" | "), c, c));
        return values;
    };
    const QList<double> worst = column(worstFirst, 6);
    QVERIFY(std::is_sorted(worst.cbegin(), worst.cend()));
    // Each name whole in its cell, on as many lines as it needs, in a window
    // as narrow as a screen at scale factor 2 leaves it.
    form->resize(640, 500);
    auto *table = Child<QTableWidget>(form, "tblBandDesigns");
    // The columns' captions, opened lossless as lossy; the names' column
    // gives way first, down to its least.
    QCOMPARE(table->horizontalHeaderItem(0)->text(), "Z1 cable");
    QCOMPARE(table->horizontalHeaderItem(7)->text(), "Under the limit (%)");
    const QHeaderView *header = table->horizontalHeader();
    QTRY_VERIFY(header->length() <= table->viewport()->width()
                || table->columnWidth(0) == header->minimumSectionSize());
    // The first name that does not fit its cell, once the rows have taken
    // their heights; none.
    const QFontMetrics metrics(table->font());
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    int wrapping = 0;
    const auto unfit = [&]() -> QString {
        wrapping = 0;
        for (int r = 0; r < table->rowCount(); ++r) {
            const QString name = table->item(r, 0)->text();
            // The item's text margins, as the style lays out a cell.
            const QRect room = table->visualRect(table->model()->index(r, 0)).adjusted(margin, 0, -margin, 0);
            for (const QString &word : name.split(u' '))
                if (metrics.horizontalAdvance(word) > room.width())
                    return name;
            const QRect wrapped = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, name);
            if (wrapped.height() > room.height())
                return name;
            wrapping += wrapped.height() > metrics.height();
        }
        return {};
    };
    QTRY_COMPARE(unfit(), QString());
    QVERIFY2(wrapping > 0, "some names should need more than one line here");

    Child<QComboBox>(form, "cbGoal")->setCurrentIndex(1);
    QVERIFY(Settle(form));
    const QStringList mostUnder = BandRows(form);
    const QList<double> shares = column(mostUnder, 7);
    QVERIFY(std::is_sorted(shares.cbegin(), shares.cend(), std::greater<>()));
    QVERIFY2(cablesOf(mostUnder) != cables, qPrintable(cablesOf(mostUnder).join(u'\n')));

    // A row of the band's: its first cable to the main window, which designs
    // with it at its own frequency.
    auto *use = Child<QPushButton>(form, "btnUseCable");
    table->selectRow(0);
    QVERIFY(!use->isEnabled());
    const int row = 2 + int(cablesOf(mostUnder).indexOf(QStringLiteral("RG-62 (8254), RG-62A (9228)")));
    table->selectRow(row);
    QVERIFY(use->isEnabled());
    QVERIFY(use->toolTip().contains(QStringLiteral("single frequency")));
    QSignalSpy used(form, &TfrmBandDesign::UseZ1Cable);
    use->click();
    QCOMPARE(used.count(), 1);
    QCOMPARE(used.first().first().toInt(), 27);
    QCOMPARE(driver.list("cbZ1")->currentText(), "RG-62 (8254)");
    QCOMPARE(driver.box("fseZ1")->value(), 93.0);
    QCOMPARE(driver.box("fseVelocity1")->value(), 0.86);
    QCOMPARE(driver.window.Session()->Outcome().Inputs.Z1Line, *CatalogueLine(27));
    QVERIFY(Settle(form));
    QVERIFY(Rows(form).first().startsWith(QStringLiteral("RG-62 (8254) | now, solution 1 | ")));
    QVERIFY(driver.errors.isEmpty());
}

// Closing the window stops its run: nothing is left searching, and the
// window (or the program) can go at once. Opened again it searches anew.
void TestFrmBandDesign::hidingCancelsTheRun()
{
    TMeasuredLoadFixture f;
    f.driver.window.OpenMeasuredLoad(f.write("wide.s1p", WideSweep(0.001)));
    QVERIFY(f.driver.window.HasMeasuredLoad());
    TWindowDriver &driver = f.driver;
    // On one thread, every cable over tens of thousands of samples, sections
    // up to two wavelengths: a run of seconds on any machine.
    driver.window.BandSession()->SetMaxThreads(1);
    TfrmBandDesign *form = OpenWithCtrlB(driver, "fseFreq");
    QVERIFY(form);
    Type(form, "fseBandFrom", "3.5");
    Type(form, "fseBandTo", "29.7");
    Type(form, "fseMaxLength", "2");
    Child<QComboBox>(form, "cbGoal")->setCurrentIndex(1);
    // The bar shows once a run has gone on for 0.2 s.
    QTRY_VERIFY_WITH_TIMEOUT(Child<QProgressBar>(form, "prgBand")->isVisible(), 10000);
    QVERIFY(form->Busy());
    // An earlier run's rows, if any finished, stay greyed until this one ends.
    QCOMPARE(StaleBandRows(form), BandRows(form).size());
    form->close();
    QVERIFY(!form->Busy());
    QVERIFY(!Child<QProgressBar>(form, "prgBand")->isVisible());
    QVERIFY(driver.window.isVisible());
    // Nothing searches on: the program's processor time stands still.
    QTest::qWait(50);
    const double before = ProcessSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QVERIFY2(ProcessSeconds() - before < 0.1, qPrintable(QString::number(ProcessSeconds() - before)));

    QVERIFY(ActivateMain(driver));
    QCOMPARE(OpenWithCtrlB(driver, "fseFreq"), form);
    QCOMPARE(Child<TFloatSpinEdit>(form, "fseMaxLength")->value(), 2.0);
    QTest::qWait(100);
    QVERIFY(form->Busy());
    // Gone mid-run: its tasks are told to stop and waited for.
    QElapsedTimer took;
    took.start();
    delete form;
    QVERIFY2(took.elapsed() < 2000, qPrintable(QString::number(took.elapsed())));
}

// A run that takes a while: the rows of the run before stay as they were,
// greyed, and the main window's solutions follow at once; when it is done
// they are replaced all at once, in the table's own colours.
void TestFrmBandDesign::earlierRowsStayUntilTheRunEnds()
{
    TMeasuredLoadFixture f;
    f.driver.window.OpenMeasuredLoad(f.write("wide.s1p", WideSweep()));
    QVERIFY(f.driver.window.HasMeasuredLoad());
    f.driver.window.Session()->SetLossy(false); // a run of a while, not many
    TfrmBandDesign *form = OpenWithCtrlB(f.driver, "fseFreq");
    QVERIFY(form);
    ChosenCableOnly(form);
    Type(form, "fseBandFrom", "7");
    Type(form, "fseBandTo", "7.3");
    QVERIFY(Settle(form));
    const QStringList before = BandRows(form);
    QCOMPARE(before.size(), 1);
    QCOMPARE(StaleBandRows(form), 0);

    // Every cable over a wide band, sections up to two wavelengths.
    Child<QCheckBox>(form, "chkChosenCable")->click();
    Type(form, "fseMaxLength", "2");
    Type(form, "fseBandTo", "29.7");
    QTRY_VERIFY(!form->RefreshPending());
    QVERIFY(form->Busy());
    QCOMPARE(BandRows(form), before);
    QCOMPARE(StaleBandRows(form), 1);
    QVERIFY(Settle(form));
    QVERIFY(BandRows(form).size() > 1);
    QCOMPARE(StaleBandRows(form), 0);
}

// With lossy lines each row adds its worst SWR with loss and its loss at the
// band's centre; the switch is the session's, shown in both windows.
void TestFrmBandDesign::lossyColumns()
{
    TWindowDriver driver;
    TfrmDetails *details = OpenWithCtrlI(driver);
    QVERIFY(details);
    QVERIFY(ActivateMain(driver));
    TfrmBandDesign *form = OpenWithCtrlB(driver);
    QVERIFY(form);
    ChosenCableOnly(form);
    QVERIFY(Settle(form));
    auto *table = Child<QTableWidget>(form, "tblBandDesigns");
    auto *lossy = Child<QCheckBox>(form, "chkLossy");
    QVERIFY(lossy->isChecked());
    QCOMPARE(table->columnCount(), 11);
    QCOMPARE(table->horizontalHeaderItem(8)->text(), "Worst SWR with loss");
    QCOMPARE(table->horizontalHeaderItem(9)->text(), "Loss at centre (dB)");
    QCOMPARE(table->horizontalHeaderItem(10)->text(), "Worst loss (dB)");
    for (const QString &row : Rows(form).mid(0, Rows(form).size() - 1)) {
        const QStringList cells = row.split(QStringLiteral(" | "));
        // Some power is lost in the sections; the SWR with loss is a number;
        // the worst loss, the mismatch's with the sections', at least the
        // sections' at the centre.
        QVERIFY2(Number(cells[9]) > 0.01 && Number(cells[9]) < 3, qPrintable(row));
        QVERIFY2(Number(cells[8]) >= 1, qPrintable(row));
        QVERIFY2(Number(cells[10]) >= Number(cells[9]) - 0.005, qPrintable(row));
    }
    // The load as it is loses nothing in sections, only by its mismatch.
    QCOMPARE(NoMatchCells(form)[9], "0.00");
    QCOMPARE(NoMatchCells(form)[8], NoMatchCells(form)[6]);

    lossy->click();
    QVERIFY(!driver.window.Session()->Lossy());
    QVERIFY(!Child<QCheckBox>(details, "chkLossy")->isChecked());
    QVERIFY(Settle(form));
    QCOMPARE(table->columnCount(), 8);

    Child<QCheckBox>(details, "chkLossy")->click();
    QVERIFY(Settle(form));
    QVERIFY(lossy->isChecked());
    QCOMPARE(table->columnCount(), 11);

    driver.run("pick cbZ1 31"); // RG-133A: no loss figure
    QVERIFY(Settle(form));
    for (const QString &row : Rows(form).mid(0, Rows(form).size() - 1))
        QVERIFY2(row.endsWith(QStringLiteral(" | loss unknown | loss unknown | loss unknown")), qPrintable(row));
    QCOMPARE(NoMatchCells(form)[9], "0.00");
}

// The three goals on the 80 m case with RG-6: the limit line says what the
// best pair does by each; through loss the worst loss is the last column,
// and without loss it shows under the loss goal alone, the mismatch's loss
// at the worst SWR, 10 log10((S + 1)^2 / 4S).
void TestFrmBandDesign::goals_data()
{
    QTest::addColumn<int>("goal");
    QTest::addColumn<bool>("lossy");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("says");

    QTest::newRow("lowest worst SWR, lossy") << 0 << true << 11 << "reaches";
    QTest::newRow("most under the limit, lossy") << 1 << true << 11 << "keeps";
    QTest::newRow("most power, lossy") << 2 << true << 11 << "loses";
    QTest::newRow("most power, lossless") << 2 << false << 9 << "loses";
}

void TestFrmBandDesign::goals()
{
    QFETCH(int, goal);
    QFETCH(bool, lossy);
    QFETCH(int, columns);
    QFETCH(QString, says);

    TMeasuredLoadFixture f;
    f.driver.window.Session()->SetLossy(lossy);
    TfrmBandDesign *form = OpenOn80m(f);
    QVERIFY(form);
    auto *list = Child<QComboBox>(form, "cbGoal");
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->itemText(2), "Most power to the antenna");
    list->setCurrentIndex(goal);
    QVERIFY(Settle(form));
    auto *table = Child<QTableWidget>(form, "tblBandDesigns");
    QCOMPARE(table->columnCount(), columns);
    const QStringList cells = BandRows(form).value(0).split(QStringLiteral(" | "));
    QCOMPARE(cells.size(), columns);
    const QString limit = Child<QLabel>(form, "lblLimit")->text();
    const QString best = limit.section(QStringLiteral("The best pair of sections up to 1.00 λ "), 1);
    QVERIFY2(best.startsWith(says + u' '), qPrintable(limit));
    if (says == u"reaches")
        QCOMPARE(best, QStringLiteral("reaches %1.").arg(FixedText(Number(cells[lossy ? 8 : 6]), 2, QLocale::c())));
    else if (says == u"keeps")
        QCOMPARE(best, QStringLiteral("keeps %1 % of the band under 2.00.").arg(cells[7]));
    else
        QCOMPARE(best, QStringLiteral("loses %1 dB at worst.").arg(cells.back()));
    if (columns > 8)
        QCOMPARE(table->horizontalHeaderItem(columns - 1)->text(), "Worst loss (dB)");
    if (!lossy && goal == 2) {
        const double swr = Number(cells[6]);
        QVERIFY2(std::abs(Number(cells[8]) - 10 * std::log10((swr + 1) * (swr + 1) / (4 * swr))) < 0.006,
                 qPrintable(cells.join(u' ')));
    }
}

// The load with no match, last, after the band's rows: its own SWR on the
// band with nothing to cut, no cable to use or input to export; chosen, the
// plot shows the load's own SWR, and it stays chosen through a new run.
void TestFrmBandDesign::noMatchRow()
{
    TMeasuredLoadFixture f;
    TfrmBandDesign *form = OpenOn80m(f);
    QVERIFY(form);
    const QStringList cells = NoMatchCells(form);
    QCOMPARE(cells.mid(0, 6), (QStringList{"—", "no match", "—", "—", "—", "—"}));
    // The load's own worst SWR over the band, by the tests' own reflection
    // of the sweep (its points are the band's samples there).
    double worst = 0;
    for (int k = 0; k <= 50; ++k) {
        const double mhz = 3.5 + 0.01 * k;
        const Complex z(60, 60 * 13 * (mhz / 3.75 - 3.75 / mhz));
        worst = std::max(worst, Oracle::Swr(Oracle::ReflectionSize(z, 50)));
    }
    QCOMPARE(cells[6], QString::number(worst, 'f', 3));
    QCOMPARE(cells[8], cells[6]);
    QCOMPARE(cells[9], "0.00");
    const double gamma = (worst - 1) / (worst + 1);
    QCOMPARE(cells[10], QString::number(-10 * std::log10(1 - gamma * gamma), 'f', 2));

    auto *table = Child<QTableWidget>(form, "tblBandDesigns");
    table->selectRow(table->rowCount() - 1);
    QVERIFY(!Child<QPushButton>(form, "btnUseCable")->isEnabled());
    QVERIFY(!Child<QPushButton>(form, "btnExportBand")->isEnabled());
    QVERIFY(Child<QPushButton>(form, "btnCopyBand")->isEnabled());
    const std::optional<double> plotted = Child<TSwrPlot>(form, "plotBand")->SwrAt(0, 3.75);
    QVERIFY(plotted && std::abs(*plotted - Oracle::Swr(Oracle::ReflectionSize(60, 50))) < 1e-9);
    QApplication::clipboard()->clear();
    QTest::mouseClick(Child<QPushButton>(form, "btnCopyBand"), Qt::LeftButton);
    QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("Design: no match\n")));

    Type(form, "fseSwrLimit", "2.5");
    QVERIFY(Settle(form));
    QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), table->rowCount() - 1);
    QVERIFY(!Child<QPushButton>(form, "btnExportBand")->isEnabled());
    QVERIFY(f.driver.errors.isEmpty());
}

// Copy gives the chosen row as plain text; the export writes its input
// across the plotted span, read back by the program's own reader.
void TestFrmBandDesign::copyAndExport()
{
    TMeasuredLoadFixture f;
    f.driver.window.Session()->SetLossy(false);
    TfrmBandDesign *form = OpenWithCtrlB(f.driver);
    QVERIFY(form);
    ChosenCableOnly(form);
    QVERIFY(Settle(form));
    auto *table = Child<QTableWidget>(form, "tblBandDesigns");
    QCOMPARE(table->selectionModel()->selectedRows().first().row(), 2); // the band's best
    const QStringList cells = BandRows(form).value(0).split(QStringLiteral(" | "));

    QApplication::clipboard()->clear();
    QTest::mouseClick(Child<QPushButton>(form, "btnCopyBand"), Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    const QStringList expected{
        "Band design, 80 m: 3.500 to 4.000 MHz",
        "Z0 line (feed line and ℓ1): RG-58A (8259), 50 Ω, velocity factor 0.66",
        "Load: 100.0 + j0.0 Ω, typed, held constant across the band",
        "Z1 line (ℓ2): RG-6, 75 Ω, velocity factor 0.75",
        "Goal: the lowest worst SWR in the band; SWR limit 2.00; sections up to 1.00 λ",
        "Design: band",
        QStringLiteral("  ℓ2, Z1 section at the feed line: %1 m, %2 ft").arg(cells[2], cells[4]),
        QStringLiteral("  ℓ1, Z0 section at the load: %1 m, %2 ft").arg(cells[3], cells[5]),
        QStringLiteral("  Under SWR 2.00: %1 % of the band").arg(cells[7]),
        Child<QLabel>(form, "lblLimit")->text()};
    for (const QString &line : expected)
        QVERIFY2(copied.split(u'\n').contains(line), qPrintable(line + "\n---\n" + copied));
    QVERIFY2(copied.contains(QStringLiteral("  Worst SWR in the band: %1 at ").arg(cells[6])), qPrintable(copied));

    const QString path = f.folder.filePath(QStringLiteral("band.s1p"));
    f.driver.asker->fileToSave = path;
    QTest::mouseClick(Child<QPushButton>(form, "btnExportBand"), Qt::LeftButton);
    QVERIFY(f.driver.asker->warnings.isEmpty());
    const TMeasurement back = OpenMeasurement(path);
    QCOMPARE(back.ReferenceOhms, 50.0);
    QCOMPARE(int(back.Points.size()), 201);
    // The band and a quarter of its width either side.
    QVERIFY(std::abs(back.Points.front().MHz - 3.375) < 1e-9);
    QVERIFY(std::abs(back.Points.back().MHz - 4.125) < 1e-9);
    const double l2 = Number(cells[2]), l1 = Number(cells[3]);
    for (const TMeasuredPoint &p : back.Points) {
        const Complex feed = Oracle::ThroughLine(Oracle::ThroughLine(100, 50, l1, 0.66, p.MHz), 75, l2, 0.75, p.MHz);
        // The lengths as the table rounds them: within a millimetre.
        QVERIFY2(std::abs(std::abs(p.Gamma) - Oracle::ReflectionSize(feed, 50)) < 1e-3,
                 qPrintable(QString::number(p.MHz)));
        const double swr = Oracle::Swr(std::abs(p.Gamma));
        QVERIFY(std::abs(*Child<TSwrPlot>(form, "plotBand")->SwrAt(0, p.MHz) - swr) < 1e-6);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("! Matched input of a series-section transformer, band design"));
    QVERIFY(text.contains("! Z1 line: RG-6, 75 ohm, velocity factor 0.75"));
}

// Every control has a name for the screen reader, every input a tooltip, and
// every caption takes the keyboard to its box.
// The windows' definitions keep their own limits; they are the program's
// band, the one the maths and the plots keep to.
void TestFrmBandDesign::frequencyBoxesKeepTheProgramsBand()
{
    TWindowDriver driver;
    TfrmBandDesign *form = OpenWithCtrlB(driver);
    QVERIFY(form);
    const QList<const TFloatSpinEdit *> boxes{driver.box("fseFreq"), Child<TFloatSpinEdit>(form, "fseBandFrom"),
                                              Child<TFloatSpinEdit>(form, "fseBandTo")};
    for (const TFloatSpinEdit *box : boxes) {
        QCOMPARE(box->minimum(), LowestMHz);
        QCOMPARE(box->maximum(), HighestMHz);
    }
}

void TestFrmBandDesign::everyControlNamed()
{
    TWindowDriver driver;
    TfrmBandDesign *form = OpenWithCtrlB(driver);
    QVERIFY(form);
    ChosenCableOnly(form);
    QVERIFY(Settle(form));
    for (QWidget *control : form->findChildren<QWidget *>()) {
        const bool input = qobject_cast<QComboBox *>(control) || qobject_cast<QAbstractSpinBox *>(control)
                           || qobject_cast<QCheckBox *>(control);
        const bool other = qobject_cast<QPushButton *>(control) || qobject_cast<QTableWidget *>(control)
                           || qobject_cast<TSwrPlot *>(control) || qobject_cast<QProgressBar *>(control)
                           || control->objectName() == u"lblLimit";
        if (!input && !other)
            continue;
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        if (input)
            QVERIFY2(!control->toolTip().isEmpty(), qPrintable(control->objectName()));
    }
    const std::pair<const char *, const char *> buddies[] = {
        {"lblBand", "cbBand"}, {"lblBandFrom", "fseBandFrom"}, {"lblBandTo", "fseBandTo"},
        {"lblGoal", "cbGoal"}, {"lblSwrLimit", "fseSwrLimit"}, {"lblMaxLength", "fseMaxLength"}};
    for (const auto &[label, box] : buddies)
        QCOMPARE(Child<QLabel>(form, label)->buddy(), Child<QWidget>(form, box));
}

QTEST_MAIN(TestFrmBandDesign)
#include "tst_frmBandDesign.moc"
