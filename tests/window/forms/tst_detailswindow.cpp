// The design details window as a user meets it: opened with Ctrl+I or from the
// context menu, following the main window, refusals and errors, Copy design,
// the results' tooltips, and the program's end. Expected lengths and band
// edges were worked with Python as a calculator from the lossless line
// equation.
#include "tests/support/darkpalette.h"
#include "tests/support/windowdriver.h"

#include "window/widgets/tsmithchart.h"
#include "window/widgets/tswrplot.h"
#include "window/forms/u_frmDetails.h"

#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>

namespace {

const QString Refusal = QStringLiteral("Parameters cannot be used! Please select new cable/parameters!");

TfrmDetails *Details(const TWindowDriver &driver)
{
    return driver.window.findChild<TfrmDetails *>(QStringLiteral("frmDetails"));
}

template <class Widget>
Widget *Child(const TfrmDetails *details, const char *name)
{
    auto *widget = details->findChild<Widget *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// A table's cells row by row, each row's cells joined by " | ".
QStringList Cells(const QTableWidget *table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

// Ctrl+I with the keyboard focus in a box of the main window.
TfrmDetails *OpenWithCtrlI(TWindowDriver &driver, const char *box = "fseRL")
{
    driver.box(box)->setFocus();
    QTest::keyClick(driver.box(box), Qt::Key_I, Qt::ControlModifier);
    TfrmDetails *details = Details(driver);
    if (details && !QTest::qWaitForWindowExposed(details))
        return nullptr;
    return details;
}

// A right click as the window system delivers it, at `pos` in `widget`.
void RightClick(TWindowDriver &driver, QWidget *widget, QPoint pos)
{
    QTest::mouseClick(driver.window.windowHandle(), Qt::RightButton, {},
                      widget->mapTo(&driver.window, pos));
}

QStringList Entries(const QMenu *menu)
{
    QStringList entries;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            entries << action->text();
    return entries;
}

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

// The band's edges are found to 0.0005 MHz, so their third decimal may be one
// off the value worked by hand: `actual` with every "x.xxx MHz" within 0.001 MHz
// of the one at the same place in `expected` written as there.
QStringList WithinBandResolution(QStringList actual, const QStringList &expected)
{
    static const QRegularExpression mhz(QStringLiteral("(\\d+\\.\\d{3}) MHz"));
    const auto numbers = [](const QString &text) {
        QList<QRegularExpressionMatch> found;
        for (const QRegularExpressionMatch &match : mhz.globalMatch(text))
            found << match;
        return found;
    };
    for (qsizetype line = 0; line < std::min(actual.size(), expected.size()); ++line) {
        const QList<QRegularExpressionMatch> got = numbers(actual[line]);
        const QList<QRegularExpressionMatch> want = numbers(expected[line]);
        if (got.size() != want.size())
            continue;
        for (qsizetype k = got.size() - 1; k >= 0; --k)
            if (std::abs(got[k].captured(1).toDouble() - want[k].captured(1).toDouble()) < 0.0011)
                actual[line].replace(got[k].capturedStart(1), got[k].capturedLength(1), want[k].captured(1));
    }
    return actual;
}

const QStringList NoLengths{" |  |  | ", " |  |  | ", " |  |  | ", " |  |  | "};
const QStringList NoBands{" | ", " | "};

// Pixels of `colour` in a picture of the plot.
int PixelsOf(TSwrPlot *plot, const QColor &colour)
{
    const QImage image = plot->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb();
    return count;
}

} // namespace

class TestDetailsWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietPlatformNotices(); }
    void init() { QLocale::setDefault(QLocale::c()); }

    void startUpDoesNotBuildIt();
    void ctrlIFromABox_data();
    void ctrlIFromABox();
    void contextMenu_data();
    void contextMenu();
    void boxesAndListsKeepTheirMenus_data();
    void boxesAndListsKeepTheirMenus();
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
    void resultTooltips_data();
    void resultTooltips();
    void closingItLeavesTheProgramRunning();
    void closingTheMainWindowEndsTheProgram_data();
    void closingTheMainWindowEndsTheProgram();
    void placedBeside_data();
    void placedBeside();
};

void TestDetailsWindow::startUpDoesNotBuildIt()
{
    TWindowDriver driver;
    QVERIFY(driver.shown);
    QCOMPARE(Details(driver), nullptr);
    driver.run("type fseRL 120");
    QCOMPARE(Details(driver), nullptr);
}

// Ctrl+I is no key binding of a line edit, so it reaches the window from any
// box, even in the middle of typing; the box keeps its text.
void TestDetailsWindow::ctrlIFromABox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed"); // typed before Ctrl+I, editing unfinished
    for (const char *box : {"fseRL", "fseXL", "fseFreq", "fseZ1", "fseVelocity0"})
        QTest::newRow(box) << box << "";
    QTest::newRow("fseRL while typing") << "fseRL" << "10";
}

void TestDetailsWindow::ctrlIFromABox()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);

    TWindowDriver driver;
    // The main window may have a font of its own; the details keep the desktop's.
    QFont big = driver.window.font();
    big.setPixelSize(QFontInfo(big).pixelSize() * 3 / 2);
    driver.window.setFont(big);
    if (!typed.isEmpty())
        driver.type(qPrintable(box), typed, false);
    const QString before = driver.box(qPrintable(box))->text();

    TfrmDetails *details = OpenWithCtrlI(driver, qPrintable(box));
    QVERIFY(details);
    QCOMPARE(driver.box(qPrintable(box))->text(), before);
    QVERIFY(details->isVisible());
    QVERIFY(details->isWindow());
    QCOMPARE(details->parentWidget(), &driver.window);
    QVERIFY(!details->isModal());
    QCOMPARE(details->windowTitle(), "Design details");
    QCOMPARE(details->font(), QApplication::font());
    // It can be resized.
    const QSize larger = details->size() + QSize(120, 80);
    details->resize(larger);
    QCOMPARE(details->size(), larger);

    // A second Ctrl+I brings the same window forward.
    driver.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&driver.window));
    QCOMPARE(OpenWithCtrlI(driver, qPrintable(box)), details);
    QCOMPARE(driver.window.findChildren<TfrmDetails *>().size(), 1);
}

// A right click on the drawing, a label or Panel1's own ground opens the menu.
void TestDetailsWindow::contextMenu_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("entry"); // the one clicked: 0 Design details, 1 Copy design

    QTest::newRow("drawing, Design details") << "Image1" << QPoint(60, 150) << 0;
    QTest::newRow("drawing, Copy design") << "Image1" << QPoint(300, 280) << 1;
    QTest::newRow("a caption") << "Label7" << QPoint(5, 5) << 0;
    QTest::newRow("a result") << "Label2" << QPoint(5, 5) << 0;
    QTest::newRow("Panel1's ground") << "Panel1" << QPoint(5, 5) << 0;
}

void TestDetailsWindow::contextMenu()
{
    QFETCH(QString, target);
    QFETCH(QPoint, pos);
    QFETCH(int, entry);

    TWindowDriver driver;
    QApplication::clipboard()->clear();
    RightClick(driver, driver.find<QWidget>(qPrintable(target)), pos);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QCOMPARE(Entries(menu), (QStringList{"Design details…", "Copy design", "Open measured load…"}));

    QAction *chosen = menu->actions().at(entry);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    QTRY_VERIFY(!menu || !menu->isVisible());
    if (entry == 0) {
        QVERIFY(Details(driver));
        QVERIFY(QTest::qWaitForWindowExposed(Details(driver)));
        QVERIFY(QApplication::clipboard()->text().isEmpty());
    } else {
        QCOMPARE(Details(driver), nullptr);
        QVERIFY(QApplication::clipboard()->text().contains("2:1 SWR from 3.268 MHz to 4.227 MHz"));
    }
}

// A box shows its own menu on a right click, a list none; neither shows ours.
void TestDetailsWindow::boxesAndListsKeepTheirMenus_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("ownMenu");
    for (const char *name : {"fseRL", "fseFreq", "fseXL", "fseZ0", "fseVelocity1"})
        QTest::newRow(name) << name << true;
    for (const char *name : {"cbZ0", "cbZ1"})
        QTest::newRow(name) << name << false;
}

void TestDetailsWindow::boxesAndListsKeepTheirMenus()
{
    QFETCH(QString, target);
    QFETCH(bool, ownMenu);

    TWindowDriver driver;
    QStringList seen;
    // A box's own menu runs its own event loop: look at it from a timer.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            if (auto *menu = qobject_cast<QMenu *>(popup))
                seen << Entries(menu);
            popup->close();
        }
    });
    closer.start(10);
    RightClick(driver, driver.find<QWidget>(qPrintable(target)), QPoint(8, 8));
    QTest::qWait(100);
    closer.stop();
    QVERIFY2(!seen.contains("Design details…"), qPrintable(seen.join(u',')));
    QVERIFY(!seen.contains("Copy design"));
    QCOMPARE(seen.contains("&Step up"), ownMenu);
}

// The details follow every change; the lengths table holds metres, feet,
// degrees and wavelengths for l2 and l1 of solution 1, then of solution 2.
void TestDetailsWindow::followsTheInputs_data()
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

void TestDetailsWindow::followsTheInputs()
{
    QFETCH(QStringList, actions);
    QFETCH(QStringList, lengths);
    QFETCH(QStringList, bands);
    QFETCH(QString, shownL1);

    TWindowDriver driver;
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
void TestDetailsWindow::refusalBlanksItBeforeTheMessage()
{
    TWindowDriver driver;
    TfrmDetails *details = OpenWithCtrlI(driver);
    QVERIFY(details);
    QList<TSeen> atMessage;
    driver.window.SetMessageBox([&](QWidget *, const QString &text) {
        driver.refusals << text;
        atMessage << See(details);
    });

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
void TestDetailsWindow::arithmeticErrorShowsTheSolutionsThatExist_data()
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

void TestDetailsWindow::arithmeticErrorShowsTheSolutionsThatExist()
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
    TErrorGuard::SetErrorBox([&](const QString &text) {
        driver.errors << text;
        atErrorBox << See(details);
        return TErrorGuard::TErrorChoice::GoOn;
    });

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
void TestDetailsWindow::plotPaintsInThePalette()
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
void TestDetailsWindow::smithChartFollowsTheDesign_data()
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

void TestDetailsWindow::smithChartFollowsTheDesign()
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
void TestDetailsWindow::copyDesign_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("text");

    QTest::newRow("start-up") << QStringList{} << QStringLiteral(
        "Series-section matching transformer\n"
        "Z0 line (feed line and ℓ1): RG-58A (8259), 50 Ω, velocity factor 0.66\n"
        "Z1 line (ℓ2): RG-6, 75 Ω, velocity factor 0.75\n"
        "Load: 100.0 + j0.0 Ω, typed\n"
        "Frequency: 3.700 MHz\n"
        "\n"
        "Solution 1, the main window's result\n"
        "  ℓ2, Z1 section at the feed line: 9.799 m, 32.150 ft, 58.1°, 0.161 λ\n"
        "  ℓ1, Z0 section at the load: 2.223 m, 7.292 ft, 15.0°, 0.042 λ\n"
        "  2:1 SWR from beyond 2.775 MHz to beyond 4.625 MHz\n"
        "Solution 2\n"
        "  ℓ2, Z1 section at the feed line: 20.585 m, 67.536 ft, 121.9°, 0.339 λ\n"
        "  ℓ1, Z0 section at the load: 24.516 m, 80.432 ft, 165.0°, 0.458 λ\n"
        "  2:1 SWR from 3.268 MHz to 4.227 MHz\n"
        "\n"
        "SWR for lossless lines, the load held at 100.0 + j0.0 Ω across the band.\n");
    QTest::newRow("typed cable, capacitive load, negative l1")
        << QStringList{"type fseVelocity1 0.8", "type fseXL -20", "type fseRL 40"}
        << QStringLiteral(
               "Series-section matching transformer\n"
               "Z0 line (feed line and ℓ1): RG-58A (8259), 50 Ω, velocity factor 0.66\n"
               "Z1 line (ℓ2): User defined, 75 Ω, velocity factor 0.80\n"
               "Load: 40.0 - j20.0 Ω, typed\n"
               "Frequency: 3.700 MHz\n"
               "\n"
               "Solution 1, the main window's result (it shows ℓ1 as -3.946 m, half a wavelength shorter)\n"
               "  ℓ2, Z1 section at the feed line: 6.639 m, 21.780 ft, 36.9°, 0.102 λ\n"
               "  ℓ1, Z0 section at the load: 22.792 m, 74.777 ft, 153.4°, 0.426 λ\n"
               "  2:1 SWR from beyond 2.775 MHz to 4.529 MHz\n"
               "Solution 2\n"
               "  ℓ2, Z1 section at the feed line: 25.771 m, 84.552 ft, 143.1°, 0.398 λ\n"
               "  ℓ1, Z0 section at the load: 15.230 m, 49.968 ft, 102.5°, 0.285 λ\n"
               "  2:1 SWR from 3.026 MHz to beyond 4.625 MHz\n"
               "\n"
               "SWR for lossless lines, the load held at 40.0 - j20.0 Ω across the band.\n");
    QTest::newRow("refused: Z1 = Z0") << QStringList{"pick cbZ1 20"} << QStringLiteral(
        "Series-section matching transformer\n"
        "Z0 line (feed line and ℓ1): RG-58A (8259), 50 Ω, velocity factor 0.66\n"
        "Z1 line (ℓ2): RG-58A (8259), 50 Ω, velocity factor 0.66\n"
        "Load: 100.0 + j0.0 Ω, typed\n"
        "Frequency: 3.700 MHz\n"
        "\n"
        "Parameters cannot be used! Please select new cable/parameters!\n");
}

void TestDetailsWindow::copyDesign()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, text);

    TWindowDriver driver;
    for (const QString &action : actions)
        driver.run(action);
    QClipboard *clipboard = QApplication::clipboard();

    clipboard->clear();
    driver.box("fseFreq")->setFocus();
    QTest::keyClick(driver.box("fseFreq"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // Line by line, so that a difference shows where it is.
    const QStringList lines = text.split(u'\n');
    QCOMPARE(WithinBandResolution(clipboard->text().split(u'\n'), lines), lines);
    QCOMPARE(Details(driver), nullptr);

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

// The results' tooltips: solution 1 in metres, feet and degrees, the length to
// cut for a negative l1, and the way to the details.
void TestDetailsWindow::resultTooltips_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("l2");
    QTest::addColumn<QStringList>("l1");

    QTest::newRow("start-up") << QStringList{} << QStringList{"9.799 m = 32.150 ft = 58.1°", "Ctrl+I"}
                              << QStringList{"2.223 m = 7.292 ft = 15.0°", "Ctrl+I"};
    QTest::newRow("negative l1") << QStringList{"type fseRL 25"}
                                 << QStringList{"9.799 m = 32.150 ft = 58.1°", "Ctrl+I"}
                                 << QStringList{"-11.146 m = -36.570 ft = -75.0°",
                                                "15.592 m = 51.154 ft = 105.0°", "Ctrl+I"};
    QTest::newRow("refused: Z1 = Z0") << QStringList{"pick cbZ1 20"} << QStringList{} << QStringList{};
}

void TestDetailsWindow::resultTooltips()
{
    QFETCH(QStringList, actions);
    QFETCH(QStringList, l2);
    QFETCH(QStringList, l1);

    TWindowDriver driver;
    for (const QString &action : actions)
        driver.run(action);
    const QString tip2 = driver.find<QLabel>("Label2")->toolTip();
    const QString tip4 = driver.find<QLabel>("Label4")->toolTip();
    QCOMPARE(tip2.isEmpty(), l2.isEmpty());
    QCOMPARE(tip4.isEmpty(), l1.isEmpty());
    for (const QString &piece : std::as_const(l2))
        QVERIFY2(tip2.contains(piece), qPrintable(tip2));
    for (const QString &piece : std::as_const(l1))
        QVERIFY2(tip4.contains(piece), qPrintable(tip4));
}

void TestDetailsWindow::closingItLeavesTheProgramRunning()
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

void TestDetailsWindow::closingTheMainWindowEndsTheProgram_data()
{
    QTest::addColumn<bool>("exitButton");
    QTest::newRow("Exit button") << true;
    QTest::newRow("close box") << false;
}

void TestDetailsWindow::closingTheMainWindowEndsTheProgram()
{
    QFETCH(bool, exitButton);

    TWindowDriver driver;
    TfrmDetails *details = OpenWithCtrlI(driver);
    QVERIFY(details);
    QTimer::singleShot(0, &driver.window, [&] {
        if (exitButton)
            QTest::mouseClick(driver.find<QPushButton>("btnExit"), Qt::LeftButton);
        else
            driver.window.close();
    });
    // Should the program go on, this ends the loop with another status.
    QTimer::singleShot(2000, qApp, [] { QCoreApplication::exit(3); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(driver.errors.isEmpty());
}

// Beside the main window, on a 1920 x 1080 screen with a task bar.
void TestDetailsWindow::placedBeside_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("place");

    const QRect main(644, 347, 632, 386);
    QTest::newRow("room on the right") << main << QSize(560, 640) << QRect(1276, 347, 560, 640);
    QTest::newRow("room only on the left") << main.translated(500, 0) << QSize(560, 640)
                                           << QRect(584, 347, 560, 640);
    QTest::newRow("no room: on the side with more, inside the screen")
        << main.translated(-200, 0) << QSize(900, 640) << QRect(1020, 347, 900, 640);
    QTest::newRow("low on the screen: raised to fit") << main.translated(0, 500) << QSize(560, 640)
                                                      << QRect(1276, 400, 560, 640);
    QTest::newRow("taller than the screen: shrunk") << main << QSize(560, 2000)
                                                    << QRect(1276, 0, 560, 1040);
}

void TestDetailsWindow::placedBeside()
{
    QFETCH(QRect, anchor);
    QFETCH(QSize, size);
    QFETCH(QRect, place);

    const QRect screen(0, 0, 1920, 1040);
    QCOMPARE(BesideRect(anchor, size, screen), place);
}

QTEST_MAIN(TestDetailsWindow)
#include "tst_detailswindow.moc"
