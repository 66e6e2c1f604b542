// The main window's definition: its controls, their limits and presets, its
// frame, order, accessible names and colours, and how it ends the program.
#include "ui_u_frmMain.h"
#include "window/text/numbertext.h"
#include "window/widgets/tdiagramview.h"
#include "window/widgets/twindowstyle.h"
#include "tests/support/darkpalette.h"
#include "tests/support/windowdriver.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyleOption>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

class TestMainWindow : public QObject {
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
};

void TestMainWindow::init()
{
    QLocale::setDefault(QLocale::c());
}

// Position and size relative to the parent's client area, as laid out at the
// default font. Labels size themselves to their text, so only their position
// is fixed.
void TestMainWindow::controls_data()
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

void TestMainWindow::controls()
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
void TestMainWindow::spinBoxDefinitions_data()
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

void TestMainWindow::spinBoxDefinitions()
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

void TestMainWindow::groupChildrenSitBelowTheCaption()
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

void TestMainWindow::windowFrame()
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

void TestMainWindow::stackingAndTabOrder()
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
void TestMainWindow::accessibility_data()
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

void TestMainWindow::accessibility()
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
void TestMainWindow::darkScheme()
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
void TestMainWindow::listsBuildTheirPopUpsWhenOpened()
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

void TestMainWindow::exitAndCloseEndTheProgram_data()
{
    QTest::addColumn<bool>("exitButton");
    QTest::newRow("Exit button") << true;
    QTest::newRow("close box") << false;
}

void TestMainWindow::exitAndCloseEndTheProgram()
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

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
