// The main window: its definition (controls, limits and presets, frame,
// order, accessible names and colours), how it ends the program, its keys
// and context menu, the results' tooltips, a measured load opened each way a
// user can, followed across frequency, refused with one message where it
// cannot be used and ended by typing a load or forgetting it, and one
// keystroke reaching the calculation once.
#include "ui_u_frmMain.h"
#include "window/support/placement.h"
#include "window/text/numbertext.h"
#include "window/widgets/tdiagramview.h"
#include "window/widgets/twindowstyle.h"
#include "tests/support/darkpalette.h"
#include "tests/support/formfixtures.h"
#include "tests/support/lineoracle.h"

#include <QAccessible>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyleOption>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

class TestFrmMain : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietPlatformNotices(); }
    void init();

    void controls_data();
    void controls();
    void spinBoxDefinitions_data();
    void spinBoxDefinitions();
    void groupChildrenSitBelowTheCaption();
    void windowFrame();
    void stackingAndTabOrder();
    void accessibility_data();
    void accessibility();
    void darkScheme();
    void listsBuildTheirPopUpsWhenOpened();
    void exitAndCloseEndTheProgram_data();
    void exitAndCloseEndTheProgram();

    void startUpDoesNotBuildIt();
    void ctrlIFromABox_data();
    void ctrlIFromABox();
    void contextMenu_data();
    void contextMenu();
    void boxesAndListsKeepTheirMenus_data();
    void boxesAndListsKeepTheirMenus();
    void resultTooltips_data();
    void resultTooltips();
    void closingTheMainWindowEndsTheProgram_data();
    void closingTheMainWindowEndsTheProgram();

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

    void aKeystrokeReachesTheCalculationOnce_data();
    void aKeystrokeReachesTheCalculationOnce();
    void copyDesignFromTheKeys_data();
    void copyDesignFromTheKeys();
};

void TestFrmMain::init()
{
    QLocale::setDefault(QLocale::c());
}

// Position and size relative to the parent's client area, as laid out at the
// default font. Labels size themselves to their text, so only their position
// is fixed.
void TestFrmMain::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    const auto row = [](const char *name, const char *parent, QRect geometry, const char *text = "") {
        QTest::newRow(name) << name << parent << geometry << text;
    };
    row("btnExit", "frmMain", {547, 352, 75, 25}, "Exit");
    row("Panel1", "frmMain", {8, 8, 614, 333});
    row("fseXL", "frmMain", {506, 233, 58, 23});
    row("Image1", "Panel1", {16, 16, 587, 301});
    row("Label7", "Panel1", {24, 48, 94, 15}, "Specify frequency");
    row("fseFreq", "Panel1", {24, 68, 74, 23});
    row("Label3", "Panel1", {106, 76, 25, 15}, "MHz");
    row("GroupBox2", "Panel1", {144, 48, 154, 108}, "Z1 charateristica");
    row("GroupBox1", "Panel1", {312, 79, 154, 107}, "Z0 charateristica");
    row("Label9", "Panel1", {480, 176, 13, 15}, "RL");
    row("fseRL", "Panel1", {498, 168, 58, 23});
    row("Label10", "Panel1", {480, 229, 13, 15}, "XL");
    row("Label2", "Panel1", {222, 264, 34, 15});
    row("Label4", "Panel1", {372, 264, 34, 15});
    row("cbZ1", "GroupBox2", {4, 0, 140, 23});
    row("Label17", "GroupBox2", {4, 40, 59, 15}, "Impedance");
    row("fseZ1", "GroupBox2", {66, 32, 50, 23});
    row("Label6", "GroupBox2", {119, 40, 25, 15}, "ohm");
    row("Label13", "GroupBox2", {4, 66, 75, 15}, "Velocity factor");
    row("fseVelocity1", "GroupBox2", {94, 58, 50, 23});
    row("cbZ0", "GroupBox1", {6, 0, 138, 23});
    row("Label16", "GroupBox1", {6, 40, 59, 15}, "Impedance");
    row("fseZ0", "GroupBox1", {70, 32, 50, 23});
    row("Label14", "GroupBox1", {123, 40, 25, 15}, "ohm");
    row("Label15", "GroupBox1", {6, 66, 75, 15}, "Velocity factor");
    row("fseVelocity0", "GroupBox1", {94, 58, 50, 23});
}

void TestFrmMain::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    TfrmMain window;
    auto *widget = window.findChild<QWidget *>(name);
    QVERIFY(widget);

    // A group box's children live in its client area below the caption.
    QWidget *holder = widget->parentWidget();
    if (holder->objectName() == parent + "Client")
        holder = holder->parentWidget();
    QCOMPARE(holder->objectName(), parent);

    if (auto *label = qobject_cast<QLabel *>(widget); label && name != "Image1") {
        QCOMPARE(widget->pos(), geometry.topLeft());
        QCOMPARE(label->text(), text);
        QVERIFY2(widget->width() >= label->sizeHint().width(), "the label shows its whole text");
        return;
    }
    QCOMPARE(widget->geometry(), geometry);
    if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), text);
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        QCOMPARE(group->title(), text);
}

// The definition itself, before the cables are loaded into the boxes.
void TestFrmMain::spinBoxDefinitions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("preset");

    QTest::newRow("fseFreq") << "fseFreq" << 1.0 << 30.0 << 0.1 << 3 << 3.7;
    QTest::newRow("fseRL") << "fseRL" << 10.0 << 600.0 << 1.0 << 1 << 100.0;
    QTest::newRow("fseXL") << "fseXL" << -600.0 << 600.0 << 1.0 << 1 << 0.0;
    for (const char *name : {"fseZ1", "fseZ0"})
        QTest::newRow(name) << name << 1.0 << 600.0 << 1.0 << 0 << 1.0;
    for (const char *name : {"fseVelocity1", "fseVelocity0"})
        QTest::newRow(name) << name << 0.1 << 1.0 << 0.01 << 2 << 0.66;
}

void TestFrmMain::spinBoxDefinitions()
{
    QFETCH(QString, name);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, step);
    QFETCH(int, decimals);
    QFETCH(double, preset);

    QWidget host;
    Ui::TfrmMain ui;
    ui.setupUi(&host);
    auto *box = host.findChild<TFloatSpinEdit *>(name);
    QVERIFY(box);
    QCOMPARE(box->minimum(), lower);
    QCOMPARE(box->maximum(), upper);
    QCOMPARE(box->singleStep(), step);
    QCOMPARE(box->decimals(), decimals);
    QCOMPARE(box->value(), preset);
    QCOMPARE(box->text(), FixedText(preset, decimals, QLocale::c()));
}

void TestFrmMain::groupChildrenSitBelowTheCaption()
{
    TfrmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const char *name : {"GroupBox1", "GroupBox2"}) {
        auto *group = window.findChild<QGroupBox *>(name);
        auto *client = group->findChild<QWidget *>(QString::fromLatin1(name) + "Client");
        QVERIFY(client);
        QCOMPARE(client->geometry(), group->contentsRect());
        QVERIFY2(client->y() >= group->fontMetrics().height(), name);
        // The boxes and lists fit into the client area.
        for (QWidget *child : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!qobject_cast<QLabel *>(child))
                QVERIFY2(client->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }
}

void TestFrmMain::windowFrame()
{
    TfrmMain window;
    QCOMPARE(window.objectName(), "frmMain");
    QCOMPARE(window.windowTitle(), "Calculation of a Serie-Section Transformer");
    QCOMPARE(window.size(), QSize(632, 386));
    QCOMPARE(window.minimumSize(), QSize(632, 386));
    QCOMPARE(window.maximumSize(), QSize(632, 386));
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint offCentre = window.geometry().center() - window.screen()->availableGeometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 4, "centred, give or take the frame");

    // The drawing paints itself, its ground over the whole of its widget.
    auto *image = qobject_cast<TDiagramView *>(window.findChild<QWidget *>("Image1"));
    QVERIFY(image);
    const QImage drawn = image->grab().toImage();
    QCOMPARE(drawn.size(), QSize(587, 301));
    const QRgb ground = image->palette().color(QPalette::Base).rgb();
    for (const QPoint corner : {QPoint(0, 0), QPoint(586, 0), QPoint(0, 300), QPoint(586, 300)})
        QCOMPARE(drawn.pixel(corner), ground);
}

void TestFrmMain::stackingAndTabOrder()
{
    TfrmMain window;
    auto *panel = window.findChild<QWidget *>("Panel1");
    // The picture lies beneath every other child of the panel.
    QCOMPARE(panel->children().indexOf(window.findChild<QObject *>("Image1")), 0);
    // The XL box lies over the panel.
    QVERIFY(window.children().indexOf(window.findChild<QObject *>("fseXL"))
            > window.children().indexOf(panel));

    const QStringList expected{"btnExit", "fseRL", "fseFreq", "cbZ0", "fseZ0", "fseVelocity0",
                               "cbZ1", "fseVelocity1", "fseZ1", "fseXL"};
    QStringList order;
    QWidget *widget = window.findChild<QWidget *>("btnExit");
    for (int i = 0; i < expected.size(); ++i) {
        order << widget->objectName();
        widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus || widget->objectName().isEmpty()
               || widget->objectName() == "qt_spinbox_lineedit")
            widget = widget->nextInFocusChain();
    }
    QCOMPARE(order, expected);
}

// The whole text of a box replaced by typing, keystroke by keystroke: the
// values reported on the way, then what the box holds and shows once editing
// ends with Return.
// What a screen reader announces for each box, list and result, and the
// tooltip that gives a box's meaning and range.
void TestFrmMain::accessibility_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("tip");

    const auto row = [](const char *name, const char *spoken, const char *tip) {
        QTest::newRow(name) << name << spoken << tip;
    };
    row("fseFreq", "Frequency, MHz", "Frequency, 1 to 30 MHz");
    row("cbZ1", "Z1 cable", "Cable of the Z1 section, or User defined");
    row("fseZ1", "Z1 impedance, ohms", "Impedance of the Z1 section, 1 to 600 ohms");
    row("fseVelocity1", "Z1 velocity factor", "Velocity factor of the Z1 section, 0.1 to 1");
    row("cbZ0", "Z0 cable", "Cable of the feed line and of the section next to the load");
    row("fseZ0", "Z0 impedance, ohms",
        "Impedance of the feed line and of the section next to the load, 1 to 600 ohms");
    row("fseVelocity0", "Z0 velocity factor",
        "Velocity factor of the feed line and of the section next to the load, 0.1 to 1");
    row("fseRL", "Load resistance RL, ohms", "Load resistance RL, 10 to 600 ohms");
    row("fseXL", "Load reactance XL, ohms", "Load reactance XL, -600 to 600 ohms");
    row("Label2", "Length l2", "");
    row("Label4", "Length l1", "");
}

void TestFrmMain::accessibility()
{
    QFETCH(QString, name);
    QFETCH(QString, spoken);
    QFETCH(QString, tip);

    TfrmMain window;
    auto *widget = window.findChild<QWidget *>(name);
    QVERIFY(widget);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(widget->accessibleName(), spoken);
    const QString announced = accessible->text(QAccessible::Name);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Here Qt names a closed list by its value and lets the description,
    // its tooltip, say what it is.
    if (auto *list = qobject_cast<QComboBox *>(widget)) {
        QCOMPARE(announced, list->currentText());
        QCOMPARE(accessible->text(QAccessible::Description), tip);
        return;
    }
#endif
    QCOMPARE(announced, spoken);
    if (!tip.isEmpty()) {
        QCOMPARE(widget->toolTip(), tip);
        QCOMPARE(accessible->text(QAccessible::Description), tip);
    }
}

// A dark scheme set while the window is open: every label and group caption
// on the drawing is drawn in the scheme's Text colour on its Base ground.
void TestFrmMain::darkScheme()
{
    const QPalette before = QApplication::palette();
    TWindowDriver driver;
    const QPalette dark = DarkPalette(before);
    QApplication::setPalette(dark);
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    QCoreApplication::processEvents();
    const QImage shot = driver.window.grab().toImage();

    // The lightest pixel of an area is its ink, the most common its ground.
    const auto check = [&](const QString &what, const QRect &area) {
        QHash<QRgb, int> counts;
        QRgb lightest = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb pixel = shot.pixel(x, y);
                ++counts[pixel];
                if (qGray(pixel) > qGray(lightest))
                    lightest = pixel;
            }
        const QRgb ground = std::max_element(counts.keyValueBegin(), counts.keyValueEnd(),
                                             [](auto a, auto b) { return a.second < b.second; })->first;
        QVERIFY2(QColor(ground) == dark.color(QPalette::Base),
                 qPrintable(what + " stands on " + QColor(ground).name()));
        QVERIFY2(qGray(lightest) >= qGray(dark.color(QPalette::Text).rgb()) - 8,
                 qPrintable(what + " is drawn in " + QColor(lightest).name()));
    };
    for (const QLabel *label : driver.window.findChildren<QLabel *>())
        if (!label->text().isEmpty())
            check(label->objectName(), QRect(label->mapTo(&driver.window, QPoint(0, 0)), label->size()));
    for (const QGroupBox *group : driver.window.findChildren<QGroupBox *>()) {
        const QRect caption = Caption(*group);
        check(group->objectName(), caption.translated(group->mapTo(&driver.window, QPoint(0, 0))));
    }
}

// A list's pop-up is built when the user first opens it, not while the window
// is set up, and it shows every cable in the window's font, the list keeping
// the style adjusted for the drawing.
void TestFrmMain::listsBuildTheirPopUpsWhenOpened()
{
    // A desktop font too large for the window, which takes a smaller one.
    const QFont before = QApplication::font();
    QFont desktop(QStringLiteral("DejaVu Sans"));
    desktop.setPointSize(13);
    QApplication::setFont(desktop);
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    TWindowDriver driver;
    QVERIFY(driver.window.font() != desktop);
    for (const char *name : {"cbZ1", "cbZ0"}) {
        auto *list = driver.find<QComboBox>(name);
        QVERIFY2(!list->findChild<QAbstractItemView *>(), name);
        list->showPopup();
        const auto closePopup = qScopeGuard([list] { list->hidePopup(); });
        QAbstractItemView *view = list->view();
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(view->font(), driver.window.font());
        QCOMPARE(view->model()->rowCount(), 45);
        QCOMPARE(view->model()->index(20, 0).data().toString(), QStringLiteral("RG-58A (8259)"));
        QVERIFY(dynamic_cast<const TWindowStyle *>(list->style()));
    }
}

void TestFrmMain::exitAndCloseEndTheProgram_data()
{
    QTest::addColumn<bool>("exitButton");
    QTest::newRow("Exit button") << true;
    QTest::newRow("close box") << false;
}

void TestFrmMain::exitAndCloseEndTheProgram()
{
    QFETCH(bool, exitButton);

    TWindowDriver driver;
    QTimer::singleShot(0, &driver.window, [&] {
        if (exitButton)
            QTest::mouseClick(driver.find<QPushButton>("btnExit"), Qt::LeftButton);
        else
            driver.window.close();
    });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(driver.refusals.isEmpty());
    QVERIFY(driver.errors.isEmpty());
}

void TestFrmMain::startUpDoesNotBuildIt()
{
    TWindowDriver driver;
    QVERIFY(driver.shown);
    QCOMPARE(Details(driver), nullptr);
    driver.run("type fseRL 120");
    QCOMPARE(Details(driver), nullptr);
}

// Ctrl+I is no key binding of a line edit, so it reaches the window from any
// box, even in the middle of typing; the box keeps its text.
void TestFrmMain::ctrlIFromABox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed"); // typed before Ctrl+I, editing unfinished
    for (const char *box : {"fseRL", "fseXL", "fseFreq", "fseZ1", "fseVelocity0"})
        QTest::newRow(box) << box << "";
    QTest::newRow("fseRL while typing") << "fseRL" << "10";
}

void TestFrmMain::ctrlIFromABox()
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
void TestFrmMain::contextMenu_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QString>("entry");  // the one clicked
    QTest::addColumn<QString>("window"); // the window it opens; none: Copy design

    QTest::newRow("drawing, Design details") << "Image1" << QPoint(60, 150) << "Design details…" << "frmDetails";
    QTest::newRow("drawing, Band design") << "Image1" << QPoint(60, 150) << "Band design…" << "frmBandDesign";
    QTest::newRow("drawing, Measure cable") << "Image1" << QPoint(60, 150) << "Measure cable…"
                                            << "frmMeasureCable";
    QTest::newRow("drawing, Feed line") << "Image1" << QPoint(60, 150) << "Feed line…" << "frmFeedLine";
    QTest::newRow("drawing, Copy design") << "Image1" << QPoint(300, 280) << "Copy design" << "";
    QTest::newRow("a caption") << "Label7" << QPoint(5, 5) << "Design details…" << "frmDetails";
    QTest::newRow("a result") << "Label2" << QPoint(5, 5) << "Design details…" << "frmDetails";
    QTest::newRow("Panel1's ground") << "Panel1" << QPoint(5, 5) << "Design details…" << "frmDetails";
}

void TestFrmMain::contextMenu()
{
    QFETCH(QString, target);
    QFETCH(QPoint, pos);
    QFETCH(QString, entry);
    QFETCH(QString, window);

    TWindowDriver driver;
    driver.window.Session()->SetLossy(false); // worked for lossless lines
    QApplication::clipboard()->clear();
    RightClick(driver, driver.find<QWidget>(qPrintable(target)), pos);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    const QStringList entries = Entries(menu);
    QCOMPARE(entries, (QStringList{"Design details…", "Band design…", "Measure cable…", "Copy design",
                                   "Open measured load…", "Feed line…"}));

    QAction *chosen = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == entry)
            chosen = action;
    QVERIFY(chosen);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    QTRY_VERIFY(!menu || !menu->isVisible());
    for (const char *name : {"frmDetails", "frmBandDesign", "frmMeasureCable", "frmFeedLine"}) {
        auto *opened = driver.window.findChild<QWidget *>(QString::fromLatin1(name));
        QCOMPARE(opened != nullptr, window == QLatin1String(name));
        if (opened) {
            QVERIFY(QTest::qWaitForWindowExposed(opened));
            QVERIFY(opened->isWindow() && !opened->isModal());
            // Within the screen, larger as each window's definition is than
            // the test's screen.
            const QRect screen = opened->screen()->availableGeometry();
            QVERIFY2(screen.contains(opened->frameGeometry()),
                     qPrintable(QStringLiteral("%1 x %2 at (%3, %4) on %5 x %6")
                                    .arg(opened->frameGeometry().width()).arg(opened->frameGeometry().height())
                                    .arg(opened->frameGeometry().x()).arg(opened->frameGeometry().y())
                                    .arg(screen.width()).arg(screen.height())));
            // Its contents no smaller than they can be, and what the window
            // has no room for scrolls (at scale factor 2 on 800 x 500, some
            // of the design details).
            const auto *pane = opened->findChild<TScrollPane *>(QStringLiteral("scrollPane"));
            QVERIFY(pane && pane->widget());
            const QWidget *contents = pane->widget();
            QVERIFY(contents->height() >= contents->layout()->totalMinimumHeightForWidth(contents->width()));
            QCOMPARE(pane->verticalScrollBar()->maximum(),
                     std::max(0, contents->height() - pane->viewport()->height()));
            if (qEnvironmentVariable("QT_SCALE_FACTOR") == u"2") {
                QCOMPARE(opened->devicePixelRatioF(), 2.0);
                if (window == u"frmDetails")
                    QVERIFY(pane->verticalScrollBar()->maximum() > 0);
            }
        }
    }
    if (window.isEmpty())
        QVERIFY(QApplication::clipboard()->text().contains("2:1 SWR from 3.268 MHz to 4.227 MHz"));
    else
        QVERIFY(QApplication::clipboard()->text().isEmpty());
}

// A box shows its own menu on a right click, a list none; neither shows ours.
void TestFrmMain::boxesAndListsKeepTheirMenus_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("ownMenu");
    for (const char *name : {"fseRL", "fseFreq", "fseXL", "fseZ0", "fseVelocity1"})
        QTest::newRow(name) << name << true;
    for (const char *name : {"cbZ0", "cbZ1"})
        QTest::newRow(name) << name << false;
}

void TestFrmMain::boxesAndListsKeepTheirMenus()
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

// The results' tooltips: solution 1 in metres, feet and degrees, the length to
// cut for a negative l1, and the way to the details.
void TestFrmMain::resultTooltips_data()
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

void TestFrmMain::resultTooltips()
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

void TestFrmMain::closingTheMainWindowEndsTheProgram_data()
{
    QTest::addColumn<bool>("exitButton");
    QTest::newRow("Exit button") << true;
    QTest::newRow("close box") << false;
}

void TestFrmMain::closingTheMainWindowEndsTheProgram()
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

// The frequency of 3.7 MHz lies outside the measurement and moves to the
// middle of its span, 7.100 MHz, where the load is 70 + j0 ohms.
void TestFrmMain::openedEachWay_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("the command line's path") << "argument";
    QTest::newRow("Ctrl+O in a box") << "keys";
    QTest::newRow("the drawing's menu") << "menu";
    QTest::newRow("a drop on the window") << "drop";
}

void TestFrmMain::openedEachWay()
{
    QFETCH(QString, way);

    TMeasuredLoadFixture f;
    const QString chosen = f.write("antenna.ts", Antenna);
    f.driver.asker->fileToOpen = chosen;
    if (way == u"argument") {
        f.driver.window.OpenMeasuredLoad(chosen);
    } else if (way == u"keys") {
        f.driver.box("fseXL")->setFocus();
        QTest::keyClick(f.driver.box("fseXL"), Qt::Key_O, Qt::ControlModifier);
    } else if (way == u"menu") {
        QVERIFY(ChooseFromMenu(f.driver, QStringLiteral("Open measured load…")));
    } else if (way == u"drop") {
        Drop(&f.driver.window, {QUrl::fromLocalFile(chosen)});
        QVERIFY(!f.driver.window.HasMeasuredLoad()); // not while the drag is on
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
void TestFrmMain::loadFollowsTheFrequency_data()
{
    QTest::addColumn<QString>("mhz");
    QTest::addColumn<QStringList>("load");
    QTest::newRow("7.0, the first point") << "7" << QStringList{"60.0", "-10.0"};
    QTest::newRow("7.2, the last point") << "7.2" << QStringList{"80.0", "10.0"};
    QTest::newRow("7.05, between") << "7.05" << QStringList{"65.0", "-5.4"};
}

void TestFrmMain::loadFollowsTheFrequency()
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
void TestFrmMain::unusableLoadSaysSoOnce_data()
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

void TestFrmMain::unusableLoadSaysSoOnce()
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
void TestFrmMain::failedOpenChangesNothing_data()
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

void TestFrmMain::failedOpenChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    TMeasuredLoadFixture f;
    f.driver.window.OpenMeasuredLoad(f.write("antenna.ts", Antenna));
    f.driver.type("fseFreq", "7.2");
    const QStringList boxes = f.boxes(), captions = f.captions();
    const QString details = QString::fromStdString(f.driver.window.Session()->Outcome().Inputs.MeasurementName);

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
    QCOMPARE(QString(QString::fromStdString(f.driver.window.Session()->Outcome().Inputs.MeasurementName)), details);
}

// Any change of RL or XL, and "Forget measured load", make the load typed
// again, keeping the boxes' values.
void TestFrmMain::typingOrForgettingEndsIt_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("typing RL") << "type fseRL 90";
    QTest::newRow("an arrow in XL") << "press fseXL Up";
    QTest::newRow("Forget measured load") << "forget";
}

void TestFrmMain::typingOrForgettingEndsIt()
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

void TestFrmMain::aKeystrokeReachesTheCalculationOnce_data()
{
    QTest::addColumn<bool>("detailsOpen");
    QTest::addColumn<QString>("typed"); // over the whole of fseRL's text; empty: the Up arrow
    QTest::newRow("details closed") << false << "";
    QTest::newRow("details open") << true << "";
    QTest::newRow("details open, refused") << true << "1"; // 1 ohm, held at 10
}

// One keystroke reaches the calculation once, whoever shows the design; Copy
// design takes the design as it stands and works nothing out again.
void TestFrmMain::aKeystrokeReachesTheCalculationOnce()
{
    QFETCH(bool, detailsOpen);
    QFETCH(QString, typed);

    int workOuts = 0;
    TWindowDriver driver(false, [&workOuts](const TDesignInputs &in) {
        ++workOuts;
        return WorkOutDesign(in);
    });
    QCOMPARE(workOuts, 1); // the first showing
    if (detailsOpen)
        QVERIFY(OpenWithCtrlI(driver));
    TFloatSpinEdit *rl = driver.box("fseRL");
    rl->setFocus();
    rl->selectAll();
    QSignalSpy changed(driver.window.Session(), &TDesignSession::Changed);
    workOuts = 0;
    if (typed.isEmpty())
        QTest::keyClick(rl, Qt::Key_Up);
    else
        QTest::keyClicks(rl, typed);
    QCOMPARE(driver.refusals.size(), typed.isEmpty() ? 0 : 1);
    QCOMPARE(workOuts, 1);
    QCOMPARE(changed.size(), 1);

    QTest::keyClick(rl, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(workOuts, 1);
    QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());
}

void TestFrmMain::copyDesignFromTheKeys_data()
{
    AddCopyDesignRows();
}

// Copy design from the main window's keys, the details window never built.
void TestFrmMain::copyDesignFromTheKeys()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, text);

    TWindowDriver driver;
    driver.window.Session()->SetLossy(false); // worked for lossless lines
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
}

QTEST_MAIN(TestFrmMain)
#include "tst_frmMain.moc"
