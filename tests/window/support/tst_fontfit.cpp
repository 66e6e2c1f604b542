// The window's one font, fitted to the desktop's so that every text is whole.
#include "window/support/fontfit.h"
#include "tests/support/windowdriver.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QPushButton>

class TestFontFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietPlatformNotices(); }
    void init();

    void textsFitTheDesktopFont_data();
    void textsFitTheDesktopFont();
    void aFewSizesAreTried_data();
    void aFewSizesAreTried();
    void spinBoxFields_data();
    void spinBoxFields();
};

void TestFontFit::init()
{
    QLocale::setDefault(QLocale::c());
}

// Fonts set as the desktop's while the window is open. The window takes one
// font of the desktop's family, no larger than the desktop's and not below
// 10 px, at which every text is whole in its room, checked here against the
// widgets as laid out. A font at which everything fits already is kept.
void TestFontFit::textsFitTheDesktopFont_data()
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

// What does not fit in the window as it stands, one line each: the checks
// of the fit's rules made on the widgets as laid out.
QStringList Overflows(TfrmMain &window)
{
    QStringList overflows;
    const auto check = [&overflows](bool ok, const QString &what) {
        if (!ok)
            overflows << what;
    };

    // Each label lies inside its parent (below a group's caption), off the
    // controls beside and below it, including the window's own over the panel.
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        const QString name = label->objectName();
        check(label->font() == window.font(), name + " has a font of its own");
        check(label->width() >= label->sizeHint().width()
                  && label->height() >= label->sizeHint().height(),
              name + " is smaller than its text");
        const QWidget *parent = label->parentWidget();
        const QRect room = qobject_cast<const QGroupBox *>(parent->parentWidget()) ? parent->rect()
                                                                                   : parent->contentsRect();
        check(room.contains(label->geometry()), name + " runs out of its parent");
        const QRect onWindow(label->mapTo(&window, QPoint(0, 0)), label->size());
        for (const QWidget *control : window.findChildren<QWidget *>()) {
            const bool input = qobject_cast<const QAbstractSpinBox *>(control)
                               || qobject_cast<const QComboBox *>(control)
                               || qobject_cast<const QPushButton *>(control);
            const bool group = qobject_cast<const QGroupBox *>(control) && !control->isAncestorOf(label);
            if (!input && !group)
                continue;
            const QRect other(control->mapTo(&window, QPoint(0, 0)), control->size());
            check(!other.intersects(onWindow), name + " runs under " + control->objectName());
        }
    }

    // Each group's caption lies inside it, and its controls inside its client area.
    for (const QGroupBox *group : window.findChildren<QGroupBox *>()) {
        const QRect caption = Caption(*group);
        check(group->rect().contains(caption), group->objectName() + "'s caption runs out");
        const QWidget *client = group->findChild<QWidget *>(group->objectName() + "Client");
        check(client->geometry() == group->contentsRect(), group->objectName() + "'s client area");
        for (const QWidget *child : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            check(client->rect().contains(child->geometry()),
                  child->objectName() + " runs out of " + group->objectName());
    }

    // Every catalogue name whole in both closed lists.
    for (QComboBox *list : window.findChildren<QComboBox *>()) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.frame = list->hasFrame();
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, list);
        check(list->fontMetrics().height() <= field.height(), list->objectName() + " is too low");
        for (int i = 0; i < list->count(); ++i)
            check(list->fontMetrics().horizontalAdvance(list->itemText(i)) <= field.width() - 2,
                  list->objectName() + ": " + list->itemText(i));
    }

    // Each spin box at its widest values, sign and last digit in view: the line
    // edit shows them without scrolling.
    for (TFloatSpinEdit *box : window.findChildren<TFloatSpinEdit *>()) {
        const QSignalBlocker quiet(box);
        const double value = box->value();
        for (const double limit : {box->minimum(), box->maximum()}) {
            box->setValue(limit);
            const QLineEdit *edit = box->findChild<QLineEdit *>();
            check(edit->fontMetrics().height() <= edit->height(), box->objectName() + " is too low");
            check(edit->fontMetrics().horizontalAdvance(edit->text()) + 1 <= edit->width() - 4,
                  box->objectName() + ": " + edit->text());
        }
        box->setValue(value);
    }
    return overflows;
}

void TestFontFit::textsFitTheDesktopFont()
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
    const QStringList overflows = Overflows(window);
    QVERIFY2(overflows.isEmpty(), qPrintable(overflows.join(u"; ")));

    // And it is the largest such size: a pixel more, below the desktop's,
    // and something no longer fits.
    if (!keptAsItIs && usedPixels + 1 < desktopPixels) {
        QFont larger = used;
        larger.setPixelSize(usedPixels + 1);
        window.setFont(larger);
        for (QLabel *label : window.findChildren<QLabel *>())
            label->adjustSize();
        QVERIFY2(!Overflows(window).isEmpty(), qPrintable(QStringLiteral("%1 px fits too").arg(usedPixels + 1)));
    }
}

// One label in a window of a given width, a desktop font far too large for
// it: the fit goes nearly straight to the largest size at which a label sizes
// itself within the window, where counting down would try every size between.
void TestFontFit::aFewSizesAreTried_data()
{
    QTest::addColumn<int>("desktopPixels");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("roomWidth");

    QTest::newRow("30 px desktop, 96 px of room") << 30 << "Specify frequency" << 96;
    QTest::newRow("30 px desktop, 150 px of room") << 30 << "Velocity factor" << 150;
    QTest::newRow("16 px desktop, 30 px of room") << 16 << "ohm" << 30;
    QTest::newRow("24 px desktop, 100 px of room") << 24 << "RG-58A (8259)" << 100;
    QTest::newRow("30 px desktop, no room even at 10 px") << 30 << "Specify frequency" << 40;
    QTest::newRow("12 px desktop, room enough") << 12 << "MHz" << 100;
}

void TestFontFit::aFewSizesAreTried()
{
    QFETCH(int, desktopPixels);
    QFETCH(QString, text);
    QFETCH(int, roomWidth);

    QFont desktop(QStringLiteral("DejaVu Sans"));
    desktop.setPixelSize(desktopPixels);
    QWidget window;
    window.setFixedSize(roomWidth, 100);
    QLabel label(text, &window);
    label.move(0, 0);

    // The largest size that fits, as QLabel sizes its text; the minimum when
    // none does.
    const auto fitsAt = [&](int pixels) {
        QFont font = desktop;
        font.setPixelSize(pixels);
        QLabel probe(text);
        probe.setFont(font);
        return probe.sizeHint().width() <= roomWidth;
    };
    int expected = desktopPixels;
    while (expected > TFontFit::MinimumPixelSize && !fitsAt(expected))
        --expected;

    const TFontFit::TFitted fitted = TFontFit(window, nullptr).Fitted(desktop);
    QCOMPARE(QFontInfo(fitted.font).pixelSize(), expected);
    QCOMPARE(fitted.font.family(), desktop.family());
    QVERIFY2(fitted.tries <= 4, qPrintable(QString::number(fitted.tries)));
    // The label's size comes with it, as the label itself would give it.
    QLabel probe(text);
    probe.setFont(fitted.font);
    QCOMPARE(fitted.labelSizes.value(&label), probe.sizeHint());
    qInfo("%d px in %d tries", expected, fitted.tries);
}

// A spin box's texts have the room the running style gives them, which the
// window hands over with the texts (its limits): they are measured against
// that field. A box handed over with no field is not measured at all.
void TestFontFit::spinBoxFields_data()
{
    QTest::addColumn<int>("fieldWidth"); // 0: none given
    QTest::newRow("a narrow field") << 40;
    QTest::newRow("a wider field") << 56;
    QTest::newRow("none given") << 0;
}

void TestFontFit::spinBoxFields()
{
    QFETCH(int, fieldWidth);

    QFont desktop(QStringLiteral("DejaVu Sans"));
    desktop.setPixelSize(20);
    QWidget window;
    window.setFixedSize(300, 100);
    QDoubleSpinBox box(&window);
    box.setGeometry(0, 0, 120, 40);
    TFontFit fit(window, nullptr);
    const QRect field(4, 4, fieldWidth, 32);
    if (fieldWidth > 0)
        fit.SetEditField(&box, field, {QStringLiteral("-600.0"), QStringLiteral("600.0")});

    // The widest text whole in the field, as a line edit shows it without
    // scrolling: two pixels a side and one for the cursor.
    const auto fitsAt = [&](int pixels) {
        QFont font = desktop;
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        return metrics.horizontalAdvance(QStringLiteral("-600.0")) + 1 <= field.width() - 4
               && metrics.height() <= field.height();
    };
    int expected = desktop.pixelSize();
    if (fieldWidth > 0) {
        while (expected > TFontFit::MinimumPixelSize && !fitsAt(expected))
            --expected;
        QVERIFY2(fitsAt(expected) && expected < desktop.pixelSize(), "the field does not show the fit");
    }

    const TFontFit::TFitted fitted = fit.Fitted(desktop);
    QCOMPARE(QFontInfo(fitted.font).pixelSize(), expected);
    qInfo("%d px", expected);
}

QTEST_MAIN(TestFontFit)
#include "tst_fontfit.moc"
