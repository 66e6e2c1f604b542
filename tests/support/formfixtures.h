#pragma once

// What the tests of the two forms share: finding the details window and its
// parts, reading its tables, the drawing's context menu, drops, and a
// measured antenna written to a file.

#include "tests/support/windowdriver.h"
#include "window/forms/u_frmDetails.h"
#include "window/widgets/tswrplot.h"

#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

inline const QString Refusal = QStringLiteral("Parameters cannot be used! Please select new cable/parameters!");

inline TfrmDetails *Details(const TWindowDriver &driver)
{
    return driver.window.findChild<TfrmDetails *>(QStringLiteral("frmDetails"));
}

template <class Widget>
Widget *Child(const QWidget *form, const char *name)
{
    auto *widget = form->findChild<Widget *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// A table's cells row by row, each row's cells joined by " | ".
inline QStringList Cells(const QTableWidget *table)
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

inline QString Cell(const QWidget *form, const char *table, int row, int column)
{
    const QTableWidgetItem *item = Child<QTableWidget>(form, table)->item(row, column);
    return item ? item->text() : QString();
}

// Ctrl+I with the keyboard focus in a box of the main window.
inline TfrmDetails *OpenWithCtrlI(TWindowDriver &driver, const char *box = "fseRL")
{
    driver.box(box)->setFocus();
    QTest::keyClick(driver.box(box), Qt::Key_I, Qt::ControlModifier);
    TfrmDetails *details = Details(driver);
    if (details && !QTest::qWaitForWindowExposed(details))
        return nullptr;
    return details;
}

// A right click as the window system delivers it, at `pos` in `widget`.
inline void RightClick(TWindowDriver &driver, QWidget *widget, QPoint pos)
{
    QTest::mouseClick(driver.window.windowHandle(), Qt::RightButton, {}, widget->mapTo(&driver.window, pos));
}

inline QStringList Entries(const QMenu *menu)
{
    QStringList entries;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            entries << action->text();
    return entries;
}

// The entry `text` of the drawing's context menu, triggered as a click does.
inline bool ChooseFromMenu(TWindowDriver &driver, const QString &text)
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

inline void Drop(QWidget *target, const QList<QUrl> &urls)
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

// The band's edges are found to 0.0005 MHz, so their third decimal may be one
// off the value worked by hand: `actual` with every "x.xxx MHz" within 0.001 MHz
// of the one at the same place in `expected` written as there.
inline QStringList WithinBandResolution(QStringList actual, const QStringList &expected)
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

// A sweep as an analyser writes it: Touchstone 1.1, MHz, S, real and
// imaginary parts, against the sweep's reference.
inline QByteArray TouchstoneText(const TMeasurement &sweep)
{
    QByteArray text = "! the tests' own line\n# MHz S RI R " + QByteArray::number(sweep.ReferenceOhms, 'g', 17) + '\n';
    for (const TMeasuredPoint &p : sweep.Points)
        text += QByteArray::number(p.MHz, 'g', 12) + ' ' + QByteArray::number(p.Gamma.real(), 'g', 17) + ' '
                + QByteArray::number(p.Gamma.imag(), 'g', 17) + '\n';
    return text;
}

// 60 - j10, 70 + j0 and 80 + j10 ohms at 7.0, 7.1 and 7.2 MHz.
inline const char *Antenna = "! a test antenna\n"
                             "[Version] 2.0\n"
                             "# MHz Z RI R 50\n"
                             "[Number of Ports] 1\n"
                             "[Number of Frequencies] 3\n"
                             "[Network Data]\n"
                             "7.0 60 -10\n"
                             "7.1 70 0\n"
                             "7.2 80 10\n"
                             "[End]\n";

// The main window with a folder for the files a test writes.
class TMeasuredLoadFixture {
public:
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
};

// Copy design's text for a few designs, whichever window it is copied from:
// columns "actions" (driver actions from start-up) and "text".
inline void AddCopyDesignRows()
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
        "SWR for lossless lines from 2.775 to 4.625 MHz, the load held at 100.0 + j0.0 Ω across the band.\n");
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
               "SWR for lossless lines from 2.775 to 4.625 MHz, the load held at 40.0 - j20.0 Ω across the band.\n");
    QTest::newRow("refused: Z1 = Z0") << QStringList{"pick cbZ1 20"} << QStringLiteral(
        "Series-section matching transformer\n"
        "Z0 line (feed line and ℓ1): RG-58A (8259), 50 Ω, velocity factor 0.66\n"
        "Z1 line (ℓ2): RG-58A (8259), 50 Ω, velocity factor 0.66\n"
        "Load: 100.0 + j0.0 Ω, typed\n"
        "Frequency: 3.700 MHz\n"
        "\n"
        "Parameters cannot be used! Please select new cable/parameters!\n");
}
