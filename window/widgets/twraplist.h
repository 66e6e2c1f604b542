#pragma once

#include <QListWidget>

// A short list of checkable choices whose items flow along rows and wrap at
// the list's width, in columns as wide as its widest item, and which is as
// tall as its rows: the band design's bands in the room of a line or two.
// A click anywhere on an item with a box ticks or unticks it (Space does
// too, on the current item); an item without one is a plain line of a list
// to read. Nothing is selected. It never scrolls.
class TWrapList : public QListWidget {
    Q_OBJECT

public:
    explicit TWrapList(QWidget *parent = nullptr);

    // The rows its items take at a width, and the height they need.
    int RowsAt(int width) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // Half its items along a row; one column at the least.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Each item's cell: the widest item and the tallest, with a little room.
    QSize Cell() const;
    // The grid of cells laid out again for the items as they are.
    void FitCells();
};
