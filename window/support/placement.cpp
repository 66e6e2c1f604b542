#include "window/support/placement.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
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
    const QSize wanted = window.size().expandedTo(window.sizeHint()).grownBy(margins);
    const QRect place = BesideRect(frame, wanted, screen->availableGeometry());
    window.resize(place.size().shrunkBy(margins));
    window.move(place.topLeft()); // a window's position is that of its frame
}

TScrollPane::TScrollPane(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
}

QSize TScrollPane::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame, frame);
}

void TScrollPane::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    FitContents();
}

// The contents' own layout asks again when what they hold changes.
bool TScrollPane::eventFilter(QObject *watched, QEvent *event)
{
    const bool handled = QScrollArea::eventFilter(watched, event);
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        FitContents();
    return handled;
}

void TScrollPane::FitContents()
{
    QWidget *contents = widget();
    if (!contents)
        return;
    const QLayout *layout = contents->layout();
    const QSize least = contents->minimumSizeHint().expandedTo(contents->minimumSize());
    const auto leastHeight = [&](int width) {
        return layout && layout->hasHeightForWidth() ? layout->totalMinimumHeightForWidth(width) : least.height();
    };
    const QSize room = maximumViewportSize();
    int width = std::max(room.width(), least.width());
    int height = leastHeight(width);
    if (height > room.height()) {
        // Taller than the pane: the vertical scroll bar takes its room.
        width = std::max(room.width() - verticalScrollBar()->sizeHint().width(), least.width());
        height = leastHeight(width);
    }
    const int across = width > room.width() ? room.height() - horizontalScrollBar()->sizeHint().height()
                                            : room.height();
    contents->resize(width, std::max(height, across));
}
