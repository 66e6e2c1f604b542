// A measured load in the main window: opened from a Touchstone file each way
// a user can, followed across frequency, refused with one message where it
// cannot be used, and ended by typing a load or forgetting it.
#include "window/forms/u_frmDetails.h"
#include "window/session/designsession.h"
#include "window/files/touchstonefile.h"
#include "window/widgets/tswrplot.h"
#include "tests/support/windowdriver.h"

#include <QDropEvent>
#include <QLabel>
#include <QTableWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <complex>

namespace {

// 60 - j10, 70 + j0 and 80 + j10 ohms at 7.0, 7.1 and 7.2 MHz.
const char *Antenna = "! a test antenna\n"
                      "[Version] 2.0\n"
                      "# MHz Z RI R 50\n"
                      "[Number of Ports] 1\n"
                      "[Number of Frequencies] 3\n"
                      "[Network Data]\n"
                      "7.0 60 -10\n"
                      "7.1 70 0\n"
                      "7.2 80 10\n"
                      "[End]\n";

class TMeasuredLoadFixture {
public:
    TMeasuredLoadFixture() { driver.window.SetFileDialog([this](QWidget *, const QString &, const QString &, const QString &) { return chosen; }); }

    QString write(const QString &name, const QByteArray &text)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QStringList boxes() const
    {
        return {driver.box("fseFreq")->text(), driver.box("fseRL")->text(), driver.box("fseXL")->text()};
    }
    QStringList captions() const { return {driver.caption("Label2"), driver.caption("Label4")}; }

    QTemporaryDir folder;
    TWindowDriver driver;
    QString chosen; // what the file dialog answers
};

void Drop(QWidget *target, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

// The entry `text` of the drawing's context menu, triggered as a click does.
bool ChooseFromMenu(TWindowDriver &driver, const QString &text)
{
    auto *panel = driver.find<QWidget>("Panel1");
    emit panel->customContextMenuRequested(QPoint(5, 5));
    auto *menu = driver.window.findChild<QMenu *>();
    if (!menu)
        return false;
    const QList<QAction *> actions = menu->actions();
    const auto found = std::find_if(actions.cbegin(), actions.cend(),
                                    [&](const QAction *a) { return a->text() == text; });
    const bool there = found != actions.cend();
    if (there)
        (*found)->trigger();
    menu->close();
    delete menu;
    return there;
}

TfrmDetails *OpenDetails(TWindowDriver &driver)
{
    QTest::keyClick(driver.box("fseRL"), Qt::Key_I, Qt::ControlModifier);
    return driver.window.findChild<TfrmDetails *>();
}

QString Cell(const TfrmDetails *details, const char *table, int row, int column)
{
    const QTableWidgetItem *item = details->findChild<QTableWidget *>(QString::fromLatin1(table))->item(row, column);
    return item ? item->text() : QString();
}

// SWR of an impedance on 50 ohms, from |Gamma| = |Z - 50| / |Z + 50|.
double SwrOn50(std::complex<double> z)
{
    const double gamma = std::abs((z - 50.0) / (z + 50.0));
    return (1 + gamma) / (1 - gamma);
}

} // namespace

class TestMeasuredLoad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietPlatformNotices(); }
    void init() { QLocale::setDefault(QLocale::c()); }

    void openedEachWay_data();
    void openedEachWay();
    void loadFollowsTheFrequency_data();
    void loadFollowsTheFrequency();
    void unusableLoadSaysSoOnce_data();
    void unusableLoadSaysSoOnce();
    void failedOpenChangesNothing_data();
    void failedOpenChangesNothing();
    void typingOrForgettingEndsIt_data();
    void typingOrForgettingEndsIt();
    void detailsShowTheLoadAsMeasured();
    void detailsOfAnUnusableLoad();
    void exportReadsBack_data();
    void exportReadsBack();
};

// The frequency of 3.7 MHz lies outside the measurement and moves to the
// middle of its span, 7.100 MHz, where the load is 70 + j0 ohms.
void TestMeasuredLoad::openedEachWay_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("the command line's path") << "argument";
    QTest::newRow("Ctrl+O in a box") << "keys";
    QTest::newRow("the drawing's menu") << "menu";
    QTest::newRow("a drop on the window") << "drop";
    QTest::newRow("the details window's button") << "details";
}

void TestMeasuredLoad::openedEachWay()
{
    QFETCH(QString, way);

    TMeasuredLoadFixture f;
    f.chosen = f.write("antenna.ts", Antenna);
    if (way == u"argument") {
        f.driver.window.OpenMeasuredLoad(f.chosen);
    } else if (way == u"keys") {
        f.driver.box("fseXL")->setFocus();
        QTest::keyClick(f.driver.box("fseXL"), Qt::Key_O, Qt::ControlModifier);
    } else if (way == u"menu") {
        QVERIFY(ChooseFromMenu(f.driver, QStringLiteral("Open measured load…")));
    } else if (way == u"drop") {
        Drop(&f.driver.window, {QUrl::fromLocalFile(f.chosen)});
        QVERIFY(!f.driver.window.HasMeasuredLoad()); // not while the drag is on
    } else {
        QTest::keyClick(f.driver.box("fseRL"), Qt::Key_I, Qt::ControlModifier);
        auto *details = f.driver.window.findChild<TfrmDetails *>();
        QVERIFY(details);
        QTest::mouseClick(details->findChild<QPushButton *>(QStringLiteral("btnOpen")), Qt::LeftButton);
    }
    QTRY_VERIFY(f.driver.window.HasMeasuredLoad());
    QCOMPARE(f.boxes(), (QStringList{"7.100", "70.0", "0.0"}));
    QVERIFY(!f.driver.caption("Label2").isEmpty());
    QVERIFY(f.driver.refusals.isEmpty());
    QVERIFY(f.driver.box("fseRL")->toolTip().endsWith(QStringLiteral("Measured load: antenna.ts")));
}

// On a point the load is that point; between points the reflection is
// interpolated: halfway between 60 - j10 and 70 + j0 ohms on 50 ohms, the
// mean of (10 - j10)/(110 - j10) and 1/6, is 65.019 - j5.434 ohms.
void TestMeasuredLoad::loadFollowsTheFrequency_data()
{
    QTest::addColumn<QString>("mhz");
    QTest::addColumn<QStringList>("load");
    QTest::newRow("7.0, the first point") << "7" << QStringList{"60.0", "-10.0"};
    QTest::newRow("7.2, the last point") << "7.2" << QStringList{"80.0", "10.0"};
    QTest::newRow("7.05, between") << "7.05" << QStringList{"65.0", "-5.4"};
}

void TestMeasuredLoad::loadFollowsTheFrequency()
{
    QFETCH(QString, mhz);
    QFETCH(QStringList, load);

    TMeasuredLoadFixture f;
    f.driver.window.OpenMeasuredLoad(f.write("antenna.ts", Antenna));
    f.driver.type("fseFreq", mhz);
    QCOMPARE(f.boxes().mid(1), load);
    QVERIFY(f.driver.window.HasMeasuredLoad());
    // The design is worked out from the boxes' values.
    const TWorkingValues &w = f.driver.window.WorkingValues();
    QCOMPARE(QString::number(w.RL, 'f', 1), load[0]);
    QCOMPARE(QString::number(w.XL, 'f', 1), load[1]);
    QVERIFY(f.driver.refusals.isEmpty());
}

// Where the measured load cannot be used, the results are blanked and one
// message says why, with the numbers, instead of the refusal; the boxes
// keep their values.
void TestMeasuredLoad::unusableLoadSaysSoOnce_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("mhz"); // typed after opening; empty: none
    QTest::addColumn<QString>("message");

    QTest::newRow("a frequency beyond the measurement")
        << QByteArray(Antenna) << "8"
        << "The measured load has no value at 8.000 MHz: it spans 7.000 to 7.200 MHz";
    QTest::newRow("a load beyond the boxes, on opening")
        << QByteArray("# MHz Z RI R 1\n7.0 812.4 -37\n7.2 812.4 -37\n") << ""
        << "The measured load at 7.100 MHz, 812.4 - j37.0 ohm, lies outside the range of the load "
           "boxes (RL 10 to 600, XL -600 to 600 ohm)";
}

void TestMeasuredLoad::unusableLoadSaysSoOnce()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, mhz);
    QFETCH(QString, message);

    TMeasuredLoadFixture f;
    f.driver.window.OpenMeasuredLoad(f.write("antenna.ts", file));
    QVERIFY(f.driver.window.HasMeasuredLoad());
    const QStringList before = f.boxes();
    if (!mhz.isEmpty())
        f.driver.type("fseFreq", mhz);
    QCOMPARE(f.driver.refusals, QStringList{message});
    QCOMPARE(f.captions(), (QStringList{"", ""}));
    QCOMPARE(f.boxes().mid(1), before.mid(1));
}

// A file that cannot be used says so in one message and leaves the load, the
// boxes, the results and a measurement already open as they were.
void TestMeasuredLoad::failedOpenChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    QTest::newRow("a two-port") << "amp.s2p" << QByteArray("# MHz S RI\n7 0 0 0 0 0 0 0 0\n")
                                << "amp.s2p holds a 2-port network; a load is a one-port";
    QTest::newRow("no frequency the box can take")
        << "vhf.ts" << QByteArray("# MHz S RI\n31 0 0\n50 0 0\n")
        << "vhf.ts spans 31.000 to 50.000 MHz, which holds no frequency the box can take";
    QTest::newRow("not a file") << "" << QByteArray() << "";
}

void TestMeasuredLoad::failedOpenChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    TMeasuredLoadFixture f;
    f.driver.window.OpenMeasuredLoad(f.write("antenna.ts", Antenna));
    f.driver.type("fseFreq", "7.2");
    const QStringList boxes = f.boxes(), captions = f.captions();
    const QString details = f.driver.window.Session()->Outcome().Inputs.MeasurementName.c_str();

    const QString path = name.isEmpty() ? f.folder.path() : f.write(name, file);
    f.driver.window.OpenMeasuredLoad(path);
    QCOMPARE(f.driver.refusals.size(), 1);
    if (!message.isEmpty())
        QCOMPARE(f.driver.refusals.first(), message);
    QVERIFY(f.driver.window.HasMeasuredLoad());
    QCOMPARE(f.boxes(), boxes);
    QCOMPARE(f.captions(), captions);
    // The measurement open before is still the load.
    f.driver.type("fseFreq", "7");
    QCOMPARE(f.boxes().mid(1), (QStringList{"60.0", "-10.0"}));
    QCOMPARE(QString(f.driver.window.Session()->Outcome().Inputs.MeasurementName.c_str()), details);
}

// Any change of RL or XL, and "Forget measured load", make the load typed
// again, keeping the boxes' values.
void TestMeasuredLoad::typingOrForgettingEndsIt_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("typing RL") << "type fseRL 90";
    QTest::newRow("an arrow in XL") << "press fseXL Up";
    QTest::newRow("Forget measured load") << "forget";
}

void TestMeasuredLoad::typingOrForgettingEndsIt()
{
    QFETCH(QString, how);

    TMeasuredLoadFixture f;
    f.driver.window.OpenMeasuredLoad(f.write("antenna.ts", Antenna));
    if (how == u"forget")
        QVERIFY(ChooseFromMenu(f.driver, QStringLiteral("Forget measured load")));
    else
        f.driver.run(how);
    QVERIFY(!f.driver.window.HasMeasuredLoad());
    const QStringList load = f.boxes().mid(1);
    QVERIFY(!f.driver.box("fseRL")->toolTip().contains(QStringLiteral("antenna.ts")));
    QVERIFY(!ChooseFromMenu(f.driver, QStringLiteral("Forget measured load")));
    f.driver.type("fseFreq", "7");
    QCOMPARE(f.boxes().mid(1), load);
    QCOMPARE(f.driver.window.Session()->Outcome().Inputs.Measurement, nullptr);
}

// The details say where the load comes from, draw both solutions through the
// measured points and the load's own SWR beside them, and end the 2:1 band
// where the measurement ends.
void TestMeasuredLoad::detailsShowTheLoadAsMeasured()
{
    TMeasuredLoadFixture f;
    f.driver.window.OpenMeasuredLoad(f.write("antenna.ts", Antenna));
    TfrmDetails *details = OpenDetails(f.driver);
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
        QVERIFY2(std::abs(*swr - SwrOn50(p.z)) < 1e-9, qPrintable(QString::number(*swr)));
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
    QVERIFY(copied.contains(QStringLiteral("SWR for lossless lines, the load as measured.")));
}

// Where the measured load cannot be used the details show the message and no
// solutions, and still the load's own SWR.
void TestMeasuredLoad::detailsOfAnUnusableLoad()
{
    TMeasuredLoadFixture f;
    f.driver.window.OpenMeasuredLoad(f.write("antenna.ts", Antenna));
    TfrmDetails *details = OpenDetails(f.driver);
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
void TestMeasuredLoad::exportReadsBack_data()
{
    QTest::addColumn<bool>("measured");
    QTest::addColumn<int>("points");
    QTest::newRow("typed load: the plot's samples") << false << 201;
    QTest::newRow("measured load: the measured points") << true << 3;
}

void TestMeasuredLoad::exportReadsBack()
{
    QFETCH(bool, measured);
    QFETCH(int, points);

    TMeasuredLoadFixture f;
    if (measured)
        f.driver.window.OpenMeasuredLoad(f.write("antenna.ts", Antenna));
    TfrmDetails *details = OpenDetails(f.driver);
    QVERIFY(details);
    const QString path = f.folder.filePath(QStringLiteral("matched.s1p"));
    QStringList messages;
    details->SetSaveDialog([&](QWidget *, const QString &) { return path; });
    details->SetMessage([&](QWidget *, const QString &text) { messages << text; });
    auto *button = details->findChild<QPushButton *>(QStringLiteral("btnExport"));
    QVERIFY(button->isEnabled());
    button->menu()->actions().at(1)->trigger();
    QVERIFY(messages.isEmpty());

    const TMeasurement back = OpenMeasurement(path);
    QCOMPARE(back.ReferenceOhms, 50.0);
    QCOMPARE(int(back.Points.size()), points);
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
    details->SetSaveDialog([&](QWidget *, const QString &) { return blocked; });
    button->menu()->actions().at(0)->trigger();
    QCOMPARE(messages.size(), 1);
    QVERIFY(!QFileInfo::exists(blocked));
}

QTEST_MAIN(TestMeasuredLoad)
#include "tst_measuredload.moc"
