#pragma once

#include <QRect>

class QWidget;

// Where the program's other windows open: beside the main window.

// The place for a window of frame size `size` beside the frame `anchor` on a
// screen's available area `screen`: to the right where it fits, else to the
// left, else on the side with more room, overlapping the anchor no more than it
// must; top edges level where they can be; always on the screen, shrunk to it
// if need be.
QRect BesideRect(const QRect &anchor, const QSize &size, const QRect &screen);

// Moves `window` (not yet shown) beside `anchor` where the screen has room
// for it, as BesideRect() places it, never smaller than its minimum.
void PlaceBeside(QWidget &window, const QWidget &anchor);
