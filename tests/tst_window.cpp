// The window's definition, the floating-point spin box and the general
// handler for errors that escape an event handler.
#include "ui_u_frmMain.h"
#include "window/text/numbertext.h"
#include "window/widgets/tdiagramview.h"
#include "tests/windowdriver.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyleOption>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Where the running style writes a group's caption, in the group's coordinates.
QRect Caption(const QGroupBox &group)
{
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
}

} // namespace

class TestWindow : public QObject {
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
    void textsFitTheDesktopFont_data();
    void textsFitTheDesktopFont();
    void darkScheme();

    void typing_data();
    void typing();
    void arrowsStepWithinLimits_data();
    void arrowsStepWithinLimits();
    void programValuesAreLimited();

    void exitAndCloseEndTheProgram_data();
    void exitAndCloseEndTheProgram();
    void escapingErrors_data();
    void escapingErrors();
    void realErrorBox_data();
    void realErrorBox();
};

void TestWindow::init()
{
    QLocale::setDefault(QLocale::c());
}

// Position and size relative to the parent's client area, as laid out at the
// default font. Labels size themselves to their text, so only their position
// is fixed.
void TestWindow::controls_data()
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

void TestWindow::controls()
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
void TestWindow::spinBoxDefinitions_data()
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

void TestWindow::spinBoxDefinitions()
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

void TestWindow::groupChildrenSitBelowTheCaption()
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

void TestWindow::windowFrame()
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

void TestWindow::stackingAndTabOrder()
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
void TestWindow::accessibility_data()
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

void TestWindow::accessibility()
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

// Fonts set as the desktop's while the window is open. The window takes one
// font of the desktop's family, no larger than the desktop's and not below
// 10 px, at which every text is whole in its room, checked here against the
// widgets as laid out. A font at which everything fits already is kept.
void TestWindow::textsFitTheDesktopFont_data()
{
    QTest::addColumn<QFont>("desktop");
    QTest::addColumn<bool>("keptAsItIs");

    const auto font = [](double points) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(points);
        return f;
    };
    QTest::newRow("DejaVu Sans 9 pt") << font(9) << false;
    QTest::newRow("DejaVu Sans 11 pt") << font(11) << false;
    QTest::newRow("DejaVu Sans 13 pt") << font(13) << false;
    QTest::newRow("DejaVu Sans 8 pt, which fits") << font(8) << true;
}

void TestWindow::textsFitTheDesktopFont()
{
    QFETCH(QFont, desktop);
    QFETCH(bool, keptAsItIs);

    const QFont before = QApplication::font();
    TWindowDriver driver;
    // The longest results within reach: a negative l1 at the lowest frequency.
    driver.type("fseFreq", "1");
    driver.type("fseRL", "25");
    QApplication::setFont(desktop);
    QCoreApplication::processEvents();
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    TfrmMain &window = driver.window;

    const QFont used = window.font();
    QCOMPARE(used.family(), desktop.family());
    const int desktopPixels = QFontInfo(desktop).pixelSize();
    const int usedPixels = QFontInfo(used).pixelSize();
    QVERIFY2(usedPixels <= desktopPixels && usedPixels >= 10,
             qPrintable(QStringLiteral("%1 px at a desktop of %2 px").arg(usedPixels).arg(desktopPixels)));
    if (keptAsItIs)
        QCOMPARE(used, desktop);
    qInfo("%s: %d px", qPrintable(desktop.toString()), usedPixels);
    {
        // Message boxes and other windows keep the desktop's font.
        QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("text"), QMessageBox::Ok, &window);
        QCOMPARE(box.font(), desktop);
    }

    // Each label lies inside its parent (below a group's caption), off the
    // controls beside and below it, including the window's own over the panel.
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        QCOMPARE(label->font(), used);
        QVERIFY2(label->width() >= label->sizeHint().width() && label->height() >= label->sizeHint().height(),
                 qPrintable(label->objectName()));
        const QWidget *parent = label->parentWidget();
        const QRect room = qobject_cast<const QGroupBox *>(parent->parentWidget()) ? parent->rect()
                                                                                   : parent->contentsRect();
        QVERIFY2(room.contains(label->geometry()), qPrintable(label->objectName()));
        const QRect onWindow(label->mapTo(&window, QPoint(0, 0)), label->size());
        for (const QWidget *control : window.findChildren<QWidget *>()) {
            const bool input = qobject_cast<const QAbstractSpinBox *>(control)
                               || qobject_cast<const QComboBox *>(control)
                               || qobject_cast<const QPushButton *>(control);
            const bool group = qobject_cast<const QGroupBox *>(control) && !control->isAncestorOf(label);
            if (!input && !group)
                continue;
            const QRect other(control->mapTo(&window, QPoint(0, 0)), control->size());
            QVERIFY2(!other.intersects(onWindow),
                     qPrintable(label->objectName() + " runs under " + control->objectName()));
        }
    }

    // Each group's caption lies inside it, and its controls inside its client area.
    for (const QGroupBox *group : window.findChildren<QGroupBox *>()) {
        const QRect caption = Caption(*group);
        QVERIFY2(group->rect().contains(caption), qPrintable(group->objectName()));
        const QWidget *client = group->findChild<QWidget *>(group->objectName() + "Client");
        QCOMPARE(client->geometry(), group->contentsRect());
        for (const QWidget *child : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(client->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }

    // Every catalogue name whole in both closed lists.
    for (QComboBox *list : window.findChildren<QComboBox *>()) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.frame = list->hasFrame();
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, list);
        QVERIFY(list->fontMetrics().height() <= field.height());
        for (int i = 0; i < list->count(); ++i)
            QVERIFY2(list->fontMetrics().horizontalAdvance(list->itemText(i)) <= field.width() - 2,
                     qPrintable(list->objectName() + ": " + list->itemText(i)));
    }

    // Each spin box at its widest values, sign and last digit in view: the line
    // edit shows them without scrolling.
    for (TFloatSpinEdit *box : window.findChildren<TFloatSpinEdit *>()) {
        const QSignalBlocker quiet(box);
        for (const double limit : {box->minimum(), box->maximum()}) {
            box->setValue(limit);
            const QLineEdit *edit = box->findChild<QLineEdit *>();
            QVERIFY(edit->fontMetrics().height() <= edit->height());
            QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) + 1 <= edit->width() - 4,
                     qPrintable(box->objectName() + ": " + edit->text()));
        }
    }
}

// A dark scheme set while the window is open: every label and group caption
// on the drawing is drawn in the scheme's Text colour on its Base ground.
void TestWindow::darkScheme()
{
    const QPalette before = QApplication::palette();
    TWindowDriver driver;
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Base, QColor(0x1c, 0x1c, 0x1c));
    dark.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Button, QColor(0x38, 0x38, 0x38));
    dark.setColor(QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0));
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

void TestWindow::typing_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<double>>("reported");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("below the lower limit") << "fseFreq" << "0.5" << QList<double>{1} << 1.0 << "1.000";
    QTest::newRow("above the upper limit")
        << "fseRL" << "700" << QList<double>{10, 70, 600} << 600.0 << "600.0";
    QTest::newRow("negative") << "fseXL" << "-12.5" << QList<double>{-1, -12, -12.5} << -12.5
                              << "-12.5";
    QTest::newRow("leading plus and blanks") << "fseXL" << " +20 " << QList<double>{2, 20} << 20.0
                                             << "20.0";
    QTest::newRow("exponent") << "fseRL" << "1.5e2" << QList<double>{10, 150} << 150.0 << "150.0";
    QTest::newRow("comma as the separator") << "fseFreq" << "7,1" << QList<double>{7, 7.1} << 7.1
                                            << "7.100";
    QTest::newRow("rounded to the decimals shown")
        << "fseVelocity1" << "0.756" << QList<double>{0.1, 0.7, 0.75, 0.76} << 0.76 << "0.76";
    QTest::newRow("letters") << "fseRL" << "abc" << QList<double>{} << 100.0 << "100.0";
    QTest::newRow("nan") << "fseRL" << "nan" << QList<double>{} << 100.0 << "100.0";
    QTest::newRow("inf") << "fseXL" << "inf" << QList<double>{} << 0.0 << "0.0";
    QTest::newRow("empty") << "fseFreq" << "" << QList<double>{} << 3.7 << "3.700";
}

void TestWindow::typing()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QList<double>, reported);
    QFETCH(double, value);
    QFETCH(QString, shown);

    TWindowDriver driver;
    TFloatSpinEdit *spin = driver.box(qPrintable(box));
    QSignalSpy changes(spin, &TFloatSpinEdit::valueChanged);
    driver.type(qPrintable(box), typed, false);
    QList<double> seen;
    for (const QList<QVariant> &change : std::as_const(changes))
        seen << change.at(0).toDouble();
    QCOMPARE(seen, reported);
    QCOMPARE(spin->value(), value);
    // The typed text stays as typed until editing ends.
    QCOMPARE(spin->text(), typed.isEmpty() ? QString() : typed);

    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(spin->value(), value);
    QCOMPARE(spin->text(), shown);
    QCOMPARE(changes.size(), reported.size());
}

void TestWindow::arrowsStepWithinLimits_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("value");

    QTest::newRow("frequency up") << "fseFreq" << "3.7" << int(Qt::Key_Up) << 3.8;
    QTest::newRow("frequency down") << "fseFreq" << "3.7" << int(Qt::Key_Down) << 3.6;
    QTest::newRow("velocity factor up") << "fseVelocity1" << "0.75" << int(Qt::Key_Up) << 0.76;
    QTest::newRow("RL down at the lower limit") << "fseRL" << "10" << int(Qt::Key_Down) << 10.0;
    QTest::newRow("XL up at the upper limit") << "fseXL" << "600" << int(Qt::Key_Up) << 600.0;
    QTest::newRow("XL down") << "fseXL" << "0" << int(Qt::Key_Down) << -1.0;
}

void TestWindow::arrowsStepWithinLimits()
{
    QFETCH(QString, box);
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(double, value);

    TWindowDriver driver;
    driver.type(qPrintable(box), start);
    driver.press(qPrintable(box), Qt::Key(key));
    // Exactly: a step lands on the decimals shown (3.8, not 3.8000000000000003).
    QCOMPARE(QString::number(driver.box(qPrintable(box))->value(), 'g', 17),
             QString::number(value, 'g', 17));
}

void TestWindow::programValuesAreLimited()
{
    TWindowDriver driver;
    TFloatSpinEdit *rl = driver.box("fseRL");
    rl->setValue(-5);
    QCOMPARE(rl->value(), 10.0);
    rl->setValue(1e300);
    QCOMPARE(rl->value(), 600.0);
    QCOMPARE(rl->text(), "600.0");
}

void TestWindow::exitAndCloseEndTheProgram_data()
{
    QTest::addColumn<bool>("exitButton");
    QTest::newRow("Exit button") << true;
    QTest::newRow("close box") << false;
}

void TestWindow::exitAndCloseEndTheProgram()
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

// What escapes a handler is shown with its text; the user's answer decides
// whether the event loop goes on.
void TestWindow::escapingErrors_data()
{
    QTest::addColumn<int>("kind"); // 0: EArithmeticError, 1: another std::exception, 2: not one
    QTest::addColumn<bool>("endProgram");
    QTest::addColumn<QString>("text");

    QTest::newRow("arithmetic error, go on") << 0 << false << "Division by zero";
    QTest::newRow("arithmetic error, end") << 0 << true << "Division by zero";
    QTest::newRow("any standard error") << 1 << false << "vector::at";
    QTest::newRow("not a standard error") << 2 << false << "Unknown error";
}

void TestWindow::escapingErrors()
{
    QFETCH(int, kind);
    QFETCH(bool, endProgram);
    QFETCH(QString, text);

    QStringList shown;
    TErrorGuard::SetErrorBox([&](const QString &error) {
        shown << error;
        return endProgram ? TErrorGuard::TErrorChoice::EndProgram : TErrorGuard::TErrorChoice::GoOn;
    });
    bool wentOn = false;
    QTimer::singleShot(0, qApp, [&] {
        TErrorGuard::Dispatch([&] {
            if (kind == 0)
                throw EArithmeticError("Division by zero");
            if (kind == 1)
                throw std::out_of_range("vector::at");
            throw 42;
        });
        // Going on means the next event is handled as usual.
        if (!endProgram)
            QTimer::singleShot(0, qApp, [&] {
                wentOn = true;
                QCoreApplication::exit(0);
            });
    });
    const int status = QCoreApplication::exec();
    TErrorGuard::SetErrorBox({});

    QCOMPARE(shown, QStringList{text});
    QCOMPARE(status, endProgram ? EXIT_FAILURE : 0);
    QCOMPARE(wentOn, !endProgram);
}

// The program's own box: the error's text, "Continue" and "End program",
// answered at the keyboard. No key without Alt ends the program.
void TestWindow::realErrorBox_data()
{
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<bool>("endProgram");

    QTest::newRow("Return") << QList<QKeyCombination>{Qt::Key_Return} << false;
    QTest::newRow("Space") << QList<QKeyCombination>{Qt::Key_Space} << false;
    QTest::newRow("Escape") << QList<QKeyCombination>{Qt::Key_Escape} << false;
    QTest::newRow("a plain e, then Return") << QList<QKeyCombination>{Qt::Key_E, Qt::Key_Return} << false;
    QTest::newRow("Tab to the next button, then Space")
        << QList<QKeyCombination>{Qt::Key_Tab, Qt::Key_Space} << false;
    QTest::newRow("Alt+C") << QList<QKeyCombination>{Qt::AltModifier | Qt::Key_C} << false;
    QTest::newRow("Alt+E") << QList<QKeyCombination>{Qt::AltModifier | Qt::Key_E} << true;
}

void TestWindow::realErrorBox()
{
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(bool, endProgram);

    QString text;
    QStringList buttons;
    std::optional<TErrorGuard::TErrorChoice> choice;
    QTimer::singleShot(0, qApp, [&] {
        QTimer::singleShot(0, qApp, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                text = box->text();
                for (QAbstractButton *button : box->buttons())
                    buttons << button->text();
            }
        });
        choice = TErrorGuard::AskUser("Invalid floating point operation");
    });
    QVERIFY(TypeAtKeyboard(keys));
    QVERIFY(choice);
    QCOMPARE(*choice == TErrorGuard::TErrorChoice::EndProgram, endProgram);
    QCOMPARE(text, "Invalid floating point operation");
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&Continue", "&End program"}));
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
