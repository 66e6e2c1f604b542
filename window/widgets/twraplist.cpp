#include "window/widgets/twraplist.h"

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Room between one item's text and the next item's box, in widths of an
// 'n', and above and below an item, in pixels.
constexpr int CellGapEms = 2;
constexpr int CellGapPixels = 4;

} // namespace

TWrapList::TWrapList(QWidget *parent)
    : QListWidget(parent)
{
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &TWrapList::FitCells);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &TWrapList::FitCells);
    connect(model(), &QAbstractItemModel::dataChanged, this, &TWrapList::FitCells);
}

QSize TWrapList::Cell() const
{
    QSize cell(1, 1);
    for (int k = 0; k < count(); ++k)
        cell = cell.expandedTo(sizeHintForIndex(model()->index(k, 0)));
    return {cell.width() + CellGapEms * fontMetrics().horizontalAdvance(u'n'), cell.height() + CellGapPixels};
}

void TWrapList::FitCells()
{
    const QSize cell = Cell();
    if (gridSize() != cell)
        setGridSize(cell);
    updateGeometry();
}

int TWrapList::RowsAt(int width) const
{
    const int perRow = std::max(1, (width - 2 * frameWidth()) / std::max(1, Cell().width()));
    return (count() + perRow - 1) / perRow;
}

int TWrapList::heightForWidth(int width) const
{
    return std::max(1, RowsAt(width)) * Cell().height() + 2 * frameWidth();
}

QSize TWrapList::sizeHint() const
{
    const int columns = std::max(1, (count() + 1) / 2);
    const int width = columns * Cell().width() + 2 * frameWidth();
    return {width, heightForWidth(width)};
}

QSize TWrapList::minimumSizeHint() const
{
    const int width = Cell().width() + 2 * frameWidth();
    return {width, Cell().height() + 2 * frameWidth()};
}

// The whole item ticks, not its box alone (an item with no box is no
// choice); the box's own handling would tick it a second time.
void TWrapList::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidgetItem *item = event->button() == Qt::LeftButton ? itemAt(event->position().toPoint()) : nullptr;
    if (item && (item->flags() & Qt::ItemIsUserCheckable) && (item->flags() & Qt::ItemIsEnabled) &&
        item->data(Qt::CheckStateRole).isValid()) {
        setCurrentItem(item);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

void TWrapList::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    updateGeometry();
}

// A new font or style changes every cell.
bool TWrapList::event(QEvent *event)
{
    const bool handled = QListWidget::event(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitCells();
    return handled;
}
