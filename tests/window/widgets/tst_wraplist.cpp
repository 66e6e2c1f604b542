// The list of checkable choices that flows along rows: as many rows as its
// width leaves room for, and as tall as they are; a click anywhere on an
// item ticks it and another unticks it, Space ticks the current one, an item
// that cannot be ticked stays as it is, and nothing is ever selected.
#include "window/widgets/twraplist.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The ten bands of the band design, each checkable and unticked, and one
// item that is no choice.
std::unique_ptr<TWrapList> Bands(bool plain = false)
{
    auto list = std::make_unique<TWrapList>();
    for (const char *name : {"160 m", "80 m", "60 m", "40 m", "30 m", "20 m", "17 m", "15 m", "12 m", "10 m"}) {
        auto *item = new QListWidgetItem(QString::fromUtf8(name), list.get());
        if (!plain) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    return list;
}

// Where each item lies, by the list's own layout.
QList<QRect> Places(const TWrapList &list)
{
    QList<QRect> places;
    for (int k = 0; k < list.count(); ++k)
        places << list.visualItemRect(list.item(k));
    return places;
}

} // namespace

class TestWrapList : public QObject {
    Q_OBJECT

private slots:
    void rowsAtAWidth_data();
    void rowsAtAWidth();
    void clicksTick();
};

// At a width the items take as many rows as their columns leave, each row
// below the last, and the list is as tall as those rows: no item below its
// bottom, none hidden, no scroll bar.
void TestWrapList::rowsAtAWidth_data()
{
    QTest::addColumn<int>("columns"); // the items' columns the width gives room for
    QTest::newRow("one column") << 1;
    QTest::newRow("three columns") << 3;
    QTest::newRow("five columns: two rows") << 5;
    QTest::newRow("every item on one row") << 10;
}

void TestWrapList::rowsAtAWidth()
{
    QFETCH(int, columns);
    const std::unique_ptr<TWrapList> list = Bands();
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    const int cell = list->gridSize().width();
    QVERIFY(cell > list->fontMetrics().horizontalAdvance(QStringLiteral("160 m")));
    const int width = columns * cell + 2 * list->frameWidth() + cell / 2;
    const int rows = (10 + columns - 1) / columns;
    QCOMPARE(list->RowsAt(width), rows);
    list->resize(width, list->heightForWidth(width));
    QTRY_COMPARE(list->viewport()->width(), width - 2 * list->frameWidth());
    QTRY_VERIFY(Places(*list).back().bottom() < list->viewport()->height());
    const QList<QRect> places = Places(*list);
    QList<int> tops;
    for (const QRect &place : places) {
        QVERIFY(place.isValid());
        QVERIFY(place.right() < list->viewport()->width());
        if (!tops.contains(place.top()))
            tops << place.top();
    }
    QCOMPARE(tops.size(), rows);
    // As tall as its rows, a cell's height to spare at the most.
    QVERIFY(list->viewport()->height() - places.back().bottom() <= list->gridSize().height());
    QVERIFY(list->hasHeightForWidth());
    QCOMPARE(list->heightForWidth(width), rows * list->gridSize().height() + 2 * list->frameWidth());
}

void TestWrapList::clicksTick()
{
    const std::unique_ptr<TWrapList> list = Bands();
    list->resize(list->sizeHint());
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    QSignalSpy changed(list.get(), &QListWidget::itemChanged);
    QListWidgetItem *forty = list->item(3);
    // On its name, well clear of its box.
    const QRect place = list->visualItemRect(forty);
    const QPoint name(place.right() - list->fontMetrics().horizontalAdvance(u'n') * 3, place.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, name);
    QCOMPARE(forty->checkState(), Qt::Checked);
    QCOMPARE(changed.count(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, name);
    QCOMPARE(forty->checkState(), Qt::Unchecked);
    // On its box.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(place.left() + 8, place.center().y()));
    QCOMPARE(forty->checkState(), Qt::Checked);
    QCOMPARE(changed.count(), 3);
    QVERIFY(list->selectedItems().isEmpty());
    // Space ticks the current item.
    list->setFocus();
    list->setCurrentItem(list->item(5));
    QTest::keyClick(list->viewport(), Qt::Key_Space);
    QCOMPARE(list->item(5)->checkState(), Qt::Checked);

    // Items that are no choice stay as they are.
    const std::unique_ptr<TWrapList> plain = Bands(true);
    plain->resize(plain->sizeHint());
    plain->show();
    QVERIFY(QTest::qWaitForWindowExposed(plain.get()));
    QTest::mouseClick(plain->viewport(), Qt::LeftButton, {}, plain->visualItemRect(plain->item(0)).center());
    QCOMPARE(plain->item(0)->data(Qt::CheckStateRole), QVariant());
    QVERIFY(plain->selectedItems().isEmpty());
}

QTEST_MAIN(TestWrapList)
#include "tst_wraplist.moc"
