#include "window/widgets/tdiagramview.h"

#include "diagram/diagrampainter.h"

#include <QPainter>
#include <QPalette>

TDiagramView::TDiagramView(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
}

// QWidget repaints on a change of palette by itself, so the colours are read
// here and nowhere else.
void TDiagramView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Diagram::Paint(painter, rect(), palette().color(QPalette::Base), palette().color(QPalette::Text));
}
