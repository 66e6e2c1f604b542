#pragma once

#include <QRect>
#include <QScrollArea>

class QWidget;

// Where the program's other windows open: beside the main window, and no
// larger than the screen they open on, their contents in a pane that
// scrolls what the window has no room for.

// The place for a window of frame size `size` beside the frame `anchor` on a
// screen's available area `screen`: to the right where it fits, else to the
// left, else on the side with more room, overlapping the anchor no more than it
// must; top edges level where they can be; always on the screen, shrunk to it
// if need be.
QRect BesideRect(const QRect &anchor, const QSize &size, const QRect &screen);

// Moves `window` (not yet shown) beside `anchor` where the screen has room
// for it, as BesideRect() places it: at its size, or its size hint where
// that is larger, and no larger than the screen's available area less the
// window's frame (which a window not yet shown takes from the anchor).
void PlaceBeside(QWidget &window, const QWidget &anchor);

// A window's contents that scroll: it asks for its contents' whole size
// hint, so that the window opens as large as they want where the screen has
// room, and asks for little at the least, so that on a small or magnified
// screen the window fits it, its contents at their minimum size and the
// rest scrolled to.
class TScrollPane : public QScrollArea {
    Q_OBJECT

public:
    explicit TScrollPane(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The contents as large as the pane, or as small as they can be where
    // that is larger: their minimum height at the width they get (a
    // scroll bar's less where they are taller than the pane).
    void FitContents();
};
