#include "window/support/placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

QRect BesideRect(const QRect &anchor, const QSize &size, const QRect &screen)
{
    QSize fitted = size.boundedTo(screen.size());
    const int roomRight = screen.right() - anchor.right();
    const int roomLeft = anchor.left() - screen.left();
    int x;
    if (roomRight >= fitted.width())
        x = anchor.right() + 1;
    else if (roomLeft >= fitted.width())
        x = anchor.left() - fitted.width();
    else if (roomRight >= roomLeft)
        x = screen.right() + 1 - fitted.width();
    else
        x = screen.left();
    const int y = std::clamp(anchor.top(), screen.top(), screen.bottom() + 1 - fitted.height());
    return {QPoint(x, y), fitted};
}

void PlaceBeside(QWidget &window, const QWidget &anchor)
{
    const QScreen *screen = anchor.screen();
    if (!screen)
        return;
    // The window has no frame until it is first shown: take the anchor's.
    const QRect frame = anchor.frameGeometry(), inner = anchor.geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QSize wanted = window.size().expandedTo(window.minimumSizeHint()).grownBy(margins);
    const QRect place = BesideRect(frame, wanted, screen->availableGeometry());
    window.resize(place.size().shrunkBy(margins).expandedTo(window.minimumSizeHint()));
    window.move(place.topLeft()); // a window's position is that of its frame
}
