// The window's one font, fitted to the desktop's so that every text is whole.
#include "ui_u_frmMain.h"
#include "window/text/numbertext.h"
#include "window/widgets/tdiagramview.h"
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

class TestFontFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietPlatformNotices(); }
    void init();

    void textsFitTheDesktopFont_data();
    void textsFitTheDesktopFont();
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

QTEST_MAIN(TestFontFit)
#include "tst_fontfit.moc"
